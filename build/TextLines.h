// A file's bytes as a list of text lines, the way the build steps read logs and sources: lines
// end at CR LF, LF or CR, a break at the very end opens no further line, and the bytes are kept
// as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

std::vector<std::string> textLines(std::string_view bytes);

}  // namespace zv
