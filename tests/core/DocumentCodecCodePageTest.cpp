// The code page 949 loads and saves against ICU's "windows-949" converter, over every byte pair
// and every BMP character.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <string>
#include <vector>

#include "app/codec/DocumentCodec.h"

namespace zv {
namespace {

using ::testing::IsEmpty;
using ConverterPtr = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

ConverterPtr openConverter() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open("windows-949", &status), &ucnv_close);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    ucnv_setSubstString(converter.get(), u"?", 1, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return converter;
}

std::string utf8Of(const std::u16string& units) {
    std::string utf8(3 * units.size(), '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &length, units.data(),
                static_cast<int32_t>(units.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    utf8.resize(length);
    return utf8;
}

// What the editor's text of `bytes` is when ICU decodes them: CR LF and lone CRs become LF.
std::string decodedByIcu(UConverter* converter, const std::string& bytes) {
    std::u16string units(2 * bytes.size() + 2, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                      static_cast<int32_t>(bytes.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    std::u16string folded;
    for (int32_t i = 0; i < length; ++i) {
        if (units[i] == u'\r' && i + 1 < length && units[i + 1] == u'\n') {
            continue;
        }
        folded += units[i] == u'\r' ? u'\n' : units[i];
    }
    return utf8Of(folded);
}

bool isAscii(char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
}

// What ICU makes of "a", the pair and `after`, except that ICU takes an ASCII byte into the
// U+FFFD of a byte it does not pair with, where the load keeps that ASCII byte.
std::string expectedLoad(UConverter* converter, const std::string& pair, const std::string& after) {
    if (isAscii(pair[1]) && decodedByIcu(converter, pair) == "\xEF\xBF\xBD") {
        return "a\xEF\xBF\xBD" + decodedByIcu(converter, pair.substr(1) + after);
    }
    return decodedByIcu(converter, "a" + pair + after);
}

// Each two bytes, after an ASCII byte and before a Korean syllable, so that a second byte that
// does not pair with the first is decoded afresh together with what follows.
TEST(DocumentCodecCodePageTest, DecodesEveryBytePairAsIcuDoes) {
    const ConverterPtr converter = openConverter();
    std::vector<std::string> different;
    for (int first = 0; first <= 0xFF; ++first) {
        for (int second = 0; second <= 0xFF; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            for (const std::string after : {"\xB0\xA1", ""}) {
                if (LoadByMark("a" + pair + after, "a.tex").utf8 !=
                    expectedLoad(converter.get(), pair, after)) {
                    different.push_back(::testing::PrintToString(pair + after));
                }
            }
        }
    }
    EXPECT_THAT(different, IsEmpty());
}

// A byte from 80 on that forms no character with the ASCII byte after it stands alone for
// U+FFFD (saved as '?'); the ASCII byte stays a character of its own and is saved again.
TEST(DocumentCodecCodePageTest, AnAsciiByteAfterAnUnpairedByteIsKept) {
    const std::string before = "\\section{caf";
    std::vector<std::string> lost;
    for (int first = 0x80; first <= 0xFF; ++first) {
        for (int second = 0; second < 0x80; ++second) {
            const char ascii = static_cast<char>(second);
            const std::string file = before + static_cast<char>(first) + ascii + "}";
            const DocumentText text = LoadByMark(file, "a.tex");
            const std::string saved = SaveAnsi(text);
            const char inText = ascii == '\r' ? '\n' : ascii;
            const bool kept =
                saved == file || (text.utf8 == before + "\xEF\xBF\xBD" + inText + "}" &&
                                  saved == before + "?" + ascii + "}");
            if (!kept) {
                lost.push_back(::testing::PrintToString(file.substr(before.size())));
            }
        }
    }
    EXPECT_THAT(lost, IsEmpty());
}

// ICU's own substitution drops the default-ignorable characters it lacks; they become '?' too.
std::string encodedByIcu(UConverter* converter, char16_t unit) {
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter, bytes, 8, &unit, 1, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return length == 0 ? "?" : std::string(bytes, length);
}

TEST(DocumentCodecCodePageTest, EncodesEveryBmpCharacterAsIcuDoesWithoutDroppingAny) {
    const ConverterPtr converter = openConverter();
    std::u16string all;
    std::string expected;
    std::vector<int> different;
    for (int code = 0; code <= 0xFFFF; ++code) {
        if (U_IS_SURROGATE(code)) {
            continue;
        }
        const auto unit = static_cast<char16_t>(code);
        const std::string bytes = encodedByIcu(converter.get(), unit);
        if (SaveAnsi({utf8Of({unit}), LineBreakStyle::Lf}) != bytes) {
            different.push_back(code);
        }
        all += unit;
        expected += bytes;
    }
    EXPECT_THAT(different, IsEmpty());
    EXPECT_TRUE(SaveAnsi({utf8Of(all), LineBreakStyle::Lf}) == expected);
}

}  // namespace
}  // namespace zv
