#include "app/codec/LineBreaks.h"

namespace zv {

namespace {

std::u16string_view lineBreakText(LineBreakStyle style) {
    switch (style) {
        case LineBreakStyle::Lf: return u"\n";
        case LineBreakStyle::Cr: return u"\r";
        case LineBreakStyle::LineSeparator: return u"\u2028";
        case LineBreakStyle::CrLf: break;
    }
    return u"\r\n";
}

}  // namespace

std::u16string joinLines(const DocumentText& text) {
    const std::u16string_view lineBreak = lineBreakText(text.lineBreak);
    std::size_t size = 0;
    for (const auto& line : text.lines) {
        size += line.size() + lineBreak.size();
    }
    std::u16string joined;
    joined.reserve(size);
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (i > 0) {
            joined += lineBreak;
        }
        joined += text.lines[i];
    }
    return joined;
}

}  // namespace zv
