// Reading and writing TeX sources: bytes on disk to the editor's lines and back.
//
// A document is either UTF-8 (always written with the mark EF BB BF) or code page 949 (the
// Korean Windows code page, EUC-KR with its extension) without a mark; reading also accepts
// UTF-16 with its mark. The functions are pure: the caller reads and writes the files, and
// the path is only used to name the file in a Failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The line break a document is written with: the one its last load found.
enum class LineBreakStyle { CrLf, Lf, Cr, LineSeparator };

// The editor's text as the codec sees it.
struct DocumentText {
    std::vector<std::u16string> lines;
    LineBreakStyle lineBreak = LineBreakStyle::CrLf;
};

// Whether a file looks like UTF-8: it begins with the UTF-8 mark, or its first non-ASCII byte
// starts a well-formed sequence that no stray continuation byte follows. Only the first 16384
// bytes are looked at; an empty or pure-ASCII file is not UTF-8.
bool IsUtf8File(std::string_view bytes);

// The file taken as UTF-8, a leading mark skipped. Throws Failure naming `path` when the
// bytes are not well-formed UTF-8.
DocumentText LoadUtf8(std::string_view bytes, const std::string& path);

// The file decoded by its mark: FF FE UTF-16 little-endian, FE FF UTF-16 big-endian, EF BB BF
// UTF-8; without one of them the whole file is code page 949. Throws Failure naming `path`
// for UTF-16 with an odd byte count after the mark, or for malformed UTF-8 after its mark.
DocumentText LoadByMark(std::string_view bytes, const std::string& path);

// The file's bytes: the UTF-8 mark, then the lines joined by the text's line break.
std::string SaveUtf8(const DocumentText& text);

// The file's bytes in code page 949, no mark; every character the code page lacks becomes '?'.
std::string SaveAnsi(const DocumentText& text);

}  // namespace zv
