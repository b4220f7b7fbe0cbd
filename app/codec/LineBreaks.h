// Splitting a decoded text into the editor's lines, and the separator a save joins them with.
//
// A line ends at CR LF, a lone CR, a lone LF or U+2028 (LINE SEPARATOR); U+2028 followed by
// CR LF is one line end. A text ending in a line end has an empty last line, so that saving
// writes the final break back; an empty text has no lines. The style is U+2028 when one
// occurred, else CR when only CRs occurred, else LF when only LFs occurred, else CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/codec/DocumentCodec.h"

namespace zv {

// The lines joined by the separator of the text's style, none after the last line.
std::u16string joinLines(const DocumentText& text);

namespace line_breaks {

// Length of the U+2028 at `i` in the code units of `text`, 0 when there is none.
inline std::size_t separatorAt(std::u16string_view text, std::size_t i) {
    return text[i] == u'\u2028' ? 1 : 0;
}

inline std::size_t separatorAt(std::string_view utf8, std::size_t i) {
    return utf8.substr(i, 3) == "\xE2\x80\xA8" ? 3 : 0;
}

// Whether the unit can start a line end: a cheap test that lets ordinary text pass quickly.
inline bool mayEndLine(char16_t c) { return c <= u'\r' || c == u'\u2028'; }
inline bool mayEndLine(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= '\r' || b == 0xE2;
}

struct Seen {
    bool cr = false;
    bool lf = false;
    bool separator = false;
};

// Length of the line end at `i`, 0 when none starts there; records what it saw.
template <class Char>
std::size_t lineEndAt(std::basic_string_view<Char> text, std::size_t i, Seen& seen) {
    const auto crLfFollows = [&](std::size_t at) {
        return at + 1 < text.size() && text[at] == Char('\r') && text[at + 1] == Char('\n');
    };
    if (text[i] == Char('\r')) {
        seen.cr = true;
        seen.lf = seen.lf || crLfFollows(i);
        return crLfFollows(i) ? 2 : 1;
    }
    if (text[i] == Char('\n')) {
        seen.lf = true;
        return 1;
    }
    const std::size_t separator = separatorAt(text, i);
    if (separator == 0) {
        return 0;
    }
    seen.separator = true;
    return crLfFollows(i + separator) ? separator + 2 : separator;
}

inline LineBreakStyle styleOf(const Seen& seen) {
    if (seen.separator) {
        return LineBreakStyle::LineSeparator;
    }
    if (seen.cr != seen.lf) {
        return seen.cr ? LineBreakStyle::Cr : LineBreakStyle::Lf;
    }
    return LineBreakStyle::CrLf;
}

}  // namespace line_breaks

// Splits `text` (16-bit units, or UTF-8 bytes) into lines; `decode(piece)` turns each piece
// of `text` between line ends into a line.
template <class Char, class Decode>
DocumentText splitLines(std::basic_string_view<Char> text, Decode&& decode) {
    DocumentText result;
    if (text.empty()) {
        return result;
    }
    line_breaks::Seen seen;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end =
            line_breaks::mayEndLine(text[i]) ? line_breaks::lineEndAt(text, i, seen) : 0;
        if (end == 0) {
            ++i;
            continue;
        }
        result.lines.push_back(decode(text.substr(lineStart, i - lineStart)));
        i += end;
        lineStart = i;
    }
    result.lines.push_back(decode(text.substr(lineStart)));
    result.lineBreak = line_breaks::styleOf(seen);
    return result;
}

}  // namespace zv
