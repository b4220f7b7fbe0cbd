// Skipping the bytes that a load or a save passes on unchanged: ASCII other than CR and LF.
// Most of a TeX source is such bytes, so they are tested sixteen at a time.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace zv {

inline bool isPlainByte(char byte) {
    return static_cast<unsigned char>(byte) < 0x80 && byte != '\r' && byte != '\n';
}

// Whether all eight bytes at `p` are plain.
inline bool isPlainWord(const char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    // Has the high bit set in some lane when a byte of `v` is zero, and only then.
    auto zeroByteBits = [](std::uint64_t v) { return (v - kOnes) & ~v; };
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t stops =
        word | zeroByteBits(word ^ (kOnes * '\r')) | zeroByteBits(word ^ (kOnes * '\n'));
    return (stops & kHighBits) == 0;
}

// The position of the first byte from `i` on that is not plain, or the size of `bytes`.
inline std::size_t skipPlain(std::string_view bytes, std::size_t i) {
    const char* const data = bytes.data();
    while (bytes.size() - i >= 16 && isPlainWord(data + i) && isPlainWord(data + i + 8)) {
        i += 16;
    }
    while (i < bytes.size() && isPlainByte(data[i])) {
        ++i;
    }
    return i;
}

}  // namespace zv
