/*
 * Tests IniFile, which reads and writes sectioned key=value settings through a FakePlatform. Each
 * test writes the file text with given, then calls the read or write methods and checks the
 * returned values, the file contents afterwards, or the Failure thrown. Reads fall back to the
 * supplied default when the file or key is missing or unreadable. Writes throw when the file
 * cannot be read or its directory cannot be written.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "outside/Failure.h"
#include "session/IniFile.h"
#include "support/FakePlatform.h"

namespace zv::test {
namespace {

constexpr const char* kPath = "C:\\cfg\\Zadirede.ini";

class IniFileTest : public testing::Test {
  protected:
    // The folder must exist for writes to succeed, as the missing-directory test shows.
    IniFileTest() { fake.addDirectory("C:\\cfg"); }
    void given(const std::string& text) { fake.addFile(kPath, text); }
    FakePlatform fake{PathStyle::Windows};
    // Declared after fake, so the platform is constructed before IniFile receives it.
    IniFile ini{fake, kPath};
};

struct ReadCase {
    std::string name;
    std::string file;
    std::string value;  // of [TeXSystem] Key, "<absent>" when absent
};

class IniRead : public IniFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(IniRead, FollowsProfileSemantics) {
    given(GetParam().file);
    // valueExists is checked first, so an absent key can be told apart from one whose value is
    // empty; the "?" default is never expected.
    std::string value =
        ini.valueExists("TeXSystem", "Key") ? ini.readString("TeXSystem", "Key", "?") : "<absent>";
    EXPECT_EQ(value, GetParam().value);
}

// Section and key names match without case and with blanks trimmed. The value is trimmed, loses
// one enclosing pair of double or single quotes, keeps an unbalanced quote, and runs from the
// first '=' to the end of the line. The first of two equal keys wins, lines starting with ';' are
// ignored, and a last line without a break is still read.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    testing::Values(
        ReadCase{"Plain", "[TeXSystem]\r\nKey=v\r\n", "v"},
        ReadCase{"NamesWithoutCase", "[texsystem]\nKEY=v\n", "v"},
        ReadCase{"BlanksAroundNamesAndValue", "[ TeXSystem ]\r\n  Key  =   v w  \r\n", "v w"},
        ReadCase{"OnePairOfQuotesDropped", "[TeXSystem]\r\nKey=\"\"C:\\a b\"\"\r\n", "\"C:\\a b\""},
        ReadCase{"SingleQuotes", "[TeXSystem]\r\nKey='x'\r\n", "x"},
        ReadCase{"UnbalancedQuoteKept", "[TeXSystem]\r\nKey=\"x\r\n", "\"x"},
        ReadCase{"Empty", "[TeXSystem]\r\nKey=\r\n", ""},
        ReadCase{"Absent", "[TeXSystem]\r\nOther=1\r\n", "<absent>"},
        ReadCase{"OtherSection", "[Zadirede]\r\nKey=1\r\n[TeXSystem]\r\n", "<absent>"},
        ReadCase{"FirstOfTwo", "[TeXSystem]\r\nKey=1\r\nKey=2\r\n", "1"},
        ReadCase{"CommentIgnored", "[TeXSystem]\r\n;Key=1\r\n", "<absent>"},
        ReadCase{"EqualsInValue", "[TeXSystem]\r\nKey=a=b\r\n", "a=b"},
        ReadCase{"Korean", "[TeXSystem]\r\nKey=한글\r\n", "한글"},
        ReadCase{"NoFinalBreak", "[TeXSystem]\r\nKey=last", "last"}),
    [](const auto& info) { return info.param.name; });

TEST_F(IniFileTest, LongValuesAreCutAt2047Bytes) {
    given("[s]\r\nk=" + std::string(3000, 'x') + "\r\n");
    // Of the 3000 bytes written, only 2047 come back.
    EXPECT_EQ(ini.readString("s", "k", "").size(), 2047u);
}

TEST_F(IniFileTest, MissingOrUnreadableFileReadsDefaults) {
    EXPECT_EQ(ini.readString("s", "k", "dflt"), "dflt");
    given("[s]\r\nk=v\r\n");
    // A missing file and one the platform refuses to read behave alike: defaults are returned and
    // no key exists.
    fake.setUnreadable(kPath);
    EXPECT_EQ(ini.readString("s", "k", "dflt"), "dflt");
    EXPECT_FALSE(ini.valueExists("s", "k"));
}

// The extremes of long. Their decimal forms must round-trip, while anything past them falls back
// to the default.
constexpr long kLeast = std::numeric_limits<long>::min();
constexpr long kMost = std::numeric_limits<long>::max();

struct IntegerCase {
    std::string value;
    long expected;
};

// Lets gtest print a case as its quoted value in parameter listings and failure messages.
void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << '"' << c.value << '"';
}

class IniInteger : public IniFileTest, public testing::WithParamInterface<IntegerCase> {};

TEST_P(IniInteger, DecimalOrHexElseTheDefault) {
    given("[s]\r\nk=" + GetParam().value + "\r\n");
    EXPECT_EQ(ini.readInteger("s", "k", 7), GetParam().expected);
}

// Accepted input is optional blanks, at most one sign, then decimal digits or 0x/0X with hex
// digits, so "-0x10" gives -16. Anything else gives the default 7: a second sign, a sign after 0x,
// trailing text, or a value outside long. For example, "-" + to_string(kLeast) starts with two
// signs.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniInteger,
    testing::Values(
        IntegerCase{"0", 0}, IntegerCase{"1", 1}, IntegerCase{"-12", -12}, IntegerCase{"+5", 5},
        IntegerCase{"0x1F", 31}, IntegerCase{"0X10", 16}, IntegerCase{"", 7}, IntegerCase{"yes", 7},
        IntegerCase{"12abc", 7}, IntegerCase{"0x", 7}, IntegerCase{"1.5", 7}, IntegerCase{" 3 ", 3},
        IntegerCase{"--5", 7}, IntegerCase{"-+5", 7}, IntegerCase{"+-5", 7}, IntegerCase{"++5", 7},
        IntegerCase{"0x-5", 7}, IntegerCase{"-0x10", -16},
        IntegerCase{"-" + std::to_string(kLeast), 7}, IntegerCase{std::to_string(kLeast), kLeast},
        IntegerCase{std::to_string(kMost), kMost}, IntegerCase{"99999999999999999999", 7},
        IntegerCase{"-99999999999999999999", 7}));

TEST_F(IniFileTest, BooleansReadAsIntegers) {
    // Any nonzero integer is true, including 2. A word or an empty value is not an integer, so the
    // default decides: word reads true with default true and false with default false.
    given("[s]\r\nzero=0\r\none=1\r\ntwo=2\r\nword=true\r\nempty=\r\n");
    EXPECT_FALSE(ini.readBool("s", "zero", true));
    EXPECT_TRUE(ini.readBool("s", "one", false));
    EXPECT_TRUE(ini.readBool("s", "two", false));
    EXPECT_TRUE(ini.readBool("s", "word", true));
    EXPECT_FALSE(ini.readBool("s", "word", false));
    EXPECT_TRUE(ini.readBool("s", "empty", true));
    EXPECT_TRUE(ini.readBool("s", "absent", true));
}

TEST_F(IniFileTest, WritesCreateTheFileAndTheSection) {
    // Writing a file that does not exist creates it. Sections appear in the order first written,
    // line breaks are CRLF and booleans are written as 1 or 0. An empty value still writes the
    // key.
    ini.writeString("TeXSystem", "userDefinedPDFViewer", "");
    ini.writeBool("TeXSystem", "PDFCloseWhenMakePDF", true);
    ini.writeString("zorbupdate", "UpdateURL", "http://x");
    EXPECT_EQ(fake.contents(kPath),
              "[TeXSystem]\r\nuserDefinedPDFViewer=\r\nPDFCloseWhenMakePDF=1\r\n"
              "[zorbupdate]\r\nUpdateURL=http://x\r\n");
}

TEST_F(IniFileTest, WriteReplacesAKeyInPlaceAndKeepsTheRest) {
    given(
        "; settings\n[Zadirede]\nEditorFontSize=11\n\n[TeXSystem]\nuserDefinedPDFViewer=old\n"
        "\n[Other]\na=b");
    // An existing key is matched without case and its value replaced, keeping its original
    // spelling. A new key goes after the section's last key, ahead of the blank line. The file
    // keeps its \n breaks and gains a final one after a=b.
    ini.writeString("texsystem", "USERDEFINEDPDFVIEWER", "new");
    ini.writeBool("TeXSystem", "PDFCloseWhenMakePDF", false);
    ini.writeString("Other", "c", "d");
    EXPECT_EQ(fake.contents(kPath),
              "; settings\n[Zadirede]\nEditorFontSize=11\n\n[TeXSystem]\nuserDefinedPDFViewer=new\n"
              "PDFCloseWhenMakePDF=0\n\n[Other]\na=b\nc=d\n");
}

TEST_F(IniFileTest, AUtf8MarkIsSkippedAndKeptOnRewrite) {
    // The UTF-8 mark before the first section is skipped when reading and written back unchanged.
    given("\xEF\xBB\xBF[TeXSystem]\r\nuserDefinedPDFViewer=old\r\n");
    EXPECT_EQ(ini.readString("TeXSystem", "userDefinedPDFViewer", "?"), "old");
    ini.writeString("TeXSystem", "userDefinedPDFViewer", "new");
    ini.writeBool("TeXSystem", "PDFCloseWhenMakePDF", true);
    EXPECT_EQ(fake.contents(kPath),
              "\xEF\xBB\xBF[TeXSystem]\r\nuserDefinedPDFViewer=new\r\nPDFCloseWhenMakePDF=1\r\n");
}

TEST_F(IniFileTest, FailedWriteNamesThePathAndLeavesTheFile) {
    given("[s]\r\nk=v\r\n");
    // The directory, not the file, is unwritable. The Failure message names the full path, and the
    // old contents survive.
    fake.setUnwritable("C:\\cfg");
    try {
        ini.writeString("s", "k", "changed");
        FAIL() << "the write should fail";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Unable to write to C:\\cfg\\Zadirede.ini");
    }
    EXPECT_EQ(fake.contents(kPath), "[s]\r\nk=v\r\n");
}

TEST_F(IniFileTest, UnreadableFileIsNeverWrittenOver) {
    given("[s]\r\nk=v\r\nother=keep\r\n");
    fake.setUnreadable(kPath);
    // The write throws without any platform event starting with write, so the unread other=keep is
    // never lost.
    EXPECT_THROW(ini.writeString("s", "new", "x"), Failure);
    for (const std::string& event : fake.events) {
        EXPECT_FALSE(event.starts_with("write")) << event;
    }
}

TEST_F(IniFileTest, WriteIntoAMissingDirectoryFails) {
    // C:\nowhere was never added, so the file cannot be created there.
    IniFile elsewhere(fake, "C:\\nowhere\\Zadirede.ini");
    EXPECT_THROW(elsewhere.writeString("s", "k", "v"), Failure);
}

}  // namespace
}  // namespace zv::test
