// The UTF-8 test of the start-up load: the first non-ASCII byte decides.
#include <algorithm>
#include <cstddef>

#include "app/codec/DocumentCodec.h"

namespace zv {

namespace {

constexpr std::size_t kBytesExamined = 16384;

bool isContinuation(unsigned char b) {
    return b >= 0x80 && b <= 0xBF;
}

// A well-formed sequence by its first byte: its length and the range of its second byte.
struct SequenceShape {
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

SequenceShape shapeOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

// Whether a well-formed sequence starts `bytes` and no continuation byte follows it.
bool startsLoneSequence(std::string_view bytes) {
    const SequenceShape shape = shapeOf(static_cast<unsigned char>(bytes[0]));
    if (shape.length == 0 || shape.length > bytes.size()) {
        return false;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second < shape.secondLow || second > shape.secondHigh) {
        return false;
    }
    const auto rest = bytes.substr(2, shape.length - 2);
    if (!std::all_of(rest.begin(), rest.end(),
                     [](char b) { return isContinuation(static_cast<unsigned char>(b)); })) {
        return false;
    }
    return bytes.size() == shape.length ||
           !isContinuation(static_cast<unsigned char>(bytes[shape.length]));
}

}  // namespace

bool IsUtf8File(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, kBytesExamined);
    if (head.starts_with("\xEF\xBB\xBF")) {
        return true;
    }
    const auto firstNonAscii = std::find_if(
        head.begin(), head.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
    if (firstNonAscii == head.end()) {
        return false;
    }
    return startsLoneSequence(head.substr(firstNonAscii - head.begin()));
}

}  // namespace zv
