// Which tools the editor starts are TeX runs, whose end ends a build.
#include <gtest/gtest.h>

#include "app/problems/TeXRuns.h"

namespace zv {
namespace {

// One table row: a command line as the editor would start it, and the answer runsTeX must give for
// it.
struct RunCase {
    const char* commandLine;
    bool runsTeX;
};

class TeXRunCommands : public testing::TestWithParam<RunCase> {};

TEST_P(TeXRunCommands, AreKnownByTheirProgram) {
    EXPECT_EQ(runsTeX(GetParam().commandLine), GetParam().runsTeX) << GetParam().commandLine;
}

// Accepted: extra spaces, quoted paths with spaces, a cmd /c prefix in either case, full paths
// with or without .exe, and vozarevov. Refused: programs whose name merely starts with a TeX name,
// such as xelatexfake, a TeX name passed only as an argument, other tools, and the empty line.
INSTANTIATE_TEST_SUITE_P(
    Table, TeXRunCommands,
    testing::Values(
        RunCase{"xelatex  -shell --shell-escape  -file-line-error  -synctex=-1 paper.tex", true},
        RunCase{"pdflatex  --shell-escape  -file-line-error \"my paper.tex\"", true},
        RunCase{"cmd /c latex  -src -file-line-error -shell paper.tex", true},
        RunCase{"CMD.EXE /C LATEX paper.tex", true},
        RunCase{"\"C:\\texlive\\bin\\win32\\xelatex.exe\" paper.tex", true},
        RunCase{"/usr/bin/lualatex paper.tex", true},
        RunCase{"vozarevov  -pdfxe  -silent -f -pv paper", true},
        RunCase{"zathura --synctex-forward 3:0:paper.tex paper.pdf", false},
        RunCase{"cmd /c copy /y paper.log temp.log", false}, RunCase{"dvipdfmx paper.dvi", false},
        RunCase{"rarazevari  -latex paper.tex", false}, RunCase{"xelatexfake paper.tex", false},
        RunCase{"", false}));

}  // namespace
}  // namespace zv
