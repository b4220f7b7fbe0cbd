// The head of a recovery copy: what the text after it is, where it came from, and when it was
// taken. A copy is this header followed by the editor's text (UTF-8, lines joined by LF).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/codec/DocumentCodec.h"

namespace zv {

struct CopyHeader {
    std::string source;    // the file the text was read from or saved to; empty: never saved
    std::string encoding;  // how that file was read or written last; empty for a text never saved
    LineBreakStyle lineBreak = LineBreakStyle::CrLf;
    int caretLine = 1;
    std::int64_t takenNs = 0;  // when the text was taken from the editor, since the epoch
    std::uint64_t textSize = 0;

    friend bool operator==(const CopyHeader&, const CopyHeader&) = default;
};

// The header's bytes; the text follows them directly.
std::string formatCopyHeader(const CopyHeader& header);

struct ParsedCopyHeader {
    CopyHeader header;
    std::size_t textOffset = 0;  // where the text starts in the copy
};

// The header at the start of `head` (the first bytes of a copy); nullopt when the bytes are no
// copy header or end inside it.
std::optional<ParsedCopyHeader> parseCopyHeader(std::string_view head);

// The name of the encoding a load chose: "UTF-8" when the file was taken as UTF-8 or carried the
// UTF-8 mark, "UTF-16LE" or "UTF-16BE" by their marks, else "CP949".
std::string loadedEncoding(std::string_view bytes, bool byMark);

}  // namespace zv
