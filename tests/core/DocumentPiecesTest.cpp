// Loading a document in pieces: wherever a piece may start, the pieces decode to what the whole
// load gives, text and line break alike, and a file the whole load refuses is refused the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/codec/DocumentCodec.h"
#include "app/codec/DocumentPieces.h"
#include "outside/Failure.h"

namespace zv {
namespace {

using namespace std::string_literals;
using Encoding = TextForm::Encoding;

// byMark picks the whole load: LoadByMark when true, LoadUtf8 when false.
struct Sample {
    const char* name;
    std::string file;
    bool byMark;
};

// The code page rows place lead bytes before line feeds and pairs whose second byte is ASCII (B0
// 41, 81 41). The UTF-16 rows contain units such as 0A00 that hold a line feed byte without being
// a line feed.
const std::vector<Sample>& samples() {
    static const std::vector<Sample> all = {
        {"UTF-8, LF", "a\nb\n\nc"s, false},
        {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBF\xED\x95\x9C\r\nx\r\n"s, false},
        {"UTF-8, lone CR before LF lines", "a\rb\nc\nd"s, false},
        {"UTF-8, U+2028 with CR LF after it", "a\xE2\x80\xA8\r\nb\nc\xE2\x80\xA8"s, false},
        {"UTF-8, surrogate forms", "\xED\xA0\xBD\xED\xB8\x80\n\xED\xA0\xBD\nx\n"s, false},
        {"UTF-8, a zero byte", "a\0b\nc\n"s, false},
        {"UTF-8 by its mark", "\xEF\xBB\xBFk\nl"s, true},
        {"code page 949, pairs before line feeds", "\xB0\xA1\n\xB0\xA1x\nab\n"s, true},
        {"code page 949, a lead byte before a line feed", "a\xB0\nb\n\xB0\n"s, true},
        {"code page 949, a pair ending in a letter", "\xB0\x41\nz\r\n\x81\x41\n"s, true},
        {"UTF-16 LE",
         "\xFF\xFE"
         "a\0\n\0\x3D\xD8\x00\xDE\n\0\n\x0A\0\x0A\n\0b\0"s,
         true},
        {"UTF-16 BE",
         "\xFE\xFF"
         "\0a\0\r\0\n\xD8\x3D\xDE\x00\0\n\x0A\0\0\n"s,
         true},
    };
    return all;
}

DocumentText wholeLoad(const Sample& sample) {
    return sample.byMark ? LoadByMark(sample.file, "f.tex") : LoadUtf8(sample.file, "f.tex");
}

bool isUtf16(Encoding encoding) {
    return encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
}

// From each position the test asks pieceStart for the next allowed cut, stepping two bytes in
// UTF-16 so that no unit is split. It then decodes the text on each side of the cut. The two
// pieces together must equal the whole load. Their line breaks are added in reverse order, so the
// style is checked not to depend on the order in which pieces are added. Every sample must allow
// at least one cut.
TEST(DocumentPiecesTest, PiecesCutWhereverAllowedDecodeToTheWholeLoad) {
    for (const Sample& sample : samples()) {
        const DocumentText whole = wholeLoad(sample);
        const TextForm form = formOf(sample.file, sample.file.size(), sample.byMark, "f.tex");
        // textStart skips the mark, so the pieces cover only the text after it.
        const std::string_view text = std::string_view(sample.file).substr(form.textStart);
        int cuts = 0;
        for (std::size_t from = 0; from < text.size(); from += isUtf16(form.encoding) ? 2 : 1) {
            const std::size_t start = pieceStart(text.substr(from), form.encoding);
            if (start == std::string_view::npos) {
                continue;
            }
            ++cuts;
            const std::size_t cut = from + start;
            const DocumentText first =
                decodePiece(text.substr(0, cut), form.encoding, "f.tex", false);
            const DocumentText second =
                decodePiece(text.substr(cut), form.encoding, "f.tex", false);
            PieceLineBreaks lineBreaks;
            lineBreaks.add(second);
            lineBreaks.add(first);
            EXPECT_EQ(first.utf8 + second.utf8, whole.utf8) << sample.name << ", cut at " << cut;
            EXPECT_EQ(lineBreaks.style(), whole.lineBreak) << sample.name << ", cut at " << cut;
        }
        EXPECT_GT(cuts, 0) << sample.name;
    }
}

TEST(DocumentPiecesTest, ALineFeedThatALeadByteMayTakeIsNoCut) {
    // A line feed right after B0 can be B0's second byte, so the cut comes after the later line
    // feed at index 4, giving 5. B0 A1 LF x and a lone LF give no cut in the code page. In UTF-8
    // the same B0 LF is cut after the LF, at 2.
    EXPECT_EQ(pieceStart("\xB0\nab\nx", Encoding::CodePage949), 5u);
    EXPECT_EQ(pieceStart("\xB0\xA1\nx", Encoding::CodePage949), std::string_view::npos);
    EXPECT_EQ(pieceStart("\n", Encoding::CodePage949), std::string_view::npos);
    EXPECT_EQ(pieceStart("\xB0\n", Encoding::Utf8), 2u);
    // In UTF-16 only a whole 000A unit counts. BE "\n\0" is 0A00 and LE "\0\n" is 0A00, so in both
    // cases the cut follows the second unit, at 4.
    EXPECT_EQ(pieceStart("\n\0\0\n"s, Encoding::Utf16Be), 4u);
    EXPECT_EQ(pieceStart("\0\n\n\0"s, Encoding::Utf16Le), 4u);
}

// With no line ends at all the style is CrLf. A CR piece plus an LF piece also gives CrLf. A piece
// without breaks leaves the LF of the other piece in charge.
TEST(DocumentPiecesTest, TheLineBreakOfPiecesWithoutLineEndsIsTheWholeTexts) {
    PieceLineBreaks none;
    none.add(LoadUtf8("abc", "f.tex"));
    EXPECT_EQ(none.style(), LineBreakStyle::CrLf);
    PieceLineBreaks mixed;
    mixed.add(LoadUtf8("a\rb", "f.tex"));
    mixed.add(LoadUtf8("c\nd", "f.tex"));
    EXPECT_EQ(mixed.style(), LineBreakStyle::CrLf);
    PieceLineBreaks lineFeedsOnly;
    lineFeedsOnly.add(LoadUtf8("tail without a break", "f.tex"));
    lineFeedsOnly.add(LoadUtf8("a\nb\n", "f.tex"));
    EXPECT_EQ(lineFeedsOnly.style(), LineBreakStyle::Lf);
}

// The whole load's own failure, whichever piece holds the fault.
TEST(DocumentPiecesTest, WhatTheWholeLoadRefusesEveryPieceRefusesAlike) {
    // Returns the Failure's message, or "no failure", so the test compares the messages of the two
    // loads.
    const auto failureOf = [](auto load) {
        try {
            load();
        } catch (const Failure& failure) {
            return std::string(failure.what());
        }
        return std::string("no failure");
    };
    const std::string malformed = "ok\n\xC3(\n";
    EXPECT_EQ(failureOf([&] { decodePiece(malformed, Encoding::Utf8, "f.tex", false); }),
              failureOf([&] { LoadUtf8(malformed, "f.tex"); }));
    const std::string odd =
        "\xFF\xFE"
        "a\0b"s;
    EXPECT_EQ(failureOf([&] { formOf(odd, odd.size(), true, "f.tex"); }),
              failureOf([&] { LoadByMark(odd, "f.tex"); }));
    // Without this check, two loads that both succeed would pass the equality above.
    EXPECT_NE(failureOf([&] { LoadByMark(odd, "f.tex"); }), "no failure");
}

// A UTF-8 load skips only a UTF-8 mark and starts at 0 behind a UTF-16 one. A load by mark takes
// both the encoding and the text start from the mark. Without a mark, the load reads code page 949
// from byte 0.
TEST(DocumentPiecesTest, TheFormFollowsTheLoadAndTheMark) {
    const std::pair<Sample, TextForm> cases[] = {
        {{"UTF-8 load of a UTF-16 mark",
          "\xFF\xFE"
          "a\0"s,
          false},
         {Encoding::Utf8, 0}},
        {{"UTF-8 load, its mark", "\xEF\xBB\xBFx"s, false}, {Encoding::Utf8, 3}},
        {{"by mark, UTF-8", "\xEF\xBB\xBFx"s, true}, {Encoding::Utf8, 3}},
        {{"by mark, UTF-16 BE", "\xFE\xFF\0x"s, true}, {Encoding::Utf16Be, 2}},
        {{"by mark, none", "\xB0\xA1"s, true}, {Encoding::CodePage949, 0}},
    };
    for (const auto& [sample, expected] : cases) {
        const TextForm form = formOf(sample.file, sample.file.size(), sample.byMark, "f.tex");
        EXPECT_EQ(form.encoding, expected.encoding) << sample.name;
        EXPECT_EQ(form.textStart, expected.textStart) << sample.name;
    }
}

}  // namespace
}  // namespace zv
