/*
 * Splits UTF-16 text, fed in pieces of any size, into lines while tallying which line ends
 * occurred, then joins the lines back with one chosen break. A CR or U+2028 at the end of a piece
 * leaves a line end open that the next piece's first units settle, and an unfinished line waits in
 * a buffer, so feed may run any number of times before finish closes the last line and picks the
 * style.
 */
#include "app/codec/LineBreaks.h"

#include <cstdint>
#include <cstring>

namespace zv {

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char16_t kSeparator = u'\u2028';

bool mayEndLine(char16_t c) {
    return c <= kCr || c == kSeparator;
}
bool endsLine(char16_t c) {
    return c == kCr || c == kLf || c == kSeparator;
}

// Whether any of the four units in `block` is at most CR or is U+2028.
bool blockMayEndLine(std::uint64_t block) {
    constexpr std::uint64_t kLanes = 0x0001000100010001ULL;
    constexpr std::uint64_t kHighBits = 0x8000800080008000ULL;
    // In each 16-bit lane, subtracting 0x000E sets the high bit for units below 0x000E, or after a
    // borrow from a lower lane: 0x000A becomes 0xFFFC and is flagged, while 0x0041 becomes 0x0033
    // and is not. The `~block` term drops lanes at 0x8000 and above, and false hits cost nothing
    // because the caller rechecks each unit.
    const std::uint64_t belowCr = (block - kLanes * (kCr + 1)) & ~block & kHighBits;
    const std::uint64_t separator = block ^ (kLanes * kSeparator);
    // XOR turns a U+2028 lane into zero, and the same borrow test then finds the zero lane.
    const std::uint64_t isSeparator = (separator - kLanes) & ~separator & kHighBits;
    return (belowCr | isSeparator) != 0;
}

// The first position from `i` on that may end a line, or the size of `text`.
std::size_t nextCandidate(std::u16string_view text, std::size_t i) {
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t block;
        std::memcpy(&block, text.data() + i, sizeof block);
        if (blockMayEndLine(block)) {
            break;
        }
    }
    // Finds the exact unit inside the flagged block, and also scans the last one to three units
    // that do not fill a block.
    while (i < text.size() && !mayEndLine(text[i])) {
        ++i;
    }
    return i;
}

std::u16string_view lineBreakText(LineBreakStyle style) {
    switch (style) {
        case LineBreakStyle::Lf:
            return u"\n";
        case LineBreakStyle::Cr:
            return u"\r";
        case LineBreakStyle::LineSeparator:
            return u"\u2028";
        case LineBreakStyle::CrLf:
            break;
    }
    return u"\r\n";
}

}  // namespace

void LineSplitter::feed(std::u16string_view piece) {
    empty_ = empty_ && piece.empty();
    std::size_t lineStart = closeOpenEnd(piece, 0);
    std::size_t i = lineStart;
    while ((i = nextCandidate(piece, i)) < piece.size()) {
        const char16_t c = piece[i];
        // Control units below CR other than LF were only candidates.
        if (!endsLine(c)) {
            ++i;
            continue;
        }
        endLine(piece.substr(lineStart, i - lineStart));
        sawCr_ = sawCr_ || c == kCr;
        sawLf_ = sawLf_ || c == kLf;
        sawSeparator_ = sawSeparator_ || c == kSeparator;
        open_ = c == kCr ? Open::AfterCr : c == kSeparator ? Open::AfterSeparator : Open::Nothing;
        i = lineStart = closeOpenEnd(piece, i + 1);
    }
    partial_.append(piece.substr(lineStart));
}

// Settles the open line end with the units at `i`; returns where the next line starts.
std::size_t LineSplitter::closeOpenEnd(std::u16string_view piece, std::size_t i) {
    while (open_ != Open::Nothing && i < piece.size()) {
        const char16_t c = piece[i];
        // U+2028 CR LF ends one line and counts as neither CR nor LF, but U+2028 followed by a
        // lone LF falls to the else branch, so the LF ends a second line.
        if (open_ == Open::AfterSeparator && c == kCr) {
            open_ = Open::AfterSeparatorCr;
            ++i;
        } else if ((open_ == Open::AfterCr || open_ == Open::AfterSeparatorCr) && c == kLf) {
            sawLf_ = sawLf_ || open_ == Open::AfterCr;
            open_ = Open::Nothing;
            ++i;
        } else {
            if (open_ == Open::AfterSeparatorCr) {
                endLine({});  // the CR was a line end of its own
                sawCr_ = true;
            }
            open_ = Open::Nothing;
        }
    }
    return i;
}

void LineSplitter::endLine(std::u16string_view tail) {
    if (partial_.empty()) {
        text_.lines.emplace_back(tail);
        return;
    }
    partial_.append(tail);
    text_.lines.push_back(partial_);
    partial_.clear();
}

DocumentText LineSplitter::finish() {
    if (empty_) {
        return {};
    }
    // A text that ended in U+2028 CR still owes that CR an empty line of its own.
    if (open_ == Open::AfterSeparatorCr) {
        endLine({});
    }
    endLine({});
    if (sawSeparator_) {
        text_.lineBreak = LineBreakStyle::LineSeparator;
    } else if (sawCr_ != sawLf_) {
        text_.lineBreak = sawCr_ ? LineBreakStyle::Cr : LineBreakStyle::Lf;
    }
    return std::move(text_);
}

void joinLines(const DocumentText& text, const TextSink& sink) {
    const std::u16string_view lineBreak = lineBreakText(text.lineBreak);
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (i > 0) {
            sink(lineBreak);
        }
        sink(text.lines[i]);
    }
}

}  // namespace zv
