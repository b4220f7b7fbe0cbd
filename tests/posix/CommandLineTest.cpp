/*
 * Checks splitCommandLine against a table of lines and the exact arguments each must yield: the
 * build steps' own commands, quoting and backslash cases, tabs, empty input. It also checks that
 * programToken gives the program name without its quotes and the offset where the rest of the line
 * starts. Each table row runs as its own parameterized test and prints its line on failure.
 */
#include "outside/posix/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zv::posix {
namespace {

using ::testing::ElementsAreArray;

// One row: the input line and the expected arguments, in order. An empty list means the line
// yields no arguments at all.
struct SplitCase {
    std::string line;
    std::vector<std::string> arguments;
};

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, FollowsTheWindowsRules) {
    EXPECT_THAT(splitCommandLine(GetParam().line), ElementsAreArray(GetParam().arguments))
        << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitCommandLine,
    ::testing::Values(
        // The build steps' own lines.
        SplitCase{"xelatex  -shell --shell-escape  -file-line-error  -synctex=-1 \"my doc.tex\"",
                  {"xelatex", "-shell", "--shell-escape", "-file-line-error", "-synctex=-1",
                   "my doc.tex"}},
        SplitCase{"dvipdfmx -l B.dvi", {"dvipdfmx", "-l", "B.dvi"}},
        SplitCase{"extractbb  ", {"extractbb"}},
        SplitCase{"\"/opt/Foxit Reader/FoxitReader\"  -NoRegister  \"/w/a b.pdf\"",
                  {"/opt/Foxit Reader/FoxitReader", "-NoRegister", "/w/a b.pdf"}},
        // Quotes, backslashes and empty arguments.
        SplitCase{"p \"ab\\\"c\" \"\\\\\" d", {"p", "ab\"c", "\\", "d"}},
        SplitCase{"p a\\\\\\b d\"e f\"g h", {"p", "a\\\\\\b", "de fg", "h"}},
        SplitCase{"p a\\\\\\\"b c d", {"p", "a\\\"b", "c", "d"}},
        SplitCase{"p a\\\\\\\\\"b c\" d e", {"p", "a\\\\b c", "d", "e"}},
        SplitCase{"p a\"b\"\" c d", {"p", "ab\" c d"}},
        SplitCase{"p \"\" x \"\"", {"p", "", "x", ""}},
        SplitCase{"p C:\\dir\\ next", {"p", "C:\\dir\\", "next"}},
        SplitCase{"p \"C:\\dir\\\\\" next", {"p", "C:\\dir\\", "next"}},
        SplitCase{"p \"unterminated text", {"p", "unterminated text"}},
        SplitCase{"p\ta\t\t b ", {"p", "a", "b"}},
        SplitCase{"p \"a&b|c>d\" 100%", {"p", "a&b|c>d", "100%"}},
        SplitCase{"xelatex \"한글 문서.tex\"", {"xelatex", "한글 문서.tex"}},
        // The program token: quotes removed, backslashes always literal.
        SplitCase{"\"C:\\Program Files\\x\\\" y", {"C:\\Program Files\\x\\", "y"}},
        SplitCase{"\"my prog\"x y", {"my progx", "y"}}, SplitCase{"  lead", {"lead"}},
        SplitCase{"", {}}, SplitCase{"   ", {}}));

// token.end points just past the closing quote, so the rest of the line keeps the space before the
// arguments.
TEST(ProgramToken, EndsWhereTheArgumentsBegin) {
    const std::string line = "\"cmd\" /c del x";
    const ProgramToken token = programToken(line);
    EXPECT_EQ(token.name, "cmd");
    EXPECT_EQ(line.substr(token.end), " /c del x");
}

}  // namespace
}  // namespace zv::posix
