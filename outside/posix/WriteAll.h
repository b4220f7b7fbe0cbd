// Writing a whole text to a file descriptor, and making a new folder entry last.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// Writes every byte, going on after interrupted and partial writes; false when a write fails.
bool writeAll(int fd, std::string_view bytes);

// Flushes the folder that holds `path` to the disk, so that a file made or renamed there stays
// after a power loss; a failure is not reported (the file's own data are flushed apart).
void syncFolderOf(const std::string& path);

}  // namespace zv
