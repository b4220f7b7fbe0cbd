/*
 * Holds the built-in template as a constant array of lines with no line endings, handed out as a
 * span; the writer adds its own newline after each line.
 */
#include "app/window/Template.h"

#include <array>

namespace zv {

namespace {

// to_array takes the count from the list, so adding a line needs no other edit. The literals have
// static storage, so the span stays valid for the whole run.
constexpr auto kXoblivoir = std::to_array<const char*>({
    "\\documentclass{xoblivoir}",
    "%\\setmainfont[Mapping=tex-text]{Times New Roman}",
    "%\\setsansfont[Mapping=tex-text]{Arial}",
    "%\\setkormainfont{바탕}",
    "%\\setkorsansfont{돋움}",
    "\\title{zuveVaraderi template}",
    "\\author{Anonymous}",
    "\\date{\\today}",
    "",
    "\\begin{document}",
    "%\\mainmatter",
    "\\maketitle",
    "\\begin{abstract}",
    " 이 글은 ZuveVaraderi에서 작성중입니다.",
    "\\end{abstract}",
    "",
    "\\section{장}",
    "장내용",
    "  \\subsection{절}",
    "  절내용",
    "    \\subsubsection{장}",
    "    절내용",
    "",
    "%\\backmatter",
    "\\appendix",
    "\\appendixpage",
    "\\section{부록 장}",
    "\\end{document}",
});

}  // namespace

std::span<const char* const> xoblivoirTemplate() {
    return kXoblivoir;
}

}  // namespace zv
