#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "ProcessTestSupport.h"
#include "outside/posix/PosixProcesses.h"
#include "outside/posix/ProgramSearch.h"

namespace zv::test {
namespace {

using posix::FoundProgram;
using posix::ProgramSearch;

// Only documents exists from the start; own, first and second appear only once linkHelper links
// into them, so a search may be given directories that do not exist yet.
class ProgramSearchTest : public ::testing::Test {
  protected:
    ScratchDirectory root;
    std::string own = root / "own";
    std::string first = root / "first";
    std::string second = root / "second";
    std::string documents = root / "documents";

    void SetUp() override { std::filesystem::create_directories(documents); }

    // Builds a fresh search on each call, with the own directory fixed and the search path given,
    // so a link made after an earlier search is seen by the next one.
    ProgramSearch search(const std::string& path) const { return ProgramSearch(own, path); }
};

TEST_F(ProgramSearchTest, OwnDirectoryComesBeforePathAndPathKeepsItsOrder) {
    linkHelper(first, "xelatex");
    linkHelper(second, "xelatex");
    linkHelper(second, "dvips");
    // Both search directories hold this name, so the first entry wins; the second entry serves
    // only names the first lacks.
    EXPECT_EQ(search(first + ":" + second).find("xelatex", documents).path, first + "/xelatex");
    EXPECT_EQ(search(first + ":" + second).find("dvips", documents).path, second + "/dvips");
    // Once the own directory holds the name, it wins over every search-path entry.
    linkHelper(own, "xelatex");
    EXPECT_EQ(search(first + ":" + second).find("xelatex", documents).path, own + "/xelatex");
}

TEST_F(ProgramSearchTest, NeverLooksInTheWorkingOrCurrentDirectory) {
    linkHelper(documents, "xelatex");
    CurrentDirectoryGuard here(documents);
    // The path has empty entries, the current directory and a relative entry; only second is
    // absolute, and it holds nothing, so the copy in documents must not be found even though it is
    // the current directory.
    const FoundProgram found = search(":.:" + second + "::documents").find("xelatex", documents);
    EXPECT_EQ(found.path, "");
    EXPECT_EQ(found.error, ENOENT);
}

TEST_F(ProgramSearchTest, APathIsTakenAgainstTheWorkingDirectory) {
    linkHelper(documents + "/bin", "tool");
    // A name with a slash is not looked up on the path but joined onto the working directory as
    // written, keeping the dot; an absolute name ignores the working directory.
    EXPECT_EQ(search("").find("./bin/tool", documents).path, documents + "/./bin/tool");
    EXPECT_EQ(search("").find(documents + "/bin/tool", "/").path, documents + "/bin/tool");
    EXPECT_EQ(search("").find("bin/missing", documents).error, ENOENT);
}

TEST_F(ProgramSearchTest, AWindowsProgramSuffixFallsBackToTheBareName) {
    linkHelper(first, "dvistart");
    linkHelper(first, "fontrake");
    linkHelper(first, "both.bat");
    linkHelper(first, "both");
    const ProgramSearch inFirst = search(first);
    // A trailing Windows program suffix, in any letter case, is dropped when no file carries the
    // full name; both.bat exists, so it is taken as is, while a non-program suffix or a stacked
    // second suffix finds nothing.
    EXPECT_EQ(inFirst.find("dvistart.vbs", documents).path, first + "/dvistart");
    EXPECT_EQ(inFirst.find("fontrake.BAT", documents).path, first + "/fontrake");
    EXPECT_EQ(inFirst.find(first + "/../first/dvistart.Exe", "/").path,
              first + "/../first/dvistart");
    EXPECT_EQ(inFirst.find("both.bat", documents).path, first + "/both.bat");
    EXPECT_EQ(inFirst.find("dvistart.tex", documents).path, "");
    EXPECT_EQ(inFirst.find("dvistart.cmd.exe", documents).path, "");
}

TEST_F(ProgramSearchTest, AFileThatCannotBeRunIsReportedAsDenied) {
    std::filesystem::create_directories(first);
    writeFile(first + "/plain", "not a program");
    std::filesystem::create_directories(first + "/folder");
    // A plain file without execute permission and a directory both give EACCES, whether found by
    // search or by path; a missing or empty name gives ENOENT.
    EXPECT_EQ(search(first).find("plain", documents).error, EACCES);
    EXPECT_EQ(search(first).find("folder", documents).error, EACCES);
    EXPECT_EQ(search(first).find(first + "/plain", documents).error, EACCES);
    EXPECT_EQ(search(first).find("nothing", documents).error, ENOENT);
    EXPECT_EQ(search(first).find("", documents).error, ENOENT);
}

TEST_F(ProgramSearchTest, AProgramPlantedInTheDocumentFolderIsNotStarted) {
    const std::string log = root / "tool.log";
    EnvironmentGuard logTo("ZV_TOOL_LOG", log);
    EnvironmentGuard path("PATH", second);
    linkHelper(documents, "xelatex");
    RecordingConsole console;
    // PATH holds only second, which is never created, so the only match is the link in the
    // document folder. Both kinds of start must refuse it, the captured one with error 2 (ENOENT
    // on Linux), and the empty log shows the helper never ran.
    PosixProcesses processes(console, {ZV_CMD_PATH, own});
    EXPECT_EQ(processes.createProcess("xelatex B.tex", documents, false), nullptr);
    EXPECT_EQ(processes.startCaptured("xelatex B.tex").error, 2);
    EXPECT_TRUE(readToolLog(log).empty());
}

}  // namespace
}  // namespace zv::test
