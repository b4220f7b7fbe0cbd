/*
 * Drives TTeX::RunBuildStep against a fake platform and compares the recorded events, launches,
 * logged commands and message boxes for each step code. The BuildSteps fixture sets everything up
 * in a fixed order: it writes an ini that picks TeX Live or the other install and a viewer, reads
 * the TeX system once, and opens a document. Each run() then calls forget() first, so the returned
 * events begin with the step itself. Parameterised suites cover the command line for each code,
 * when SyncTeX is requested, when the log is grepped, which option package recovery takes, and the
 * MetaPost route that renames or copies the first figure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <sstream>

#include "outside/Failure.h"
#include "support/SessionFixture.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// settings() pairs each of these with the matching program path, so the install that is used
// follows from where the program lives.
constexpr const char* kTeXLiveIni = "C:\\TeXLive\\bin\\plugins\\config\\Zadirede.ini";
constexpr const char* kVeltIni = "C:\\Velt\\bin\\plugins\\config\\Zadirede.ini";
// Written into the ini by the constructor; the MetaPost test later sees it as the program opened
// on the result.
constexpr const char* kSumatra = "C:\\bin\\SumatraPDF.exe";

// A session on a Windows-style fake with the document C:\w\a.tex, on TeX Live with SumatraPDF
// as the configured viewer unless a test says otherwise.
class BuildSteps : public testing::Test {
  protected:
    BuildSteps() {
        // Canned output for the captures that ReadTeXSystem makes; the values are only echoed back
        // as the paths it reads.
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_PATH"] = "C:/texlive/conf";
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_FILE"] = "fonts.conf";
        // Written before fixture.start() so the ini and program path already exist when the
        // session starts.
        settings(true, kSumatra);
        fixture.start();
        TTeXSystem firstRead;  // asks kpsewhich for the fontconfig path, once per run
        // Reading the TeX system here means the tests do not trigger the kpsewhich captures again,
        // so those captures never appear among the launches they compare.
        tex().ReadTeXSystem(firstRead);
        // Runs last because open() calls forget(), which leaves all of this setup out of every
        // test's expectations.
        open("C:\\w\\a.tex");
    }

    // Tests call this again after construction to switch install or viewer. An empty viewer leaves
    // userDefinedPDFViewer blank, which the SyncTeX cases treat as no configured viewer.
    void settings(bool texLive, const std::string& viewer) {
        fake.programPath_ =
            texLive ? "C:\\TeXLive\\bin\\ZuveVaraderi.exe" : "C:\\Velt\\bin\\ZuveVaraderi.exe";
        fake.addFile(
            texLive ? kTeXLiveIni : kVeltIni,
            "[TeXSystem]\r\nuserDefinedPDFViewer=" + viewer + "\r\nPDFCloseWhenMakePDF=0\r\n");
    }

    // Adds the file with the given text, empty by default, makes it the session's document, and
    // forgets what that recorded.
    void open(const std::string& path, const std::string& text = "") {
        fake.addFile(path, text);
        tex().SetDocument(path);
        fixture.forget();
    }

    // Forgets earlier records first, so the returned copy of the event list holds only this step's
    // events.
    std::vector<std::string> run(std::uint8_t code) {
        fixture.forget();
        tex().RunBuildStep(code);
        return fake.events;
    }

    TTeX& tex() { return *fixture.tex; }
    SessionFixture fixture;
    // Bound from fixture in a default member initializer, which works because fixture is declared
    // first and is constructed before this reference.
    FakePlatform& fake = fixture.fake;
};

// One launch expectation per row: the step code, the landscape setting, the expected program and
// parameters, how the program is started, and what gets logged.
struct StepCase {
    std::string name;
    std::uint8_t code;
    bool landscape;
    std::string program;
    std::string parameters;
    // True when the step starts a waited process rather than opening the program.
    bool waited;
    std::string logged;  // the command-log text after the time
};

class BuildStepLaunch : public BuildSteps, public testing::WithParamInterface<StepCase> {};

TEST_P(BuildStepLaunch, StartsOneProgramInTheDocumentDirectoryAndEndsInFront) {
    const StepCase& c = GetParam();
    // Both intermediate files exist, so the dvi- and ps-based steps find their input instead of
    // showing the missing-file box.
    for (const char* name : {"C:\\w\\a.dvi", "C:\\w\\a.ps"}) {
        fake.addFile(name);
    }
    tex().Landscape = c.landscape;
    // A waited step is recorded as a process line that joins program and parameters with a blank,
    // followed by a wait. An opened step is recorded as an open line that keeps program and
    // parameters apart.
    std::vector<std::string> launch =
        c.waited ? std::vector<std::string>{"process " + c.program + " " + c.parameters +
                                                " | C:\\w | shown",
                                            "wait 10"}
                 : std::vector<std::string>{"open " + c.program + " | " + c.parameters +
                                            " | C:\\w | shown"};
    // Every step logs its command after the host prefix; for example, code 1 gives "host 10 12:34
    // > pdflatex  -shell ...".
    launch.push_back("host 10 12:34 > " + c.logged);
    launch.push_back("front");  // the runner's
    launch.push_back("front");  // the step's own, last
    EXPECT_THAT(run(c.code), ElementsAreArray(launch));
}

// Parameter strings keep their doubled and leading blanks exactly. The log text is the program, a
// blank, then the parameters; for cmd rows it is only the text after "/c ". Codes 6, 7 and 10
// change with Landscape, and code 9 is the MetaPost step tested further down.
INSTANTIATE_TEST_SUITE_P(
    Codes, BuildStepLaunch,
    testing::Values(
        StepCase{"Latex", 0, false, "cmd",
                 "/c latex  -src -file-line-error -shell  -synctex=-1 a.tex", false,
                 "latex  -src -file-line-error -shell  -synctex=-1 a.tex"},
        StepCase{"PdfLatex", 1, false, "pdflatex",
                 " -shell --shell-escape  -file-line-error  -synctex=-1 a.tex", false,
                 "pdflatex  -shell --shell-escape  -file-line-error  -synctex=-1 a.tex"},
        StepCase{"XeLatex", 2, false, "xelatex",
                 " -shell --shell-escape  -file-line-error  -synctex=-1 a.tex", false,
                 "xelatex  -shell --shell-escape  -file-line-error  -synctex=-1 a.tex"},
        StepCase{"ETex", 3, false, "etex", "-src -file-line-error a.tex", false,
                 "etex -src -file-line-error a.tex"},
        StepCase{"PdfTex", 4, false, "pdftex", " --shell-escape  -file-line-error a.tex", false,
                 "pdftex  --shell-escape  -file-line-error a.tex"},
        StepCase{"PackageRecovery", 5, false, "rarazevari", " -latex a.tex", true,
                 "rarazevari  -latex a.tex"},
        StepCase{"Dvipdfmx", 6, false, "dvipdfmx", "a.dvi", false, "dvipdfmx a.dvi"},
        StepCase{"DvipdfmxLandscape", 6, true, "dvipdfmx", "-l a.dvi", false, "dvipdfmx -l a.dvi"},
        StepCase{"Dvips", 7, false, "dvips", " -P pdf a", false, "dvips  -P pdf a"},
        StepCase{"DvipsLandscape", 7, true, "dvips", " -t landscape -P pdf a", false,
                 "dvips  -t landscape -P pdf a"},
        StepCase{"Ps2pdf", 8, false, "ps2pdf", "a.ps a.pdf", false, "ps2pdf a.ps a.pdf"},
        StepCase{"DvipsPs2pdf", 10, false, "cmd", "/c dvips -P pdf a & ps2pdf a.ps a.pdf", true,
                 "dvips -P pdf a & ps2pdf a.ps a.pdf"},
        StepCase{"DvipsPs2pdfLandscape", 10, true, "cmd",
                 "/c dvips -t landscape  -P pdf a & ps2pdf a.ps a.pdf", true,
                 "dvips -t landscape  -P pdf a & ps2pdf a.ps a.pdf"}),
    [](const auto& info) { return info.param.name; });

// Codes from 11 up, including the uint8_t maximum 255, record a single front, whereas a real step
// records two.
TEST_F(BuildSteps, CodesAboveTenStartNothingAndOnlyBringTheWindowToTheFront) {
    for (int code : {11, 12, 100, 255}) {
        EXPECT_THAT(run(static_cast<std::uint8_t>(code)), ElementsAre("front")) << code;
    }
}

TEST_F(BuildSteps, MissingInputFileStartsNothingAndTheStepStillEndsInFront) {
    // The fixture never adds a.dvi or a.ps, so codes 6 and 8 each show the missing-file box for
    // their input and still record both fronts.
    EXPECT_THAT(run(6), ElementsAre("box C:\\w\\a.dvi 파일이 없습니다.", "front", "front"));
    EXPECT_THAT(run(8), ElementsAre("box C:\\w\\a.ps 파일이 없습니다.", "front", "front"));
}

TEST_F(BuildSteps, BlanksInTheBaseNameAreQuotedInParametersButNotInTests) {
    open("C:\\my work\\my thesis.tex");
    fake.addFile("C:\\my work\\my thesis.dvi");
    fake.addFile("C:\\my work\\my thesis.ps");
    // This log names the pdflatex format, so step 5 picks -pdflatex, as the PackageRecoveryOption
    // cases show.
    fake.addFile("C:\\my work\\my thesis.log", "This is pdfTeX (preloaded format=pdflatex)\n");
    // Calls RunBuildStep directly instead of run(), so the commands of all six steps build up in
    // one list.
    for (std::uint8_t code : {2, 5, 6, 7, 8, 10}) {
        tex().RunBuildStep(code);
    }
    EXPECT_THAT(
        fixture.commands(),
        ElementsAre("xelatex  -shell --shell-escape  -file-line-error  -synctex=-1 "
                    "\"my thesis.tex\"",
                    "rarazevari  -pdflatex \"my thesis.tex\"", "dvipdfmx \"my thesis.dvi\"",
                    "dvips  -P pdf \"my thesis\"", "ps2pdf \"my thesis.ps\" \"my thesis.pdf\"",
                    "cmd /c dvips -P pdf \"my thesis\" & ps2pdf \"my thesis.ps\" "
                    "\"my thesis.pdf\""));
    // The first launch is the xelatex one; its working directory is the document's directory, and
    // the blank in it is left unquoted.
    EXPECT_EQ(fake.launches[0].workDir, "C:\\my work");
}

TEST_F(BuildSteps, WithoutTeXLiveTheEnginesTakeTheOtherOptionsAndNeverAskAboutSyncTeX) {
    // Switches to the other install with no viewer.
    settings(false, "");
    for (std::uint8_t code : {0, 1, 2}) {
        tex().RunBuildStep(code);
    }
    // Without TeX Live, latex loses -shell and -synctex, and pdflatex and xelatex lose -shell and
    // -synctex as well; code 0 keeps its "cmd /c" form.
    EXPECT_THAT(fixture.commands(), ElementsAre("cmd /c latex  -src -file-line-error a.tex",
                                                "pdflatex  --shell-escape  -file-line-error a.tex",
                                                "xelatex  --shell-escape  -file-line-error a.tex"));
    // No box appears at all, so nothing from the viewer checks behind SyncTeX was reported.
    EXPECT_THAT(fake.boxes, IsEmpty());
}

struct SyncTeXCase {
    std::string name;
    std::string viewer;
    std::optional<std::string> associated;  // what "associate .pdf" prints; none: cannot start
    // Whether the xelatex parameters include " -synctex=-1 ".
    bool syncTeX;
    // Command lines of the expected captured launches, which is either the "associate .pdf" query
    // or nothing.
    std::vector<std::string> captured;
    // Expected box texts; for example, the failure text when the capture cannot start.
    std::vector<std::string> boxes;
};

class SyncTeX : public BuildSteps, public testing::WithParamInterface<SyncTeXCase> {};

TEST_P(SyncTeX, IsAskedForWhenTheViewerSearchesOrSumatraOpensPdfFiles) {
    const SyncTeXCase& c = GetParam();
    settings(true, c.viewer);
    // Without canned output the capture is treated as one that cannot start, and the
    // AssociateCannotStart row expects that to show up as a box.
    if (c.associated) {
        fake.captureOutputs["associate .pdf"] = *c.associated;
    }
    run(2);
    std::vector<std::string> captured;
    std::string xelatex;
    // Splits the launches: the captured ones are the association query, and any other launch is
    // taken to be the xelatex run.
    for (const Launch& launch : fake.launches) {
        if (launch.kind == Launch::Kind::Captured) {
            captured.push_back(launch.commandLine);
        } else {
            xelatex = launch.parameters;
        }
    }
    // With SyncTeX the expected parameters are " -shell --shell-escape  -file-line-error
    // -synctex=-1 a.tex", the same as in the BuildStepLaunch row.
    EXPECT_EQ(xelatex, std::string(" -shell --shell-escape  -file-line-error ") +
                           (c.syncTeX ? " -synctex=-1 " : "") + "a.tex");
    EXPECT_EQ(captured, c.captured);
    EXPECT_EQ(fixture.boxTexts(), c.boxes);
}

// A configured viewer that the session recognises, by name or by full path in any case, turns
// SyncTeX on without any query. An empty or unrecognised viewer lets the .pdf association decide.
// The last row's launcher name is not taken as a recognised viewer, and its association does not
// enable SyncTeX either.
INSTANTIATE_TEST_SUITE_P(
    Viewers, SyncTeX,
    testing::Values(
        SyncTeXCase{
            "ConfiguredInAnyCase", "D:\\sumatrapdf\\sumatrapdf.exe", std::nullopt, true, {}, {}},
        SyncTeXCase{"Associated",
                    "",
                    ".pdf=\"C:\\Program Files\\SumatraPDF\\SumatraPDF.exe\"\r\n",
                    true,
                    {"associate .pdf"},
                    {}},
        SyncTeXCase{"NeitherConfiguredNorAssociated",
                    "C:\\Acrobat\\AcroRd32.exe",
                    ".pdf=C:\\Acrobat\\AcroRd32.exe\r\n",
                    false,
                    {"associate .pdf"},
                    {}},
        SyncTeXCase{
            "AssociateCannotStart", "", std::nullopt, false, {}, {"CreateProcess() failed: 2"}},
        SyncTeXCase{"DesktopViewerThatSearchesItself", "zathura", std::nullopt, true, {}, {}},
        SyncTeXCase{"DesktopViewerByItsPath", "/usr/bin/Okular", std::nullopt, true, {}, {}},
        SyncTeXCase{"NameThatOnlyContainsADesktopViewer",
                    "/usr/bin/qpdfview-launcher",
                    ".pdf=/usr/bin/xpdf\r\n",
                    false,
                    {"associate .pdf"},
                    {}}),
    [](const auto& info) { return info.param.name; });

// Expected LogCheckWanted() result for one pair of install and CheckLogs settings.
struct LogCheckCase {
    bool texLive;
    bool checkLogs;
    bool wanted;
};

class LogCheck : public BuildSteps, public testing::WithParamInterface<LogCheckCase> {};

TEST_P(LogCheck, IsWantedOnlyOutsideTeXLiveWhileCheckLogsIsSet) {
    settings(GetParam().texLive, kSumatra);
    tex().CheckLogs = GetParam().checkLogs;
    EXPECT_EQ(tex().LogCheckWanted(), GetParam().wanted);
}

// All four combinations are listed; only the other install with CheckLogs set wants the check.
INSTANTIATE_TEST_SUITE_P(Settings, LogCheck,
                         testing::Values(LogCheckCase{true, true, false},
                                         LogCheckCase{true, false, false},
                                         LogCheckCase{false, true, true},
                                         LogCheckCase{false, false, false}));

TEST_F(BuildSteps, TeXRunsAreWaitedForAndTheirLogInspectedWhenTheCheckIsWanted) {
    settings(false, "");
    tex().CheckLogs = true;
    fake.addFile("C:\\w\\a.log", "This is pdfTeX (preloaded format=latex)\n");
    for (std::uint8_t code : {0, 1, 2, 3, 4}) {
        run(code);
        // Exactly two launches per code: the engine as a waited process, then the grep capture.
        // run() clears the launches of the previous code.
        ASSERT_EQ(fake.launches.size(), 2u) << int(code);
        EXPECT_EQ(fake.launches[0].kind, Launch::Kind::Process) << int(code);
        // StartsWith is used, so anything after the log name in the grep command is not checked.
        EXPECT_THAT(
            fake.launches[1].commandLine,
            testing::StartsWith("cmd /c  C:\\bin\\grep.exe  \"! LaTeX Error: File\" a.log"));
    }
}

// With a.tex gone the engine is not launched, but the grep of a.log still runs and the
// missing-file box comes first.
TEST_F(BuildSteps, TeXRunsAskForTheLogCheckEvenWhenTheSourceIsMissing) {
    settings(false, "");
    tex().CheckLogs = true;
    fake.addFile("C:\\w\\a.log");
    fake.deleteFile("C:\\w\\a.tex");
    run(2);
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_THAT(fake.launches[0].commandLine, testing::HasSubstr("grep.exe"));
    EXPECT_EQ(fixture.boxTexts().front(), "C:\\w\\a.tex 파일이 없습니다.");
}

struct RecoveryCase {
    std::string name;
    std::optional<std::string> log;  // none: no log file
    // Makes the log exist but fail when read.
    bool unreadable;
    // EngineMode set before the step; it decides the option only when there is no log.
    std::uint8_t engineMode;
    // Expected option, including its surrounding blanks.
    std::string option;
};

class PackageRecoveryOption : public BuildSteps,
                              public testing::WithParamInterface<RecoveryCase> {};

TEST_P(PackageRecoveryOption, FollowsTheFormatOfTheLastLogOrTheLastQuickView) {
    const RecoveryCase& c = GetParam();
    if (c.log) {
        fake.addFile("C:\\w\\a.log", *c.log);
    }
    if (c.unreadable) {
        fake.setUnreadable("C:\\w\\a.log");
    }
    tex().EngineMode = c.engineMode;
    run(5);
    // For example, the option " -pdflatex " yields "rarazevari  -pdflatex a.tex".
    EXPECT_THAT(fixture.commands(), ElementsAre("rarazevari " + c.option + "a.tex"));
}

// A first line carrying format=pdflatex or format=pdftex gives -pdflatex; any other format gives
// -latex. A bare CR ends the first line, so a format on the second line is ignored. An empty or
// unreadable log gives -pdflatex. With no log at all, EngineMode 1 gives -pdflatex, while 0 and 2
// give -latex.
INSTANTIATE_TEST_SUITE_P(
    Logs, PackageRecoveryOption,
    testing::Values(RecoveryCase{"PdfFormat",
                                 "This is pdfTeX, Version 3.14 (preloaded format=pdflatex)\r\n"
                                 "entering extended mode\r\n",
                                 false, 0, " -pdflatex "},
                    RecoveryCase{"PdfFormatOnly", "(format=pdftex 2020.1.1)", false, 0,
                                 " -pdflatex "},
                    RecoveryCase{"LatexFormat", "This is pdfTeX (preloaded format=latex)\n", false,
                                 1, " -latex "},
                    RecoveryCase{"XeLatexFormat", "This is XeTeX (preloaded format=xelatex)\n",
                                 false, 1, " -latex "},
                    RecoveryCase{"PdfFormatOnTheSecondLineOnly", "This is TeX\rformat=pdflatex\r",
                                 false, 1, " -latex "},
                    RecoveryCase{"EmptyLog", "", false, 0, " -pdflatex "},
                    RecoveryCase{"UnreadableLog", "format=latex", true, 0, " -pdflatex "},
                    RecoveryCase{"NoLogAfterPdfLatex", std::nullopt, false, 1, " -pdflatex "},
                    RecoveryCase{"NoLogAfterXeLatex", std::nullopt, false, 2, " -latex "},
                    RecoveryCase{"NoLogAfterLatex", std::nullopt, false, 0, " -latex "}),
    [](const auto& info) { return info.param.name; });

// Busy is true during the launch whatever it was before, and false afterwards even when it started
// out true.
TEST_F(BuildSteps, StepTenKeepsBusySetWhileItRunsAndClearsItAfterwards) {
    fake.addFile("C:\\w\\a.dvi");
    std::vector<bool> busyDuringLaunch;
    // Records Busy at each launch; there is one launch per run, so the two runs give two entries.
    fake.onLaunch = [&](const Launch&) { busyDuringLaunch.push_back(tex().Busy); };
    for (bool busyBefore : {false, true}) {
        tex().Busy = busyBefore;
        run(10);
        EXPECT_FALSE(tex().Busy);
    }
    EXPECT_THAT(busyDuringLaunch, ElementsAre(true, true));
}

// A Failure thrown from the launch passes out of RunBuildStep, yet Busy is still cleared.
TEST_F(BuildSteps, StepTenClearsBusyWhenItFails) {
    fake.addFile("C:\\w\\a.dvi");
    fake.onLaunch = [](const Launch&) { throw Failure("tool failed"); };
    EXPECT_THROW(tex().RunBuildStep(10), Failure);
    EXPECT_FALSE(tex().Busy);
}

// MetaPost: the document is C:\w\fig.mp; a simulated mptopdf writes the figures it is given,
// and the command interpreter deletes, renames and copies.
class MetaPostStep : public BuildSteps {
  protected:
    MetaPostStep() {
        // Only Process launches are simulated, so captured and opened launches change no files.
        fake.onLaunch = [this](const Launch& launch) {
            if (launch.kind == Launch::Kind::Process) {
                simulate(launch.commandLine);
            }
        };
    }

    // Splits on whitespace, so w[0] is the program and, for "cmd /c del x", w[2] is the command
    // and w[3] its argument. For copy, w[3] is the /y switch, so source and target are w[4] and
    // w[5].
    void simulate(const std::string& commandLine) {
        std::istringstream words(commandLine);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        // Adds each listed figure next to the document; for example, "-0.pdf" gives
        // C:\w\fig-0.pdf.
        if (w[0] == "mptopdf") {
            for (const std::string& figure : figures) {
                fake.addFile("C:\\w\\fig" + figure);
            }
        } else if (w[0] == "cmd" && w[2] == "del") {
            fake.deleteFile(w[3]);
        } else if (w[0] == "cmd" && w[2] == "ren") {
            fake.addFile(w[4], fake.contents(w[3]));
            fake.deleteFile(w[3]);
        } else if (w[0] == "cmd" && w[2] == "copy") {
            fake.addFile(w[5], fake.contents(w[4]));
        }
    }

    // Suffixes of the figures mptopdf writes; tests replace this list to get none, one or several
    // figures.
    std::vector<std::string> figures = {"-0.pdf"};
};

// Ends every line with CR LF.
std::string lines(std::initializer_list<std::string> text) {
    std::string out;
    for (const std::string& line : text) {
        out += line + "\r\n";
    }
    return out;
}

// The verbatimtex block is followed by a documentclass line, so the step takes the latex route:
// -tex=latex, then ren.
const std::string kLatexLabels =
    lines({"verbatimtex", "%&latex", "\\documentclass{article}", "\\begin{document}", "etex",
           "beginfig(0); label(btex $x$ etex, origin); endfig;", "end"});

// Full trace of step 9: delete the old fig.pdf, run mptopdf with latex, rename fig-0.pdf to
// fig.pdf, ask the question, and on Yes open the viewer on the result.
TEST_F(MetaPostStep, LatexLabelledFigureIsRenamedAndOfferedForViewing) {
    open("C:\\w\\fig.mp", kLatexLabels);
    // The del command is issued only because fig.pdf already exists; the MetaPostRoute cases,
    // which lack it, log no del.
    fake.addFile("C:\\w\\fig.pdf");
    // Answers the viewing question with Yes, so the viewer is opened.
    fake.answers.push_back(BoxAnswer::Yes);
    EXPECT_THAT(run(9),
                ElementsAre("process cmd /c del fig.pdf | C:\\w | shown", "delete fig.pdf",
                            "wait 10", "host 10 12:34 > del fig.pdf", "front",
                            "process mptopdf  -tex=latex fig | C:\\w | shown", "wait 10",
                            "host 10 12:34 > mptopdf  -tex=latex fig", "front",
                            "process cmd /c ren fig-0.pdf fig.pdf | C:\\w | shown",
                            "delete fig-0.pdf", "wait 10", "host 10 12:34 > ren fig-0.pdf fig.pdf",
                            "front", "box 만든 pdf화일을 보여드릴까요?",
                            "open C:\\bin\\SumatraPDF.exe | C:\\w\\fig.pdf | C:\\w | shown",
                            "host 10 12:34 > C:\\bin\\SumatraPDF.exe C:\\w\\fig.pdf", "front",
                            "front", "front"));
    // The only box is the Yes/No confirmation.
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].kind, BoxKind::UnicodeDialog);
    EXPECT_EQ(fake.boxes[0].type, BoxType::Confirmation);
    EXPECT_EQ(fake.boxes[0].buttons, BoxButtons::YesNo);
}

struct MetaPostCase {
    std::string name;
    std::string source;
    // Figures the simulated mptopdf writes.
    std::vector<std::string> figures;
    // Expected logged commands; there is no del because fig.pdf is absent.
    std::vector<std::string> commands;
    // Whether the viewing question appears, which happens only when some figure was written.
    bool asked;
};

class MetaPostRoute : public MetaPostStep, public testing::WithParamInterface<MetaPostCase> {};

TEST_P(MetaPostRoute, TakesTheFirstFigureByTheRouteOfTheSource) {
    open("C:\\w\\fig.mp", GetParam().source);
    figures = GetParam().figures;
    run(9);
    EXPECT_EQ(fixture.commands(), GetParam().commands);
    EXPECT_EQ(fake.boxes.size(), GetParam().asked ? 1u : 0u);
    // The step ends in front whichever route it took.
    EXPECT_EQ(fake.events.back(), "front");
}

// Puts LF-terminated filler comment lines before the given lines, to place a line at a chosen
// position.
std::string fillerThen(std::size_t filler, std::initializer_list<std::string> text) {
    std::string out;
    for (std::size_t i = 0; i < filler; ++i) {
        out += "% filler\n";
    }
    for (const std::string& line : text) {
        out += line + "\n";
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, MetaPostRoute,
    testing::Values(
        MetaPostCase{"Latex",
                     kLatexLabels,
                     {"-0.pdf"},
                     {"mptopdf  -tex=latex fig", "cmd /c ren fig-0.pdf fig.pdf"},
                     true},
        MetaPostCase{"Plain",
                     "beginfig(1); draw origin; endfig;\nend\n",
                     {"-0.pdf"},
                     {"mptopdf fig", "cmd /c copy /y fig-0.pdf fig.pdf"},
                     true},
        MetaPostCase{"BothFiguresTakeTheFirst",
                     kLatexLabels,
                     {"-0.pdf", "-1.pdf"},
                     {"mptopdf  -tex=latex fig", "cmd /c ren fig-0.pdf fig.pdf"},
                     true},
        MetaPostCase{"OnlyFigureOne",
                     "end\n",
                     {"-1.pdf"},
                     {"mptopdf fig", "cmd /c copy /y fig-1.pdf fig.pdf"},
                     true},
        MetaPostCase{"NoFigureNoQuestion", kLatexLabels, {}, {"mptopdf  -tex=latex fig"}, false},
        MetaPostCase{"ClassBeforeVerbatim",
                     lines({"\\documentclass{article}", "verbatimtex"}),
                     {"-0.pdf"},
                     {"mptopdf fig", "cmd /c copy /y fig-0.pdf fig.pdf"},
                     true},
        MetaPostCase{"LastMatchesDecide",
                     lines({"verbatimtex", "\\documentclass{article}", "verbatimtex etex"}),
                     {"-0.pdf"},
                     {"mptopdf fig", "cmd /c copy /y fig-0.pdf fig.pdf"},
                     true},
        MetaPostCase{"LetterCaseIgnored",
                     lines({"VerbatimTeX", "\\DocumentClass{article}"}),
                     {"-0.pdf"},
                     {"mptopdf  -tex=latex fig", "cmd /c ren fig-0.pdf fig.pdf"},
                     true},
        MetaPostCase{"ClassOnTheLastScannedLine",
                     fillerThen(0, {"verbatimtex"}) + fillerThen(253, {"\\documentclass{x}"}),
                     {"-0.pdf"},
                     {"mptopdf  -tex=latex fig", "cmd /c ren fig-0.pdf fig.pdf"},
                     true},
        MetaPostCase{"ClassBeyondTheScannedLines",
                     fillerThen(0, {"verbatimtex"}) + fillerThen(254, {"\\documentclass{x}"}),
                     {"-0.pdf"},
                     {"mptopdf fig", "cmd /c copy /y fig-0.pdf fig.pdf"},
                     true}),
    [](const auto& info) { return info.param.name; });

// With fig.mp deleted, mptopdf is not started, the source is not scanned and the plain copy is
// used, yet the existing fig-0.pdf is still offered. No answer is queued, so no viewer opens.
TEST_F(MetaPostStep, NoAnswerShowsNothingAndAMissingSourceStartsNoMptopdf) {
    open("C:\\w\\fig.mp", kLatexLabels);
    fake.addFile("C:\\w\\fig-0.pdf");
    fake.deleteFile("C:\\w\\fig.mp");
    run(9);
    EXPECT_THAT(fixture.commands(), ElementsAre("cmd /c copy /y fig-0.pdf fig.pdf"));
    EXPECT_THAT(fixture.boxTexts(),
                ElementsAre("C:\\w\\fig.mp 파일이 없습니다.", "만든 pdf화일을 보여드릴까요?"));
}

// Outside TeX Live with CheckLogs set, the three launches are mptopdf, the copy and the grep of
// fig.log, and the question comes after all of them.
TEST_F(MetaPostStep, TheLogIsInspectedBeforeTheQuestion) {
    settings(false, "");
    tex().CheckLogs = true;
    open("C:\\w\\fig.mp", "end\n");
    fake.addFile("C:\\w\\fig.log");
    run(9);
    ASSERT_EQ(fake.launches.size(), 3u);
    EXPECT_THAT(fake.launches[2].commandLine,
                testing::HasSubstr("\"! LaTeX Error: File\" fig.log"));
    EXPECT_EQ(fixture.boxTexts().back(), "만든 pdf화일을 보여드릴까요?");
}

}  // namespace
}  // namespace zv::test
