/*
 * Turns a file's bytes into the editor's text and back, picking the decoder from a leading
 * byte-order mark or the caller's choice of UTF-8. The load functions strip the mark before
 * decoding and raise a Failure carrying `path` where UTF-8 or UTF-16 bytes cannot be decoded,
 * while the save functions hand the text to the format's encoder.
 */
#include "app/codec/DocumentCodec.h"

#include "app/codec/CodePage949Document.h"
#include "app/codec/Utf16Document.h"
#include "app/codec/Utf8Document.h"
#include "outside/Failure.h"

namespace zv {

namespace {

DocumentText loadUtf8Text(std::string_view bytes, const std::string& path) {
    // An empty optional means the bytes are not well-formed UTF-8, and it becomes the Failure
    // here.
    std::optional<DocumentText> text = decodeUtf8Document(bytes);
    if (!text) {
        throw Failure(path + " is not valid UTF-8 text");
    }
    return std::move(*text);
}

DocumentText loadUtf16Text(std::string_view bytes, std::endian order, const std::string& path) {
    // Each UTF-16 unit takes two bytes, so a stray last byte is refused here before any decoding.
    if (bytes.size() % 2 != 0) {
        throw Failure(path + " is not valid UTF-16 text: it has an odd number of bytes");
    }
    return decodeUtf16Document(bytes, order);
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
    // With no mark, code page 949 is the fallback, and it raises no Failure here.
    return decodeCodePage949Document(bytes);
}

std::string SaveUtf8(const DocumentText& text) {
    return encodeUtf8Document(text, kUtf8Mark);
}

std::string SaveUtf16(const DocumentText& text, std::endian order) {
    return encodeUtf16Document(text, order);
}

std::string SaveAnsi(const DocumentText& text) {
    return encodeCodePage949Document(text);
}

}  // namespace zv
