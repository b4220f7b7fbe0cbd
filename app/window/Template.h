// The built-in XeLaTeX template of "New as" / "xoblivoir".
#pragma once

#include <span>

namespace zv {

// The template's 28 lines, in order.
std::span<const char* const> xoblivoirTemplate();

}  // namespace zv
