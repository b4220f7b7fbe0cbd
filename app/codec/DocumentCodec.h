// Reading and writing TeX sources: bytes on disk to the editor's text and back.
//
// A document is either UTF-8 (always written with the mark EF BB BF) or code page 949 (the
// Korean Windows code page, EUC-KR with its extension) without a mark; reading also accepts
// UTF-16 with its mark. The functions are pure: the caller reads and writes the files, and
// the path is only used to name the file in a Failure.
#pragma once

#include <bit>
#include <string>
#include <string_view>

namespace zv {

// The byte-order marks: UTF-8, UTF-16 little-endian, UTF-16 big-endian.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The line break a document is written with: the one its last load found.
enum class LineBreakStyle { CrLf, Lf, Cr, LineSeparator };

// The editor's text as the editor control holds it: UTF-8 with every line ended by LF.
//
// A load ends a line at CR LF, a lone CR or a lone LF, and writes each line end as one LF. A file
// ending in a line end thus gives a text ending in LF, which a save writes back as exactly one
// final break. The style is CR when CRs occurred and no LF, LF when LFs occurred and no CR, else
// CR LF (a CR LF counts as both). U+2028 (LINE SEPARATOR) ends lines only in a file without any
// CR or LF, whose style it then is; in any other file it is a character of its line.
struct DocumentText {
    std::string utf8;  // the lines joined by LF; no CR inside
    LineBreakStyle lineBreak = LineBreakStyle::CrLf;
};

// Whether a file looks like UTF-8: it begins with the UTF-8 mark, or its first non-ASCII byte
// starts a well-formed sequence that no stray continuation byte follows. Only the first 16384
// bytes are looked at; an empty or pure-ASCII file is not UTF-8.
bool IsUtf8File(std::string_view bytes);

// The file taken as UTF-8, a leading mark skipped. Throws Failure naming `path` when the
// bytes are not well-formed UTF-8. The three-byte forms of UTF-16 surrogates are taken too:
// a high one followed by a low one is their character, any other becomes U+FFFD.
DocumentText LoadUtf8(std::string_view bytes, const std::string& path);

// The file decoded by its mark: FF FE UTF-16 little-endian, FE FF UTF-16 big-endian, EF BB BF
// UTF-8 (as LoadUtf8); without one of them the whole file is code page 949, where bytes that
// form no character become U+FFFD (an ASCII byte after such a byte stays itself). A lone surrogate
// in UTF-16 becomes U+FFFD. Throws Failure naming `path` for UTF-16 with an odd byte count after
// the mark, or for malformed UTF-8 after its mark.
DocumentText LoadByMark(std::string_view bytes, const std::string& path);

// The file's bytes: the UTF-8 mark, then the text with each LF written as the text's line
// break.
std::string SaveUtf8(const DocumentText& text);

// The file's bytes in UTF-16 of the byte `order`: its mark, then the text with each LF written as
// the text's line break. A character beyond U+FFFF takes a surrogate pair; each byte of
// `text.utf8` that is not part of a well-formed character becomes U+FFFD.
std::string SaveUtf16(const DocumentText& text, std::endian order);

// The file's bytes in code page 949, no mark, each LF written as the text's line break. Every
// character the code page lacks becomes one '?', and so does each byte of `text.utf8` that is
// not part of a well-formed character.
std::string SaveAnsi(const DocumentText& text);

}  // namespace zv
