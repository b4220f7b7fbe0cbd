// What the editor opens as a document: a regular file of a size it can hold. A FIFO, a device or
// a folder would stall or never end, and a file far beyond the size of any source would take the
// machine's memory.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// The largest document the editor opens: a 200 MB source still opens.
inline constexpr std::uint64_t kLargestDocumentBytes = std::uint64_t{512} << 20;

// Why a file is not opened, naming it.
std::string notARegularFileText(const std::string& path);
std::string tooLargeDocumentText(const std::string& path);

}  // namespace zv
