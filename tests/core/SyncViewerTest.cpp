// Forward search in the desktop viewers that find the place themselves: which setting names
// one, the arguments each is given, and how the session starts it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "outside/ViewerPrograms.h"
#include "support/ViewerFixture.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using viewer::SyncViewer;

// A viewer setting, the path style it is read under, and the viewer it should name.
struct NameCase {
    PathStyle style;
    std::string setting;
    SyncViewer viewer;
};

// Only the last path component counts, after trimming blanks and surrounding quotes, compared
// without regard to case. Under Windows style a .exe ending is ignored. A name that merely starts
// with a viewer's name, or sits in a folder named after one, gives None.
TEST(SyncViewerNamed, KnowsTheViewerByItsProgramFileNameOnly) {
    const NameCase cases[] = {
        {PathStyle::Posix, "zathura", SyncViewer::Zathura},
        {PathStyle::Posix, "/usr/bin/zathura", SyncViewer::Zathura},
        {PathStyle::Posix, " \"/opt/my viewers/Zathura\" ", SyncViewer::Zathura},
        {PathStyle::Posix, "OKULAR", SyncViewer::Okular},
        {PathStyle::Posix, "/usr/bin/evince", SyncViewer::Evince},
        {PathStyle::Posix, "/usr/local/bin/qpdfview", SyncViewer::Qpdfview},
        {PathStyle::Posix, "/home/u/뷰어/qpdfview", SyncViewer::Qpdfview},
        {PathStyle::Windows, "C:\\Program Files\\Okular\\bin\\okular.exe", SyncViewer::Okular},
        {PathStyle::Windows, "zathura.EXE", SyncViewer::Zathura},
        {PathStyle::Posix, "", SyncViewer::None},
        {PathStyle::Posix, "/usr/bin/zathura-wrapper", SyncViewer::None},
        {PathStyle::Posix, "/usr/bin/xpdf", SyncViewer::None},
        {PathStyle::Posix, "/opt/zathura/bin/mupdf", SyncViewer::None},
        {PathStyle::Windows, "C:\\evince\\SumatraPDF.exe", SyncViewer::None},
        {PathStyle::Posix, "/usr/bin/evince-previewer", SyncViewer::None},
    };
    // Streaming the setting names the failing entry, since all entries share one test.
    for (const NameCase& c : cases) {
        EXPECT_EQ(viewer::SyncViewerNamed(c.style, c.setting), c.viewer) << c.setting;
    }
}

// The name becomes the test's suffix through the lambda given to the instantiation.
struct FormCase {
    std::string name;
    SyncViewer viewer;
    viewer::SourcePosition position;
    std::string parameters;
    std::string evince = {};  // the evince program evince-sync is told of
};

// The program Zathura is told to call back on a click.
constexpr const char* kEditor = "/opt/zv/bin/zuvevaraderi";

class SyncViewerForms : public testing::TestWithParam<FormCase> {};

// Blanks and Korean letters pass unchanged inside the quotes; only backslashes before a closing
// quote need care.
TEST_P(SyncViewerForms, QuoteEveryPathAsOneArgument) {
    EXPECT_EQ(viewer::SyncViewerParameters(GetParam().viewer, GetParam().position, kEditor,
                                           GetParam().evince),
              GetParam().parameters);
}

// kPlain has column 0 and kBlanks column 3. The column shows in the Zathura, qpdfview and evince
// forms but not in Okular's.
const viewer::SourcePosition kPlain{"/w/book/main.pdf", "/w/book/chap/intro.tex", 42, 0};
const viewer::SourcePosition kBlanks{"/my work/책 한 권.pdf", "/my work/장 1/서론.tex", 7, 3};
// A name may end in a backslash on Linux: it must not swallow the closing quote.
const viewer::SourcePosition kBackslash{"/w/a\\b\\.pdf", "/w/c\\\\", 1, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncViewerForms,
    testing::Values(
        FormCase{"Zathura", SyncViewer::Zathura, kPlain,
                 "-x \"\\\"/opt/zv/bin/zuvevaraderi\\\" --goto \\\"%{input}:%{line}\\\"\" "
                 "--synctex-forward \"42:0:/w/book/chap/intro.tex\" \"/w/book/main.pdf\""},
        FormCase{"ZathuraBlanksAndKorean", SyncViewer::Zathura, kBlanks,
                 "-x \"\\\"/opt/zv/bin/zuvevaraderi\\\" --goto \\\"%{input}:%{line}\\\"\" "
                 "--synctex-forward \"7:3:/my work/장 1/서론.tex\" \"/my work/책 한 권.pdf\""},
        FormCase{"Okular", SyncViewer::Okular, kPlain,
                 "--unique \"/w/book/main.pdf#src:42 /w/book/chap/intro.tex\""},
        FormCase{"OkularBlanksAndKorean", SyncViewer::Okular, kBlanks,
                 "--unique \"/my work/책 한 권.pdf#src:7 /my work/장 1/서론.tex\""},
        FormCase{"Qpdfview", SyncViewer::Qpdfview, kPlain,
                 "--unique \"/w/book/main.pdf#src:/w/book/chap/intro.tex:42:0\""},
        FormCase{"QpdfviewBlanksAndKorean", SyncViewer::Qpdfview, kBlanks,
                 "--unique \"/my work/책 한 권.pdf#src:/my work/장 1/서론.tex:7:3\""},
        FormCase{"Evince", SyncViewer::Evince, kPlain,
                 "\"/w/book/main.pdf\" 42 0 \"/w/book/chap/intro.tex\""},
        FormCase{"EvinceBlanksAndKorean", SyncViewer::Evince, kBlanks,
                 "\"/my work/책 한 권.pdf\" 7 3 \"/my work/장 1/서론.tex\""},
        FormCase{"EvinceOfTheSetting", SyncViewer::Evince, kBlanks,
                 "--evince \"/opt/my viewers/evince\" \"/my work/책 한 권.pdf\" 7 3 "
                 "\"/my work/장 1/서론.tex\"",
                 "/opt/my viewers/evince"},
        FormCase{"EvinceTrailingBackslashes", SyncViewer::Evince, kBackslash,
                 "--evince \"/opt/v\\\\\" \"/w/a\\b\\.pdf\" 1 0 \"/w/c\\\\\\\\\"", "/opt/v\\"},
        FormCase{"OnlyEvinceIsToldOfAnEvince", SyncViewer::Okular, kPlain,
                 "--unique \"/w/book/main.pdf#src:42 /w/book/chap/intro.tex\"", "/opt/evince"},
        FormCase{"TrailingBackslashesAreDoubled", SyncViewer::Zathura, kBackslash,
                 "-x \"\\\"/opt/zv/bin/zuvevaraderi\\\" --goto \\\"%{input}:%{line}\\\"\" "
                 "--synctex-forward \"1:0:/w/c\\\\\\\\\" \"/w/a\\b\\.pdf\""}),
    [](const testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// The session with a desktop viewer named in the settings: the document C:\work\book\main.tex
// edited, its PDF present.
class SyncViewerSearch : public ViewerFixture, public testing::Test {
  protected:
    // The viewer setting is /usr/bin/okular, so a test that changes nothing starts Okular.
    SyncViewerSearch() : ViewerFixture("/usr/bin/okular") {}
};

// Mode 2 of ViewPdf is the forward search; the last test shows mode 1 opening the PDF plainly.
TEST_F(SyncViewerSearch, StartsTheViewerDetachedWithItsForwardSearchAndLogsIt) {
    const std::string parameters =
        "--unique \"C:\\work\\book\\main.pdf#src:12 C:\\work\\book\\main.tex\"";
    // Expected: a hidden shell open in the PDF's folder, then one host line, with no DDE and no
    // message box.
    tex().ViewPdf(2, 12, 0);
    EXPECT_THAT(fake.events,
                ElementsAre("open /usr/bin/okular | " + parameters + " | C:\\work\\book | hidden",
                            "host 10 12:34 > /usr/bin/okular " + parameters));
    EXPECT_THAT(fake.ddeLog, IsEmpty());
    EXPECT_THAT(boxTexts(), IsEmpty());
}

// A build sequence waits for every program it starts; the viewer is never one of them.
TEST_F(SyncViewerSearch, IsNotWaitedForDuringABuild) {
    // Set as during a build sequence.
    tex().Busy = true;
    tex().ViewPdf(2, 3, 0);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].kind, Launch::Kind::ShellOpen);
    // The viewer launch stays unwaited even while Busy.
    EXPECT_FALSE(fake.launches[0].wait);
}

TEST_F(SyncViewerSearch, ZathuraIsToldToCallThisProgramBackOnAClick) {
    // The program is quoted because its path holds a blank. The callback names the fixture's
    // program path, C:\TeXLive\bin\ZuveVaraderi.exe.
    setViewer("C:\\Program Files\\zathura\\zathura.exe");
    tex().ViewPdf(2, 5, 0);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].program, "\"C:\\Program Files\\zathura\\zathura.exe\"");
    EXPECT_EQ(fake.launches[0].parameters,
              "-x \"\\\"C:\\TeXLive\\bin\\ZuveVaraderi.exe\\\" --goto \\\"%{input}:%{line}\\\"\" "
              "--synctex-forward \"5:0:C:\\work\\book\\main.tex\" \"C:\\work\\book\\main.pdf\"");
}

TEST_F(SyncViewerSearch, TheEditedSourceWithBlanksAndKoreanIsNamedWithoutItsQuotes) {
    // %PROJECTMAIN points to main.tex, so the PDF stays main.pdf while #src names the edited
    // chapter itself.
    fake.addFile("C:\\work\\book\\장 하나.tex", "%PROJECTMAIN=main.tex\r\n");
    tex().SetDocument("C:\\work\\book\\장 하나.tex");
    // Clears what SetDocument recorded, so only the ViewPdf launch is counted.
    fixture.forget();
    tex().ViewPdf(2, 9, 0);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].parameters,
              "--unique \"C:\\work\\book\\main.pdf#src:9 C:\\work\\book\\장 하나.tex\"");
}

struct EvinceSetting {
    std::string setting;
    std::string parameters;
};

// evince takes forward search only over D-Bus: evince-sync, beside the editor, asks it; an
// evince named with its folder is passed along for showing the PDF when it cannot be asked.
TEST_F(SyncViewerSearch, EvinceIsAskedThroughEvinceSync) {
    const std::string place = "\"C:\\work\\book\\main.pdf\" 9 0 \"C:\\work\\book\\main.tex\"";
    // A bare name, in any case and with or without .exe, adds nothing. A path, even quoted and
    // padded with blanks, follows --evince with its own quotes trimmed and one pair put back.
    const EvinceSetting settings[] = {
        {"evince", place},
        {"EVINCE.exe", place},
        {"C:\\Program Files\\evince\\evince.exe",
         "--evince \"C:\\Program Files\\evince\\evince.exe\" " + place},
        {" \"C:\\Program Files\\evince\\evince.exe\" ",
         "--evince \"C:\\Program Files\\evince\\evince.exe\" " + place},
    };
    for (const EvinceSetting& evince : settings) {
        // Marks which setting a failure came from.
        SCOPED_TRACE(evince.setting);
        setViewer(evince.setting);
        // Inside the loop, so each setting's events are checked on their own.
        fixture.forget();
        tex().ViewPdf(2, 9, 0);
        EXPECT_THAT(fake.events, ElementsAre("open evince-sync | " + evince.parameters +
                                                 " | C:\\work\\book | hidden",
                                             "host 10 12:34 > evince-sync " + evince.parameters));
        EXPECT_THAT(boxTexts(), IsEmpty());
    }
}

// Elsewhere than on Windows a file name may hold a double quote, which could close the quotes
// around it and add arguments of its own; such a source is refused like a document.
TEST_F(SyncViewerSearch, RefusesASourceWithADoubleQuote) {
    // The quotes in this name would end the argument around it and add --x.
    fake.addFile("C:\\work\\book\\a\" --x \".tex", "%PROJECTMAIN=main.tex\r\n");
    tex().SetDocument("C:\\work\\book\\a\" --x \".tex");
    fixture.forget();
    tex().ViewPdf(2, 1, 0);
    // Nothing starts; one box names the refused source.
    EXPECT_THAT(fake.launches, IsEmpty());
    EXPECT_THAT(boxTexts(), ElementsAre("A file name with a double quote (\") cannot be built or "
                                        "viewed: C:\\work\\book\\a\" --x \".tex"));
}

TEST_F(SyncViewerSearch, AMissingPdfIsReportedAndNothingStarted) {
    // Removes the PDF the fixture created, so ViewPdf finds none to show.
    fake.deleteFile("C:\\work\\book\\main.pdf");
    tex().ViewPdf(2, 1, 0);
    EXPECT_THAT(fake.launches, IsEmpty());
    EXPECT_THAT(boxTexts(), ElementsAre("C:\\work\\book\\main.pdf 파일이 없습니다."));
}

TEST_F(SyncViewerSearch, OtherModesAndUnknownViewersOpenThePdfAsBefore) {
    // Mode 1 hands the viewer program the PDF path alone.
    tex().ViewPdf(1, 4, 0);
    setViewer("/usr/bin/okular-helper");
    // An unknown viewer name in mode 2 falls back to the same plain open.
    tex().ViewPdf(2, 4, 0);
    ASSERT_EQ(fake.launches.size(), 2u);
    EXPECT_EQ(fake.launches[0].program, "/usr/bin/okular");
    EXPECT_EQ(fake.launches[0].parameters, "C:\\work\\book\\main.pdf");
    EXPECT_EQ(fake.launches[1].program, "/usr/bin/okular-helper");
    EXPECT_EQ(fake.launches[1].parameters, "C:\\work\\book\\main.pdf");
}

}  // namespace
}  // namespace zv::test
