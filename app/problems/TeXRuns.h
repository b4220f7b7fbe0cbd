// Which of the tools the editor starts are TeX runs on the document: their end is the end of a
// build, whose log then holds its problems.
#pragma once

#include <string_view>

namespace zv {

// A TeX engine (tex, latex, xelatex, ...), named directly or through `cmd /c`, or the final
// build's tool (vozarevov, latexmk); the name in any letter case, with or without a folder or
// ".exe".
bool runsTeX(std::string_view commandLine);

}  // namespace zv
