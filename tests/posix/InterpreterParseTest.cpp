// Parsing the command interpreter's lines, without running anything.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "outside/posix/interpreter/InterpreterParser.h"

namespace zv::posix {
namespace {

using ::testing::ElementsAre;

// `at` throws on a short script, and `std::get` throws if that element is a loop rather than an
// action.
const Action& actionAt(const Script& script, std::size_t index) {
    return std::get<Action>(script.at(index));
}

// Loops are held in the script through a shared pointer to const, so this only reads them.
const ForLoop& loopAt(const Script& script, std::size_t index) {
    return *std::get<std::shared_ptr<const ForLoop>>(script.at(index));
}

// For these built-ins the command word is not an argument and quotes are removed. "/y" sets
// overwrite, and upper-case COPY parses too, with overwrite false when "/y" is absent.
TEST(InterpreterParse, TheBuildStepsFileCommands) {
    const Script del = parseCommandLine(" del \"my doc.pdf\"");
    EXPECT_EQ(actionAt(del, 0).kind, Action::Kind::Delete);
    EXPECT_THAT(actionAt(del, 0).arguments, ElementsAre("my doc.pdf"));

    const Script ren = parseCommandLine("ren \"B-0.pdf\" B.pdf");
    EXPECT_EQ(actionAt(ren, 0).kind, Action::Kind::Rename);
    EXPECT_THAT(actionAt(ren, 0).arguments, ElementsAre("B-0.pdf", "B.pdf"));

    const Script copy = parseCommandLine(" copy /y \"B.log\" \"/tmp/my temp/B.log\"");
    EXPECT_EQ(actionAt(copy, 0).kind, Action::Kind::Copy);
    EXPECT_TRUE(actionAt(copy, 0).overwrite);
    EXPECT_THAT(actionAt(copy, 0).arguments, ElementsAre("B.log", "/tmp/my temp/B.log"));
    EXPECT_FALSE(actionAt(parseCommandLine("COPY a b"), 0).overwrite);
}

// Other programs keep their own name as the first argument. Runs of blanks give no empty
// arguments, and '&' outside quotes starts the next command.
TEST(InterpreterParse, ProgramsJoinedByAmpersandKeepTheirArgumentsAsWritten) {
    const Script script = parseCommandLine(
        "dvips -t landscape  -P pdf \"my doc\" & "
        "ps2pdf \"my doc.ps\" \"my doc.pdf\"");
    ASSERT_EQ(script.size(), 2u);
    EXPECT_THAT(actionAt(script, 0).arguments,
                ElementsAre("dvips", "-t", "landscape", "-P", "pdf", "my doc"));
    EXPECT_THAT(actionAt(script, 1).arguments, ElementsAre("ps2pdf", "my doc.ps", "my doc.pdf"));

    // Inside quotes '&', '>' and '|' are plain text. Backslashes stay as written, except that the
    // pair right before the closing quote gives one.
    const Script quoted = parseCommandLine(".\\bin\\tool \"a&b>c|d\" x\\y \"\\\\share\\\\\"");
    EXPECT_THAT(actionAt(quoted, 0).arguments,
                ElementsAre(".\\bin\\tool", "a&b>c|d", "x\\y", "\\\\share\\"));
}

// The target of '>' is taken out of the arguments into output, with its quotes removed.
TEST(InterpreterParse, TheRedirectionIsTakenOutOfTheCommand) {
    const Script script = parseCommandLine(
        " /velt/bin/../bin/grep  \"! LaTeX Error: File\" B.log > \"/tmp/my temp/B.log\"");
    const Action& grep = actionAt(script, 0);
    EXPECT_THAT(grep.arguments,
                ElementsAre("/velt/bin/../bin/grep", "! LaTeX Error: File", "B.log"));
    EXPECT_EQ(grep.output, "/tmp/my temp/B.log");

    // '>' needs no blank around it and may come before the command word. A digit glued to a word,
    // as in "file2>out", is part of the word.
    EXPECT_EQ(actionAt(parseCommandLine(">out.txt dir"), 0).output, "out.txt");
    EXPECT_EQ(actionAt(parseCommandLine("dir>out.txt"), 0).kind, Action::Kind::Dir);
    EXPECT_EQ(actionAt(parseCommandLine("tool file2>out"), 0).output, "out");
}

// "for /r" takes a root, a one-letter variable and a pattern list. Everything after "do", later
// '&' commands included, becomes its body. Here the root ".\" is read as "./", while the body
// keeps "%~fI" unexpanded.
TEST(InterpreterParse, TheRecursiveLoopTakesTheRestOfTheLine) {
    const Script script =
        parseCommandLine(" for /r .\\ %I in (*.jpg *.pdf *.png) do extractbb -p \"%~fI\" ");
    ASSERT_EQ(script.size(), 1u);
    const ForLoop& loop = loopAt(script, 0);
    EXPECT_EQ(loop.root, "./");
    EXPECT_EQ(loop.variable, 'I');
    EXPECT_THAT(loop.patterns, ElementsAre("*.jpg", "*.pdf", "*.png"));
    ASSERT_EQ(loop.body.size(), 1u);
    EXPECT_THAT(actionAt(loop.body, 0).arguments, ElementsAre("extractbb", "-p", "%~fI"));

    // The loop is the second command, since "del x" ends at the first '&'. With no root given,
    // root is empty, and "tool end" lands in the loop's body. Patterns may be split by blanks,
    // commas or semicolons, and quoted patterns lose their quotes.
    const Script chained =
        parseCommandLine("del x & FOR /R %f IN (\"a b.png\",c.png;d.png) DO tool %f & tool end");
    const ForLoop& second = loopAt(chained, 1);
    EXPECT_EQ(second.root, "");
    EXPECT_EQ(second.variable, 'f');
    EXPECT_THAT(second.patterns, ElementsAre("a b.png", "c.png", "d.png"));
    EXPECT_EQ(second.body.size(), 2u);
}

// On this system '\' is a character of a file name like any other: read as '/', the name
// "a\..\..\outside\thesis.pdf" would reach a file outside the document's folder.
struct LiteralNameCase {
    std::string line;
    std::vector<std::string> arguments;
    // An empty optional means the line has no redirection.
    std::optional<std::string> output;
};

class BackslashInAName : public ::testing::TestWithParam<LiteralNameCase> {};

TEST_P(BackslashInAName, IsKeptAsWritten) {
    const Script script = parseCommandLine(GetParam().line);
    const Action& action = actionAt(script, 0);
    EXPECT_EQ(action.arguments, GetParam().arguments);
    EXPECT_EQ(action.output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackslashInAName,
    ::testing::Values(LiteralNameCase{"del a\\..\\..\\outside\\thesis.pdf",
                                      {"a\\..\\..\\outside\\thesis.pdf"},
                                      {}},
                      LiteralNameCase{"copy /y \"a\\..\\b-0.pdf\" a\\..\\b.pdf",
                                      {"a\\..\\b-0.pdf", "a\\..\\b.pdf"},
                                      {}},
                      LiteralNameCase{"ren a\\..\\b-0.pdf b.pdf", {"a\\..\\b-0.pdf", "b.pdf"}, {}},
                      LiteralNameCase{"dir sub\\", {"sub\\"}, {}},
                      LiteralNameCase{"tool x > a\\..\\out.txt", {"tool", "x"}, "a\\..\\out.txt"},
                      LiteralNameCase{"..\\tool \"base\\\\\"", {"..\\tool", "base\\"}, {}}));

// "a&a&a..." with no blank to end a word at: every command is read once, not up to the line's end.
TEST(InterpreterParse, SixtyThousandCommandsWithoutBlanks) {
    // Builds "a&a&...&a" with 60000 commands and checks both the count and the last command.
    std::string line = "a";
    for (int i = 1; i < 60000; ++i) {
        line += "&a";
    }
    const Script script = parseCommandLine(line);
    ASSERT_EQ(script.size(), 60000u);
    EXPECT_THAT(actionAt(script, 59999).arguments, ElementsAre("a"));
}

// "%PATH%" is not expanded, and '^' does not escape: "a^&b" splits at '&', so only "a^" stays in
// the first command.
TEST(InterpreterParse, PercentAndCaretAreOrdinaryCharacters) {
    EXPECT_THAT(actionAt(parseCommandLine("tool %PATH% a^&b 100%"), 0).arguments,
                ElementsAre("tool", "%PATH%", "a^"));
}

class RefusedLine : public ::testing::TestWithParam<std::string> {};

// The line is streamed into the failure message so the refused case can be seen.
TEST_P(RefusedLine, IsASyntaxError) {
    EXPECT_THROW(parseCommandLine(GetParam()), SyntaxError) << GetParam();
}

// Refused lines include empty or blank lines, pipes, "&&", "||", '<', ">>", "2>", a missing or
// repeated target, and an empty command beside '&'. Also refused are wrong counts of names,
// unknown switches, a rename into another folder with either slash, and the other shell words.
// Loops without "/r" or with broken syntax are refused too, as are the "~n", "~dp" and "~x"
// modifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedLine,
    ::testing::Values("", "   ", "tool a | tool b", "tool a && tool b", "tool a || tool b",
                      "tool < in.txt", "tool >> log.txt", "tool 2> err.txt", "tool > ",
                      "tool > a > b", "> out.txt", "del \"unterminated & tool", "& tool", "tool &",
                      "tool & & tool", "copy a", "copy a b c", "copy /b a b", "ren a",
                      "ren a sub/b", "ren a sub\\b", "ren /s a b", "del", "del /q a", "dir /s",
                      "dir a b", "pause now", "cd sub", "echo hi", "set X=1", "if exist a del a",
                      "for %I in (*.png) do tool %I", "for /r . %I in () do tool",
                      "for /r . %I in (*.png) tool", "for /r . %I in (*.png do tool",
                      "for /r . I in (*.png) do tool", "for /r . %I in (*.png) do",
                      "for /r . %I in (*.png) do tool %~nI", "for /r . %I in (*.png) do tool %~dpI",
                      "for /r . %I in (*.png) do del |",
                      "for /r . %I in (*) do for /r . %J in (%~nI) do tool",
                      "for /r . %I in (*) do for /r . %J in (*) do tool %~xI"));

struct SubstitutionCase {
    std::string text;
    std::string result;
};

class Substitution : public ::testing::TestWithParam<SubstitutionCase> {};

// I and J are bound; J's file has a name that looks like variables: it is put in as it is.
TEST_P(Substitution, ReplacesTheLoopVariables) {
    const std::string outer = "/w/a b.png";
    const std::string inner = "/w/%I %~dJ.png";
    LoopValues values{};
    values['I'] = &outer;
    values['J'] = &inner;
    EXPECT_EQ(substituteVariables(GetParam().text, values), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Table, Substitution,
                         ::testing::Values(SubstitutionCase{"%~fI", "/w/a b.png"},
                                           SubstitutionCase{"%I", "/w/a b.png"},
                                           SubstitutionCase{"%~I", "/w/a b.png"},
                                           SubstitutionCase{"-o%~fI.bb", "-o/w/a b.png.bb"},
                                           SubstitutionCase{"%i %K %~fK", "%i %K %~fK"},
                                           SubstitutionCase{"%J|%I", "/w/%I %~dJ.png|/w/a b.png"},
                                           SubstitutionCase{"100%", "100%"},
                                           SubstitutionCase{"%%", "%%"}));

}  // namespace
}  // namespace zv::posix
