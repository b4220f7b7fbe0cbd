#include "app/codec/DocumentCodec.h"

#include "app/codec/AnsiCodePage.h"
#include "app/codec/LineBreaks.h"
#include "app/codec/Utf16.h"
#include "app/codec/Utf8.h"
#include "outside/Failure.h"

namespace zv {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Line ends are ASCII or U+2028, which no well-formed UTF-8 sequence contains in its middle;
// so the bytes are split first and each line decoded on its own, in one pass over the file.
DocumentText splitUtf8(std::string_view bytes, const std::string& path) {
    std::u16string scratch;
    return splitLines(bytes, [&](std::string_view piece) {
        scratch.clear();
        if (!appendDecodedUtf8(piece, scratch)) {
            throw Failure(path + " is not valid UTF-8 text");
        }
        return scratch;
    });
}

DocumentText splitUtf16(std::u16string_view text) {
    return splitLines(text, [](std::u16string_view piece) { return std::u16string(piece); });
}

DocumentText loadUtf16(std::string_view bytes, std::endian order, const std::string& path) {
    if (bytes.size() % 2 != 0) {
        throw Failure(path + " is not valid UTF-16 text: it has an odd number of bytes");
    }
    return splitUtf16(decodeUtf16(bytes, order));
}

}  // namespace

DocumentText LoadUtf8(std::string_view bytes, const std::string& path) {
    if (bytes.starts_with(kUtf8Mark)) {
        bytes.remove_prefix(kUtf8Mark.size());
    }
    return splitUtf8(bytes, path);
}

DocumentText LoadByMark(std::string_view bytes, const std::string& path) {
    if (bytes.starts_with(kUtf16LeMark)) {
        return loadUtf16(bytes.substr(kUtf16LeMark.size()), std::endian::little, path);
    }
    if (bytes.starts_with(kUtf16BeMark)) {
        return loadUtf16(bytes.substr(kUtf16BeMark.size()), std::endian::big, path);
    }
    if (bytes.starts_with(kUtf8Mark)) {
        return splitUtf8(bytes.substr(kUtf8Mark.size()), path);
    }
    return splitUtf16(decodeAnsi(bytes));
}

std::string SaveUtf8(const DocumentText& text) {
    std::string bytes(kUtf8Mark);
    appendEncodedUtf8(joinLines(text), bytes);
    return bytes;
}

std::string SaveAnsi(const DocumentText& text) { return encodeAnsi(joinLines(text)); }

}  // namespace zv
