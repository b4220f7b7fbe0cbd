/*
 * Tests how OpenViewer dispatches on its kind byte, through run(), which clears earlier records
 * and returns the fake's event log. Kind 0 opens the source with its associated program, 1 starts
 * a DVI viewer, 2 a PDF viewer chosen from the viewer setting, and 4 the PostScript file; 6
 * reports a missing feature. The other tested kinds only bring the window to the front. A launch
 * is echoed to the host and followed by "front" events, and a missing output file is reported in a
 * box instead of being launched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ViewerFixture.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class OpenViewer : public ViewerFixture, public testing::Test {
  protected:
    // Forgetting first leaves only this call's events in the returned log.
    std::vector<std::string> run(std::uint8_t kind) {
        fixture.forget();
        tex().OpenViewer(kind);
        return fake.events;
    }
};

TEST_F(OpenViewer, KindZeroOpensTheDocumentWithItsAssociatedProgram) {
    // An open event lists program, parameters, working directory and visibility, separated by
    // bars. The parameters are empty here, so the host line ends with a blank where they would be;
    // "front" comes twice.
    EXPECT_THAT(run(0), ElementsAre("open C:\\work\\book\\main.tex |  | C:\\work\\book | shown",
                                    "host 10 12:34 > C:\\work\\book\\main.tex ", "front", "front"));
}

// One viewer setting, with the program and parameters the launch must carry and whether its window
// is shown.
struct PdfViewerCase {
    std::string name;
    std::string setting;
    std::string program;
    std::string parameters;
    bool shown;
};

class OpenViewerPdf : public OpenViewer, public testing::WithParamInterface<PdfViewerCase> {};

TEST_P(OpenViewerPdf, ChoosesTheViewerFromTheSetting) {
    setViewer(GetParam().setting);
    run(2);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].program, GetParam().program);
    EXPECT_EQ(fake.launches[0].parameters, GetParam().parameters);
    EXPECT_EQ(fake.launches[0].show, GetParam().shown);
    EXPECT_EQ(fixture.hostLines().back(),
              "10 12:34 > " + GetParam().program + " " + GetParam().parameters);
    EXPECT_EQ(fake.events.back(), "front");
}

// An empty setting falls back to pdfopen --file, hidden. Two of the named programs get "
// -NoRegister" with a leading blank, and the mixed-case path shows that matching them ignores
// case. Other programs get the bare PDF path. A blank in the program path quotes the program.
INSTANTIATE_TEST_SUITE_P(
    Settings, OpenViewerPdf,
    testing::Values(PdfViewerCase{"None", "", "pdfopen", "--file C:\\work\\book\\main.pdf", false},
                    PdfViewerCase{"Foxit", "C:\\Program Files\\Foxit Software\\fOxIt Reader.exe",
                                  "\"C:\\Program Files\\Foxit Software\\fOxIt Reader.exe\"",
                                  " -NoRegister C:\\work\\book\\main.pdf", true},
                    PdfViewerCase{"PdfPlus", "C:\\bin\\pdfplus.exe", "C:\\bin\\pdfplus.exe",
                                  " -NoRegister C:\\work\\book\\main.pdf", true},
                    PdfViewerCase{"Sumatra", "C:\\bin\\SumatraPDF.exe", "C:\\bin\\SumatraPDF.exe",
                                  "C:\\work\\book\\main.pdf", true},
                    PdfViewerCase{"BlankInPath", "C:\\My Tools\\view.exe",
                                  "\"C:\\My Tools\\view.exe\"", "C:\\work\\book\\main.pdf", true}),
    [](const auto& info) { return info.param.name; });

// A missing main.pdf gives a box naming the path and no launch, yet both front events still
// happen.
TEST_F(OpenViewer, MissingPdfIsReportedByTheRunnerAndTheWindowStillComesToTheFront) {
    fake.deleteFile("C:\\work\\book\\main.pdf");
    EXPECT_THAT(run(2),
                ElementsAre("box C:\\work\\book\\main.pdf 파일이 없습니다.", "front", "front"));
}

TEST_F(OpenViewer, DviOnTeXLiveAsksForOneInstanceFirstEvenWithoutADvi) {
    EXPECT_THAT(run(1),
                ElementsAre("registry HKCU\\SOFTWARE\\SHIMA\\DVIOUT\\PARA0\\MULTI=1",
                            "box C:\\work\\book\\main.dvi 파일이 없습니다.", "front", "front"));
    fake.addFile("C:\\work\\book\\main.dvi");
    fake.registryWritesFail = true;
    run(1);
    EXPECT_THAT(fixture.hostLines(),
                ElementsAre("10 cannot write to registry for excute only one instance of DVIOUT",
                            "10 12:34 > dvistart.vbs C:\\work\\book\\main"));
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_FALSE(fake.launches[0].show);
}

// With setViewer's second argument false, no registry write happens and dviout is opened directly,
// shown, with -1 and the path minus its extension.
TEST_F(OpenViewer, DviElsewhereStartsDvioutWithoutTheRegistry) {
    setViewer("", false);
    fake.addFile("C:\\work\\book\\main.dvi");
    EXPECT_THAT(run(1),
                ElementsAre("open dviout | -1 C:\\work\\book\\main | C:\\work\\book | shown",
                            "host 10 12:34 > dviout -1 C:\\work\\book\\main", "front", "front"));
}

// The .ps path itself is the launched program, so the file's association picks the viewer.
TEST_F(OpenViewer, PostScriptOpensWithItsAssociatedProgram) {
    fake.addFile("C:\\work\\book\\main.ps");
    run(4);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].program, "C:\\work\\book\\main.ps");
}

// Kind 6 shows a Unicode dialog and, unlike the launching kinds, produces a single front event.
TEST_F(OpenViewer, KindSixSaysNotYet) {
    EXPECT_THAT(run(6), ElementsAre("box 아직 기능이 없습니다.", "front"));
    EXPECT_EQ(fake.boxes[0].kind, BoxKind::UnicodeDialog);
}

TEST_F(OpenViewer, UnknownKindsOnlyBringTheWindowToTheFront) {
    for (int kind : {8, 9, 100, 255}) {
        EXPECT_THAT(run(static_cast<std::uint8_t>(kind)), ElementsAre("front"));
    }
}

// While Busy, the same pdfopen command becomes a Process launch with the whole command line in one
// string.
TEST_F(OpenViewer, DuringABuildTheViewerIsWaitedFor) {
    fixture.tex->Busy = true;
    run(2);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].kind, Launch::Kind::Process);
    EXPECT_EQ(fake.launches[0].commandLine, "pdfopen --file C:\\work\\book\\main.pdf");
}

// Handing a PDF to SetDocument shows it at once, quoted for its blank, while PdfFileName and
// EditedFile stay those of main.tex.
TEST_F(OpenViewer, HandedPdfIsShownAndThePdfNameRestored) {
    fake.addFile("C:\\other dir\\x.pdf");
    fixture.forget();
    fixture.tex->SetDocument("C:\\other dir\\x.pdf");
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].parameters, "--file \"C:\\other dir\\x.pdf\"");
    EXPECT_EQ(fixture.tex->PdfFileName, "C:\\work\\book\\main.pdf");
    EXPECT_EQ(fixture.tex->EditedFile, "C:\\work\\book\\main.tex");
}

}  // namespace
}  // namespace zv::test
