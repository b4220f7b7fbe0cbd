/*
 * Builds the benchmark corpus once, on first use, by repeating ten fixed sample lines until there
 * are kBigTeXLines lines joined by LF.
 */
#include "TeXCorpus.h"

#include <array>

namespace zv::bench {

const std::string& bigTeXSource() {
    static const std::string source = [] {
        const std::array<std::string, 10> lines = {
            R"tex(\section{서론과 배경}\label{sec:intro} % 장 제목)tex",
            R"tex(이 문서는 XeLaTeX으로 조판한 한글 문서의 예입니다.)tex",
            R"tex(The quick brown fox jumps over the lazy dog \cite{knuth84} and $x_{1}$.)tex",
            R"tex(\begin{equation} \int_0^1 f(x)\,dx = \sum_{k=1}^{n} a_k)tex",
            R"tex($$ E = mc^2 + \frac{1}{2} m v^2 $$ 수식 설명)tex",
            R"tex(% 주석: \usepackage{kotex} 글꼴 설정입니다)tex",
            R"tex(\item[가] (목록) 항목 \( a + b \) and [more] text.)tex",
            "",
            R"tex(    Indented prose with \textbf{bold} and \emph{it}.)tex",
            R"tex(\[ \mathbf{A}\mathbf{x} = \lambda \mathbf{x} \] 고유값)tex",
        };
        std::string text;
        // Reserved up front to cut reallocations while 400,000 lines are appended.
        text.reserve(21'000'000);
        for (int line = 0; line < kBigTeXLines; ++line) {
            // The separator goes before every line but the first, so 400,000 lines have 399,999
            // LFs and no trailing LF.
            if (line > 0) {
                text += '\n';
            }
            text += lines[line % lines.size()];
        }
        return text;
    }();
    return source;
}

}  // namespace zv::bench
