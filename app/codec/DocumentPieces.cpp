#include "app/codec/DocumentPieces.h"

#include "app/codec/CodePage949Document.h"
#include "app/codec/Utf16Document.h"
#include "app/codec/Utf8Document.h"

namespace zv {

namespace {

bool isAscii(char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
}

// The first UTF-16 line feed at an even position, in the byte order `feed` spells it.
std::size_t utf16LineFeed(std::string_view bytes, std::string_view feed) {
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        if (bytes[at] == feed[0] && bytes[at + 1] == feed[1]) {
            return at;
        }
    }
    return std::string_view::npos;
}

DocumentText decodeAlone(std::string_view bytes, TextForm::Encoding encoding,
                         const std::string& path) {
    using Encoding = TextForm::Encoding;
    switch (encoding) {
        case Encoding::Utf8: {
            std::optional<DocumentText> text = decodeUtf8Document(bytes);
            // A piece is never the whole file's start, so no mark is skipped: the load throws.
            return text ? std::move(*text) : LoadUtf8(bytes, path);
        }
        case Encoding::Utf16Le:
            return decodeUtf16Document(bytes, std::endian::little);
        case Encoding::Utf16Be:
            return decodeUtf16Document(bytes, std::endian::big);
        case Encoding::CodePage949:
            break;
    }
    return decodeCodePage949Document(bytes);
}

}  // namespace

TextForm formOf(std::string_view head, std::uint64_t size, bool byMark, const std::string& path) {
    using Encoding = TextForm::Encoding;
    if (!byMark || head.starts_with(kUtf8Mark)) {
        return {Encoding::Utf8, head.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0};
    }
    const bool littleEndian = head.starts_with(kUtf16LeMark);
    if (!littleEndian && !head.starts_with(kUtf16BeMark)) {
        return {Encoding::CodePage949, 0};
    }
    if (size % 2 != 0) {
        // The whole load's refusal, with its own words: a mark and one byte after it.
        LoadByMark(std::string(head.substr(0, 2)) + '\0', path);
    }
    return {littleEndian ? Encoding::Utf16Le : Encoding::Utf16Be, 2};
}

// A line feed is a character of its own in UTF-8 always; in code page 949 when an ASCII byte,
// which never leads a pair, stands before it.
std::size_t pieceStart(std::string_view bytes, TextForm::Encoding encoding) {
    using Encoding = TextForm::Encoding;
    std::size_t at = std::string_view::npos;
    switch (encoding) {
        case Encoding::Utf8:
            at = bytes.find('\n');
            return at == std::string_view::npos ? at : at + 1;
        case Encoding::CodePage949:
            for (at = bytes.find('\n', 1); at != std::string_view::npos && !isAscii(bytes[at - 1]);
                 at = bytes.find('\n', at + 1)) {
            }
            return at == std::string_view::npos ? at : at + 1;
        case Encoding::Utf16Le:
        case Encoding::Utf16Be:
            at = utf16LineFeed(bytes, encoding == Encoding::Utf16Le ? std::string_view("\n\0", 2)
                                                                    : std::string_view("\0\n", 2));
            return at == std::string_view::npos ? at : at + 2;
    }
    return at;
}

// A text of several pieces has a line feed, so U+2028 is a character of its line there, also in a
// piece without CR or LF of its own (the text's last), which would take it for its line end.
DocumentText decodePiece(std::string_view bytes, TextForm::Encoding encoding,
                         const std::string& path, bool wholeText) {
    DocumentText text = decodeAlone(bytes, encoding, path);
    if (!wholeText && text.lineBreak == LineBreakStyle::LineSeparator) {
        std::string kept;
        for (const char ch : text.utf8) {
            kept += ch == '\n' ? std::string_view("\xE2\x80\xA8") : std::string_view(&ch, 1);
        }
        text = {std::move(kept), LineBreakStyle::CrLf};
    }
    return text;
}

// A piece with a line end tells which line ends occurred in it: its style is CR LF only when
// both CR and LF did, and U+2028 decides the whole text's style wherever it occurred.
void PieceLineBreaks::add(const DocumentText& piece) {
    if (piece.utf8.find('\n') == std::string::npos) {
        return;
    }
    switch (piece.lineBreak) {
        case LineBreakStyle::LineSeparator:
            tally_.separator = true;
            break;
        case LineBreakStyle::Cr:
            tally_.cr = true;
            break;
        case LineBreakStyle::Lf:
            tally_.lf = true;
            break;
        case LineBreakStyle::CrLf:
            tally_.cr = tally_.lf = true;
            break;
    }
}

LineBreakStyle PieceLineBreaks::style() const {
    return tally_.style();
}

}  // namespace zv
