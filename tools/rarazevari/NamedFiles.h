// The files a package recovery looks for: those LaTeX said it could not find, and the class and
// packages the source loads. Each list keeps the order of first mention, without repeats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv::rarazevari {

// The names in the log's lines "! LaTeX Error: File `x.sty' not found.".
std::vector<std::string> filesMissingInLog(std::string_view log);

// x.cls for \documentclass{x} (and \LoadClass), x.sty and y.sty for \usepackage{x,y} (and
// \RequirePackage), options and comments skipped.
std::vector<std::string> filesLoadedBy(std::string_view source);

// Whether `name` is a plain file name that may be handed to kpsewhich and tlmgr: letters,
// digits, '.', '_', '+' and '-', not starting with a dash or a dot, at most 255 bytes.
bool isPlainFileName(std::string_view name);

}  // namespace zv::rarazevari
