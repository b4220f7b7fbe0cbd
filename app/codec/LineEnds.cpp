#include "app/codec/LineEnds.h"

namespace zv {

LineBreakStyle LineEndTally::style() const {
    if (separator) {
        return LineBreakStyle::LineSeparator;
    }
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

}  // namespace zv
