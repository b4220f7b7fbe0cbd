/*
 * Tests each encoding's load and save on its own. UTF-8 loads join three-byte surrogate halves and
 * refuse malformed bytes with a Failure that names the file. UTF-16 files are read in either byte
 * order from their mark and written back with the chosen line break. Code page 949 text is
 * converted both ways, broken pairs become U+FFFD, and each character the code page lacks is saved
 * as a single '?'. Most tests run a table of cases under SCOPED_TRACE, so a failing row is
 * reported by name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/codec/DocumentCodec.h"
#include "outside/Failure.h"

namespace zv {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

// The UTF-8 mark; putting it first makes LoadByMark take the bytes as UTF-8, whatever follows.
const std::string kMark = "\xEF\xBB\xBF";
// A path with a backslash and a space; the failure tests require it to appear whole in the
// message.
const std::string kPath = "C:\\w\\a b.tex";
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string utf8;
};

// Surrogate halves written as three-byte forms are accepted. A high half followed directly by a
// low half joins into one character: ED A0 BD and ED B8 80 are D83D and DE00, which give F0 9F 98
// 80. A half with no partner becomes U+FFFD instead of a failure. A line end between two halves
// keeps them apart, so each half becomes U+FFFD.
TEST(DocumentCodecEncodingTest, Utf8DecodesWellFormedSequences) {
    const DecodeCase cases[] = {
        {"ASCII", "\\emph{x}", "\\emph{x}"},
        {"two-byte", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"Korean", "\xED\x95\x9C\xEA\xB8\x80", "\xED\x95\x9C\xEA\xB8\x80"},
        {"non-ASCII past an ASCII block", "abcdefghij\xC3\xA9klmnopqrstuvwxyz0123\xC3\xA9",
         "abcdefghij\xC3\xA9klmnopqrstuvwxyz0123\xC3\xA9"},
        {"highest BMP character", "\xEF\xBF\xBF", "\xEF\xBF\xBF"},
        {"four-byte kept", "a\xF0\x9F\x98\x80z", "a\xF0\x9F\x98\x80z"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"three-byte surrogate halves make a pair", "\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"},
        {"lone high surrogate", "\xED\xA0\x80", kReplacement},
        {"lone low, then lone high at the end", "a\xED\xB0\x80\xED\xA0\xBD",
         "a" + kReplacement + kReplacement},
        {"high surrogate before ASCII", "\xED\xA0\xBDx", kReplacement + "x"},
        {"two highs, then a low", "\xED\xA0\xBD\xED\xA0\xBD\xED\xB8\x80",
         kReplacement + "\xF0\x9F\x98\x80"},
        {"surrogate halves around a line end", "\xED\xA0\xBD\r\n\xED\xB8\x80",
         kReplacement + "\n" + kReplacement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadUtf8(c.bytes, kPath).utf8, c.utf8);
    }
}

// Each string is refused three ways: plain, after the mark, and through LoadByMark after the mark.
// The mark therefore forces UTF-8, and B0 A1 fails even though the code page would read it. The 15
// and 16 ASCII bytes put the fault at the border of a sixteen-byte stretch.
TEST(DocumentCodecEncodingTest, MalformedUtf8IsRefusedNamingTheFile) {
    const std::string malformed[] = {
        "\xC3",  // cut short by the end
        "abcdefghijklmno\xE2\x82",
        "abcdefghijklmnop\xC3",
        "\xC3(",        // bad continuation byte
        "\xE2\x82\nx",  // cut short by a line end
        "\xED\xA0",     // surrogate form cut short
        "\xED\xA0(",
        "x\xED\xD5\x98",  // ED with a lead byte where the surrogate form's second byte goes
        "\x80",           // stray continuation byte
        "ok\n\xBF",
        "\xC0\x80",  // overlong forms
        "\xE0\x80\xAF",
        "\xF0\x80\x80\xAF",
        "\xF4\x90\x80\x80",      // beyond U+10FFFF
        "\xF8\x88\x80\x80\x80",  // five-byte form
        "abc\xFF",
        "\xB0\xA1",  // code page 949, not UTF-8
    };
    for (const auto& bytes : malformed) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        EXPECT_THAT([&] { LoadUtf8(bytes, kPath); },
                    ::testing::ThrowsMessage<Failure>(HasSubstr(kPath)));
        EXPECT_THAT([&] { LoadUtf8(kMark + bytes, kPath); },
                    ::testing::ThrowsMessage<Failure>(HasSubstr(kPath)));
        EXPECT_THAT([&] { LoadByMark(kMark + bytes, kPath); },
                    ::testing::ThrowsMessage<Failure>(HasSubstr(kPath)));
    }
}

// The mark is written back, and U+1F600 and U+10000, the lowest four-byte character, survive
// unchanged.
TEST(DocumentCodecEncodingTest, Utf8SaveWritesFourByteCharactersAsTheyAre) {
    const std::string file = kMark + "a\xF0\x9F\x98\x80\n\xF0\x90\x80\x80";
    const DocumentText text = LoadUtf8(file, kPath);
    EXPECT_EQ(text.utf8, "a\xF0\x9F\x98\x80\n\xF0\x90\x80\x80");
    EXPECT_EQ(SaveUtf8(text), file);
}

// The s suffix keeps the embedded zero bytes, which a plain char pointer would cut off at the
// first one. The empty "" splits the literal so that the following hex escape stays two digits
// long.
TEST(DocumentCodecEncodingTest, Utf16FilesDecodeByTheirMark) {
    // "A", CR LF, U+00E9, U+D55C, a surrogate pair for U+1F600
    const std::string little =
        "\xFF\xFE"
        "A\0\r\0\n\0\xE9\0\x5C\xD5\x3D\xD8\x00\xDE"
        ""s;
    const std::string big =
        "\xFE\xFF"
        "\0A\0\r\0\n\0\xE9\xD5\x5C\xD8\x3D\xDE\x00"s;
    const std::string expected = "A\n\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80";
    EXPECT_EQ(LoadByMark(little, kPath).utf8, expected);
    EXPECT_EQ(LoadByMark(big, kPath).utf8, expected);
    // The file holds CR LF, so that is the style chosen.
    EXPECT_EQ(LoadByMark(big, kPath).lineBreak, LineBreakStyle::CrLf);
    // A mark with no units after it loads as empty text.
    EXPECT_EQ(LoadByMark("\xFF\xFE", kPath).utf8, "");
}

// Each expected file is the mark, then the two bytes of "A", then the break, then the remaining
// units. LineSeparator is U+2028, written 28 20 little-endian and 20 28 big-endian. Loading the
// output again gives back the same text and style.
TEST(DocumentCodecEncodingTest, Utf16SaveWritesTheMarkUnitsAndLineBreaksOfEitherOrder) {
    // "A", a line break, U+00E9, U+D55C, U+1F600 as a surrogate pair
    const std::string utf8 = "A\n\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80";
    const std::string little = "A\0\xE9\0\x5C\xD5\x3D\xD8\x00\xDE"s;
    const std::string big = "\0A\0\xE9\xD5\x5C\xD8\x3D\xDE\x00"s;
    const struct {
        LineBreakStyle lineBreak;
        std::string littleBreak;
        std::string bigBreak;
    } cases[] = {
        {LineBreakStyle::CrLf, "\r\0\n\0"s, "\0\r\0\n"s},
        {LineBreakStyle::Lf, "\n\0"s, "\0\n"s},
        {LineBreakStyle::Cr, "\r\0"s, "\0\r"s},
        {LineBreakStyle::LineSeparator, "\x28\x20"s, "\x20\x28"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lineBreak));
        const DocumentText text{utf8, c.lineBreak};
        const std::string savedLittle = SaveUtf16(text, std::endian::little);
        const std::string savedBig = SaveUtf16(text, std::endian::big);
        EXPECT_EQ(savedLittle, "\xFF\xFE" + little.substr(0, 2) + c.littleBreak + little.substr(2));
        EXPECT_EQ(savedBig, "\xFE\xFF" + big.substr(0, 2) + c.bigBreak + big.substr(2));
        for (const std::string& saved : {savedLittle, savedBig}) {
            const DocumentText loaded = LoadByMark(saved, kPath);
            EXPECT_EQ(loaded.utf8, utf8);
            EXPECT_EQ(loaded.lineBreak, c.lineBreak);
        }
    }
    // Empty text saves as the mark alone.
    EXPECT_EQ(SaveUtf16({"", LineBreakStyle::CrLf}, std::endian::big), "\xFE\xFF");
    // FF starts no UTF-8 character, so it is written as U+FFFD, which is FD FF in little-endian
    // order.
    EXPECT_EQ(SaveUtf16({"a\xFFz", LineBreakStyle::CrLf}, std::endian::little),
              "\xFF\xFE"
              "a\0\xFD\xFFz\0"s)
        << "a byte that starts no character";
}

// Lone halves follow the same rules as in UTF-8 text. A second high half replaces the first, so
// high, high, low gives U+FFFD and then U+1F600. A low half before a high half gives two
// replacements.
TEST(DocumentCodecEncodingTest, Utf16LoneSurrogatesBecomeReplacementCharacters) {
    const DecodeCase cases[] = {
        {"lone low", "\xFF\xFE\x00\xDC"s, kReplacement},
        {"high before ASCII", "\xFF\xFE\x3D\xD8x\0"s, kReplacement + "x"},
        {"high at the end", "\xFF\xFEx\0\x3D\xD8"s, "x" + kReplacement},
        {"two highs, then a low", "\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE"s,
         kReplacement + "\xF0\x9F\x98\x80"},
        {"low before high", "\xFF\xFE\x00\xDE\x3D\xD8"s, kReplacement + kReplacement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadByMark(c.bytes, kPath).utf8, c.utf8);
    }
}

// After the mark, any odd number of bytes, whether one or three, is refused with the path in the
// message.
TEST(DocumentCodecEncodingTest, Utf16WithOddByteCountIsRefusedNamingTheFile) {
    const std::string odd[] = {
        "\xFF\xFE"
        "A",
        "\xFF\xFE"
        "A\0B"s,
        "\xFE\xFF"
        "\0A\0"s};
    for (const auto& bytes : odd) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        EXPECT_THAT([&] { LoadByMark(bytes, kPath); },
                    ::testing::ThrowsMessage<Failure>(HasSubstr(kPath)));
    }
}

struct CodePageCase {
    const char* name;
    std::string utf8;
    std::string bytes;
};

// Checked against the Windows table: the IBM tables ICU calls "CP949" lack the extension.
TEST(DocumentCodecEncodingTest, CodePage949ConvertsBothWays) {
    // Each row is saved, then loaded back by mark. The soft hyphen is default-ignorable but
    // present in the code page, so it becomes A1 A9 rather than '?'.
    const CodePageCase cases[] = {
        {"TeX with backslash", "\\section{x}", "\\section{x}"},
        {"KS X 1001 syllables", "가한글", "\xB0\xA1\xC7\xD1\xB1\xDB"},
        {"Windows extension syllable", "똠방각하", "\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF"},
        {"Hanja", "韓國", "\xF9\xDB\xCF\xD0"},
        {"soft hyphen, ignorable but in the code page", "a\xC2\xAD", "a\xA1\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveAnsi({c.utf8, LineBreakStyle::CrLf}), c.bytes);
        EXPECT_EQ(LoadByMark(c.bytes, kPath).utf8, c.utf8);
    }
}

// A pair cut short by the end of the file, or by an ASCII byte, is not dropped.
TEST(DocumentCodecEncodingTest, CodePage949MarksBrokenPairs) {
    // A lead byte B0 with no second byte gives U+FFFD, whether it ends the file or comes before a
    // space or CR LF. The next bytes are kept, and CR LF still folds to LF.
    EXPECT_EQ(LoadByMark("abc\xB0", kPath).utf8, "abc" + kReplacement);
    EXPECT_EQ(LoadByMark("\xB0 x", kPath).utf8, kReplacement + " x");
    EXPECT_EQ(LoadByMark("\xB0\r\nx", kPath).utf8, kReplacement + "\nx");
}

struct MissingCase {
    const char* name;
    std::string utf8;
    std::string bytes;
};

TEST(DocumentCodecEncodingTest, CodePage949WritesOneQuestionMarkPerMissingCharacter) {
    // The three-byte form of the high half D83D; at a line end it has no low half to join.
    const std::string highSurrogateForm = "\xED\xA0\xBD";
    const MissingCase cases[] = {
        {"Thai, four-byte, surrogate form, Arabic",
         "a\xE0\xB8\x81"
         "b\xF0\x9F\x98\x80"
         "c\xED\xA0\x80"
         "d\xD8\xA7\xD8\xA8\n\xF0\x9F\x98\x80",
         "a?b?c?d??\r\n?"},
        {"surrogate form at the end of lines",
         "x" + highSurrogateForm + "\ny\nx" + highSurrogateForm, "x?\r\ny\r\nx?"},
        {"bytes of no character", "a\xFF\xC3[\x80", "a??[?"},
        {"zero width space and marks", "\xE2\x80\x8B\xE2\x80\x8E\xE2\x80\x8F", "???"},
        {"bidirectional embeddings", "\xE2\x80\xAA\xE2\x80\xAE", "??"},
        {"word joiner and invisible operators", "\xE2\x81\xA0\xE2\x81\xAF", "??"},
        {"variation selectors", "\xEF\xB8\x80\xEF\xB8\x8F", "??"},
        {"byte order mark inside",
         "a\xEF\xBB\xBF"
         "b",
         "a?b"},
        {"Hangul fillers", "\xE1\x85\x9F\xE1\x85\xA0", "??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveAnsi({c.utf8, LineBreakStyle::CrLf}), c.bytes);
    }
}

}  // namespace
}  // namespace zv
