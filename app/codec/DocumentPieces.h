// Loading a document in pieces: the file's bytes cut at line feeds into pieces that decode on
// their own to exactly what the whole load gives, so that a large file can be handed to the editor
// piece by piece, in any order, without its text ever being held whole beside the editor's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/codec/DocumentCodec.h"
#include "app/codec/LineEnds.h"

namespace zv {

// How the bytes of a file are read, and where its text starts (after a mark).
struct TextForm {
    enum class Encoding { Utf8, Utf16Le, Utf16Be, CodePage949 };
    Encoding encoding = Encoding::Utf8;
    std::size_t textStart = 0;
};

// The form LoadUtf8 (`byMark` false) or LoadByMark (true) reads a file in, from its first bytes.
// Throws Failure naming `path` where that load refuses the file outright (UTF-16 with an odd
// number of bytes after its mark); `size` is the file's size.
TextForm formOf(std::string_view head, std::uint64_t size, bool byMark, const std::string& path);

// Where in `bytes` (file bytes of `encoding` that begin on a code unit of the text: anywhere in
// UTF-8 and code page 949, at an even distance from the text's start in UTF-16) a piece may
// start: right after the first line feed that is a character of its own in the whole load; npos
// when there is none.
std::size_t pieceStart(std::string_view bytes, TextForm::Encoding encoding);

// The text of one piece: bytes from a piece start (or the text's start) to a piece start (or the
// file's end); `wholeText` when it is the only piece. Throws Failure naming `path` as the whole
// load would for bytes it refuses.
DocumentText decodePiece(std::string_view bytes, TextForm::Encoding encoding,
                         const std::string& path, bool wholeText);

// The line break of the whole text, from the pieces' texts in any order.
class PieceLineBreaks {
  public:
    void add(const DocumentText& piece);
    LineBreakStyle style() const;

  private:
    LineEndTally tally_;
};

}  // namespace zv
