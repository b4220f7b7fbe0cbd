// rarazevari as package recovery starts it ("rarazevari -pdflatex B.tex", the failed run's log
// beside it as B.log), with the real kpsewhich and a recording tlmgr, in a home of its own.
#include <filesystem>
#include <regex>

#include "StandInFixture.h"
#include "outside/posix/ProgramSearch.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;

// The one log line naming a missing file; the tests that use it expect both zvmissinga.sty and
// zvmissingb.sty to be looked for, so the other missing name must come from the source.
const std::string kMissingLine = "! LaTeX Error: File `zvmissinga.sty' not found.\n";
// The source names xstring, which kpsewhich finds, along with two missing packages, one of them in
// a list and one after options. A package named only inside a % comment must not be looked for:
// kSearchPattern has no such name.
const std::string kSource =
    "\\documentclass[a4paper]{article}\n"
    "\\usepackage{xstring, zvmissinga}\n"
    "\\usepackage[x]{zvmissingb} % \\usepackage{zvcommentedout}\n"
    "\\begin{document}\n";

class RarazevariTest : public StandInFixture {
  protected:
    // The recorder is linked in as tlmgr only after the kpsewhich check, and the reply file starts
    // empty, so tlmgr gives no search results unless a test writes some.
    void SetUp() override {
        if (zv::posix::ProgramSearch({}, zv::posix::pathVariable())
                .find("kpsewhich", {})
                .path.empty()) {
            GTEST_SKIP() << "kpsewhich is not installed (Debian: apt-get install texlive-base)";
        }
        linkRecorder("tlmgr");
        writeFile(reply, "");
    }

    // The source and the failed run's log are written beside each other as B.tex and B.log before
    // the command runs.
    Finished recover(const std::string& source, const std::string& logText) const {
        writeFile(work + "/B.tex", source);
        writeFile(work + "/B.log", logText);
        return run("rarazevari", {"-pdflatex", "B.tex"});
    }
    // The user tree's package database, as tlmgr leaves it, naming `repository`.
    void userTree(const std::string& repository) const {
        fs::create_directories(home + "/texmf/tlpkg");
        writeFile(home + "/texmf/tlpkg/texlive.tlpdb",
                  "name 00texlive.installation\ndepend opt_location:" + repository + "\n");
    }
    // Each tlmgr run's arguments after "--usermode" and the repository options.
    std::vector<Arguments> tlmgrCommands() const {
        // For {"--usermode", "--repository", URL, "install", "zvpkg"} skip is 3 and {"install",
        // "zvpkg"} is kept; with no repository option only "--usermode" is dropped.
        std::vector<Arguments> commands;
        for (const Recorded& run : records()) {
            Arguments arguments = run.arguments;
            EXPECT_EQ(arguments.front(), "--usermode");
            const auto skip = arguments.size() > 2 && arguments[1] == "--repository" ? 3 : 1;
            commands.emplace_back(arguments.begin() + skip, arguments.end());
        }
        return commands;
    }

    // home is declared before homeVariable, and members are built in declaration order, so HOME is
    // set from a path that already holds its value.
    std::string home = root / "home";
    std::string reply = root / "reply";
    EnvironmentGuard homeVariable{"HOME", home};
    // The file the recording tlmgr replies with, which lets a test supply the result of a search.
    EnvironmentGuard replyWith{"ZV_RECORD_REPLY", reply};
};

const std::string kSearchPattern = "/(zvmissinga\\.sty|zvmissingb\\.sty)$";

// When every named file is installed, the run ends with status 0 and tlmgr never runs.
TEST_F(RarazevariTest, DoesNothingWhenEveryNamedFileIsInstalled) {
    const Finished finished =
        recover("\\documentclass{article}\n\\usepackage{xstring}\n", "This is pdfTeX\n");
    EXPECT_EQ(finished.status, 0) << finished.errors;
    EXPECT_EQ(finished.output, "rarazevari: every file B.tex names is installed\n");
    EXPECT_TRUE(records().empty());
}

// The reply lists zvpkg twice, once with an architecture suffix; the install command must still
// name zvpkg just once, next to zvother.
TEST_F(RarazevariTest, LooksUpTheMissingFilesInTheInstalledReleasesArchiveAndInstallsThem) {
    writeFile(reply,
              "tlmgr: package repository https://example (verified)\n"
              "zvpkg:\n\ttexmf-dist/tex/latex/zvpkg/zvmissinga.sty\n"
              "zvpkg.x86_64-linux:\n\tbin/x86_64-linux/zvmissingb.sty\n"
              "zvother:\n\ttexmf-dist/tex/latex/zvother/zvmissingb.sty\n");
    // With no user tree, "init-usertree" runs first, and search and install then name the final
    // archive of a release. The recorder creates no files, so both names are still missing
    // afterwards and the status is 1.
    const Finished finished = recover(kSource, kMissingLine);
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(tlmgrCommands(), (std::vector<Arguments>{
                                   {"init-usertree"},
                                   {"search", "--global", "--file", kSearchPattern},
                                   {"install", "zvpkg", "zvother"},
                               }));
    const std::vector<Recorded> runs = records();
    ASSERT_EQ(runs.size(), 3u);
    static const std::regex kArchive(R"(https://\S+/historic/systems/texlive/\d{4}/tlnet-final)");
    for (const Recorded& run : std::vector(runs.begin() + 1, runs.end())) {
        ASSERT_GE(run.arguments.size(), 3u);
        EXPECT_EQ(run.arguments[1], "--repository");
        EXPECT_TRUE(std::regex_match(run.arguments[2], kArchive)) << run.arguments[2];
    }
    EXPECT_NE(finished.output.find("missing: zvmissinga.sty, zvmissingb.sty\n"), std::string::npos);
    EXPECT_NE(finished.errors.find("still missing: zvmissinga.sty, zvmissingb.sty\n"),
              std::string::npos)
        << finished.errors;
    EXPECT_NE(finished.errors.find("Debian's packages"), std::string::npos);
    EXPECT_NE(finished.errors.find("\"apt-file search zvmissinga.sty\""), std::string::npos);
}

TEST_F(RarazevariTest, ReportsSuccessWhenTheInstalledFilesAreFoundInTheUserTree) {
    userTree("https://mirror.ctan.org/systems/texlive/tlnet");
    // ZV_RECORD_CREATE makes the install create the file inside the user tree, where kpsewhich
    // then finds it, so the run counts as a success.
    EnvironmentGuard create("ZV_RECORD_CREATE", home + "/texmf/tex/latex/zvpkg/zvmissinga.sty");
    writeFile(reply, "zvpkg:\n\ttexmf-dist/tex/latex/zvpkg/zvmissinga.sty\n");
    const Finished finished = recover("\\documentclass{article}\n", kMissingLine);
    EXPECT_EQ(finished.status, 0) << finished.errors;
    EXPECT_NE(finished.output.find("installed for this user: zvmissinga.sty"), std::string::npos)
        << finished.output;
    // The user tree exists, so no init-usertree runs; the source names no packages, so only the
    // name from the log is searched for.
    EXPECT_EQ(tlmgrCommands(), (std::vector<Arguments>{
                                   {"search", "--global", "--file", "/(zvmissinga\\.sty)$"},
                                   {"install", "zvpkg"},
                               }));
}

TEST_F(RarazevariTest, KeepsTheRepositoryTheUserChose) {
    userTree("/srv/texlive/tlnet");
    // The log is empty here, so both names come from the source. A repository chosen by the user
    // gets no --repository option, and the empty reply leads to the search-only message with
    // status 1.
    const Finished finished = recover(kSource, "");
    EXPECT_EQ(finished.status, 1);
    const std::vector<Recorded> runs = records();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments,
              (Arguments{"--usermode", "search", "--global", "--file", kSearchPattern}));
    EXPECT_NE(finished.errors.find("holds none of the missing files"), std::string::npos)
        << finished.errors;
}

TEST_F(RarazevariTest, NamesTheMissingFilesWhenTlmgrCannotHelp) {
    userTree("/srv/texlive/tlnet");
    // A folder holding only a link to kpsewhich allows a PATH that has no tlmgr on it.
    fs::create_directory(root / "kpsewhich only");
    const std::string kpsewhich =
        zv::posix::ProgramSearch({}, zv::posix::pathVariable()).find("kpsewhich", {}).path;
    fs::create_symlink(kpsewhich, root / "kpsewhich only/kpsewhich");
    struct Case {
        std::string path;
        std::string status;  // tlmgr's
        std::string message;
    };
    // In the first case tlmgr cannot be found at all; in the second it is found first in bin and
    // its search ends with status 1.
    const std::vector<Case> cases = {
        {root / "kpsewhich only", "0", "tlmgr was not found on PATH"},
        {bin + ":" + (root / "kpsewhich only"), "1",
         "tlmgr could not search its package repository (tlmgr ended with status 1)"},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.message);
        EnvironmentGuard path("PATH", failing.path);
        EnvironmentGuard status("ZV_RECORD_STATUS", failing.status);
        const Finished finished = recover(kSource, kMissingLine);
        EXPECT_EQ(finished.status, 1);
        EXPECT_NE(finished.errors.find(failing.message), std::string::npos) << finished.errors;
        EXPECT_NE(finished.errors.find("still missing: zvmissinga.sty, zvmissingb.sty"),
                  std::string::npos);
    }
    // Neither failure may go on to an install.
    for (const Recorded& run : records()) {
        EXPECT_EQ(std::find(run.arguments.begin(), run.arguments.end(), "install"),
                  run.arguments.end());
    }
}

TEST_F(RarazevariTest, HandsOnlyPlainFileNamesToKpsewhichAndTlmgr) {
    userTree("/srv/texlive/tlnet");
    const std::string log =
        "! LaTeX Error: File `-x.sty' not found.\n"
        "! LaTeX Error: File `../a b.sty' not found.\n"
        "! LaTeX Error: File `zv+c_1.sty' not found.\n";
    // A leading dash, a folder part, a space and the shell syntax from the source each set a name
    // aside. zv+c_1.sty is still searched for, with its "+" escaped in the pattern.
    const Finished finished = recover("\\usepackage{$(id)}\n", log);
    EXPECT_NE(finished.errors.find("not looked for (no plain file name): -x.sty, ../a b.sty, "
                                   "$(id).sty"),
              std::string::npos)
        << finished.errors;
    EXPECT_EQ(tlmgrCommands(),
              (std::vector<Arguments>{{"search", "--global", "--file", "/(zv\\+c_1\\.sty)$"}}));
}

// Names no file can bear: 30,000 letters in the log (once cut off before its closing quote) or in
// the source are set aside like any other name that is no plain file name. The longest name a
// file may have, 255 bytes, is still looked for.
TEST_F(RarazevariTest, SetsAsideNamesTooLongForAFile) {
    userTree("/srv/texlive/tlnet");
    const std::string tooLong = std::string(30000, 'x') + ".sty";
    const std::string longest(251, 'z');  // with ".sty", 255 bytes
    const std::string missing = "! LaTeX Error: File `";
    struct Case {
        std::string where;
        std::string source;
        std::string log;
    };
    const std::vector<Case> cases = {
        {"log", "\\usepackage{" + longest + "}\n",
         missing + tooLong + "' not found.\n" + missing + std::string(30000, 'y')},
        {"source", "\\usepackage{" + tooLong.substr(0, 30000) + ", " + longest + "}\n", ""},
    };
    for (const Case& named : cases) {
        SCOPED_TRACE(named.where);
        // The log is cleared so that tlmgrCommands() holds only this case's search.
        fs::remove(log);
        const Finished finished = recover(named.source, named.log);
        EXPECT_EQ(finished.status, 1);
        EXPECT_NE(finished.errors.find("not looked for (no plain file name): " + tooLong + "\n"),
                  std::string::npos)
            << finished.errors.substr(0, 200);
        EXPECT_EQ(tlmgrCommands(), (std::vector<Arguments>{{"search", "--global", "--file",
                                                            "/(" + longest + "\\.sty)$"}}));
    }
}

// Any line other than one mode followed by exactly one file fails with status 2 and the usage
// line. A file that cannot be read fails with status 1 instead, and neither case runs tlmgr.
TEST_F(RarazevariTest, RefusesOtherCommandLines) {
    writeFile(work + "/B.tex", kSource);
    const std::vector<Arguments> lines = {
        {}, {"B.tex"}, {"-xelatex", "B.tex"}, {"-pdflatex"}, {"-latex", "B.tex", "C.tex"},
    };
    for (const Arguments& line : lines) {
        SCOPED_TRACE(::testing::PrintToString(line));
        const Finished finished = run("rarazevari", line);
        EXPECT_EQ(finished.status, 2);
        EXPECT_NE(finished.errors.find("usage: rarazevari -pdflatex|-latex FILE.tex"),
                  std::string::npos);
    }
    const Finished unreadable = run("rarazevari", {"-latex", "none.tex"});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_NE(unreadable.errors.find("cannot read none.tex"), std::string::npos);
    EXPECT_TRUE(records().empty());
}

}  // namespace
}  // namespace zv::test
