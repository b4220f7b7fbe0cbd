/*
 * Builds the texts that refuse a path as a document; a compile-time check keeps the size limit
 * equal to the 512 MiB its text names.
 */
#include "outside/DocumentFiles.h"

namespace zv {

static_assert(kLargestDocumentBytes == std::uint64_t{512} << 20, "the text names the size");

std::string notARegularFileText(const std::string& path) {
    return "Cannot open \"" + path + "\": it is not a regular file.";
}

std::string tooLargeDocumentText(const std::string& path) {
    return "Cannot open \"" + path + "\": it is larger than 512 MiB, the most a document may have.";
}

}  // namespace zv
