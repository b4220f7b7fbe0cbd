/*
 * Converts UTF-16 file bytes to the editor's UTF-8 text, folding each line end into one LF, and
 * back. The decoder reads units through Utf16Units, first scans the whole file to learn whether
 * U+2028 ends lines, and notes each line end in a LineEndTally whose style is stored with the
 * text. The encoder writes the byte order mark, then uses Utf16Writer to turn each line's UTF-8
 * into units and each LF into the stored break.
 */
#include "app/codec/Utf16Document.h"

#include <unicode/utf16.h>

#include "app/codec/BlockWriter.h"
#include "app/codec/LineEnds.h"
#include "app/codec/Utf8Char.h"

namespace zv {

namespace {

// The 16-bit units of a UTF-16 file in either byte order.
class Utf16Units {
  public:
    Utf16Units(std::string_view bytes, std::endian order)
        : bytes_(bytes), highFirst_(order == std::endian::big) {}

    std::size_t size() const { return bytes_.size() / 2; }

    char16_t operator[](std::size_t i) const {
        const auto first = static_cast<unsigned char>(bytes_[2 * i]);
        const auto second = static_cast<unsigned char>(bytes_[2 * i + 1]);
        return static_cast<char16_t>(highFirst_ ? first << 8 | second : second << 8 | first);
    }

  private:
    std::string_view bytes_;
    bool highFirst_;
};

// Writes characters as 16-bit units in either byte order.
class Utf16Writer {
  public:
    Utf16Writer(std::string& bytes, std::endian order)
        : bytes_(bytes), highFirst_(order == std::endian::big) {}

    void put(char32_t code) {
        if (code > 0xFFFF) {
            putUnit(U16_LEAD(code));
            putUnit(U16_TRAIL(code));
        } else {
            putUnit(static_cast<char16_t>(code));
        }
    }

    // The characters of `utf8`; a byte that starts none becomes U+FFFD.
    void put(std::string_view utf8) {
        for (std::size_t i = 0; i < utf8.size();) {
            const Utf8Char c = readUtf8(utf8, i);
            put(c.length == 0 ? kReplacementCharacter : c.code);
            // A byte that starts no character is consumed alone, so the next byte gets its own
            // try.
            i += c.length == 0 ? 1 : c.length;
        }
    }

  private:
    void putUnit(char16_t unit) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes_ += highFirst_ ? high : low;
        bytes_ += highFirst_ ? low : high;
    }

    std::string& bytes_;
    bool highFirst_;
};

bool endsLine(char16_t unit, bool separatorEnds) {
    return unit == u'\r' || unit == u'\n' || (separatorEnds && unit == u'\u2028');
}

}  // namespace

DocumentText decodeUtf16Document(std::string_view bytes, std::endian order) {
    const Utf16Units units(bytes, order);
    DocumentText text;
    text.utf8.reserve(units.size() * 3);  // a unit takes at most three bytes, a pair four
    LineEndTally ends;
    // This needs the whole file before the loop: one CR or LF anywhere makes every U+2028 an
    // ordinary character.
    const bool separatorEnds = separatorEndsLines(units);
    BlockWriter out(text.utf8);
    for (std::size_t i = 0; i < units.size();) {
        const char16_t unit = units[i];
        if (endsLine(unit, separatorEnds)) {
            out.put('\n');
            // A CR followed by LF is passed as one end, so CR LF gives one LF in the text, not
            // two.
            i = skipLineEnd(units, i, 1, ends);
            continue;
        }
        char32_t code = unit;
        ++i;
        // Example: D83D DE00 combine into U+1F600, written as four UTF-8 bytes; a lead without a
        // trail, or a trail on its own, becomes U+FFFD.
        if (U16_IS_LEAD(unit) && i < units.size() && U16_IS_TRAIL(units[i])) {
            code = U16_GET_SUPPLEMENTARY(unit, units[i]);
            ++i;
        } else if (U16_IS_SURROGATE(unit)) {
            code = kReplacementCharacter;
        }
        char utf8[4] = {};
        out.put(utf8, writeUtf8(code, utf8));
    }
    out.flush();
    text.lineBreak = ends.style();
    return text;
}

std::string encodeUtf16Document(const DocumentText& text, std::endian order) {
    const std::string_view utf8 = text.utf8;
    std::string bytes(order == std::endian::big ? kUtf16BeMark : kUtf16LeMark);
    // Two bytes per UTF-8 byte cover the text, and two more per LF cover the second unit of a CR
    // LF break: "a\nb" in CR LF style reserves 8 bytes after the mark and writes exactly 8.
    bytes.reserve(bytes.size() + 2 * utf8.size() + 2 * countLfs(utf8));
    Utf16Writer out(bytes, order);
    std::size_t start = 0;
    for (std::size_t end; (end = utf8.find('\n', start)) != std::string_view::npos;
         start = end + 1) {
        out.put(utf8.substr(start, end - start));
        out.put(lineBreakUtf8(text.lineBreak));
    }
    // The part after the last LF, empty when the text ends in one, so no break follows the last
    // line.
    out.put(utf8.substr(start));
    return bytes;
}

}  // namespace zv
