#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

#include "app/codec/DocumentCodec.h"
#include "app/codec/LineBreaks.h"
#include "app/codec/TextSink.h"

namespace zv {
namespace {

using Lines = std::vector<std::u16string>;

const std::string kMark = "\xEF\xBB\xBF";
const std::string kLs = "\xE2\x80\xA8";  // U+2028 in UTF-8

// The UTF-8 bytes as 16-bit text, converted by ICU.
std::u16string utf16Of(const std::string& utf8) {
    std::u16string units(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    units.resize(length);
    return units;
}

// The UTF-8 bytes as a UTF-16 little-endian file with its mark.
std::string utf16LeFile(const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : utf16Of(utf8)) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The text split when it arrives one unit at a time, so every line end falls across pieces.
DocumentText splitUnitByUnit(const std::string& utf8) {
    LineSplitter splitter(0);
    for (const char16_t unit : utf16Of(utf8)) {
        splitter.feed({&unit, 1});
    }
    return splitter.finish();
}

struct SplitCase {
    const char* name;
    std::string utf8;
    Lines lines;
    LineBreakStyle style;
};

TEST(DocumentCodecLinesTest, SplitsLinesAndChoosesStyleInEveryEncoding) {
    using enum LineBreakStyle;
    const SplitCase cases[] = {
        {"empty text", "", {}, CrLf},
        {"one line without break", "abc", {u"abc"}, CrLf},
        {"CR LF", "a\r\nb", {u"a", u"b"}, CrLf},
        {"LF with final break", "a\nb\n", {u"a", u"b", u""}, Lf},
        {"lone CR", "a\rb", {u"a", u"b"}, Cr},
        {"single LF", "\n", {u"", u""}, Lf},
        {"CR LF at the end", "a\r\n", {u"a", u""}, CrLf},
        {"lone CR and lone LF", "a\rb\nc", {u"a", u"b", u"c"}, CrLf},
        {"CR before CR LF", "a\r\r\nb", {u"a", u"", u"b"}, CrLf},
        {"LF before CR", "a\n\rb", {u"a", u"", u"b"}, CrLf},
        {"two final breaks", "a\r\n\r\n", {u"a", u"", u""}, CrLf},
        {"line separator", "a" + kLs + "b", {u"a", u"b"}, LineSeparator},
        {"separator with CR LF is one end", "a" + kLs + "\r\nb", {u"a", u"b"}, LineSeparator},
        {"separator with lone LF is two ends", "a" + kLs + "\nb", {u"a", u"", u"b"}, LineSeparator},
        {"separator wins over CR LF", "a\r\nb" + kLs, {u"a", u"b", u""}, LineSeparator},
        {"Korean lines", "\xED\x95\x9C\n\xEA\xB8\x80", {u"한", u"글"}, Lf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentText fromUtf8 = LoadUtf8(c.utf8, "a.tex");
        EXPECT_EQ(fromUtf8.lines, c.lines);
        EXPECT_EQ(fromUtf8.lineBreak, c.style);
        const DocumentText fromMarkedUtf8 = LoadByMark(kMark + c.utf8, "a.tex");
        EXPECT_EQ(fromMarkedUtf8.lines, c.lines);
        EXPECT_EQ(fromMarkedUtf8.lineBreak, c.style);
        const DocumentText fromUtf16 = LoadByMark(utf16LeFile(c.utf8), "a.tex");
        EXPECT_EQ(fromUtf16.lines, c.lines);
        EXPECT_EQ(fromUtf16.lineBreak, c.style);
        const DocumentText inPieces = splitUnitByUnit(c.utf8);
        EXPECT_EQ(inPieces.lines, c.lines);
        EXPECT_EQ(inPieces.lineBreak, c.style);
    }
}

// Large files are decoded piece by piece; a line end or a character may fall on the border.
TEST(DocumentCodecLinesTest, LinesSurviveTheBordersOfDecodedPieces) {
    const std::string ends[] = {"\r\n", kLs + "\r\n", "\r"};
    for (std::size_t before = kTextPieceUnits - 4; before <= kTextPieceUnits + 2; ++before) {
        for (const auto& end : ends) {
            const std::string body = std::string(before, 'x') + "\xED\x95\x9C" + end + "b";
            SCOPED_TRACE(testing::Message() << before << " bytes, then " << end.size());
            const Lines expected{std::u16string(before, u'x') + u"한", u"b"};
            EXPECT_EQ(LoadUtf8(body, "a.tex").lines, expected);
            EXPECT_EQ(LoadByMark(utf16LeFile(body), "a.tex").lines, expected);
            const std::string ansi =
                std::string(before, 'x') + "\xC7\xD1" + (end == kLs + "\r\n" ? "\r\n" : end) + "b";
            EXPECT_EQ(LoadByMark(ansi, "a.tex").lines, expected);
        }
    }
}

TEST(DocumentCodecLinesTest, CodePageFileSplitsLikeTheOthers) {
    const DocumentText text = LoadByMark("a\nb\r\n\xC7\xD1\n", "a.tex");
    EXPECT_EQ(text.lines, (Lines{u"a", u"b", u"한", u""}));
    EXPECT_EQ(text.lineBreak, LineBreakStyle::CrLf);
    EXPECT_EQ(LoadByMark("a\rb", "a.tex").lineBreak, LineBreakStyle::Cr);
}

// Loading and saving again gives the same bytes: the style and the final break are kept.
TEST(DocumentCodecLinesTest, Utf8RoundTripKeepsBreaks) {
    const std::string files[] = {
        "",
        "\n",
        "a\nb",
        "a\nb\n",
        "\\begin{document}\r\n\xED\x95\x9C\xEA\xB8\x80\r\n\\end{document}\r\n",
        "a\rb\r",
        "a" + kLs + "b",
        "a\n\n\n",
    };
    for (const auto& body : files) {
        SCOPED_TRACE(body);
        EXPECT_EQ(SaveUtf8(LoadUtf8(kMark + body, "a.tex")), kMark + body);
        EXPECT_EQ(SaveUtf8(LoadUtf8(body, "a.tex")), kMark + body);
    }
}

TEST(DocumentCodecLinesTest, CodePageRoundTripKeepsBreaks) {
    const std::string files[] = {
        "",
        "\\section{\xC7\xD1\xB1\xDB}\n\\label{x}\n",
        "a\r\nb",
        "a\rb\r",
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(SaveAnsi(LoadByMark(file, "a.tex")), file);
    }
}

struct NormaliseCase {
    const char* name;
    std::string loaded;
    std::string saved;
};

// Mixed breaks are written back in the one style the load chose.
TEST(DocumentCodecLinesTest, SaveWritesTheChosenStyleEverywhere) {
    const NormaliseCase cases[] = {
        {"lone CR and LF become CR LF", "a\rb\nc\r\n", "a\r\nb\r\nc\r\n"},
        {"LF becomes the separator", "a\nb" + kLs + "c", "a" + kLs + "b" + kLs + "c"},
        {"separator with CR LF is one break", "a" + kLs + "\r\nb", "a" + kLs + "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveUtf8(LoadUtf8(c.loaded, "a.tex")), kMark + c.saved);
    }
}

TEST(DocumentCodecLinesTest, SaveJoinsLinesWithoutFinalBreak) {
    using enum LineBreakStyle;
    EXPECT_EQ(SaveUtf8({{u"a", u"b"}, Lf}), kMark + "a\nb");
    EXPECT_EQ(SaveUtf8({{u"a", u"b", u""}, CrLf}), kMark + "a\r\nb\r\n");
    EXPECT_EQ(SaveUtf8({{u"a", u"b"}, LineSeparator}), kMark + "a" + kLs + "b");
    EXPECT_EQ(SaveUtf8({{}, Cr}), kMark);
    EXPECT_EQ(SaveAnsi({{u"a", u"b"}, Cr}), "a\rb");
    EXPECT_EQ(SaveAnsi({{}, CrLf}), "");
}

}  // namespace
}  // namespace zv
