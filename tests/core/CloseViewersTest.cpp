/*
 * Checks what OpenViewer(3) does to release a PDF held by running viewers, depending on the
 * configured viewer and the file's association. The outcomes are: nothing when there is no PDF
 * yet, a DDE open-then-close request to the Acroview endpoint, or terminating processes by name.
 * The fixture seeds a process snapshot, and release() sets the viewer and forgets earlier records
 * before each call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ViewerFixture.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The DDE command sent: open, then close, of the document's PDF.
constexpr const char* kRelease =
    "[DocOpen(C:\\work\\book\\main.pdf)][DocClose(C:\\work\\book\\main.pdf)]";

class CloseViewers : public ViewerFixture, public testing::Test {
  protected:
    CloseViewers() {
        // Snapshot ids 11 to 14; the termination tests expect 14, 11 and 13, so 12 is never among
        // them.
        fake.processes = std::vector<ProcessEntry>{{11, "FoxitReader.exe"},
                                                   {12, "SumatraPDF.exe"},
                                                   {13, "Foxit Phantom.exe"},
                                                   {14, "PDFPlus.exe"}};
    }
    void release(const std::string& viewer) {
        setViewer(viewer);
        fixture.forget();
        tex().OpenViewer(3);
    }
    // The endpoint the DDE request goes to; tests set its running flag or read what it received.
    FakeDdeEndpoint& acrobat() { return fake.ddeEndpoint("Acroview", "Control"); }
};

TEST_F(CloseViewers, NoPdfYetClosesNothing) {
    fake.deleteFile("C:\\work\\book\\main.pdf");
    release("");
    EXPECT_THAT(hostLines(), IsEmpty());
    EXPECT_THAT(fake.ddeLog, IsEmpty());
    // Even with nothing to close, the call still ends in front.
    EXPECT_EQ(fake.events.back(), "front");
}

// With no viewer configured, the DDE route is taken whatever the association is, and no process is
// terminated.
TEST_F(CloseViewers, NoViewerAsksAcrobatEvenWhenPdfsBelongToFoxit) {
    fake.associations["C:\\work\\book\\main.pdf"] = "C:\\Foxit\\Foxit Reader.exe";
    acrobat().running = true;
    release("");
    EXPECT_THAT(acrobat().received, ElementsAre(kRelease));
    EXPECT_THAT(fake.ddeLog, ElementsAre("connect Acroview Control", "open",
                                         std::string("execute ") + kRelease, "close"));
    EXPECT_THAT(hostLines(), ElementsAre(std::string("10 DDEcall acroview, control ") + kRelease));
    EXPECT_THAT(fake.terminated, IsEmpty());
}

// When the endpoint is not running, the associated program is started, and the failed connection
// is then logged.
TEST_F(CloseViewers, UnreachableAcrobatIsReportedAfterItsProgramWasTried) {
    fake.associations["C:\\work\\book\\main.pdf"] = "C:\\Adobe\\Acrobat.exe";
    release("");
    EXPECT_THAT(fake.ddeLog,
                ElementsAre("connect Acroview Control", "start C:\\Adobe\\Acrobat.exe"));
    EXPECT_THAT(hostLines(), ElementsAre("10 DDEcall Cannot connect to Adobe"));
}

// Only the exact-case name skips closing; the upper-case name goes the DDE route.
TEST_F(CloseViewers, ZadiredeWithExactCaseMeansNothingToClose) {
    release("Zadirede");
    EXPECT_THAT(hostLines(), IsEmpty());
    EXPECT_THAT(fake.ddeLog, IsEmpty());
    release("ZADIREDE");
    EXPECT_THAT(hostLines(), ElementsAre("10 DDEcall Cannot connect to Adobe"));
}

// A viewer path containing either name, in any letter case, terminates 14 first, then 11 and 13,
// and logs two lines.
TEST_F(CloseViewers, FoxitOrPdfPlusViewersAreTerminatedByName) {
    for (const char* viewer : {"C:\\Foxit\\fOXit.exe", "C:\\bin\\pdfplus.exe"}) {
        fake.terminated.clear();
        release(viewer);
        EXPECT_THAT(fake.terminated, ElementsAre(14, 11, 13));
        EXPECT_THAT(hostLines(), ElementsAre("10 pdfplus를 닫습니다.", "10 foxit를 닫습니다."));
        EXPECT_THAT(fake.ddeLog, IsEmpty());
    }
}

TEST_F(CloseViewers, SumatraIsLeftRunningWhenPdfsBelongToFoxit) {
    // The quoted association path still counts, so processes are terminated even with this viewer
    // configured.
    fake.associations["C:\\work\\book\\main.pdf"] = "\"C:\\Foxit\\Foxit Reader.exe\"";
    release("C:\\bin\\SumatraPDF.exe");
    EXPECT_THAT(fake.terminated, ElementsAre(14, 11, 13));
}

TEST_F(CloseViewers, AnotherViewerWithAnotherAssociationAsksAcrobat) {
    release("C:\\bin\\SumatraPDF.exe");
    EXPECT_THAT(fake.terminated, IsEmpty());
    EXPECT_THAT(hostLines(), ElementsAre("10 DDEcall Cannot connect to Adobe"));
}

// Each process that cannot be terminated raises its own dialog, and 13 is still terminated.
TEST_F(CloseViewers, EveryUnclosableProcessWarnsAndTheRestAreStillClosed) {
    fake.unkillable = {11, 14};
    release("foxit");
    EXPECT_THAT(fake.terminated, ElementsAre(13));
    EXPECT_THAT(boxTexts(), ElementsAre("요청하신 실행프로그램 닫기를 할 수 없습니다.",
                                        "요청하신 실행프로그램 닫기를 할 수 없습니다."));
    EXPECT_EQ(fake.boxes[0].kind, BoxKind::UnicodeDialog);
    EXPECT_THAT(hostLines(), ElementsAre("10 pdfplus를 닫습니다.", "10 foxit를 닫습니다."));
}

// An empty snapshot and a missing one (nullopt) both still log the two lines and terminate
// nothing.
TEST_F(CloseViewers, NothingRunningOrNoSnapshotStillReportsBothNames) {
    fake.processes = std::vector<ProcessEntry>{};
    release("foxit");
    EXPECT_THAT(hostLines(), ElementsAre("10 pdfplus를 닫습니다.", "10 foxit를 닫습니다."));
    fake.processes = std::nullopt;
    release("foxit");
    EXPECT_THAT(hostLines(), ElementsAre("10 pdfplus를 닫습니다.", "10 foxit를 닫습니다."));
    EXPECT_THAT(fake.terminated, IsEmpty());
}

}  // namespace
}  // namespace zv::test
