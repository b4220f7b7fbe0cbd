// The load copies the file's bytes in runs, broken only where the text differs from the file:
// at a line end other than a lone LF, and at the three-byte form of a surrogate.
#include "app/codec/Utf8Document.h"

#include <unicode/utf16.h>

#include "app/codec/LineEnds.h"
#include "app/codec/PlainBytes.h"
#include "app/codec/Utf8Char.h"

namespace zv {

namespace {

constexpr char32_t kLineSeparator = 0x2028;

// Writes the character that the surrogate form at `at`, read as `first`, stands for, and returns
// the position after the forms it took: a high surrogate followed by a low one make the
// character of the pair; any other surrogate becomes U+FFFD.
std::size_t putSurrogates(std::string_view bytes, std::size_t at, char32_t first,
                          std::string& out) {
    char utf8[4];
    const std::size_t next = at + 3;
    if (U16_IS_LEAD(first) && isSurrogateForm(bytes, next)) {
        const char32_t second = readUtf8(bytes, next).code;
        if (U16_IS_TRAIL(second)) {
            out.append(utf8, writeUtf8(U16_GET_SUPPLEMENTARY(first, second), utf8));
            return next + 3;
        }
    }
    out.append(utf8, writeUtf8(kReplacementCharacter, utf8));
    return next;
}

}  // namespace

std::optional<DocumentText> decodeUtf8Document(std::string_view bytes) {
    DocumentText text;
    text.utf8.reserve(bytes.size());  // what the load changes only gets shorter
    LineEndTally ends;
    const bool separatorEnds = separatorEndsLines(bytes);
    std::size_t runStart = 0;
    std::size_t i = 0;
    while ((i = skipPlain(bytes, i)) < bytes.size()) {
        const Utf8Char c = readUtf8(bytes, i);
        if (c.length == 0) {
            return std::nullopt;
        }
        if (c.code == '\n') {
            ends.lf = true;
            ++i;
        } else if (c.code == '\r' || (separatorEnds && c.code == kLineSeparator)) {
            text.utf8.append(bytes.substr(runStart, i - runStart));
            text.utf8 += '\n';
            i = runStart = skipLineEnd(bytes, i, c.length, ends);
        } else if (U_IS_SURROGATE(c.code)) {
            text.utf8.append(bytes.substr(runStart, i - runStart));
            i = runStart = putSurrogates(bytes, i, c.code, text.utf8);
        } else {
            i += c.length;
        }
    }
    text.utf8.append(bytes.substr(runStart));
    text.lineBreak = ends.style();
    return text;
}

std::string encodeUtf8Document(const DocumentText& text, std::string_view mark) {
    const std::string_view utf8 = text.utf8;
    const std::string_view lineBreak = lineBreakUtf8(text.lineBreak);
    const std::size_t breaks = countLfs(utf8);
    std::string bytes;
    bytes.reserve(mark.size() + utf8.size() + breaks * (lineBreak.size() - 1));
    bytes.append(mark);
    std::size_t start = 0;
    for (std::size_t end; (end = utf8.find('\n', start)) != std::string_view::npos;
         start = end + 1) {
        bytes.append(utf8.substr(start, end - start));
        bytes.append(lineBreak);
    }
    bytes.append(utf8.substr(start));
    return bytes;
}

}  // namespace zv
