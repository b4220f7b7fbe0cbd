// Documents: any bytes are loaded as the editor loads a file, the text is saved again and the save
// loaded back. A UTF-8 save must give back the same text and line break; a code-page save the
// same characters, except that one the code page lacks reads back as one '?', and the same lines.
// The editor's text may also hold bytes no load produces, so any bytes are saved as well.
#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/codec/CodePage949Document.h"
#include "app/codec/DocumentCodec.h"
#include "fuzz/FuzzCheck.h"
#include "outside/Failure.h"

namespace {

using zv::DocumentText;
using zv::LineBreakStyle;
using zv::fuzz::require;

const std::string kPath = "thesis.tex";

// The code points of UTF-8 text; a malformed sequence gives U_SENTINEL.
std::vector<UChar32> codePoints(std::string_view utf8) {
    std::vector<UChar32> codes;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto size = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t at = 0; at < size;) {
        UChar32 code = 0;
        U8_NEXT(bytes, at, size, code);
        codes.push_back(code);
    }
    return codes;
}

bool sameText(const DocumentText& a, const DocumentText& b) {
    return a.utf8 == b.utf8 && a.lineBreak == b.lineBreak;
}

std::optional<DocumentText> loaded(std::string_view bytes, bool asUtf8) {
    try {
        return asUtf8 ? zv::LoadUtf8(bytes, kPath) : zv::LoadByMark(bytes, kPath);
    } catch (const zv::Failure&) {
        return std::nullopt;  // refused as the editor refuses it: nothing to save
    }
}

void checkUtf8Save(const DocumentText& text) {
    const std::string saved = zv::SaveUtf8(text);
    require(sameText(zv::LoadUtf8(saved, kPath), text),
            "a UTF-8 save loads back as UTF-8 the same");
    require(sameText(zv::LoadByMark(saved, kPath), text),
            "a UTF-8 save loads back by its mark the same");
}

void checkCodePageSave(const DocumentText& text) {
    const std::string saved = zv::SaveAnsi(text);
    const DocumentText back = zv::decodeCodePage949Document(saved);
    const std::vector<UChar32> before = codePoints(text.utf8);
    const std::vector<UChar32> after = codePoints(back.utf8);
    require(before.size() == after.size(), "a code-page save keeps every character's place");
    // A code page has no LINE SEPARATOR, so a text with that line break loses its lines.
    const bool keepsLines = text.lineBreak != LineBreakStyle::LineSeparator;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        const bool same = before[i] == after[i];
        const bool substituted = after[i] == '?' && (before[i] != '\n' || !keepsLines);
        require(same || substituted, "a code-page save writes each character or '?'");
    }
    if (keepsLines && back.utf8.find('\n') != std::string::npos) {
        require(back.lineBreak == text.lineBreak, "a code-page save keeps the line break");
    }
    require(zv::SaveAnsi({back.utf8, text.lineBreak}) == saved, "a code-page save is stable");
}

// Bytes as the editor control might hold them: whatever they are, a save completes, and a
// code-page save holds only characters of the code page.
void checkSaveOfAnyBytes(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const auto style = static_cast<LineBreakStyle>(static_cast<unsigned char>(bytes[0]) % 4);
    const DocumentText text{std::string(bytes.substr(1)), style};
    zv::SaveUtf8(text);
    const DocumentText back = zv::decodeCodePage949Document(zv::SaveAnsi(text));
    require(back.utf8.find("\xEF\xBF\xBD") == std::string::npos,
            "a code-page save writes only characters of the code page");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zv::IsUtf8File(bytes);  // only looked at by the sanitizers: it decides nothing here
    for (bool asUtf8 : {false, true}) {
        if (std::optional<DocumentText> text = loaded(bytes, asUtf8)) {
            const std::vector<UChar32> codes = codePoints(text->utf8);
            require(std::find(codes.begin(), codes.end(), U_SENTINEL) == codes.end(),
                    "a load gives well-formed UTF-8");
            checkUtf8Save(*text);
            checkCodePageSave(*text);
        }
    }
    checkSaveOfAnyBytes(bytes);
    return 0;
}
