/*
 * Tests forward search from the edited source into the PDF viewer. Each test sets up fake files,
 * registry strings and DDE endpoints, calls ViewPdf or LocateSumatraPdf on the session, and then
 * checks what reached the endpoint, the DDE log, the host lines, the launches and the message
 * boxes. The ForwardSearch fixture edits chap\intro.tex, whose first line names ..\main.tex as the
 * project main, so every search targets C:\work\book\main.pdf with a source path relative to that
 * PDF. SourcePath checks the relative path on its own over a table of cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ViewerFixture.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The configured viewer path. The fixture both passes it to ViewerFixture and creates the file, so
// locating treats it as present.
constexpr const char* kSumatra = "C:\\Tools\\SumatraPDF\\SumatraPDF.exe";

class ForwardSearch : public ViewerFixture, public testing::Test {
  protected:
    ForwardSearch() : ViewerFixture(kSumatra) {
        fake.addFile(kSumatra);
        // The PROJECTMAIN line resolves one level up from chap. This is why every expected command
        // names main.pdf in C:\work\book rather than a PDF next to intro.tex.
        fake.addFile("C:\\work\\book\\chap\\intro.tex", "%PROJECTMAIN=..\\main.tex\r\n");
        tex().SetDocument("C:\\work\\book\\chap\\intro.tex");
        // Discards what setup recorded, so the assertions see only what each test's own calls
        // produce.
        fixture.forget();
    }
    // The endpoint the search talks to. Setting running makes it answer a conversation, and
    // received collects the commands executed on it.
    FakeDdeEndpoint& sumatra() { return fake.ddeEndpoint("SUMATRA", "control"); }
};

TEST_F(ForwardSearch, SendsTheCommandForTheCaretLineAndReportsIt) {
    sumatra().running = true;
    tex().ViewPdf(2, 42, 0);
    const std::string command =
        "[ForwardSearch(\"C:\\work\\book\\main.pdf\",\"chap/intro.tex\",42,0,0,1)]";
    EXPECT_THAT(sumatra().received, ElementsAre(command));
    EXPECT_THAT(fake.ddeLog,
                ElementsAre("connect SUMATRA control", "open", "execute " + command, "close"));
    // Each step is reported to the host with code 10: the command first, then the topic, the
    // service and the located viewer program.
    EXPECT_THAT(hostLines(), ElementsAre("10 DDEcall " + command, "10 DDEcall topic control",
                                         "10 DDEcall service SUMATRA",
                                         std::string("10 DDEcall serviceApplication ") + kSumatra));
    // An endpoint that answers means no program is started.
    EXPECT_THAT(fake.launches, IsEmpty());
}

TEST_F(ForwardSearch, AHandedPdfLeavesTheEditedSourceForTheSearch) {
    fake.addFile("C:\\elsewhere\\old.pdf");
    // Opening an unrelated PDF must not redirect the search: the source and target stay intro.tex
    // and main.pdf.
    tex().SetDocument("C:\\elsewhere\\old.pdf");
    sumatra().running = true;
    tex().ViewPdf(2, 42, 0);
    EXPECT_THAT(
        sumatra().received,
        ElementsAre("[ForwardSearch(\"C:\\work\\book\\main.pdf\",\"chap/intro.tex\",42,0,0,1)]"));
}

TEST_F(ForwardSearch, StartsTheLocatedViewerWhenNobodyAnswers) {
    // Nothing is running, so the session must start a viewer. The registry's install directory
    // wins over the configured path, even though that file exists too.
    fake.registryStrings[FakePlatform::registryKey(Hive::LocalMachine, "\\Software\\SumatraPDF",
                                                   "Install_Dir")] = "C:\\Program Files\\Sumatra";
    fake.addFile("C:\\Program Files\\Sumatra\\sumatrapdf.exe");
    // Maps the started program, by its upper-cased path, to the service and topic it then serves,
    // so the retried conversation succeeds.
    fake.ddeServiceApps["C:\\PROGRAM FILES\\SUMATRA\\SUMATRAPDF.EXE"] = {"SUMATRA", "control"};
    tex().ViewPdf(2, 7, 3);
    EXPECT_EQ(fake.ddeLog[1], "start C:\\Program Files\\Sumatra\\sumatrapdf.exe");
    EXPECT_THAT(
        sumatra().received,
        ElementsAre("[ForwardSearch(\"C:\\work\\book\\main.pdf\",\"chap/intro.tex\",7,3,0,1)]"));
}

TEST_F(ForwardSearch, NoConversationShowsTheErrorAndReportsNothing) {
    // The endpoint is not running and no service is mapped for any started program, so the
    // conversation fails. The result is one error dialog, nothing reported to the host and nothing
    // launched.
    tex().ViewPdf(2, 1, 0);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Cannot connect to sumatraPDF");
    EXPECT_EQ(fake.boxes[0].kind, BoxKind::Dialog);
    EXPECT_EQ(fake.boxes[0].type, BoxType::Error);
    EXPECT_THAT(hostLines(), IsEmpty());
    EXPECT_THAT(fake.launches, IsEmpty());
}

TEST_F(ForwardSearch, OtherModesAndOtherViewersShowThePdfPlainly) {
    sumatra().running = true;
    // Mode 1 opens the PDF with the configured viewer, passing only its path. With an empty viewer
    // setting, mode 2 falls back to launching pdfopen. Neither path talks to the endpoint.
    tex().ViewPdf(1, 42, 0);
    setViewer("");
    tex().ViewPdf(2, 42, 0);
    ASSERT_EQ(fake.launches.size(), 2u);
    EXPECT_EQ(fake.launches[0].program, kSumatra);
    EXPECT_EQ(fake.launches[0].parameters, "C:\\work\\book\\main.pdf");
    EXPECT_EQ(fake.launches[1].program, "pdfopen");
    EXPECT_THAT(sumatra().received, IsEmpty());
}

TEST_F(ForwardSearch, ViewerNameInAnyCaseSelectsTheSearch) {
    sumatra().running = true;
    // The viewer's file name is compared without case, so a mixed-case name in another folder
    // still selects forward search.
    setViewer("c:\\bin\\sUmAtRaPdF.exe");
    tex().ViewPdf(2, 5, 0);
    EXPECT_EQ(sumatra().received.size(), 1u);
}

TEST_F(ForwardSearch, LocatingFallsBackToTheSettingThenToTheBareName) {
    // With no registry entry, the existing configured path is returned. A configured path that
    // does not exist, or an install directory without the program, both end at the bare file name.
    EXPECT_EQ(tex().LocateSumatraPdf(), kSumatra);
    setViewer("C:\\missing\\SumatraPDF.exe");
    EXPECT_EQ(tex().LocateSumatraPdf(), "sumatrapdf.exe");
    fake.registryStrings[FakePlatform::registryKey(Hive::LocalMachine, "\\Software\\SumatraPDF",
                                                   "Install_Dir")] = "C:\\gone";
    EXPECT_EQ(tex().LocateSumatraPdf(), "sumatrapdf.exe");
}

// One table row: the edited file and the PDF go in, the expected quoted source path comes out, and
// name becomes the test name.
struct SourceCase {
    std::string name;
    std::string editedFile;
    std::string pdf;
    std::string source;
};

class SourcePath : public ViewerFixture, public testing::TestWithParam<SourceCase> {};

TEST_P(SourcePath, IsRelativeToThePdfDirectory) {
    // Sets the fields directly instead of calling SetDocument, so only the path computation is
    // under test.
    tex().EditedFile = GetParam().editedFile;
    tex().PdfFileName = GetParam().pdf;
    EXPECT_EQ(tex().SourcePathForPdf(), GetParam().source);
}

// The path is taken relative to the PDF's folder, compared without case, with backslashes turned
// into slashes and any quotes around the edited file dropped. A file on another drive keeps its
// full path, so D:\other\x.tex becomes "D:/other/x.tex".
INSTANTIATE_TEST_SUITE_P(
    Cases, SourcePath,
    testing::Values(SourceCase{"SameDirectory", "C:\\work\\book\\intro.tex",
                               "C:\\work\\book\\main.pdf", "\"intro.tex\""},
                    SourceCase{"SubDirectory", "C:\\work\\book\\chap\\intro.tex",
                               "C:\\work\\book\\main.pdf", "\"chap/intro.tex\""},
                    SourceCase{"Blanks", "\"C:\\my work\\chap one\\intro.tex\"",
                               "C:\\my work\\main.pdf", "\"chap one/intro.tex\""},
                    SourceCase{"CaseDiffers", "C:\\Work\\Book\\intro.tex",
                               "C:\\work\\book\\main.pdf", "\"intro.tex\""},
                    SourceCase{"Elsewhere", "D:\\other\\x.tex", "C:\\work\\book\\main.pdf",
                               "\"D:/other/x.tex\""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zv::test
