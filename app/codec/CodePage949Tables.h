// Code page 949 (Korean Windows: EUC-KR with its extension) as two lookup tables, built from
// ICU's converter at first use, so that a conversion costs a table lookup per character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zv {

// What a byte from 80 on decodes to, given the byte after it: the UTF-8 bytes of one character
// (room for four, so that they can be copied at once) and the number of file bytes that
// character takes: 2 when the two bytes form a pair, 1 when the first byte stands alone and the
// second is decoded afresh.
struct CodePageChar {
    char utf8[4];
    std::uint8_t length;
    std::uint8_t bytes;
};

struct CodePage949Decoding {
    std::array<std::array<CodePageChar, 256>, 128> pairs;  // [byte - 0x80][next byte]
    std::array<CodePageChar, 128> last;                    // [byte - 0x80], the file's last byte
};

// What each BMP character is written as: a pair as lead << 8 | trail, a single byte as itself,
// '?' when the code page lacks the character (surrogates included).
using CodePage949Encoding = std::array<std::uint16_t, 0x10000>;

const CodePage949Decoding& codePage949Decoding();
const CodePage949Encoding& codePage949Encoding();

}  // namespace zv
