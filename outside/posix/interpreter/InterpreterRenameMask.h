// The new name `ren` gives a file when its new name holds the wildcards '*' and '?': the
// Windows command interpreter builds it from the old name, left to right through the mask.
#pragma once

#include <string>
#include <string_view>

namespace zv::posix {

bool hasWildcards(std::string_view mask);

// `name` (a file name without its folder) renamed by `mask`, character by character of both:
//   ?    takes the name's next character, unless the name is at its end or at a '.'
//   *    at the mask's end, or before '*' or '?', takes the rest of the name
//   *c   takes the name up to and including its last c (letter case counts); when there is no c
//        left, the rest of the name and then c
//   .    skips the name up to and including its next '.' and puts a '.'
//   c    puts c and skips one character of the name, unless at its end or at a '.'
// Dots and blanks at the end of the result are removed, as no Windows file name ends in them.
std::string renamedByMask(std::string_view name, std::string_view mask);

}  // namespace zv::posix
