/*
 * Checks IsUtf8File against a table of byte strings, each labelled for SCOPED_TRACE. A complete
 * UTF-8 mark alone gives true. Otherwise the first non-ASCII sequence decides: a well-formed one
 * gives true, while an overlong form, an encoded surrogate, a code point beyond U+10FFFF or a
 * cut-short sequence gives false. Only a leading stretch of the file is looked at.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/codec/DocumentCodec.h"

namespace zv {
namespace {

struct DetectionCase {
    const char* name;
    std::string bytes;
    bool utf8;
};

std::string ascii(std::size_t count) {
    return std::string(count, 'x');
}

// The last three rows show where the inspected stretch ends. After 16382 ASCII bytes, C3 A9 fits
// and counts. One byte later the pair is cut, so the answer is false. The surplus A9 after a pair
// that fits lies past the stretch, so it is not seen, although "continuation byte too many" shows
// that such a byte inside the stretch gives false.
TEST(DocumentCodecDetectionTest, FirstNonAsciiByteDecides) {
    const DetectionCase cases[] = {
        {"empty", "", false},
        {"ASCII only", "\\documentclass{article}\r\n", false},
        {"mark alone", "\xEF\xBB\xBF", true},
        {"mark before ASCII",
         "\xEF\xBB\xBF"
         "abc",
         true},
        {"mark cut short", "\xEF\xBB", false},
        {"two-byte after ASCII", "abc\xC3\xA9", true},
        {"continuation byte too many", "\xC3\xA9\xA9", false},
        {"two-byte followed by ASCII", "\xC3\xA9z", true},
        {"only the first sequence counts", "\xC3\xA9z\xFF", true},
        {"overlong three-byte", "\xE0\x80\x80", false},
        {"overlong two-byte", "\xC1\xBF", false},
        {"Korean EUC-KR pair", "\xB0\xA1", false},
        {"stray continuation byte", "\x80", false},
        {"three-byte Korean", "\xED\x95\x9C", true},
        {"last before surrogates", "\xED\x9F\xBF", true},
        {"encoded surrogate", "\xED\xA0\x80", false},
        {"three-byte cut short", "ab\xE4\xB8", false},
        {"three-byte bad third byte", "\xE4\xB8z", false},
        {"four-byte", "\xF0\x9F\x98\x80", true},
        {"four-byte overlong", "\xF0\x8F\xBF\xBF", false},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 lead", "\xF5\x80\x80\x80", false},
        {"FF lead", "\xFF", false},
        {"UTF-8 after 20000 ASCII bytes", ascii(20000) + "\xC3\xA9", false},
        {"sequence ending at the limit", ascii(16382) + "\xC3\xA9", true},
        {"sequence cut by the limit", ascii(16383) + "\xC3\xA9", false},
        {"continuation just past the limit", ascii(16382) + "\xC3\xA9\xA9", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsUtf8File(c.bytes), c.utf8);
    }
}

}  // namespace
}  // namespace zv
