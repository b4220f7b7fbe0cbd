/*
 * Splits bytes into lines at CR LF, LF or a lone CR, keeping each line's bytes as they are.
 */
#include "build/TextLines.h"

#include <algorithm>

namespace zv {

std::vector<std::string> textLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        lines.emplace_back(bytes.substr(pos, end - pos));
        // At the end of the input the position passes the size and the loop stops, so "a\r\n"
        // gives one line.
        pos = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

}  // namespace zv
