// The files a `for /r` loop of the built-in command interpreter visits.
#pragma once

#include <string>
#include <vector>

namespace zv::posix {

// `root` (the current directory when empty) and every directory below it, depth first with the
// names in byte order; hidden entries (names starting with '.') and symbolic links to directories
// are skipped. In each directory, pattern by pattern: the files whose names match the pattern
// (as the directory listing matches wildcards: '*', '?', ASCII letter case ignored), or, for a
// pattern without wildcards, that name whether it exists or not. Answers full paths.
std::vector<std::string> loopFiles(const std::string& root,
                                   const std::vector<std::string>& patterns);

}  // namespace zv::posix
