// What the decoder accepts: the well-formed sequences of the Unicode standard, plus the
// three-byte forms of surrogates (ED A0..BF xx). The latter are kept because the encoder below
// writes a lone surrogate that way, and because older saves wrote each half of a pair as its
// own three-byte form; both then load back to the same 16-bit units. Overlong forms (C0, C1,
// E0 80..9F, F0 80..8F), code points above U+10FFFF, stray continuation bytes, bad continuation
// bytes and sequences cut short by the end are refused: no writer produces them, and decoding
// overlong forms would let one character hide behind another.
#include "app/codec/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zv {

namespace {

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

bool isAsciiBlock(const char* p) {
    std::uint64_t block;
    std::memcpy(&block, p, sizeof block);
    return (block & 0x8080808080808080ULL) == 0;
}

// The allowed range of the byte after a lead byte; the others are plain continuation bytes.
struct SecondByteRange {
    unsigned char low;
    unsigned char high;
};

SecondByteRange secondByteRange(unsigned char lead) {
    switch (lead) {
        case 0xE0:
            return {0xA0, 0xBF};
        case 0xF0:
            return {0x90, 0xBF};
        case 0xF4:
            return {0x80, 0x8F};
        default:
            return {0x80, 0xBF};
    }
}

// Length of the sequence that `lead` starts, 0 when no well-formed sequence starts with it.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Decodes the multi-byte sequence at `p` (at most `left` bytes available) into `out`;
// returns its length, or 0 when it is not well-formed.
std::size_t decodeSequence(const unsigned char* p, std::size_t left, char16_t*& out) {
    const std::size_t length = sequenceLength(p[0]);
    if (length == 0 || length > left) {
        return 0;
    }
    const SecondByteRange second = secondByteRange(p[0]);
    if (p[1] < second.low || p[1] > second.high) {
        return 0;
    }
    char32_t code = p[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(p[i])) {
            return 0;
        }
        code = (code << 6) | (p[i] & 0x3F);
    }
    if (code >= 0x10000) {
        code -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
        *out++ = static_cast<char16_t>(code);
    }
    return length;
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Whether the unit at `i` and the next form a surrogate pair.
bool startsPair(std::u16string_view text, std::size_t i) {
    return isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
}

char* encodeUnit(char16_t c, char* out) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

char* encodePair(char16_t high, char16_t low, char* out) {
    const char32_t code = 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
    *out++ = static_cast<char>(0xF0 | (code >> 18));
    *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

// Decodes `bytes` into `out`, which must have room for one unit per byte (a 4-byte sequence
// yields two units); returns the end of the units written, nullptr when not well-formed.
char16_t* decodeInto(std::string_view bytes, char16_t* dest) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (end - p >= 8 && isAsciiBlock(p)) {
            for (int i = 0; i < 8; ++i) {
                *dest++ = static_cast<unsigned char>(p[i]);
            }
            p += 8;
        } else if (static_cast<unsigned char>(*p) < 0x80) {
            *dest++ = static_cast<unsigned char>(*p++);
        } else {
            const auto* u = reinterpret_cast<const unsigned char*>(p);
            const std::size_t length = decodeSequence(u, end - p, dest);
            if (length == 0) {
                return nullptr;
            }
            p += length;
        }
    }
    return dest;
}

// The end of the next piece of at most `kTextPieceUnits` bytes from `start`, not cutting a
// well-formed sequence.
std::size_t pieceEnd(std::string_view bytes, std::size_t start) {
    std::size_t end = std::min(bytes.size(), start + kTextPieceUnits);
    for (int back = 0; back < 3 && end < bytes.size() && end > start + 1 &&
                       isContinuation(static_cast<unsigned char>(bytes[end]));
         ++back) {
        --end;
    }
    return end;
}

}  // namespace

bool decodeUtf8(std::string_view bytes, const TextSink& sink) {
    std::u16string piece(kTextPieceUnits, u'\0');
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = pieceEnd(bytes, start);
        const char16_t* written = decodeInto(bytes.substr(start, end - start), piece.data());
        if (written == nullptr) {
            return false;
        }
        sink({piece.data(), static_cast<std::size_t>(written - piece.data())});
        start = end;
    }
    return true;
}

char* encodeUtf8(std::u16string_view text, char* out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (startsPair(text, i)) {
            out = encodePair(text[i], text[i + 1], out);
            ++i;
        } else {
            out = encodeUnit(text[i], out);
        }
    }
    return out;
}

std::size_t encodedUtf8Size(std::u16string_view text) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (startsPair(text, i)) {
            size += 4;
            ++i;
        } else {
            size += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return size;
}

void appendEncodedUtf8(std::u16string_view text, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + encodedUtf8Size(text));
    encodeUtf8(text, out.data() + start);
}

}  // namespace zv
