// Writing a whole text to a file descriptor.
#pragma once

#include <string_view>

namespace zv {

// Writes every byte, going on after interrupted and partial writes; false when a write fails.
bool writeAll(int fd, std::string_view bytes);

}  // namespace zv
