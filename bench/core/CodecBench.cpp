// Loading and saving a large TeX source in both document encodings.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "app/codec/DocumentCodec.h"

namespace zv {
namespace {

constexpr std::size_t kDocumentBytes = 50 * 1024 * 1024;

// About 50 MB of UTF-8 (with its mark): TeX markup, English and Korean prose, CR LF breaks.
const std::string& texUtf8File() {
    static const std::string file = [] {
        const std::array<std::string_view, 6> sample = {
            "\\section{서론}\\label{sec:intro}",
            "이 문서는 XeLaTeX으로 조판한 한글 문서의 예입니다. 똠방각하와 韓國 漢字도 섞었습니다.",
            "The quick brown fox jumps over the lazy dog; see \\cite{knuth84} and \\ref{eq:1}.",
            "\\begin{equation}\\int_0^1 f(x)\\,dx = \\sum_{k=1}^{n} a_k \\end{equation}",
            "",
            "% 주석: \\usepackage{kotex} \\setmainfont{Noto Serif CJK KR}",
        };
        std::string bytes = "\xEF\xBB\xBF";
        while (bytes.size() < kDocumentBytes) {
            for (const std::string_view line : sample) {
                bytes.append(line).append("\r\n");
            }
        }
        return bytes;
    }();
    return file;
}

const std::string& texAnsiFile() {
    static const std::string file = SaveAnsi(LoadUtf8(texUtf8File(), "bench.tex"));
    return file;
}

// Loads `file` again and again; freeing the text of one load is not part of the next.
template <class Load>
void measureLoads(benchmark::State& state, const std::string& file, Load load) {
    for (auto _ : state) {
        DocumentText text = load(file);
        benchmark::DoNotOptimize(text);
        state.PauseTiming();
        text = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void LoadUtf8Tex(benchmark::State& state) {
    measureLoads(state, texUtf8File(),
                 [](const std::string& file) { return LoadUtf8(file, "bench.tex"); });
}

// What every load of the UTF-8 file costs at least: copying it into a fresh text, whose pages
// the kernel supplies one by one as they are first written.
void CopyUtf8TexIntoFreshText(benchmark::State& state) {
    measureLoads(state, texUtf8File(), [](const std::string& file) { return DocumentText{file}; });
}

void SaveUtf8Tex(benchmark::State& state) {
    const DocumentText text = LoadUtf8(texUtf8File(), "bench.tex");
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string file = SaveUtf8(text);
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void LoadAnsiTex(benchmark::State& state) {
    measureLoads(state, texAnsiFile(),
                 [](const std::string& file) { return LoadByMark(file, "bench.tex"); });
}

void SaveAnsiTex(benchmark::State& state) {
    const DocumentText text = LoadByMark(texAnsiFile(), "bench.tex");
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string file = SaveAnsi(text);
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The slowest case of the test: a head of pure ASCII is scanned to its end.
void IsUtf8FileAsciiHead(benchmark::State& state) {
    const std::string file(16384, 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(IsUtf8File(file));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

BENCHMARK(LoadUtf8Tex)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyUtf8TexIntoFreshText)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveUtf8Tex)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAnsiTex)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAnsiTex)->Unit(benchmark::kMillisecond);
BENCHMARK(IsUtf8FileAsciiHead);

}  // namespace
}  // namespace zv
