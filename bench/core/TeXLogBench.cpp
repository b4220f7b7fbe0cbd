// Reading the problems of a 10 MB TeX log, written unbroken (as the editor's TeX runs write it)
// and broken at 79 characters (as TeX's own settings write it).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "texlog/LogLines.h"
#include "texlog/TeXLog.h"

namespace zv {
namespace {

// The size the generated log must reach; tenMegabyteLog appends whole chapters until the log is at
// least this long, so the final log runs a little past it.
constexpr std::size_t kLogBytes = 10 * 1024 * 1024;

// One chapter's worth of a real log's kinds of lines: files opened and closed, package and font
// information, warnings with continuation lines, boxes with their text, an error with its
// context.
constexpr std::string_view kChapter =
    "(./chapters/chapter.tex\n"
    "(/usr/share/texlive/texmf-dist/tex/latex/base/ts1cmr.fd\n"
    "File: ts1cmr.fd 2022/07/10 v2.5l Standard LaTeX font definitions\n)\n"
    "LaTeX Font Info:    Trying to load font information for TS1+cmr on input line 3.\n"
    "LaTeX Font Info:    Overwriting symbol font `operators' in version `bold'\n"
    "(Font)                  OT1/cmr/bx/n --> TU/lmr/m/n on input line 3.\n"
    "Package fontspec Info: Font family 'UnBatang.ttf(0)' created for font\n"
    "(fontspec)             'UnBatang.ttf' with options [Ligatures=TeX,Script={Hangul}].\n\n"
    "\nLaTeX Warning: Reference `sec:missing' on page 12 undefined on input line 57.\n\n"
    "\nPackage hyperref Warning: Token not allowed in a PDF string (Unicode):\n"
    "(hyperref)                removing `\\textbf' on input line 61.\n\n"
    "Overfull \\hbox (12.20999pt too wide) in paragraph at lines 70--74\n"
    "[]\\TU/lmr/m/n/10 This is far too wide (with parens) for the line of text and more "
    "words\n []\n\n"
    "Underfull \\hbox (badness 10000) in paragraph at lines 80--80\n []\n\n"
    "./chapters/chapter.tex:91: Undefined control sequence.\n"
    "l.91 Some text with \\undefinedmacro\n"
    "                                   and the rest of the line\n"
    "The control sequence at the end of the top line\n"
    "of your error message was never \\def'ed. If you have\n"
    "misspelled it (e.g., `\\hobx'), type `I' and the correct\n"
    "spelling (e.g., `I\\hbox'). Otherwise just continue,\n"
    "and I'll forget about whatever was undefined.\n\n"
    "[12] [13] [14 <./figures/plot.png>] (./sub dir/장 둘.tex\n"
    "\\c@chapter=\\count190\n\\openout1 = `chapter.aux'.\n\n) [15]\n"
    ")\n";

// Inserts a break before any character that would follow a line already holding kTeXLineLimit
// characters, so a line of twice the limit plus 5 becomes two full lines and one of 5. The column
// counts bytes, not characters.
std::string brokenAt79(std::string_view text) {
    std::string broken;
    std::size_t column = 0;
    for (const char c : text) {
        // A break already in the text starts a new line, so lines shorter than the limit stay as
        // they are.
        if (c == '\n') {
            column = 0;
        } else if (column == texlog::kTeXLineLimit) {
            broken += '\n';
            column = 0;
        }
        broken += c;
        // The break itself takes no column, so the next line starts counting at zero.
        column += c == '\n' ? 0 : 1;
    }
    return broken;
}

// Opens with a run header and the main file's opening parenthesis, repeats the chapter until
// kLogBytes is reached, then closes the main file with ")\n".
std::string tenMegabyteLog(bool broken) {
    std::string log =
        "This is XeTeX, Version 3.141592653-2.6-0.999994 (TeX Live 2022/Debian) (preloaded "
        "format=xelatex 2026.12.17)  17 DEC 2026 16:45\n**book.tex\n(./book.tex\n";
    // The chapter is broken once here and reused, so breaking does not add to the build time on
    // each repetition.
    const std::string chapter = broken ? brokenAt79(kChapter) : std::string(kChapter);
    while (log.size() < kLogBytes) {
        log += chapter;
        // Only the unbroken log gets a 120-character info line after each chapter, a line longer
        // than any broken log holds.
        if (!broken) {
            log += "Package longline Info: " + std::string(120, 'x') + "\n";
        }
    }
    return log + ")\n";
}

// The log is built once, outside the timed loop, so only parseTeXLog is measured; the problem
// count from the last iteration is reported.
void readLog(benchmark::State& state, bool broken) {
    const std::string log = tenMegabyteLog(broken);
    std::size_t problems = 0;
    for (auto _ : state) {
        problems = texlog::parseTeXLog(log).size();
        // Keeps the result observable so the parse is not dropped as unused work.
        benchmark::DoNotOptimize(problems);
    }
    // Reporting the bytes read on every iteration lets the benchmark show throughput; for example,
    // 10 iterations over a log of about 10 MB report about 100 MB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
    state.counters["problems"] = static_cast<double>(problems);
}

void BM_TeXLogUnbroken(benchmark::State& state) {
    readLog(state, false);
}
void BM_TeXLogBrokenAt79(benchmark::State& state) {
    readLog(state, true);
}

// Parsing 10 MB takes milliseconds, so times are shown in that unit.
BENCHMARK(BM_TeXLogUnbroken)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeXLogBrokenAt79)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
