// Small text helpers on 8-bit strings; letter case means ASCII letters only.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
bool containsNoCase(std::string_view haystack, std::string_view needle);
// Position of `needle` in `haystack` without regard to case, or npos.
std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Without leading and trailing characters of code 32 or lower.
std::string trimmed(std::string_view s);
std::string_view trimmedView(std::string_view s);

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);
std::string removeAll(std::string_view s, char c);

// A file's bytes as text lines, kept as they are: lines end at CR LF, LF or CR, and a break at
// the very end opens no further line. Only the first `most` lines are split off when a caller
// needs no more, so a large file costs no more than its head.
std::vector<std::string> textLines(std::string_view bytes,
                                   std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace zv
