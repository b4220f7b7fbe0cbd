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

bool endsLine(char16_t unit, bool separatorEnds) {
    return unit == u'\r' || unit == u'\n' || (separatorEnds && unit == u'\u2028');
}

}  // namespace

DocumentText decodeUtf16Document(std::string_view bytes, std::endian order) {
    const Utf16Units units(bytes, order);
    DocumentText text;
    text.utf8.reserve(units.size() * 3);  // a unit takes at most three bytes, a pair four
    LineEndTally ends;
    const bool separatorEnds = separatorEndsLines(units);
    BlockWriter out(text.utf8);
    for (std::size_t i = 0; i < units.size();) {
        const char16_t unit = units[i];
        if (endsLine(unit, separatorEnds)) {
            out.put('\n');
            i = skipLineEnd(units, i, 1, ends);
            continue;
        }
        char32_t code = unit;
        ++i;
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

}  // namespace zv
