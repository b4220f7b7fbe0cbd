/*
 * Checks how the TeX session starts outside tools, using a fake platform that records each open,
 * process start, wait, pump, sleep, pause, host log line and message box as strings or records.
 * The fixture makes C:\w\a.tex exist and sets it as the document, so each launch runs in C:\w.
 * Before starting, Run and RunTool test that the file with the given extension exists, and warn
 * instead of launching when it does not. A waited launch loops wait, then pump and sleep, until
 * the fake reports the exit, then logs a host line and brings the window to the front.
 * CaptureOutput and FindAssociatedProgram are covered at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SessionFixture.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ToolRunner : public testing::Test {
  protected:
    // The file is added before SetDocument so the document exists when set. forget() runs last, so
    // what starting and setting the document recorded is not seen by the tests.
    ToolRunner() {
        fake.addFile("C:\\w\\a.tex");
        fixture.start().SetDocument("C:\\w\\a.tex");
        fixture.forget();
    }
    TTeX& tex() { return *fixture.tex; }
    SessionFixture fixture;
    // Bound to the fixture's fake. fixture is declared first, so it is built before this reference
    // is taken.
    FakePlatform& fake = fixture.fake;
};

// An unwaited tool is opened through the shell, in the document's folder. The host line carries
// the program and its arguments, and the window is brought to the front after the launch.
TEST_F(ToolRunner, ShellOpenInTheDocumentDirectoryThenLogThenFront) {
    tex().Run("tex", "xelatex", "a.tex", false);
    EXPECT_THAT(fake.events, ElementsAre("open xelatex | a.tex | C:\\w | shown",
                                         "host 10 12:34 > xelatex a.tex", "front"));
}

// For "dvi" the tested name is the document's with its extension replaced, C:\w\a.dvi. It is
// absent, so one warning dialog appears, nothing is logged or started, and the window still comes
// to the front once.
TEST_F(ToolRunner, MissingInputFileWarnsAndStartsNothing) {
    tex().RunTool("dvi", "dvipdfmx", "a.dvi", true, true, true);
    EXPECT_THAT(fake.launches, IsEmpty());
    EXPECT_THAT(fixture.hostLines(), IsEmpty());
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].kind, BoxKind::UnicodeDialog);
    EXPECT_EQ(fake.boxes[0].type, BoxType::Warning);
    EXPECT_EQ(fake.boxes[0].text, "C:\\w\\a.dvi 파일이 없습니다.");
    EXPECT_EQ(fake.frontCount, 1);
}

// The extension is appended as given ("LoG", not lower-cased), so the missing file is reported as
// a.LoG.
TEST_F(ToolRunner, ExtensionKeepsTheCallersLetterCase) {
    tex().Run("LoG", "viewer", "", false);
    EXPECT_THAT(fixture.boxTexts(), ElementsAre("C:\\w\\a.LoG 파일이 없습니다."));
    EXPECT_THAT(fake.launches, IsEmpty());
}

// Both "pdf" and "PdF" select the PdfFileName check, so a file in another folder counts. Once
// PdfFileName names a missing file, the warning names that path.
TEST_F(ToolRunner, PdfInAnyCaseTestsThePdfFileName) {
    fake.addFile("C:\\elsewhere\\shown.pdf");
    tex().PdfFileName = "C:\\elsewhere\\shown.pdf";
    tex().Run("pdf", "viewer", "x", false);
    tex().Run("PdF", "viewer", "x", false);
    EXPECT_EQ(fake.launches.size(), 2u);
    tex().PdfFileName = "C:\\elsewhere\\none.pdf";
    tex().Run("pdf", "viewer", "x", false);
    EXPECT_THAT(fixture.boxTexts(), ElementsAre("C:\\elsewhere\\none.pdf 파일이 없습니다."));
}

// With no document the base name is empty, so the tested path is just ".tex".
TEST_F(ToolRunner, NoDocumentTestsADotTex) {
    tex().SetDocument("");
    fixture.forget();
    tex().Run("tex", "xelatex", "", false);
    EXPECT_THAT(fixture.boxTexts(), ElementsAre(".tex 파일이 없습니다."));
    EXPECT_THAT(fake.launches, IsEmpty());
}

// An empty extension skips the existence check, even without a document. With these flags the
// launch is hidden.
TEST_F(ToolRunner, EmptyExtensionAlwaysStarts) {
    tex().SetDocument("");
    tex().RunTool("", "mktexlsr", "", false, false, false);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_FALSE(fake.launches[0].show);
}

// Busy turns an unwaited call into a process launch. Program and arguments are joined with one
// space, and the work folder is still the document's.
TEST_F(ToolRunner, BusyMakesEveryLaunchWait) {
    tex().Busy = true;
    tex().Run("", "pdfopen", "--file a.pdf", false);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].kind, Launch::Kind::Process);
    EXPECT_EQ(fake.launches[0].commandLine, "pdfopen --file a.pdf");
    EXPECT_EQ(fake.launches[0].workDir, "C:\\w");
}

// waitsUntilExit = 2 makes the first two 10 ms waits time out, each followed by a pump and a 100
// ms sleep. The third wait sees the exit. Empty arguments leave a double blank in the event and a
// trailing blank in the log line.
TEST_F(ToolRunner, WaitedLaunchPollsWithTheWindowLiveAndLogsAfterTheEnd) {
    fake.waitsUntilExit = 2;
    tex().RunTool("", "xelatex", "", true, false, true);
    EXPECT_THAT(fake.events, ElementsAre("process xelatex  | C:\\w | hidden", "wait 10", "pump",
                                         "sleep 100", "wait 10", "pump", "sleep 100", "wait 10",
                                         "host 10 12:34 > xelatex ", "front"));
}

// When the window can pause for tools, one 100 ms pause replaces each pump-and-sleep pair.
TEST_F(ToolRunner, AWindowThatCanPauseForTheToolDoesSoInsteadOfPumpingAndSleeping) {
    fake.waitsUntilExit = 2;
    fake.pausesForTools = true;
    tex().RunTool("", "xelatex", "", true, false, true);
    EXPECT_THAT(fake.events,
                ElementsAre("process xelatex  | C:\\w | hidden", "wait 10", "pause 100", "wait 10",
                            "pause 100", "wait 10", "host 10 12:34 > xelatex ", "front"));
}

// The first pump starts an unwaited "inner" run. It opens, logs and fronts completely before the
// outer loop sleeps, so a command arriving during a wait is served inside it. The flag stops later
// pumps from starting it again.
TEST_F(ToolRunner, CommandsArrivingDuringAWaitRunInsideIt) {
    fake.waitsUntilExit = 1;
    bool nested = false;
    fake.onPump = [&] {
        if (!nested) {
            nested = true;
            tex().Run("", "inner", "", false);
        }
    };
    tex().Run("", "outer", "", true);
    EXPECT_THAT(fake.events,
                ElementsAre("process outer  | C:\\w | shown", "wait 10", "pump",
                            "open inner |  | C:\\w | shown", "host 10 12:34 > inner ", "front",
                            "sleep 100", "wait 10", "host 10 12:34 > outer ", "front"));
}

// The fake's failure set holds the name in capitals, yet the lower-case "nosuchtool" fails to
// start. The attempt is still logged and fronted, and no box is shown.
TEST_F(ToolRunner, ProgramThatCannotStartIsStillLogged) {
    fake.failingPrograms.insert("NOSUCHTOOL");
    tex().Run("", "nosuchtool", "x", true);
    EXPECT_THAT(fake.events,
                ElementsAre("failed nosuchtool x", "host 10 12:34 > nosuchtool x", "front"));
    EXPECT_THAT(fake.boxes, IsEmpty());
}

// Input is 512 + 300 bytes with a zero at index 500. The first piece keeps only its 500 'a's, and
// all 300 'b's follow, giving 800 bytes.
TEST_F(ToolRunner, CaptureJoinsPiecesAndCutsEachPieceAtAZeroByte) {
    std::string first(512, 'a');
    first[500] = '\0';
    std::string second(300, 'b');
    fake.captureOutputs["tool"] = first + second;
    EXPECT_EQ(tex().CaptureOutput("tool"), std::string(500, 'a') + second);
}

// With no registered output the start fails with code 2; with pipeFails the pipe cannot be opened.
// Each failure returns an empty string and shows one plain box, in that order.
TEST_F(ToolRunner, CaptureFailuresShowTheirMessageAndGiveNothing) {
    EXPECT_EQ(tex().CaptureOutput("kpsewhich --var-value=X"), "");
    fake.pipeFails = true;
    EXPECT_EQ(tex().CaptureOutput("kpsewhich --var-value=X"), "");
    EXPECT_THAT(fixture.boxTexts(), ElementsAre("CreateProcess() failed: 2", "Fail to open pipe."));
    EXPECT_EQ(fake.boxes[0].kind, BoxKind::Plain);
}

// A program path containing a blank is returned in double quotes, one without a blank as it is,
// and a file with no association gives "".
TEST_F(ToolRunner, AssociatedProgramIsQuotedWhenItHasABlank) {
    fake.associations["C:\\w\\a.pdf"] = "C:\\Program Files\\Foxit\\Foxit Reader.exe";
    fake.associations["C:\\w\\b.pdf"] = "C:\\bin\\viewer.exe";
    EXPECT_EQ(tex().FindAssociatedProgram("C:\\w\\a.pdf"),
              "\"C:\\Program Files\\Foxit\\Foxit Reader.exe\"");
    EXPECT_EQ(tex().FindAssociatedProgram("C:\\w\\b.pdf"), "C:\\bin\\viewer.exe");
    EXPECT_EQ(tex().FindAssociatedProgram("C:\\w\\c.pdf"), "");
}

}  // namespace
}  // namespace zv::test
