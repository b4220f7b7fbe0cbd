// The session object on the real Linux backend, with stand-in programs for the TeX tools: the
// order of the calls and the waiting happen on real processes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ProcessTestSupport.h"
#include "outside/posix/PosixPlatform.h"
#include "session/TTeX_U.h"
#include "support/FakePlatform.h"

namespace zv::test {
namespace {

using testing::ElementsAre;

class SessionOnLinux : public testing::Test {
  protected:
    // The document and its .dvi and .pdf files exist before SetDocument is called, and the
    // window's events are cleared afterwards, so each test sees only what its own calls produced.
    SessionOnLinux() {
        for (const char* tool : {"xelatex", "dvipdfmx", "dvips", "ps2pdf", "pdfopen", "rarazevari",
                                 "vozarevov", "latex"}) {
            linkHelper(bin, tool);
        }
        std::filesystem::create_directories(work);
        writeFile(work + "/main.tex", "\\documentclass{article}\n");
        writeFile(work + "/main.dvi", "");
        writeFile(work + "/main.pdf", "");
        tex.SetDocument(work + "/main.tex");
        window.events.clear();
    }

    // The programs each launch started, in the order they logged their start or their end.
    std::vector<std::string> toolTimeline() const {
        // Keeps only the file name of each started program, so a full path in the log compares as
        // a bare tool name; an end line is credited to the most recent name read.
        std::vector<std::string> timeline;
        std::ifstream in(log);
        std::string name;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("name=")) {
                name = std::filesystem::path(line.substr(5)).filename().string();
                timeline.push_back("start " + name);
            } else if (line == "end") {
                timeline.push_back("end " + name);
            }
        }
        return timeline;
    }

    ScratchDirectory root;
    std::string bin = root / "bin";
    std::string work = root / "my book";
    std::string log = root / "tool.log";
    EnvironmentGuard logTo{"ZV_TOOL_LOG", log};
    EnvironmentGuard slow{"ZV_TOOL_SLEEP_MS", "300"};
    // The configuration and runtime directories point into the scratch tree, so the registry's
    // default directory lies under root and starts empty.
    EnvironmentGuard config{"XDG_CONFIG_HOME", root / "config"};
    EnvironmentGuard runtime{"XDG_RUNTIME_DIR", root.path()};
    EnvironmentGuard veltBin{"VELT_BIN", std::nullopt};
    // bin comes first, followed only by the system directories.
    EnvironmentGuard path{"PATH", bin + ":/usr/bin:/bin"};
    // The current directory is the scratch root, not the document folder, so a tool runs in work
    // only if the session passes that folder itself.
    CurrentDirectoryGuard here{root.path()};
    FakePlatform window{PathStyle::Posix};  // the window: message boxes, pumping, bring to front
    RecordingConsole console;
    // The backend shares the fake window and the recording console and looks first in root/own;
    // member order builds window and console before it, and tex last, on the backend's platform.
    PosixPlatform backend{window, console, {ZV_CMD_PATH, root / "own", std::chrono::seconds(1)}};
    TTeX tex{backend.platform()};
};

TEST_F(SessionOnLinux, DvipsAndPs2pdfStepReturnsOnlyAfterBothEnded) {
    // The step returns only after both tools have ended: the second start comes after the first
    // end, the window was pumped during the wait, and the session is no longer busy.
    tex.RunBuildStep(10);
    EXPECT_THAT(toolTimeline(),
                ElementsAre("start dvips", "end dvips", "start ps2pdf", "end ps2pdf"));
    EXPECT_GT(window.pumpCount, 0);
    EXPECT_FALSE(tex.Busy);
    std::vector<ToolRun> runs = readToolLog(log);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].cwd, work);
    // The first tool gets the base name without extension, and the second gets the .ps and .pdf
    // names, both relative to the document folder.
    EXPECT_THAT(runs[0].arguments, ElementsAre("-P", "pdf", "main"));
    EXPECT_THAT(runs[1].arguments, ElementsAre("main.ps", "main.pdf"));
}

TEST_F(SessionOnLinux, QuickViewRunsLatexBeforeDvipdfmxThenTheViewer) {
    tex.QuickView(2, 12, 0);
    // The three tools run strictly one after another, each starting only after the previous one
    // ended.
    EXPECT_THAT(toolTimeline(), ElementsAre("start latex", "end latex", "start dvipdfmx",
                                            "end dvipdfmx", "start pdfopen", "end pdfopen"));
    std::vector<ToolRun> runs = readToolLog(log);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_THAT(runs[0].arguments, ElementsAre("-src", "-file-line-error", "main.tex"));
    EXPECT_EQ(runs[0].input, "tty");   // shown: on the console pane
    EXPECT_EQ(runs[2].input, "null");  // pdfopen runs hidden
    // Only the viewer gets the PDF as an absolute path, after --file.
    EXPECT_THAT(runs[2].arguments, ElementsAre("--file", work + "/main.pdf"));
    EXPECT_FALSE(tex.Busy);
}

TEST_F(SessionOnLinux, CompileOnceShowsXelatexLiveAndTakesTheAnswerToItsPrompt) {
    EnvironmentGuard prompt("ZV_TOOL_PROMPT", "! Undefined control sequence.\n? ");
    EnvironmentGuard read("ZV_TOOL_READ_LINE", "1");
    console.typeAfter("? ", "x\r");
    tex.RunBuildStep(2);  // F6: xelatex is started, not waited for
    ASSERT_TRUE(eventually([&] { return readToolLog(log).size() == 1; }));
    EXPECT_FALSE(readToolLog(log)[0].ended);  // it waits for its answer, the session does not

    // Each try calls relayDetachedConsoles, which carries the tool's output to the console and the
    // typed reply back, until the tool logs its end.
    ASSERT_TRUE(eventually([&] {
        backend.relayDetachedConsoles();  // the window's timer
        return readToolLog(log)[0].ended;
    }));
    const ToolRun run = readToolLog(log)[0];
    EXPECT_EQ(std::filesystem::path(run.name).filename(), "xelatex");
    EXPECT_EQ(run.input, "tty");
    // The carriage return typed after x is not part of the line the tool read.
    EXPECT_EQ(run.lineRead, "x");
    EXPECT_THAT(console.shown, testing::HasSubstr("! Undefined control sequence."));
}

TEST_F(SessionOnLinux, PackageFetcherIsWaitedForInTheDocumentFolder) {
    // This step runs one tool and waits for it, in the document folder, with -latex and the file
    // name.
    tex.RunBuildStep(5);
    EXPECT_THAT(toolTimeline(), ElementsAre("start rarazevari", "end rarazevari"));
    std::vector<ToolRun> runs = readToolLog(log);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].cwd, work);
    EXPECT_THAT(runs[0].arguments, ElementsAre("-latex", "main.tex"));
}

// Another user may plant links in the shared temporary folder under the names package recovery
// would use there; the log search writes to a folder of our own instead.
TEST_F(SessionOnLinux, LogSearchLeavesALinkPlantedInTheSharedTemporaryFolderAlone) {
    const std::string shared = root / "shared";
    std::filesystem::create_directories(shared);
    std::filesystem::create_directories(root / "velt/bin");
    // The log search reaches grep through the VELT_BIN directory, which holds a link to the system
    // grep.
    std::filesystem::create_symlink("/bin/grep", root / "velt/bin/grep");
    EnvironmentGuard temp("TEMP", std::nullopt);
    // TEMP is removed and TMPDIR points at shared, so shared is the temporary folder in effect.
    EnvironmentGuard tmpdir("TMPDIR", shared);
    EnvironmentGuard velt("VELT_BIN", root / "velt/bin");
    const std::string victim = root.put("victim.txt", "precious");
    // A link under the log's name points at a file outside shared, so a write through it would
    // overwrite that file.
    std::filesystem::create_symlink(victim, shared + "/main.log");
    writeFile(work + "/main.log", "This is XeTeX\nOutput written on main.pdf.\n");

    // With this log the check answers false.
    EXPECT_FALSE(tex.CheckMissingFiles());

    // The target keeps its text, and the planted link is still a link rather than a file written
    // in its place.
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(shared + "/main.log"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(shared)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(left, ElementsAre("main.log"));  // the private folder is gone
    EXPECT_THAT(window.boxes, testing::IsEmpty());
}

TEST_F(SessionOnLinux, FinalBuildHandsTheBaseNameToTheFinalBuildTool) {
    std::filesystem::rename(work + "/main.tex", work + "/final.tex");
    // The document is renamed and set again, so the tool must receive final, the base name of the
    // new file.
    tex.SetDocument(work + "/final.tex");
    tex.FinalBuild(4);
    // FinalBuild does not block, so the test waits until the single run has logged its end.
    ASSERT_TRUE(
        eventually([&] { return readToolLog(log).size() == 1 && readToolLog(log)[0].ended; }));
    std::vector<ToolRun> runs = readToolLog(log);
    EXPECT_EQ(runs[0].cwd, work);
    EXPECT_THAT(runs[0].arguments, ElementsAre("-pdfxe", "-silent", "-f", "-pv", "final"));
}

TEST_F(SessionOnLinux, HostileDocumentNameRunsNothingBesidesItsTool) {
    // The name holds shell metacharacters, command substitutions, a percent sign and non-ASCII
    // letters; the tool must receive it as one argument, with nothing expanded.
    const std::string name = work + "/a&b; $(touch x) `touch y` 100% 한글.tex";
    writeFile(name, "");
    writeFile(work + "/a&b; $(touch x) `touch y` 100% 한글.dvi", "");
    tex.SetDocument(name);
    tex.RunBuildStep(10);
    std::vector<ToolRun> runs = readToolLog(log);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_THAT(runs[0].arguments, ElementsAre("-P", "pdf", "a&b; $(touch x) `touch y` 100% 한글"));
    // None of the files that running parts of the name as commands would create may exist in work.
    for (const char* planted : {"x", "y", "b.tex"}) {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(work) / planted)) << planted;
    }
}

TEST_F(SessionOnLinux, DocumentNamedLikeAnOptionReachesToolsAsAFile) {
    // A name beginning with a dash reaches the tools with ./ in front, so they cannot take it for
    // an option; the derived .ps and .pdf names get the same prefix.
    writeFile(work + "/-x.tex", "");
    writeFile(work + "/-x.dvi", "");
    tex.SetDocument(work + "/-x.tex");
    tex.RunBuildStep(10);
    std::vector<ToolRun> runs = readToolLog(log);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_THAT(runs[0].arguments, ElementsAre("-P", "pdf", "./-x"));
    EXPECT_THAT(runs[1].arguments, ElementsAre("./-x.ps", "./-x.pdf"));
}

}  // namespace
}  // namespace zv::test
