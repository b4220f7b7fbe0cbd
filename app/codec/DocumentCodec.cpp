#include "app/codec/DocumentCodec.h"

#include <algorithm>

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

// A cheap guess at the number of lines, so that the list of lines need not grow step by step:
// most files end their lines with LF, and in UTF-8 and code page 949 no byte of a multi-byte
// character is an LF byte (in UTF-16 the guess may be a little high).
std::size_t expectedLines(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

DocumentText loadUtf8Text(std::string_view bytes, const std::string& path) {
    LineSplitter splitter(expectedLines(bytes));
    if (!decodeUtf8(bytes, [&](std::u16string_view piece) { splitter.feed(piece); })) {
        throw Failure(path + " is not valid UTF-8 text");
    }
    return splitter.finish();
}

DocumentText loadUtf16Text(std::string_view bytes, std::endian order, const std::string& path) {
    if (bytes.size() % 2 != 0) {
        throw Failure(path + " is not valid UTF-16 text: it has an odd number of bytes");
    }
    LineSplitter splitter(expectedLines(bytes));
    decodeUtf16(bytes, order, [&](std::u16string_view piece) { splitter.feed(piece); });
    return splitter.finish();
}

DocumentText loadAnsiText(std::string_view bytes) {
    LineSplitter splitter(expectedLines(bytes));
    decodeAnsi(bytes, [&](std::u16string_view piece) { splitter.feed(piece); });
    return splitter.finish();
}

}  // namespace

DocumentText LoadUtf8(std::string_view bytes, const std::string& path) {
    if (bytes.starts_with(kUtf8Mark)) {
        bytes.remove_prefix(kUtf8Mark.size());
    }
    return loadUtf8Text(bytes, path);
}

DocumentText LoadByMark(std::string_view bytes, const std::string& path) {
    if (bytes.starts_with(kUtf16LeMark)) {
        return loadUtf16Text(bytes.substr(kUtf16LeMark.size()), std::endian::little, path);
    }
    if (bytes.starts_with(kUtf16BeMark)) {
        return loadUtf16Text(bytes.substr(kUtf16BeMark.size()), std::endian::big, path);
    }
    if (bytes.starts_with(kUtf8Mark)) {
        return loadUtf8Text(bytes.substr(kUtf8Mark.size()), path);
    }
    return loadAnsiText(bytes);
}

std::string SaveUtf8(const DocumentText& text) {
    std::size_t size = kUtf8Mark.size();
    joinLines(text, [&size](std::u16string_view piece) { size += encodedUtf8Size(piece); });
    std::string bytes(size, '\0');
    char* out = std::copy(kUtf8Mark.begin(), kUtf8Mark.end(), bytes.data());
    joinLines(text, [&out](std::u16string_view piece) { out = encodeUtf8(piece, out); });
    return bytes;
}

std::string SaveAnsi(const DocumentText& text) {
    std::size_t units = 0;
    joinLines(text, [&units](std::u16string_view piece) { units += piece.size(); });
    AnsiWriter writer(units);
    joinLines(text, [&writer](std::u16string_view piece) { writer.write(piece); });
    return writer.finish();
}

}  // namespace zv
