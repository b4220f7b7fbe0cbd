#include "app/codec/CodePage949Document.h"

#include "app/codec/BlockWriter.h"
#include "app/codec/CodePage949Tables.h"
#include "app/codec/LineEnds.h"
#include "app/codec/PlainBytes.h"
#include "app/codec/Utf8Char.h"

namespace zv {

namespace {

unsigned char byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

// Writes the characters from `i` on as long as they start with a byte from 80 on; returns the
// position after them.
std::size_t putDecodedNonAscii(std::string_view bytes, std::size_t i,
                               const CodePage949Decoding& table, BlockWriter& out) {
    while (i < bytes.size() && byteAt(bytes, i) >= 0x80) {
        const std::size_t row = byteAt(bytes, i) - 0x80;
        const CodePageChar& c =
            i + 1 < bytes.size() ? table.pairs[row][byteAt(bytes, i + 1)] : table.last[row];
        out.put(c.utf8, c.length);
        i += c.bytes;
    }
    return i;
}

// A character in code page 949, with room for four bytes so that it can be copied at once.
struct EncodedChar {
    char bytes[4];
    std::size_t length;
};

EncodedChar encodeChar(char32_t code, const CodePage949Encoding& table) {
    const std::uint16_t encoded = code < table.size() ? table[code] : '?';
    if (encoded < 0x100) {
        return {{static_cast<char>(encoded)}, 1};
    }
    return {{static_cast<char>(encoded >> 8), static_cast<char>(encoded & 0xFF)}, 2};
}

// Whether a character other than '?' came out as '?': the code page has no place for it.
bool isReplacement(char32_t code, const EncodedChar& encoded) {
    return code != '?' && encoded.length == 1 && encoded.bytes[0] == '?';
}

// Writes the characters from `i` on as long as they start with a byte from 80 on; returns the
// position after them. A byte that starts no well-formed character is written as '?'. Every '?'
// written is counted in `replaced`.
std::size_t putEncodedNonAscii(std::string_view utf8, std::size_t i,
                               const CodePage949Encoding& table, BlockWriter& out,
                               std::size_t& replaced) {
    while (i < utf8.size() && byteAt(utf8, i) >= 0x80) {
        const Utf8Char c = readUtf8(utf8, i);
        if (c.length == 0) {
            out.put('?');
            ++replaced;
            ++i;
            continue;
        }
        const EncodedChar encoded = encodeChar(c.code, table);
        replaced += isReplacement(c.code, encoded) ? 1 : 0;
        out.put(encoded.bytes, encoded.length);
        i += c.length;
    }
    return i;
}

// The line break's bytes, and how many of its characters became '?'.
struct EncodedLineBreak {
    std::string bytes;
    std::size_t replaced = 0;
};

EncodedLineBreak encodedLineBreak(LineBreakStyle style, const CodePage949Encoding& table) {
    const std::string_view utf8 = lineBreakUtf8(style);
    EncodedLineBreak lineBreak;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = readUtf8(utf8, i);
        const EncodedChar encoded = encodeChar(c.code, table);
        lineBreak.bytes.append(encoded.bytes, encoded.length);
        lineBreak.replaced += isReplacement(c.code, encoded) ? 1 : 0;
        i += c.length;
    }
    return lineBreak;
}

}  // namespace

DocumentText decodeCodePage949Document(std::string_view bytes) {
    const CodePage949Decoding& table = codePage949Decoding();
    DocumentText text;
    // A pair takes at most three bytes in UTF-8; only a byte that stands alone for U+FFFD takes
    // more, and a file with many of them makes the text grow.
    text.utf8.reserve(bytes.size() + bytes.size() / 2);
    LineEndTally ends;
    BlockWriter out(text.utf8);
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t plainEnd = skipPlain(bytes, i);
        out.put(bytes.substr(i, plainEnd - i));
        i = putDecodedNonAscii(bytes, plainEnd, table, out);
        if (i < bytes.size() && !isPlainByte(bytes[i])) {
            out.put('\n');
            i = skipLineEnd(bytes, i, 1, ends);
        }
    }
    out.flush();
    text.lineBreak = ends.style();
    return text;
}

EncodedDocument encodeCodePage949Document(const DocumentText& text) {
    const CodePage949Encoding& table = codePage949Encoding();
    const std::string_view utf8 = text.utf8;
    const EncodedLineBreak lineBreak = encodedLineBreak(text.lineBreak, table);
    const std::size_t breaks = countLfs(utf8);
    EncodedDocument document{{}, breaks * lineBreak.replaced};
    // No character takes more bytes.
    document.bytes.reserve(utf8.size() + breaks * lineBreak.bytes.size());
    BlockWriter out(document.bytes);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t plainEnd = skipPlain(utf8, i);
        out.put(utf8.substr(i, plainEnd - i));
        i = putEncodedNonAscii(utf8, plainEnd, table, out, document.replaced);
        if (i < utf8.size() && !isPlainByte(utf8[i])) {  // LF, or a CR kept as it is
            out.put(utf8[i] == '\n' ? std::string_view(lineBreak.bytes) : utf8.substr(i, 1));
            ++i;
        }
    }
    out.flush();
    return document;
}

}  // namespace zv
