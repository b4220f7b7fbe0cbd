// Line ends: what a load folds into one LF, the style it chooses, what a save writes for an LF.
#pragma once

#include <cstddef>
#include <string_view>

#include "app/codec/DocumentCodec.h"

namespace zv {

// Which line ends a load met.
struct LineEndTally {
    bool cr = false;
    bool lf = false;
    bool separator = false;

    LineBreakStyle style() const;
};

// Passes the line end at `at` in `text` (units: bytes, or UTF-16 units): a CR, an LF, or a
// LINE SEPARATOR `length` units long. Notes it in `tally` and returns where the next line
// starts: CR LF is one line end.
template <class Units>
std::size_t skipLineEnd(const Units& text, std::size_t at, std::size_t length,
                        LineEndTally& tally) {
    std::size_t next = at + length;
    if (text[at] == '\r') {
        tally.cr = true;
        if (next < text.size() && text[next] == '\n') {
            tally.lf = true;
            ++next;
        }
    } else if (text[at] == '\n') {
        tally.lf = true;
    } else {
        tally.separator = true;
    }
    return next;
}

// Whether U+2028 ends lines in a file: only when it has no CR and no LF. In a file that has them,
// a LINE SEPARATOR is a character of its line.
template <class Units>
bool separatorEndsLines(const Units& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            return false;
        }
    }
    return true;
}

// The same for bytes, where memchr finds the first line end (in the first line of most files).
inline bool separatorEndsLines(std::string_view bytes) {
    return bytes.find('\n') == std::string_view::npos && bytes.find('\r') == std::string_view::npos;
}

// The UTF-8 bytes a save writes between two lines.
std::string_view lineBreakUtf8(LineBreakStyle style);

// The number of LFs in `text`.
std::size_t countLfs(std::string_view text);

}  // namespace zv
