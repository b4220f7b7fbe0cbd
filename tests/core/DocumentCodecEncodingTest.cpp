#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/codec/DocumentCodec.h"
#include "app/codec/Utf8.h"
#include "outside/Failure.h"

namespace zv {
namespace {

using Lines = std::vector<std::u16string>;
using ::testing::HasSubstr;
using namespace std::string_literals;

const std::string kMark = "\xEF\xBB\xBF";
const std::string kPath = "C:\\w\\a b.tex";

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

TEST(DocumentCodecEncodingTest, Utf8DecodesWellFormedSequences) {
    const DecodeCase cases[] = {
        {"ASCII", "\\emph{x}", u"\\emph{x}"},
        {"two-byte", "caf\xC3\xA9", u"café"},
        {"Korean", "\xED\x95\x9C\xEA\xB8\x80", u"한글"},
        {"non-ASCII past an ASCII block", "abcdefghij\xC3\xA9klmnopqr\xC3\xA9",
         u"abcdefghijéklmnopqré"},
        {"highest BMP character", "\xEF\xBF\xBF", u"\uFFFF"},
        {"four-byte becomes a pair", "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"three-byte surrogate halves make a pair", "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
        {"lone surrogate", "\xED\xA0\x80", std::u16string(1, char16_t{0xD800})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadUtf8(c.bytes, kPath).lines, Lines{c.text});
    }
}

TEST(DocumentCodecEncodingTest, MalformedUtf8IsRefusedNamingTheFile) {
    const std::string malformed[] = {
        "\xC3",  // cut short by the end
        "abcdefghijklmno\xE2\x82",
        "\xC3(",        // bad continuation byte
        "\xE2\x82\nx",  // cut short by a line end
        "\x80",         // stray continuation byte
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

TEST(DocumentCodecEncodingTest, Utf8SaveWritesPairsAsFourBytes) {
    const std::string file = kMark + "a\xF0\x9F\x98\x80\n\xF0\x90\x80\x80";
    const DocumentText text = LoadUtf8(file, kPath);
    EXPECT_EQ(text.lines, (Lines{u"a\U0001F600", u"\U00010000"}));
    EXPECT_EQ(SaveUtf8(text), file);
}

TEST(DocumentCodecEncodingTest, AppendEncodedUtf8KeepsWhatWasThere) {
    std::string out = "x";
    appendEncodedUtf8(u"\u00E9\U0001F600", out);
    EXPECT_EQ(out, "x\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(DocumentCodecEncodingTest, Utf8SaveKeepsLoneSurrogatesLoadable) {
    const DocumentText text{{std::u16string{u'a', char16_t{0xDC00}, char16_t{0xD83D}}},
                            LineBreakStyle::Lf};
    const std::string file = SaveUtf8(text);
    EXPECT_EQ(file, kMark + "a\xED\xB0\x80\xED\xA0\xBD");
    EXPECT_EQ(LoadUtf8(file, kPath).lines, text.lines);
}

TEST(DocumentCodecEncodingTest, Utf16FilesDecodeByTheirMark) {
    // "A", CR LF, U+D55C, a surrogate pair for U+1F600
    const std::string little =
        "\xFF\xFE"
        "A\0\r\0\n\0\x5C\xD5\x3D\xD8\x00\xDE"
        ""s;
    const std::string big =
        "\xFE\xFF"
        "\0A\0\r\0\n\xD5\x5C\xD8\x3D\xDE\x00"s;
    const Lines expected{u"A", u"한\U0001F600"};
    EXPECT_EQ(LoadByMark(little, kPath).lines, expected);
    EXPECT_EQ(LoadByMark(big, kPath).lines, expected);
    EXPECT_EQ(LoadByMark(big, kPath).lineBreak, LineBreakStyle::CrLf);
    EXPECT_EQ(LoadByMark("\xFF\xFE", kPath).lines, Lines{});
}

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
    std::u16string text;
    std::string bytes;
};

// Checked against the Windows table: the IBM tables ICU calls "CP949" lack the extension.
TEST(DocumentCodecEncodingTest, CodePage949ConvertsBothWays) {
    const CodePageCase cases[] = {
        {"TeX with backslash", u"\\section{x}", "\\section{x}"},
        {"KS X 1001 syllables", u"가한글", "\xB0\xA1\xC7\xD1\xB1\xDB"},
        {"Windows extension syllable", u"똠방각하", "\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF"},
        {"Hanja", u"韓國", "\xF9\xDB\xCF\xD0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveAnsi({{c.text}, LineBreakStyle::CrLf}), c.bytes);
        EXPECT_EQ(LoadByMark(c.bytes, kPath).lines, Lines{c.text});
    }
}

// A pair cut short by the end of the file, or by an ASCII byte, is not dropped.
TEST(DocumentCodecEncodingTest, CodePage949MarksBrokenPairs) {
    EXPECT_EQ(LoadByMark("abc\xB0", kPath).lines, Lines{u"abc\uFFFD"});
    EXPECT_EQ(LoadByMark("\xB0 x", kPath).lines, Lines{u"\uFFFD x"});
}

TEST(DocumentCodecEncodingTest, CodePage949WritesOneQuestionMarkPerMissingCharacter) {
    const std::u16string text =
        u"a\u0E01b\U0001F600c" + std::u16string(1, char16_t{0xD800}) + u"d\u0627\u0628";
    EXPECT_EQ(SaveAnsi({{text, u"\U0001F600"}, LineBreakStyle::Lf}), "a?b?c?d??\n?");
    const std::u16string highAtEnd = u"x" + std::u16string(1, char16_t{0xD83D});
    EXPECT_EQ(SaveAnsi({{highAtEnd, u"y", highAtEnd}, LineBreakStyle::CrLf}), "x?\r\ny\r\nx?");
}

}  // namespace
}  // namespace zv
