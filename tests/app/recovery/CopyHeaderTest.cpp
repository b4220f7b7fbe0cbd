// The head of a recovery copy: written and read back, and refused when it is damaged.
#include <gtest/gtest.h>

#include "app/recovery/CopyHeader.h"

namespace zv::test {
namespace {

// Each header is formatted, "TEXT" is appended, and the result is parsed back. The parse must
// equal the header, and textOffset must point just past it. The cases reach the edges: empty
// source and encoding, non-ASCII and newline bytes in the path, a negative taken time, and large
// line and size values.
TEST(CopyHeader, ReadsBackWhatWasWritten) {
    const std::vector<CopyHeader> headers = {
        {"/home/u/논문/a.tex", "CP949", LineBreakStyle::CrLf, 12, 1'700'000'000'123'456'789, 5},
        {"", "", LineBreakStyle::Lf, 1, 0, 0},
        {"/tmp/line\nbreak and blank.tex", "UTF-16LE", LineBreakStyle::Cr, 400000, -5, 1},
        {"/w/b.tex", "UTF-8", LineBreakStyle::LineSeparator, 3, 42, 20'000'000},
    };
    for (const CopyHeader& header : headers) {
        const std::string bytes = formatCopyHeader(header) + "TEXT";
        const auto parsed = parseCopyHeader(bytes);
        ASSERT_TRUE(parsed) << header.source;
        EXPECT_EQ(parsed->header, header);
        EXPECT_EQ(bytes.substr(parsed->textOffset), "TEXT");
    }
}

// Every proper prefix, from zero bytes to one byte short, must fail to parse; only the whole
// header parses.
TEST(CopyHeader, CutShortAnywhereIsNoHeader) {
    const std::string bytes = formatCopyHeader({"/w/a.tex", "UTF-8", LineBreakStyle::Lf, 7, 99, 3});
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(parseCopyHeader(bytes.substr(0, length))) << length;
    }
    EXPECT_TRUE(parseCopyHeader(bytes));
}

// Each pair changes one piece of a good header: the format number, the line-break name, a line of
// 0 or a non-number, a taken time with a letter, a source length that no longer matches, and a
// negative text size. Any one of these must make the parse fail.
TEST(CopyHeader, DamagedFieldsAreRefused) {
    const std::string good = formatCopyHeader({"/w/a.tex", "UTF-8", LineBreakStyle::Lf, 7, 99, 3});
    const std::vector<std::pair<std::string, std::string>> damages = {
        {"ZuveVaraderi recovery copy 1", "ZuveVaraderi recovery copy 2"},
        {"linebreak 2\nLF", "linebreak 2\nXX"},
        {"line 1\n7", "line 1\n0"},
        {"line 1\n7", "line 1\nx"},
        {"taken 2\n99", "taken 2\n9x"},
        {"source 8\n", "source 9\n"},
        {"source 8\n", "source 99999\n"},
        {"text 3\n", "text -3\n"},
    };
    for (const auto& [from, to] : damages) {
        std::string bytes = good;
        ASSERT_NE(bytes.find(from), std::string::npos) << from;
        bytes.replace(bytes.find(from), from.size(), to);
        EXPECT_FALSE(parseCopyHeader(bytes)) << to;
    }
}

// With byMark false, the result is UTF-8 whatever the bytes. With byMark true, a leading mark
// picks UTF-8, UTF-16LE or UTF-16BE, and bytes without a mark, the empty case included, give
// CP949.
TEST(CopyHeader, LoadedEncodingFollowsTheLoad) {
    struct Case {
        std::string bytes;
        bool byMark;
        const char* encoding;
    };
    const std::vector<Case> cases = {
        {"\xB0\xA1", false, "UTF-8"},
        {"\xEF\xBB\xBF"
         "a",
         true, "UTF-8"},
        {"\xFF\xFE"
         "a",
         true, "UTF-16LE"},
        {"\xFE\xFF"
         "a",
         true, "UTF-16BE"},
        {"\xB0\xA1", true, "CP949"},
        {"", true, "CP949"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadedEncoding(c.bytes, c.byMark), c.encoding) << c.bytes;
    }
}

}  // namespace
}  // namespace zv::test
