/*
 * Maps the line ends a load met to the style a save writes, gives each style's break as UTF-8
 * bytes, and counts LFs so a save can size its output.
 */
#include "app/codec/LineEnds.h"

namespace zv {

LineBreakStyle LineEndTally::style() const {
    if (separator) {
        return LineBreakStyle::LineSeparator;
    }
    // One of CR and LF alone picks its own style; both (as CR LF pairs or mixed) or neither (a
    // text with no line end) fall to CR LF.
    if (cr != lf) {
        return cr ? LineBreakStyle::Cr : LineBreakStyle::Lf;
    }
    return LineBreakStyle::CrLf;
}

std::string_view lineBreakUtf8(LineBreakStyle style) {
    switch (style) {
        case LineBreakStyle::Lf:
            return "\n";
        case LineBreakStyle::Cr:
            return "\r";
        case LineBreakStyle::LineSeparator:
            return "\xE2\x80\xA8";
        case LineBreakStyle::CrLf:
            break;
    }
    return "\r\n";
}

// Found by memchr, which is several times faster here than std::count.
std::size_t countLfs(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace zv
