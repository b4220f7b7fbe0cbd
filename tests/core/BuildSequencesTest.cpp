/*
 * Tests of TTeX's build sequences on a fake platform: QuickView runs an engine's steps as launched
 * processes and then shows the PDF, while FinalBuild starts one tool with a mode word. The
 * BuildSequences fixture writes a settings file, starts the session, reads the TeX system once,
 * adds empty a.dvi, a.ps and a.pdf, and opens a.tex. Opening clears the recorded logs, so each
 * test sees only its own launches, events, boxes and DDE traffic. An onLaunch hook notes TTeX's
 * Busy flag at every launch that is not a captured query. Tests compare command lines, the event
 * log and boxes exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "outside/Failure.h"
#include "support/SessionFixture.h"

namespace zv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// Paths for one path style: the document directory, the settings file in the TeX Live tree, the
// program path used for the other mode, and that mode's settings file.
struct StyleNames {
    std::string dir;  // the document's directory
    std::string texLiveIni;
    std::string veltProgram;
    std::string veltIni;
};

const StyleNames kWindows{"C:\\w", "C:\\TeXLive\\bin\\plugins\\config\\Zadirede.ini",
                          "C:\\Velt\\bin\\ZuveVaraderi.exe",
                          "C:\\Velt\\bin\\plugins\\config\\Zadirede.ini"};
const StyleNames kPosix{"/home/u/w", "/opt/TeXLive/bin/plugins/config/Zadirede.ini",
                        "/opt/velt/bin/zuvevaraderi", "/opt/velt/bin/plugins/config/Zadirede.ini"};

// A session with the document a.tex and its results a.dvi, a.ps and a.pdf, on TeX Live with no
// PDF viewer configured (so the PDF is shown by pdfopen) and no SumatraPDF association.
class BuildSequences : public testing::Test {
  protected:
    // Windows style by default, so most expected commands carry backslash paths and cmd /c.
    explicit BuildSequences(PathStyle style = PathStyle::Windows)
        : fixture(style), names(style == PathStyle::Windows ? kWindows : kPosix) {
        // Canned answers to captured queries; the empty answer to the .pdf association query is
        // the no-association case.
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_PATH"] = "/texlive/conf";
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_FILE"] = "fonts.conf";
        fake.captureOutputs["associate .pdf"] = "";
        // An empty viewer and no closing of viewers; tests can write other settings later through
        // the same helper.
        settings("", false);
        fixture.start();
        TTeXSystem firstRead;  // asks kpsewhich for the fontconfig path, once per run
        tex().ReadTeXSystem(firstRead);
        // Empty result files, present so that steps looking for earlier results find them.
        for (const char* extension : {".dvi", ".ps", ".pdf"}) {
            fake.addFile(path(std::string("a") + extension));
        }
        // Opening clears the logs, so the kpsewhich queries of the first read above appear in no
        // test's expectations.
        open(path("a.tex"));
        // Set after opening so only the tests' own launches are noted; captured queries are left
        // out.
        fake.onLaunch = [this](const Launch& launch) {
            if (launch.kind != Launch::Kind::Captured) {
                busyAtLaunch.push_back(tex().Busy);
            }
        };
    }

    std::string path(const std::string& name) const {
        return joinPath(fake.style(), names.dir, name);
    }

    // With texLive false the program path becomes the other mode's program, and the settings go to
    // that mode's ini file instead.
    void settings(const std::string& viewer, bool closePdf, bool texLive = true) {
        if (!texLive) {
            fake.programPath_ = names.veltProgram;
        }
        fake.addFile(texLive ? names.texLiveIni : names.veltIni,
                     "[TeXSystem]\r\nuserDefinedPDFViewer=" + viewer +
                         "\r\nPDFCloseWhenMakePDF=" + (closePdf ? "1" : "0") + "\r\n");
    }

    // Adds the file, makes it the document and clears every log; tests call it again to switch
    // documents mid-test.
    void open(const std::string& document) {
        fake.addFile(document);
        tex().SetDocument(document);
        fixture.forget();
    }

    // Command lines of the started programs; captured runs left out.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const Launch& launch : fake.launches) {
            // ShellOpen launches are program, blank, parameters; final-build parameters begin with
            // a blank, which gives the double blank in "vozarevov  -pdfxe".
            if (launch.kind == Launch::Kind::ShellOpen) {
                out.push_back(launch.program + " " + launch.parameters);
            } else if (launch.kind == Launch::Kind::Process) {
                out.push_back(launch.commandLine);
            }
        }
        return out;
    }

    // Keeps only DDE log entries that begin with connect, the attempts to reach a viewer; the
    // default settings make none.
    std::vector<std::string> pdfCloseEvents() const {
        std::vector<std::string> out;
        std::copy_if(fake.ddeLog.begin(), fake.ddeLog.end(), std::back_inserter(out),
                     [](const std::string& entry) { return entry.starts_with("connect"); });
        return out;
    }

    TTeX& tex() { return *fixture.tex; }
    SessionFixture fixture;
    FakePlatform& fake = fixture.fake;
    StyleNames names;
    std::vector<bool> busyAtLaunch;
};

// One engine's case: its number for QuickView, the EngineMode it leaves, the expected commands in
// order, and Busy as seen at each launch.
struct RouteCase {
    std::string name;
    std::uint8_t engine;
    std::uint8_t engineMode;
    std::vector<std::string> commands;
    std::vector<bool> busyAtLaunch;  // the view of engine 3 runs after step 10 cleared Busy
};

class QuickViewRoute : public BuildSequences, public testing::WithParamInterface<RouteCase> {};

// Landscape set before and false after shows QuickView clears it on every engine.
TEST_P(QuickViewRoute, RunsTheEnginesStepsOneAfterAnotherThenShowsThePdf) {
    const RouteCase& c = GetParam();
    tex().Landscape = true;
    // The last two arguments are the source line and column that reach the forward search.
    tex().QuickView(c.engine, 12, 0);
    EXPECT_EQ(commands(), c.commands);
    EXPECT_EQ(busyAtLaunch, c.busyAtLaunch);
    EXPECT_EQ(tex().EngineMode, c.engineMode);
    EXPECT_FALSE(tex().Landscape);
    EXPECT_FALSE(tex().Busy);
    EXPECT_THAT(pdfCloseEvents(), IsEmpty());
    EXPECT_EQ(fake.events.back(), "front");
}

// Expected lines are compared exactly, so the double blanks in them matter.
const std::string kLatex = "cmd /c latex  -src -file-line-error -shell a.tex";
const std::string kPdfOpen = "pdfopen --file C:\\w\\a.pdf";

// Engine 1 leaves mode 1, engine 2 mode 0, engine 3 mode 3 and engine 4 mode 2; engine 3 runs
// dvips and ps2pdf in one cmd line.
INSTANTIATE_TEST_SUITE_P(
    Engines, QuickViewRoute,
    testing::Values(
        RouteCase{"PdfLatex",
                  1,
                  1,
                  {"pdflatex  -shell --shell-escape  -file-line-error a.tex", kPdfOpen},
                  {true, true}},
        RouteCase{"LatexDvipdfmx", 2, 0, {kLatex, "dvipdfmx a.dvi", kPdfOpen}, {true, true, true}},
        RouteCase{"LatexDvipsPs2pdf",
                  3,
                  3,
                  {kLatex, "cmd /c dvips -P pdf a & ps2pdf a.ps a.pdf", kPdfOpen},
                  {true, true, false}},
        RouteCase{"XeLatex",
                  4,
                  2,
                  {"xelatex  -shell --shell-escape  -file-line-error a.tex", kPdfOpen},
                  {true, true}}),
    [](const auto& info) { return info.param.name; });

// With one failed wait per process, each step is a process then wait 10, sleep 100, wait 10, and
// the next process appears only after that last wait; the PDF viewer is started hidden.
TEST_F(BuildSequences, WaitedStepsEndBeforeTheNextOneStarts) {
    fake.waitsUntilExit = 1;
    tex().QuickView(2, 1, 0);
    std::vector<std::string> starts;
    for (const std::string& event : fake.events) {
        if (event.starts_with("process") || event.starts_with("wait") ||
            event.starts_with("sleep")) {
            starts.push_back(event);
        }
    }
    EXPECT_THAT(starts,
                ElementsAre("process " + kLatex + " | C:\\w | shown", "wait 10", "sleep 100",
                            "wait 10", "process dvipdfmx a.dvi | C:\\w | shown", "wait 10",
                            "sleep 100", "wait 10", "process " + kPdfOpen + " | C:\\w | hidden",
                            "wait 10", "sleep 100", "wait 10"));
}

// The close attempt is logged before the xelatex process, with exactly one connect entry.
TEST_F(BuildSequences, PdfViewersAreClosedBeforeTheFirstStepWhenTheSettingsSaySo) {
    settings("", true);
    tex().QuickView(4, 1, 0);
    auto closed = std::find(fake.events.begin(), fake.events.end(),
                            "host 10 DDEcall Cannot connect to Adobe");
    auto built = std::find_if(fake.events.begin(), fake.events.end(), [](const std::string& e) {
        return e.starts_with("process xelatex");
    });
    ASSERT_NE(closed, fake.events.end());
    EXPECT_LT(closed, built);
    EXPECT_THAT(pdfCloseEvents(), ElementsAre("connect Acroview Control"));
}

TEST_F(BuildSequences, TheSourcePositionReachesTheForwardSearch) {
    settings("C:\\bin\\SumatraPDF.exe", false);
    fake.ddeEndpoint("SUMATRA", "control").running = true;
    tex().QuickView(4, 42, 7);
    auto received = fake.ddeEndpoint("SUMATRA", "control").received;
    ASSERT_EQ(received.size(), 1u);
    EXPECT_THAT(received[0], testing::HasSubstr("\"C:\\w\\a.pdf\",\"a.tex\",42,7,"));
}

// Logs are cleared each round so only that engine's events count; 0, 5 and 255 run nothing, give
// just a front event, clear Landscape and Busy, and leave EngineMode at 3.
TEST_F(BuildSequences, UnknownEnginesRunNothingButStillEndTheQuickView) {
    for (int engine : {0, 5, 255}) {
        fixture.forget();
        tex().Landscape = true;
        tex().EngineMode = 3;
        tex().QuickView(static_cast<std::uint8_t>(engine), 1, 0);
        EXPECT_THAT(fake.events, ElementsAre("front")) << engine;
        EXPECT_FALSE(tex().Landscape);
        EXPECT_FALSE(tex().Busy);
        EXPECT_EQ(tex().EngineMode, 3);
    }
}

// Engine 0 under the other mode's settings: the only launch is the search of a.log, made while
// Busy is still true, and Busy is false afterwards.
TEST_F(BuildSequences, TheLogIsCheckedWhileBusyWhenTheCheckIsWanted) {
    settings("", false, false);
    tex().CheckLogs = true;
    fake.addFile(path("a.log"));
    tex().QuickView(0, 1, 0);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_THAT(fake.launches[0].commandLine, testing::HasSubstr("\"! LaTeX Error: File\" a.log"));
    EXPECT_THAT(busyAtLaunch, ElementsAre(true));
    EXPECT_FALSE(tex().Busy);
}

// A Failure thrown on the first process leaves QuickView after only the latex command, and Busy is
// cleared on the way out.
TEST_F(BuildSequences, AnErrorInAStepEndsTheQuickViewWithBusyCleared) {
    fake.onLaunch = [](const Launch& launch) {
        if (launch.kind == Launch::Kind::Process) {
            throw Failure("tool failed");
        }
    };
    EXPECT_THROW(tex().QuickView(2, 1, 0), Failure);
    EXPECT_THAT(commands(), ElementsAre(kLatex));
    EXPECT_FALSE(tex().Busy);
}

// The settings file exists but its directory cannot be written: both steps still run, and the host
// log names the defaults being used.
TEST_F(BuildSequences, AnUnwritableSettingsLocationDoesNotStopTheQuickView) {
    fake.addFile(names.texLiveIni, "[TeXSystem]\r\nuserDefinedPDFViewer=\r\n");
    fake.setUnwritable(directoryPart(fake.style(), names.texLiveIni));
    tex().QuickView(4, 1, 0);
    EXPECT_THAT(commands(), ElementsAre("xelatex  -shell --shell-escape  -file-line-error a.tex",
                                        "pdfopen --file C:\\w\\a.pdf"));
    EXPECT_THAT(fixture.hostLines(), Contains(HasSubstr("the settings' defaults are used")));
    EXPECT_FALSE(tex().Busy);
}

// After a QuickView a single RunBuildStep makes only the association query and a shell open, no
// Process launch.
TEST_F(BuildSequences, CompilingOnceAfterAQuickViewIsNotWaitedFor) {
    tex().QuickView(4, 1, 0);
    fixture.forget();
    tex().RunBuildStep(2);
    ASSERT_EQ(fake.launches.size(), 2u);
    EXPECT_EQ(fake.launches[0].commandLine, "associate .pdf");
    EXPECT_EQ(fake.launches[1].kind, Launch::Kind::ShellOpen);
}

class BuildSequencesPosix : public BuildSequences {
  protected:
    // The same fixture with POSIX paths throughout.
    BuildSequencesPosix() : BuildSequences(PathStyle::Posix) {}
};

TEST_F(BuildSequencesPosix, QuickViewBuildsAndShowsInTheDocumentDirectory) {
    tex().QuickView(4, 1, 0);
    EXPECT_THAT(commands(), ElementsAre("xelatex  -shell --shell-escape  -file-line-error a.tex",
                                        "pdfopen --file /home/u/w/a.pdf"));
    // Every non-captured launch runs in the document's directory.
    for (const Launch& launch : fake.launches) {
        if (launch.kind != Launch::Kind::Captured) {
            EXPECT_EQ(launch.workDir, "/home/u/w");
        }
    }
}

// One final-build case: the mode, the landscape flag and the expected parameters.
struct FinalCase {
    std::string name;
    std::uint8_t mode;
    bool landscape;
    std::string parameters;  // empty: nothing is started
};

class FinalBuildMode : public BuildSequences, public testing::WithParamInterface<FinalCase> {};

// A started build logs its opening, a host line with the command, then two front events; no build
// gives only front.
TEST_P(FinalBuildMode, StartsTheFinalBuildToolWithTheModeWord) {
    const FinalCase& c = GetParam();
    tex().Landscape = c.landscape;
    tex().FinalBuild(c.mode);
    if (c.parameters.empty()) {
        EXPECT_THAT(fake.events, ElementsAre("front"));
    } else {
        EXPECT_THAT(fake.events,
                    ElementsAre("open vozarevov | " + c.parameters + " | C:\\w | shown",
                                "host 10 12:34 > vozarevov " + c.parameters, "front", "front"));
    }
}

// Modes 0 to 4 give -dvi, -pdf, -pdfdvi, -pdfps and -pdfxe, landscape adds -l, and the base name a
// ends each line.
INSTANTIATE_TEST_SUITE_P(
    Modes, FinalBuildMode,
    testing::Values(FinalCase{"Dvi", 0, false, " -dvi  -silent -f -pv a"},
                    FinalCase{"Pdf", 1, false, " -pdf  -silent -f -pv a"},
                    FinalCase{"PdfDvi", 2, false, " -pdfdvi  -silent -f -pv a"},
                    FinalCase{"PdfPs", 3, false, " -pdfps  -silent -f -pv a"},
                    FinalCase{"PdfXe", 4, false, " -pdfxe  -silent -f -pv a"},
                    FinalCase{"PdfXeLandscape", 4, true, " -pdfxe  -l -silent -f -pv a"},
                    FinalCase{"ModeFive", 5, false, ""}, FinalCase{"ModeLast", 255, false, ""}),
    [](const auto& info) { return info.param.name; });

// A blank in the base name stops the build before any launch: one warning box with OK only, and
// the usual final front event.
TEST_F(BuildSequences, FinalBuildRefusesABlankInTheBaseName) {
    open("C:\\w\\my thesis.tex");
    tex().FinalBuild(4);
    EXPECT_THAT(fake.launches, IsEmpty());
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text,
              "입력하신 파일 이름중에 빈 칸이 있습니다.\r\n"
              "최종컴파일(zorbltxmk)는 파일이름중에 빈 칸이 있으면 오동작을 하므로,\r\n"
              "이름을 바꿔주시길 바랍니다.");
    EXPECT_EQ(fake.boxes[0].kind, BoxKind::UnicodeDialog);
    EXPECT_EQ(fake.boxes[0].type, BoxType::Warning);
    EXPECT_EQ(fake.boxes[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(fake.events.back(), "front");
}

// Three rounds: mode 4 runs the tool as a process and then the log search; mode 9 runs only the
// search; a blank-named document is refused yet still searched, its log name quoted.
TEST_F(BuildSequences, FinalBuildChecksTheLogInEveryCaseWhenWanted) {
    settings("", false, false);
    tex().CheckLogs = true;
    fake.addFile(path("a.log"));
    const auto searchesLog = [](const std::string& log) {
        return testing::HasSubstr("\"! LaTeX Error: File\" " + log + " > ");
    };
    tex().FinalBuild(4);
    EXPECT_THAT(commands(),
                ElementsAre("vozarevov  -pdfxe  -silent -f -pv a", searchesLog("a.log")));
    EXPECT_EQ(fake.launches[0].kind, Launch::Kind::Process);

    fixture.forget();
    tex().FinalBuild(9);
    EXPECT_THAT(commands(), ElementsAre(searchesLog("a.log")));

    fake.addFile(path("my thesis.log"));
    open(path("my thesis.tex"));
    tex().FinalBuild(4);
    EXPECT_THAT(commands(), ElementsAre(searchesLog("\"my thesis.log\"")));
}

// A blank only in the directory is allowed: the parameters use the base name thesis, and the blank
// stays in the working directory.
TEST_F(BuildSequencesPosix, FinalBuildInADirectoryWithBlanksProceeds) {
    open("/home/u/my work/thesis.tex");
    tex().FinalBuild(4);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].parameters, " -pdfxe  -silent -f -pv thesis");
    EXPECT_EQ(fake.launches[0].workDir, "/home/u/my work");
    EXPECT_THAT(fake.boxes, IsEmpty());
}

}  // namespace
}  // namespace zv::test
