// The command interpreter run the way the build steps, package recovery and maintenance
// commands run it: through the process port, on real files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>

#include "ProcessTestSupport.h"
#include "outside/Paths.h"
#include "outside/TeXPrograms.h"
#include "outside/posix/interpreter/Interpreter.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Interpreter : public ToolFixture {
  protected:
    std::string in(const std::string& name) const { return work + "/" + name; }

    // What `touch pwned`, `touch pwned.tex` or `> pwned.tex` would have left, had they run.
    void expectNothingPlanted() {
        for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name != "pwned" && name != "pwned.tex") << entry.path();
        }
    }
};

TEST_F(Interpreter, DeletesTheOldPdf) {
    writeFile(in("my doc.pdf"), "old");
    runToEnd("cmd /c del " + quotePath(PathStyle::Posix, "my doc.pdf"));
    EXPECT_FALSE(fs::exists(in("my doc.pdf")));
}

TEST_F(Interpreter, RenamesTheMetaPostResultWithoutReplacingAnything) {
    writeFile(in("B-0.pdf"), "new");
    runToEnd("cmd /c ren \"B-0.pdf\" \"B.pdf\"");
    EXPECT_EQ(readFile(in("B.pdf")), "new");
    EXPECT_FALSE(fs::exists(in("B-0.pdf")));

    writeFile(in("B-1.pdf"), "other");
    EXPECT_THAT(capture("cmd /c ren \"" + in("B-1.pdf") + "\" B.pdf"),
                HasSubstr("A duplicate file name exists"));
    EXPECT_EQ(readFile(in("B.pdf")), "new");
    EXPECT_EQ(readFile(in("B-1.pdf")), "other");
}

// Wildcards in the new name take the matching part of the old one, also for the file a loop
// variable stands for; a mask that leaves no name renames nothing.
TEST_F(Interpreter, RenamesByAWildcardMask) {
    CurrentDirectoryGuard here(work);
    writeFile(in("UPPER.PNG"), "image");
    fs::create_directories(in("sub"));
    writeFile(in("sub/figure.eps"), "figure");
    runToEnd("cmd /c ren UPPER.PNG *.bak & for /r sub %I in (*.eps) do ren \"%I\" ??g.*");
    EXPECT_EQ(readFile(in("UPPER.bak")), "image");
    EXPECT_EQ(readFile(in("sub/fig.eps")), "figure");
    EXPECT_FALSE(fs::exists(in("*.bak")));

    EXPECT_THAT(capture("cmd /c ren UPPER.bak ..?"),
                HasSubstr("The syntax of the command is incorrect."));
    EXPECT_THAT(capture("cmd /c ren UPPER.bak *"), HasSubstr("A duplicate file name exists"));
    EXPECT_EQ(readFile(in("UPPER.bak")), "image");
}

// A loop variable can turn a new name written bare into a path: that rename is refused as a
// syntax error, and the file stays where it is.
TEST_F(Interpreter, RefusesANewNameThatALoopVariableMakesAPath) {
    CurrentDirectoryGuard here(work);
    fs::create_directories(in("r"));
    fs::create_directories(in("g"));
    writeFile(in("r/1.png"), "one");
    writeFile(in("g/2.png"), "two");
    const std::string output =
        capture("cmd /c for /r r %I in (1.png) do for /r g %J in (*.png) do ren \"%I\" \"%~fJ.x\"");
    EXPECT_THAT(output, HasSubstr("The syntax of the command is incorrect."));
    EXPECT_EQ(readFile(in("r/1.png")), "one");
    EXPECT_THAT(std::vector(fs::directory_iterator(in("g")), fs::directory_iterator()),
                ElementsAre(fs::directory_entry(in("g/2.png"))));
}

// A redirection into a folder that does not exist fails and runs nothing, the rest of the line
// goes on. The backslash is still a character of the name: with the folder there, the file so
// named is written in the current folder.
TEST_F(Interpreter, ARedirectionIntoAMissingFolderRunsNothing) {
    CurrentDirectoryGuard here(work);
    EXPECT_THAT(capture("cmd /c tool first > nosuchdir\\x.txt & tool second"),
                HasSubstr("The system cannot find the path specified"));
    EXPECT_FALSE(fs::exists(in("nosuchdir\\x.txt")));
    EXPECT_THAT(runs(), ElementsAre(::testing::Field(&ToolRun::arguments, ElementsAre("second"))));

    fs::create_directories(in("sub"));
    runToEnd("cmd /c tool > sub\\x.txt");
    EXPECT_TRUE(fs::exists(in("sub\\x.txt")));
    EXPECT_FALSE(fs::exists(in("sub/x.txt")));
    // A folder whose own name holds a backslash is a folder like any other.
    fs::create_directories(in("a\\b"));
    runToEnd("cmd /c tool > \"" + in("a\\b/x.txt") + "\"");
    EXPECT_TRUE(fs::exists(in("a\\b/x.txt")));
}

TEST_F(Interpreter, CopiesOverAnExistingFileOnlyWithY) {
    writeFile(in("B-0.pdf"), "fresh");
    writeFile(in("B.pdf"), "stale");
    runToEnd("cmd /c copy \"B-0.pdf\" \"B.pdf\"");
    EXPECT_EQ(readFile(in("B.pdf")), "stale");
    runToEnd("cmd /c copy /y \"B-0.pdf\" \"B.pdf\"");
    EXPECT_EQ(readFile(in("B.pdf")), "fresh");
    EXPECT_EQ(readFile(in("B-0.pdf")), "fresh");
}

TEST_F(Interpreter, RunsDvipsThenPs2pdfInTheDocumentFolder) {
    linkHelper(bin, "dvips");
    linkHelper(bin, "ps2pdf");
    runToEnd("cmd /c dvips -t landscape  -P pdf \"my doc\" & ps2pdf \"my doc.ps\" \"my doc.pdf\"",
             true);
    const std::vector<ToolRun> all = runs();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "dvips");
    EXPECT_THAT(all[0].arguments, ElementsAre("-t", "landscape", "-P", "pdf", "my doc"));
    EXPECT_TRUE(all[0].ended);
    EXPECT_EQ(all[1].name, "ps2pdf");
    EXPECT_THAT(all[1].arguments, ElementsAre("my doc.ps", "my doc.pdf"));
    EXPECT_EQ(all[0].cwd, work);
    EXPECT_EQ(all[1].cwd, work);
    EXPECT_EQ(all[1].input, "tty");
}

class PackageRecovery : public Interpreter {
  protected:
    PackageRecovery() {
        fs::create_directories(temp);
        linkHelper(root / "velt/bin", "grep", "minigrep");
        writeFile(in("B.log"),
                  "This is XeTeX\n! LaTeX Error: File `kotex.sty' not found.\n"
                  "other\n! LaTeX Error: File `x.cls' not found.\n");
    }
    // The grep program's path as the recovery forms it here: VELT_BIN + "/../bin/grep ".
    std::string grep() const {
        return programs::grepProgram(PathStyle::Posix, root / "velt/bin") + " ";
    }

    std::string temp = root / "my temp";
};

TEST_F(PackageRecovery, SearchesTheLogIntoATemporaryFileWithABlankInItsPath) {
    runToEnd("cmd /c  " + grep() + " \"! LaTeX Error: File\" B.log > " +
             quotePath(PathStyle::Posix, temp + "/B.log"));
    EXPECT_EQ(
        readFile(temp + "/B.log"),
        "! LaTeX Error: File `kotex.sty' not found.\n! LaTeX Error: File `x.cls' not found.\n");

    writeFile(in("B.tex"), "\\documentclass{article}\n\\usepackage{kotex}\nbody\n");
    runToEnd("cmd /c  " + grep() + " -E \"(document|class|package)\" " +
             quotePath(PathStyle::Posix, in("B.tex")) + " > " +
             quotePath(PathStyle::Posix, temp + "/B.tex"));
    EXPECT_EQ(readFile(temp + "/B.tex"), "\\documentclass{article}\n\\usepackage{kotex}\n");
}

TEST_F(PackageRecovery, NoMatchOrNoGrepStillLeavesAnEmptyResult) {
    writeFile(temp + "/B.log", "stale");
    runToEnd("cmd /c  " + grep() + " \"never there\" B.log > " +
             quotePath(PathStyle::Posix, temp + "/B.log"));
    EXPECT_EQ(readFile(temp + "/B.log"), "");

    writeFile(temp + "/B.log", "stale");
    runToEnd("cmd /c  /nowhere/grep.exe  \"x\" B.log > " +
             quotePath(PathStyle::Posix, temp + "/B.log"));
    EXPECT_TRUE(fs::exists(temp + "/B.log"));
    EXPECT_EQ(readFile(temp + "/B.log"), "");
}

TEST_F(PackageRecovery, CopiesTheWholeLogOverTheResult) {
    writeFile(temp + "/B.log", "error lines");
    runToEnd("cmd /c  copy /y B.log " + quotePath(PathStyle::Posix, temp + "/B.log"));
    EXPECT_EQ(readFile(temp + "/B.log"), readFile(in("B.log")));
}

// A backslash is a character of the name: the file so named is the one the commands act on, and
// the file "outside" the document's folder that the name would reach were '\' read as '/' stays
// as it was.
TEST_F(Interpreter, ABackslashInANameNamesThatFileAndNoOtherFolder) {
    const std::string name = "a\\..\\..\\outside\\thesis.pdf";
    const std::string outside = root / "outside/thesis.pdf";
    fs::create_directories(root / "outside");
    writeFile(outside, "keep");
    writeFile(in("B-0.pdf"), "figure");
    CurrentDirectoryGuard here(work);

    runToEnd("cmd /c copy /y B-0.pdf " + name);
    EXPECT_EQ(readFile(in(name)), "figure");
    EXPECT_THAT(capture("cmd /c tool > " + name),
                HasSubstr("The system cannot find the path specified: " + name));
    EXPECT_EQ(readFile(in(name)), "figure");
    EXPECT_THAT(capture("cmd /c dir " + name), HasSubstr(" Directory of " + work + "\n"));
    runToEnd("cmd /c ren " + name + " B.pdf & del B.pdf & copy B-0.pdf " + name);
    EXPECT_FALSE(fs::exists(in("B.pdf")));
    runToEnd("cmd /c del " + name);
    EXPECT_FALSE(fs::exists(in(name)));

    EXPECT_EQ(readFile(outside), "keep");
    EXPECT_THAT(capture("cmd /c del " + name), HasSubstr("Could Not Find " + in(name)));
    EXPECT_EQ(readFile(outside), "keep");
}

// A symbolic link that leads nowhere is a file that exists: copying onto it asks first, and '>'
// refuses it, rather than creating a file wherever it points.
TEST_F(Interpreter, ALinkToNoFileIsNotWrittenThrough) {
    const std::string target = root / "elsewhere.pdf";
    writeFile(in("B-0.pdf"), "figure");
    fs::create_symlink(target, in("B.pdf"));
    CurrentDirectoryGuard here(work);

    EXPECT_THAT(capture("cmd /c copy B-0.pdf B.pdf"), HasSubstr("0 file(s) copied."));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_THAT(capture("cmd /c tool > B.pdf"), HasSubstr("Access is denied: B.pdf"));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_THAT(runs(), IsEmpty());

    EXPECT_TRUE(fs::is_symlink(in("B.pdf")));
    runToEnd("cmd /c copy /y B-0.pdf B.pdf");
    EXPECT_EQ(readFile(target), "figure");
}

// The file a loop variable stands for is put in as it is: an inner loop never reads it again for
// its own variable, and nothing in it can stop the line half run.
TEST_F(Interpreter, NestedLoopsPutEachFileNameInAsItIs) {
    for (const char* name : {"p%J.png", "q%~dJ.png", "n.txt"}) {
        writeFile(in(name), "x");
    }
    CurrentDirectoryGuard here(work);
    const std::string output =
        capture("cmd /c for /r . %I in (*.png) do for /r . %J in (*.txt) do tool \"%I\" %~fJ");
    EXPECT_THAT(output, ::testing::Not(HasSubstr("syntax")));
    std::vector<std::vector<std::string>> arguments;
    for (const ToolRun& run : runs()) {
        arguments.push_back(run.arguments);
    }
    EXPECT_THAT(arguments, ElementsAre(ElementsAre(in("p%J.png"), in("n.txt")),
                                       ElementsAre(in("q%~dJ.png"), in("n.txt"))));
}

// AddressSanitizer keeps terabytes of address space for its shadow memory, and with a cap every
// later mapping fails: the sanitizer build runs the line without one.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kAddressSpaceCanBeCapped = false;
#else
constexpr bool kAddressSpaceCanBeCapped = true;
#endif

// Runs `commandText` in this process with its address space capped, and ends with its status.
[[noreturn]] void interpretWithin(rlim_t bytes, const std::string& commandText) {
    if (kAddressSpaceCanBeCapped) {
        const rlimit cap{bytes, bytes};
        setrlimit(RLIMIT_AS, &cap);
    }
    std::_Exit(posix::interpret(commandText));
}

// Thousands of nested loops share their bodies as parsed: running them takes no memory to speak
// of, where a copy of the remaining loops per level would take gigabytes.
TEST_F(Interpreter, DeeplyNestedLoopsRunInLittleMemory) {
    const std::string folder = root / "deep";
    fs::create_directories(folder);
    writeFile(folder + "/x", "x");
    std::string line = "/c ";
    for (int level = 0; level < 4000; ++level) {
        line += "for /r \"" + folder + "\" %a in (x) do ";
    }
    line += "del %a";
    EXPECT_EXIT(interpretWithin(512u << 20, line), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fs::exists(folder + "/x"));
}

// A tool of the test's own again: the program's folder holds an extractbb stand-in.
TEST_F(Interpreter, MakesBoundingBoxesForImagesInEverySubfolder) {
    linkHelper(bin, "bbtool");
    fs::create_directories(in("figs/deeper"));
    fs::create_directories(in(".hidden"));
    for (const char* name : {"a.jpg", "z.png", "note.txt", "figs/my fig.PNG", "figs/deeper/c.pdf",
                             "figs/b.jpg", ".hidden/x.png", ".dot.png"}) {
        writeFile(in(name), "image");
    }
    runToEnd("cmd /c for /r .\\ %I in (*.jpg *.pdf *.png) do bbtool -p \"%~fI\" ");
    std::vector<std::vector<std::string>> arguments;
    for (const ToolRun& run : runs()) {
        EXPECT_EQ(run.name, "bbtool");
        arguments.push_back(run.arguments);
    }
    EXPECT_THAT(
        arguments,
        ElementsAre(ElementsAre("-p", in("a.jpg")), ElementsAre("-p", in("z.png")),
                    ElementsAre("-p", in("figs/b.jpg")), ElementsAre("-p", in("figs/my fig.PNG")),
                    ElementsAre("-p", in("figs/deeper/c.pdf"))));
}

TEST_F(Interpreter, BuildsTheKoreanIndexThenListsItAndPauses) {
    linkHelper(bin, "idxrun");
    writeFile(in("my doc.ind"), "index");
    CurrentDirectoryGuard here(work);
    const std::string output =
        capture("cmd /c " + bin + "/idxrun.bat \"my doc\" & dir \"my doc.ind\" & pause");
    EXPECT_THAT(runs().at(0).arguments, ElementsAre("my doc"));
    EXPECT_THAT(output, HasSubstr(" Directory of " + work));
    EXPECT_THAT(output, HasSubstr("my doc.ind"));
    EXPECT_THAT(output, HasSubstr("1 File(s)"));
    EXPECT_THAT(output, HasSubstr("Press any key to continue . . ."));
    EXPECT_THAT(capture("cmd /c dir \"" + in("nothing.ind") + "\""), HasSubstr("File Not Found"));
}

// The maintenance lines run a tool of the test's own: the program's folder, searched first, holds
// stand-ins for some maintenance tools.
TEST_F(Interpreter, PauseOnAShownConsoleWaitsForAKey) {
    const auto child = processes.createProcess("cmd /c tool & pause", work, true);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(eventually([&] {
        child->waitFor(10ms);
        return console.shown.find("Press any key to continue . . .") != std::string::npos;
    }));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(child->waitFor(50ms)) << "pause ended without a key";
    }
    console.typeAfter("Press any key", "x");
    EXPECT_TRUE(waitToEnd(*child));
    EXPECT_EQ(runs().size(), 1u);
    EXPECT_THAT(console.shown, ::testing::Not(HasSubstr("x")));  // the key is not echoed
}

TEST_F(Interpreter, PauseWithoutAConsoleReturnsAtOnce) {
    runToEnd("cmd /c tool --all & pause", false);
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_THAT(runs()[0].arguments, ElementsAre("--all"));
}

TEST_F(Interpreter, SlashKEndsAfterTheLineToo) {
    runToEnd("CMD.EXE /k tool one", false);
    EXPECT_THAT(runs().at(0).arguments, ElementsAre("one"));
}

TEST_F(Interpreter, AMissingProgramIsReportedAndTheLineGoesOn) {
    const std::string output = capture("cmd /c nosuch & tool after");
    EXPECT_THAT(output, HasSubstr("'nosuch' is not recognized as an internal or external command"));
    EXPECT_THAT(runs().at(0).arguments, ElementsAre("after"));
}

TEST_F(Interpreter, ALineItDoesNotUnderstandRunsNothing) {
    for (const std::string line :
         {"cmd /c tool a & tool b | tool c", "cmd /c tool a & cd sub", "cmd /c tool a & del \"open",
          "cmd /s /c tool a", "cmd tool a", "cmd /c tool a & for /r . %I in (*) do tool %~nxI"}) {
        EXPECT_THAT(capture(line), HasSubstr("The syntax of the command is incorrect")) << line;
    }
    EXPECT_THAT(runs(), IsEmpty());
}

// File names that would be syntax to a shell, or to the interpreter when left unquoted.
class HostileName : public Interpreter, public ::testing::WithParamInterface<std::string> {};

TEST_P(HostileName, PassesThroughEveryFormIntact) {
    const std::string name = GetParam();
    const std::string copy = "copy of " + name;
    // A name that starts with a dash reaches the tool as "./-name", never as an option.
    const std::string argument = name.starts_with('-') ? "./" + name : name;
    writeFile(in(name), "source line\n");

    runToEnd("tool " + quotePath(PathStyle::Posix, name));
    runToEnd("cmd /c tool " + quotePath(PathStyle::Posix, name));
    runToEnd("cmd /c for /r .\\ %I in (*.tex) do tool \"%~fI\" ");
    EXPECT_THAT(runs(), ElementsAre(::testing::Field(&ToolRun::arguments, ElementsAre(argument)),
                                    ::testing::Field(&ToolRun::arguments, ElementsAre(argument)),
                                    ::testing::Field(&ToolRun::arguments, ElementsAre(in(name)))));

    runToEnd("cmd /c copy /y " + quotePath(PathStyle::Posix, name) + " " +
             quotePath(PathStyle::Posix, copy));
    EXPECT_EQ(readFile(in(copy)), "source line\n");
    linkHelper(bin, "grep", "minigrep");
    runToEnd("cmd /c grep line " + quotePath(PathStyle::Posix, name) + " > " +
             quotePath(PathStyle::Posix, name + ".out"));
    EXPECT_EQ(readFile(in(name + ".out")), "source line\n");
    runToEnd("cmd /c ren " + quotePath(PathStyle::Posix, copy) + " " +
             quotePath(PathStyle::Posix, "renamed " + name));
    EXPECT_TRUE(fs::exists(in("renamed " + name)));
    runToEnd("cmd /c del " + quotePath(PathStyle::Posix, "renamed " + name) + " & dir " +
             quotePath(PathStyle::Posix, name));
    EXPECT_FALSE(fs::exists(in("renamed " + name)));

    expectNothingPlanted();
}

INSTANTIATE_TEST_SUITE_P(Table, HostileName,
                         ::testing::Values("a b.tex", "a&touch pwned.tex", "a;touch pwned.tex",
                                           "a|touch pwned.tex", "$(touch pwned).tex",
                                           "`touch pwned`.tex", "it's.tex", "100%PATH%.tex",
                                           "a>pwned.tex", "a^&touch pwned.tex", "한글 문서.tex",
                                           "-rf.tex", "--output=pwned.tex", "(x).tex"));

// Windows forbids double quotes in file names; here an odd number of them unbalances the
// quoting, and the line is refused. (An even number cannot be told from the quoting itself.)
TEST_F(Interpreter, ADoubleQuoteInANameIsRefusedOnTheLineButFoundIntactByTheLoop) {
    const std::string odd = "a\"&touch pwned.tex";
    const std::string even = "b\"&touch pwned&\".tex";
    writeFile(in(odd), "x");
    writeFile(in(even), "x");
    EXPECT_THAT(capture("cmd /c del " + quotePath(PathStyle::Posix, in(odd))),
                HasSubstr("The syntax of the command is incorrect"));
    EXPECT_TRUE(fs::exists(in(odd)));

    runToEnd("cmd /c for /r .\\ %I in (*.tex) do tool \"%~fI\" ");
    EXPECT_THAT(runs(), ElementsAre(::testing::Field(&ToolRun::arguments, ElementsAre(in(odd))),
                                    ::testing::Field(&ToolRun::arguments, ElementsAre(in(even)))));
    expectNothingPlanted();
}

}  // namespace
}  // namespace zv::test
