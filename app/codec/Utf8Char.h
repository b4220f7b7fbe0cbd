// One UTF-8 character: reading it with ICU's validating macro, writing it from its code point.
#pragma once

#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zv {

// A character read from UTF-8 bytes: its code point and its length; length 0 when the bytes
// do not start a character.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;
};

// The three-byte form of a UTF-16 surrogate (ED A0..BF 80..BF), which is not well-formed UTF-8
// but which older saves wrote for the halves of a pair and for lone surrogates.
inline bool isSurrogateForm(std::string_view bytes, std::size_t at) {
    return bytes.size() - at >= 3 && static_cast<unsigned char>(bytes[at]) == 0xED &&
           (static_cast<unsigned char>(bytes[at + 1]) & 0xE0) == 0xA0 &&
           U8_IS_TRAIL(static_cast<unsigned char>(bytes[at + 2]));
}

// The character at `at`: a well-formed sequence, or the three-byte form of a surrogate.
inline Utf8Char readUtf8(std::string_view bytes, std::size_t at) {
    const auto* const p = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
    const auto available = static_cast<std::int32_t>(std::min<std::size_t>(bytes.size() - at, 4));
    std::int32_t length = 0;
    UChar32 code = 0;
    U8_NEXT(p, length, available, code);
    if (code >= 0) {
        return {static_cast<char32_t>(code), static_cast<std::size_t>(length)};
    }
    if (isSurrogateForm(bytes, at)) {
        return {static_cast<char32_t>(0xD000 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), 3};
    }
    return {};
}

// Writes `code` (a Unicode scalar value) as UTF-8 at `out`, which has room for four bytes;
// returns the number of bytes written.
inline std::size_t writeUtf8(char32_t code, char* out) {
    std::size_t length = 0;
    U8_APPEND_UNSAFE(out, length, code);
    return length;
}

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace zv
