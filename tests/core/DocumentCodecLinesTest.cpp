#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <string>

#include "app/codec/BlockWriter.h"
#include "app/codec/DocumentCodec.h"

namespace zv {
namespace {

using namespace std::string_literals;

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

// The UTF-8 bytes as a UTF-16 file with its mark, little- or big-endian.
std::string utf16File(const std::string& utf8, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : utf16Of(utf8)) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

bool isAscii(const std::string& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

// Every load of the UTF-8 bytes `file`, re-encoded as each load expects; code page 949 only when
// the bytes are ASCII and so the same there.
void expectEveryLoad(const std::string& file, const std::string& utf8, LineBreakStyle style) {
    const auto expectText = [&](const DocumentText& text, const char* load) {
        EXPECT_EQ(text.utf8, utf8) << load;
        EXPECT_EQ(text.lineBreak, style) << load;
    };
    expectText(LoadUtf8(file, "a.tex"), "UTF-8");
    expectText(LoadByMark(kMark + file, "a.tex"), "UTF-8 with mark");
    expectText(LoadByMark(utf16File(file, false), "a.tex"), "UTF-16 LE");
    expectText(LoadByMark(utf16File(file, true), "a.tex"), "UTF-16 BE");
    if (isAscii(file)) {
        expectText(LoadByMark(file, "a.tex"), "code page 949");
    }
}

struct SplitCase {
    const char* name;
    std::string file;
    std::string utf8;
    LineBreakStyle style;
};

// Each case also runs behind 0 to 17 ASCII bytes, so that every line end and character falls
// on each place of the sixteen-byte blocks the loads skip at once.
TEST(DocumentCodecLinesTest, FoldsLineEndsAndChoosesStyleInEveryEncoding) {
    using enum LineBreakStyle;
    const SplitCase cases[] = {
        {"empty text", "", "", CrLf},
        {"one line without break", "abc", "abc", CrLf},
        {"CR LF", "a\r\nb", "a\nb", CrLf},
        {"LF with final break", "a\nb\n", "a\nb\n", Lf},
        {"lone CR", "a\rb", "a\nb", Cr},
        {"CR at the very end", "a\r", "a\n", Cr},
        {"single LF", "\n", "\n", Lf},
        {"CR LF at the end", "a\r\n", "a\n", CrLf},
        {"lone CR and lone LF", "a\rb\nc", "a\nb\nc", CrLf},
        {"CR before CR LF", "a\r\r\nb", "a\n\nb", CrLf},
        {"LF before CR", "a\n\rb", "a\n\nb", CrLf},
        {"two final breaks", "a\r\n\r\n", "a\n\n", CrLf},
        {"line separator", "a" + kLs + "b", "a\nb", LineSeparator},
        {"separators only", kLs + "a" + kLs + kLs, "\na\n\n", LineSeparator},
        {"separator before CR LF is a character", "a" + kLs + "\r\nb", "a" + kLs + "\nb", CrLf},
        {"separator in a CR LF file", "a\r\nb" + kLs + "c\r\n", "a\nb" + kLs + "c\n", CrLf},
        {"separator in an LF file", "a" + kLs + "\nb", "a" + kLs + "\nb", Lf},
        {"separator in a CR file", "a" + kLs + "\rb", "a" + kLs + "\nb", Cr},
        {"Korean lines", "\xED\x95\x9C\n\xEA\xB8\x80", "\xED\x95\x9C\n\xEA\xB8\x80", Lf},
        {"Korean before CR LF", "\xED\x95\x9C\r\n\xEA\xB8\x80\r\n", "\xED\x95\x9C\n\xEA\xB8\x80\n",
         CrLf},
        {"four-byte character before CR", "\xF0\x9F\x98\x80\rx", "\xF0\x9F\x98\x80\nx", Cr},
        {"tab and other control bytes", "a\tb\x0B\x0C\x00\r\n"s, "a\tb\x0B\x0C\x00\n"s, CrLf},
    };
    for (const auto& c : cases) {
        for (std::size_t shift = 0; shift <= 17; ++shift) {
            SCOPED_TRACE(testing::Message() << c.name << " behind " << shift << " bytes");
            const std::string ascii(shift, 'x');
            expectEveryLoad(ascii + c.file, ascii + c.utf8, c.style);
        }
    }
}

// The code page 949 and UTF-16 loads gather their output in blocks; a character or a line end
// may fall on a block's border.
TEST(DocumentCodecLinesTest, LinesSurviveTheBordersOfOutputBlocks) {
    const std::string ends[] = {"\r\n", kLs, "\r"};
    const std::size_t block = BlockWriter::kBlockBytes;
    for (std::size_t before = block - 4; before <= block + 2; ++before) {
        for (const auto& end : ends) {
            SCOPED_TRACE(testing::Message() << before << " bytes, then " << end.size());
            const std::string expected = std::string(before, 'x') + "\xED\x95\x9C\nb";
            const std::string body = std::string(before, 'x') + "\xED\x95\x9C" + end + "b";
            EXPECT_EQ(LoadUtf8(body, "a.tex").utf8, expected);
            EXPECT_EQ(LoadByMark(utf16File(body, false), "a.tex").utf8, expected);
            if (end != kLs) {
                const std::string ansi = std::string(before, 'x') + "\xC7\xD1" + end + "b";
                EXPECT_EQ(LoadByMark(ansi, "a.tex").utf8, expected);
            }
        }
    }
}

TEST(DocumentCodecLinesTest, CodePageFileSplitsLikeTheOthers) {
    for (std::size_t shift = 0; shift <= 17; ++shift) {
        SCOPED_TRACE(testing::Message() << "behind " << shift << " bytes");
        const std::string ascii(shift, 'x');
        const DocumentText text = LoadByMark(ascii + "a\nb\r\n\xC7\xD1\xB1\xDB\n", "a.tex");
        EXPECT_EQ(text.utf8, ascii + "a\nb\n\xED\x95\x9C\xEA\xB8\x80\n");
        EXPECT_EQ(text.lineBreak, LineBreakStyle::CrLf);
    }
    EXPECT_EQ(LoadByMark("a\rb", "a.tex").lineBreak, LineBreakStyle::Cr);
    EXPECT_EQ(LoadByMark("\xC7\xD1\r\xC7\xD1", "a.tex").utf8, "\xED\x95\x9C\n\xED\x95\x9C");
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
        "a\r\nb" + kLs + "c\r\n",
        "a" + kLs + "\nb" + kLs + "\n",
        "a\n\n\n",
        "\xF0\x9F\x98\x80\r\n\xF0\x9F\x98\x80",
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
        {"lone CR in an LF file", "a\rb\nc\n", "a\r\nb\r\nc\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveUtf8(LoadUtf8(c.loaded, "a.tex")), kMark + c.saved);
    }
}

// A LINE SEPARATOR inside a CR LF file, saved in the code page (which lacks it): the line breaks
// stay CR LF, and only the separator becomes '?'.
TEST(DocumentCodecLinesTest, CodePageSaveOfASeparatorInACrLfFileKeepsTheBreaks) {
    const std::string file = "\\section{a}\r\nb" + kLs + "c\r\n\\end{document}\r\n";
    EXPECT_EQ(SaveAnsi(LoadUtf8(file, "a.tex")), "\\section{a}\r\nb?c\r\n\\end{document}\r\n");
}

struct SaveCase {
    const char* name;
    DocumentText text;
    std::string utf8File;  // after the mark
    std::string ansiFile;
};

TEST(DocumentCodecLinesTest, SaveWritesEachLfAsTheLineBreak) {
    using enum LineBreakStyle;
    const SaveCase cases[] = {
        {"LF", {"a\nb", Lf}, "a\nb", "a\nb"},
        {"CR LF with final break", {"a\nb\n", CrLf}, "a\r\nb\r\n", "a\r\nb\r\n"},
        {"CR", {"a\nb", Cr}, "a\rb", "a\rb"},
        {"separator, which the code page lacks", {"a\nb", LineSeparator}, "a" + kLs + "b", "a?b"},
        {"empty text", {"", Cr}, "", ""},
        {"empty lines", {"\n\n", CrLf}, "\r\n\r\n", "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveUtf8(c.text), kMark + c.utf8File);
        EXPECT_EQ(SaveAnsi(c.text), c.ansiFile);
    }
}

}  // namespace
}  // namespace zv
