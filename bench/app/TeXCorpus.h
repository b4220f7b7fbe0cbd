// A large generated TeX source for the editor benchmarks.
#pragma once

#include <string>

namespace zv::bench {

// About 20 MB in 400,000 LF-separated lines: Korean and English prose, commands, inline and
// display math, comments and empty lines. Built once.
const std::string& bigTeXSource();

inline constexpr int kBigTeXLines = 400000;

}  // namespace zv::bench
