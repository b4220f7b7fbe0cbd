// The TeX log reader on small logs, one for each form of message and each trap of the format.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texlog/LogLines.h"
#include "texlog/TeXLog.h"

namespace zv::texlog {

// Printed by gtest when a comparison fails.
void PrintTo(const Problem& problem, std::ostream* out) {
    *out << (problem.severity == Severity::Error ? "error " : "warning ")
         << static_cast<int>(problem.kind) << " " << problem.file << ":" << problem.line << " \""
         << problem.message << "\"";
}

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using K = ProblemKind;

// Expected problems carry an empty context, matching read(), which clears it.
Problem error(K kind, std::string file, int line, std::string message) {
    return {Severity::Error, kind, std::move(file), line, std::move(message), {}};
}

Problem warning(K kind, std::string file, int line, std::string message) {
    return {Severity::Warning, kind, std::move(file), line, std::move(message), {}};
}

// The problems with their contexts left out, which the cases below do not spell out.
std::vector<Problem> read(std::string_view log, const FileTest& isFile = {}) {
    // A default-constructed FileTest is passed when a case gives none.
    std::vector<Problem> problems = parseTeXLog(log, isFile);
    for (Problem& problem : problems) {
        // Cleared so the expectations need not spell out the text shown around each problem.
        problem.context.clear();
    }
    return problems;
}

struct Case {
    const char* name;
    std::string log;
    std::vector<Problem> expected;
};

class Forms : public testing::TestWithParam<Case> {};

// The log is streamed so a failing case shows its input.
TEST_P(Forms, AreRead) {
    EXPECT_EQ(read(GetParam().log), GetParam().expected) << GetParam().log;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// The banner tells the reader which engine wrote the log. That decides whether 79-column breaks
// are counted in characters or in bytes, as LinesBrokenAt79AreJoined shows.
constexpr const char* kBanner =
    "This is XeTeX, Version 3.141592653-2.6-0.999994 (TeX Live 2022/Debian) (preloaded "
    "format=xelatex 2026.12.17)  17 DEC 2026 16:45\n";

// The banner, the **paper.tex command line and an opening (./paper.tex, so paper.tex is the outer
// file; bodies may close it with ).
std::string logOf(const std::string& body) {
    return kBanner + std::string("**paper.tex\n(./paper.tex\n") + body;
}

INSTANTIATE_TEST_SUITE_P(
    TeXLog, Forms,
    testing::Values(
        Case{"ErrorWithContextLine",
             logOf("(./chap1.tex\n! Undefined control sequence.\nl.16 \\undefinedmacro\n"
                   "                     here\n? \n)\n"),
             {error(K::Error, "./chap1.tex", 16, "Undefined control sequence.")}},
        Case{"FileLineError",
             logOf("(./chap1.tex\n./chap1.tex:16: Undefined control sequence.\n"
                   "l.16 \\undefinedmacro\n                     here\nThe control sequence at "
                   "the end of the top line\nof your error message was never \\def'ed. If you "
                   "have\nmisspelled it (e.g., `\\hobx'), type `I' and the correct\n\n)\n"),
             {error(K::Error, "./chap1.tex", 16, "Undefined control sequence.")}},
        Case{"FileLineErrorInAFileWithBlanksAndKoreanLetters",
             logOf("(./sub dir/장 둘.tex\n./sub dir/장 둘.tex:2: Missing $ inserted.\n"
                   "<inserted text> \n                $\nl.2 a^\n       b\n)\n"),
             {error(K::Error, "./sub dir/장 둘.tex", 2, "Missing $ inserted.")}},
        Case{"PackageErrorWithContinuationLines",
             logOf("(/usr/share/texlive/texmf-dist/tex/generic/babel/babel.sty\n\n"
                   "/usr/share/texlive/texmf-dist/tex/generic/babel/babel.sty:4357: Package babel "
                   "Error: Unknown option 'x'. Either you misspelled it\n(babel)                or "
                   "the language definition file x.ldf was not found.\n\nSee the babel package "
                   "documentation for explanation.\nType  H <return>  for immediate help.\n"
                   " ...                                              \n"
                   "                                                  \n"
                   "l.4357 \\ProcessOptions*\n                       \n"
                   "Valid options are, among others: shorthands=, KeepShorthandsActive,\n))\n"),
             {error(K::Error, "/usr/share/texlive/texmf-dist/tex/generic/babel/babel.sty", 4357,
                    "Package babel Error: Unknown option 'x'. Either you misspelled it or the "
                    "language definition file x.ldf was not found.")}},
        Case{"LaTeXErrorInTheBangForm",
             logOf("\n! LaTeX Error: Environment foo undefined.\n\nSee the LaTeX manual or LaTeX "
                   "Companion for explanation.\nType  H <return>  for immediate help.\n"
                   " ...                                              \n"
                   "                                                  \n"
                   "l.4 \\begin{foo}\n               \nYour command was ignored.\n)\n"),
             {error(K::Error, "./paper.tex", 4, "LaTeX Error: Environment foo undefined.")}},
        Case{"MissingPackageAndItsEmergencyStop",
             logOf("! LaTeX Error: File `zvnone.sty' not found.\n\nType X to quit or <RETURN> "
                   "to proceed,\nor enter new name. (Default extension: sty)\n\nEnter file "
                   "name: \n! Emergency stop.\n<read *> \n         \nl.3 \\usepackage"
                   "{zvnone}\n               ^^M\n*** (cannot \\read from terminal in nonstop "
                   "modes)\n"),
             {error(K::MissingFile, "./paper.tex", 3,
                    "LaTeX Error: File `zvnone.sty' not "
                    "found.")}},
        Case{"MissingInputFile",
             logOf("./paper.tex:10: I can't find file `nothere'.\nl.10 \\input{nothere}\n"
                   "                   \n(Press Enter to retry, or Control-D to exit)\n"
                   "./paper.tex:10: Emergency stop.\nl.10 \\input{nothere}\n   \n"
                   "*** (job aborted, file error in nonstop mode)\n"),
             {error(K::MissingFile, "./paper.tex", 10, "I can't find file `nothere'.")}},
        Case{"AnEmergencyStopAloneIsKept",
             logOf(")\n! Emergency stop.\n<*> paper.tex\n              \n"
                   "*** (job aborted, no legal \\end found)\n\n"),
             {error(K::Error, "./paper.tex", 0, "Emergency stop.")}},
        Case{"LaTeXWarnings",
             logOf("\nLaTeX Warning: Reference `sec:x' on page 1 undefined on input line 5.\n\n"
                   "\nLaTeX Warning: Citation `nobody' on page 1 undefined on input line 6.\n\n"
                   "\nLaTeX Warning: Label(s) may have changed. Rerun to get cross-references "
                   "right.\n\n\nLaTeX Warning: `h' float specifier changed to `ht'.\n\n)\n"),
             {warning(K::UndefinedReference, "./paper.tex", 5,
                      "LaTeX Warning: Reference `sec:x' on page 1 undefined on input line 5."),
              warning(K::UndefinedCitation, "./paper.tex", 6,
                      "LaTeX Warning: Citation `nobody' on page 1 undefined on input line 6."),
              warning(K::Rerun, "./paper.tex", 0,
                      "LaTeX Warning: Label(s) may have changed. Rerun to get cross-references "
                      "right."),
              warning(K::Warning, "./paper.tex", 0,
                      "LaTeX Warning: `h' float specifier changed to `ht'.")}},
        Case{"PackageWarningOverContinuationLines",
             logOf("\nPackage hyperref Warning: Token not allowed in a PDF string (Unicode):\n"
                   "(hyperref)                removing `\\textbf' on input line 16.\n\n)\n"),
             {warning(K::Warning, "./paper.tex", 16,
                      "Package hyperref Warning: Token not allowed in a PDF string (Unicode): "
                      "removing `\\textbf' on input line 16.")}},
        Case{"ClassAndFontWarnings",
             logOf("\nClass article Warning: Unused option on input line 2.\n\n"
                   "\nLaTeX Font Warning: Font shape `OT1/cmr/bx/sc' undefined\n"
                   "(Font)              using `OT1/cmr/bx/n' instead on input line 7.\n\n)\n"),
             {warning(K::Warning, "./paper.tex", 2,
                      "Class article Warning: Unused option on input line 2."),
              warning(K::Warning, "./paper.tex", 7,
                      "LaTeX Font Warning: Font shape `OT1/cmr/bx/sc' undefined using "
                      "`OT1/cmr/bx/n' instead on input line 7.")}},
        Case{"NatbibCitation",
             logOf("\nPackage natbib Warning: Citation `knuth' on page 1 undefined on input "
                   "line 9.\n\n)\n"),
             {warning(K::UndefinedCitation, "./paper.tex", 9,
                      "Package natbib Warning: Citation `knuth' on page 1 undefined on input "
                      "line 9.")}},
        Case{"Boxes",
             logOf("Overfull \\hbox (178.20999pt too wide) in paragraph at lines 8--9\n"
                   "\\TU/lmr/m/n/10 far (too) wide ) text\n []\n\n"
                   "Underfull \\hbox (badness 10000) detected at line 12\n []\n\n"
                   "Underfull \\vbox (badness 10000) has occurred while \\output is active []\n\n"
                   ")\n"),
             {warning(K::OverfullBox, "./paper.tex", 8,
                      "Overfull \\hbox (178.20999pt too wide) in paragraph at lines 8--9"),
              warning(K::UnderfullBox, "./paper.tex", 12,
                      "Underfull \\hbox (badness 10000) detected at line 12"),
              warning(K::UnderfullBox, "./paper.tex", 0,
                      "Underfull \\vbox (badness 10000) has occurred while \\output is active "
                      "[]")}},
        Case{"NoProblems",
             logOf("(./paper.aux) [1\n\n] (./paper.aux) )\nOutput written on paper.pdf (1 "
                   "page).\n"),
             {}},
        Case{"CarriageReturnsBeforeTheLineFeeds",
             kBanner + std::string("(./paper.tex\r\n(./chap1.tex\r\n! Undefined control "
                                   "sequence.\r\nl.3 \\foo\r\n       \r\n)\r\n"),
             {error(K::Error, "./chap1.tex", 3, "Undefined control sequence.")}}),
    caseName);

// Where a message's own text holds parentheses (the user's text in a box, a context, a runaway
// argument, a \show, a warning), they open and close no file: the next problem still belongs to
// the file that is open.
TEST(TeXLog, ParenthesesInMessagesOpenAndCloseNoFile) {
    // Every ) here belongs to message text: a box's text, a context, a runaway argument, a \show
    // and a warning. Only the last line closes chap1.tex.
    const std::string log = logOf(
        "(./chap1.tex\n"
        "Overfull \\hbox (1.0pt too wide) in paragraph at lines 2--2\n"
        "[]\\TU/lmr/m/n/10 a) b) c)\n []\n\n"
        "./chap1.tex:4: Missing } inserted.\n<inserted text> \n                }\n"
        "l.4 $x^{2) ) )$\n           end\n"
        "I've inserted something that you may have forgotten.\n(See the <inserted text> "
        "above.)\n\n"
        "Runaway argument?\n{bold ) text ) \\par \n"
        "! Paragraph ended before \\textbf was complete.\n<to be read again> \n"
        "                   \\par \nl.7 \n    \n"
        "> \\x=macro:\n->a) b).\nl.9 \\show\\x\n            \n\n"
        "\nPackage mypkg Warning: closing ) paren (and more)) on input line 10.\n\n"
        "\nLaTeX Warning: Reference `a' on page 1 undefined on input line 11.\n\n"
        ")\n");
    // Overfull box, Missing }, Paragraph ended, the mypkg warning and the reference warning; the
    // \show output and the Runaway argument line add none.
    const std::vector<Problem> problems = read(log);
    ASSERT_EQ(problems.size(), 5u);
    for (const Problem& problem : problems) {
        EXPECT_EQ(problem.file, "./chap1.tex") << problem.message;
    }
    // The Paragraph ended error takes 7 from its l.7 line.
    EXPECT_EQ(problems[2].line, 7);
    EXPECT_EQ(problems[4].line, 11);
}

// "(./a.tex (./b.tex [1] [2]" opens two files on one line, and [1] [2] are pages, not files. ")
// (./c.tex" closes b and opens c inside a, and "))" closes c and a. So the last error belongs to
// paper.tex again.
TEST(TeXLog, FilesNestAndCloseOnOneLine) {
    const std::string log = logOf(
        "(/usr/share/texlive/texmf-dist/tex/latex/base/article.cls\n"
        "Document Class: article 2022/07/02 v1.4n Standard LaTeX document class\n"
        "(/usr/share/texlive/texmf-dist/tex/latex/base/size10.clo\nFile: size10.clo (size "
        "option)\n))\n"
        "(./a.tex (./b.tex [1] [2]\n! Undefined control sequence.\nl.3 \\x\n      \n) "
        "(./c.tex\n! Undefined control sequence.\nl.4 \\y\n      \n))\n"
        "! Undefined control sequence.\nl.20 \\z\n      \n");
    EXPECT_THAT(read(log),
                ElementsAre(error(K::Error, "./b.tex", 3, "Undefined control sequence."),
                            error(K::Error, "./c.tex", 4, "Undefined control sequence."),
                            error(K::Error, "./paper.tex", 20, "Undefined control sequence.")));
}

// A name with blanks runs to the end of the stretch that is a file: the shortest with an
// extension, or the one the file test knows.
TEST(TeXLog, FileNamesWithBlanks) {
    // The first name is taken up to its .tex extension. The second has none, so without a file
    // test it stops at its first blank.
    const std::string log = logOf(
        "(./sub dir/장 둘.tex\n! Undefined control sequence.\nl.2 \\x\n      \n)\n"
        "(./notes v2 Hello world\n! Undefined control sequence.\nl.3 \\y\n      \n)\n");
    EXPECT_EQ(read(log).at(0).file, "./sub dir/장 둘.tex");
    EXPECT_EQ(read(log).at(1).file, "./notes") << "a path, up to its first blank";

    // Accepting ./notes v2 lets a name without an extension keep its blank.
    const auto known = [](std::string_view name) {
        return name == "./sub dir/장 둘.tex" || name == "./notes v2";
    };
    EXPECT_EQ(read(log, known).at(0).file, "./sub dir/장 둘.tex");
    EXPECT_EQ(read(log, known).at(1).file, "./notes v2");
}

TEST(TeXLog, TheContextOfAnErrorEndsWithItsSourceLine) {
    // parseTeXLog is called directly, since read() would clear the context.
    const std::string log = logOf(
        "./paper.tex:7: Undefined control sequence.\n<argument> \\undefinedcs \n"
        "                       \nl.7 \\textbf{\\undefinedcs}\n                        x\n)\n");
    const std::vector<Problem> problems = parseTeXLog(log);
    ASSERT_EQ(problems.size(), 1u);
    // The <argument> line loses its trailing blank; the blank line and the line after l.7 are left
    // out.
    EXPECT_EQ(problems[0].context, "<argument> \\undefinedcs\nl.7 \\textbf{\\undefinedcs}");
}

// TeX's own settings break log lines after 79 characters, counted in characters by XeTeX and in
// bytes by pdfTeX: the pieces are joined again, unless a message begins on the next line. The
// banner and the closing statistics are written unbroken in any case.
TEST(TeXLog, LinesBrokenAt79AreJoined) {
    // The mypkg warning is cut mid-word ("s" / "eventy") and joined without a blank. The Korean
    // warning is cut after 79 characters. The unicode-data path is cut inside the file name, so
    // its ) closes it. The Underfull line is cut before the xxxx tail. The memory statistics
    // exceed 79 characters unbroken.
    const std::string xetex =
        std::string(kBanner) +
        "(./paper.tex (./sub dir/장 둘.tex\n\n"
        "Package mypkg Warning: A warning that is quite long so that it "
        "wraps over the s\n"
        "eventy-nine column limit of TeX and more text on input line 2.\n\n"
        "Package 가나 Warning: 한국어 경고 메시지가 아주 길어서 일흔아홉 칸을 "
        "넘어가면 어떻게 줄이 바뀌는지 봅니다 그리고 더 많은 글자\n"
        " on input line 3.\n\n)\n"
        "(/usr/share/texlive/texmf-dist/tex/generic/unicode-data/load-unicod"
        "e-xetex-clas\nses.tex)\n"
        "Underfull \\hbox (badness 10000) in paragraph at lines 5--5 xxxxxxx"
        "xxxxxxxxxxxxx\n"
        "LaTeX Warning: Citation `x' on page 1 undefined on input line 6.\n\n"
        "Here is how much of TeX's memory you used:\n"
        " 101i,5n,105p,287b,2752s stack positions out of 10000i,1000n,"
        "20000p,200000b,200000s\n";
    // The Underfull box keeps its joined tail, but the LaTeX Warning after it begins a message and
    // stays separate.
    EXPECT_THAT(
        read(xetex),
        ElementsAre(warning(K::Warning, "./sub dir/장 둘.tex", 2,
                            "Package mypkg Warning: A warning that is quite long so that it wraps "
                            "over the seventy-nine column limit of TeX and more text on input "
                            "line 2."),
                    warning(K::Warning, "./sub dir/장 둘.tex", 3,
                            "Package 가나 Warning: 한국어 경고 메시지가 아주 길어서 일흔아홉 칸을 "
                            "넘어가면 어떻게 줄이 바뀌는지 봅니다 그리고 더 많은 글자 on input "
                            "line 3."),
                    warning(K::UnderfullBox, "./paper.tex", 5,
                            "Underfull \\hbox (badness 10000) in paragraph at lines 5--5 "
                            "xxxxxxxxxxxxxxxxxxxx"),
                    warning(K::UndefinedCitation, "./paper.tex", 6,
                            "LaTeX Warning: Citation `x' on page 1 undefined on input line 6.")));

    // 79 bytes, but fewer characters.
    const std::string full =
        "LaTeX Warning: Reference `장장장장장' on page 1 undefined on input line 12";
    // Exactly kTeXLineLimit bytes; each Korean letter takes more than one byte, so the line is
    // shorter in characters.
    ASSERT_EQ(full.size(), kTeXLineLimit);
    // The next line continues the number 12 with 34.
    const std::string body = "(./paper.tex\n\n" + full + "\n34.\n\n)\n";
    // Under a pdfTeX banner the 79 bytes make a full broken line, so 34. is joined and the line
    // reads 1234. Under the XeTeX banner it is short of 79 characters and stays 12.
    EXPECT_EQ(read("This is pdfTeX, Version 3.141592653-2.6-1.40.24\n" + body).at(0).line, 1234);
    EXPECT_EQ(read(kBanner + body).at(0).line, 12);
}

// With max_print_line raised, nothing is broken: a line of 79 characters is a line of its own.
TEST(TeXLog, AnUnbrokenLogIsReadAsItIs) {
    // 23 characters of prefix plus 56 x make 79.
    const std::string line79 = "Package mypkg Warning: " + std::string(56, 'x');
    ASSERT_EQ(line79.size(), 79u);
    const std::string log = logOf("\n" + line79 + "\n(zzz) on input line 4.\n\n" +
                                  "LaTeX Warning: " + std::string(100, 'y') + "\n\n)\n");
    EXPECT_THAT(read(log), ElementsAre(warning(K::Warning, "./paper.tex", 0, line79),
                                       warning(K::Warning, "./paper.tex", 0,
                                               "LaTeX Warning: " + std::string(100, 'y'))));
}

TEST(TeXLog, AnEmptyOrForeignTextHasNoProblems) {
    // No banner and no problem lines: empty input and stray ) give nothing and raise no error.
    EXPECT_THAT(read(""), IsEmpty());
    EXPECT_THAT(read("just some text (with ) unbalanced ) parentheses\n"), IsEmpty());
}

TEST(TeXLog, ProblemsAreCountedBySeverity) {
    // Severity alone decides the count: MissingFile counts as an error, while box, Rerun and plain
    // warnings all count as warnings.
    const std::vector<Problem> problems = {
        error(K::Error, "", 1, "a"), error(K::MissingFile, "", 2, "b"),
        warning(K::OverfullBox, "", 3, "c"), warning(K::Rerun, "", 0, "d"),
        warning(K::Warning, "", 0, "e")};
    const ProblemCounts counts = countProblems(problems);
    EXPECT_EQ(counts.errors, 2);
    EXPECT_EQ(counts.warnings, 3);
}

}  // namespace
}  // namespace zv::texlog
