// Wildcard matching of directory entries the way the Windows directory search does it for the
// simple patterns the program uses ("*", "*.png", "fig?.pdf").
#pragma once

#include <string_view>

namespace zv {

// '*' matches any run of characters, '?' exactly one. Letters are compared without regard to
// ASCII case over the whole name, as on Windows, so "*.png" also finds "Scan.PNG"; the names
// listed keep their own spelling. "*.*" matches every name, with or without a dot.
bool matchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace zv
