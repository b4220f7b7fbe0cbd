// What TeX Live's file search (kpsewhich) answers: where its trees are, and which files it finds.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace zv::tools {

// The value of the Kpathsea variable `name` (TEXMFHOME, TEXMFVAR, ...); empty when kpsewhich
// is missing or the variable is empty.
std::string kpseVariable(const std::string& name);

// Those of `names` (plain file names such as "xstring.sty", none starting with a dash) that TeX
// finds, in one kpsewhich run.
std::set<std::string> foundFiles(const std::vector<std::string>& names);

}  // namespace zv::tools
