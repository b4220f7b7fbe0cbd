// The build keys in the window on the real Linux backend with the machine's TeX Live: the
// editor's template built by xelatex, the quick view twice, the final build through the latexmk
// stand-in, and a document saved in the code page. The PDF viewer is a recording stand-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>

#include "ShellCommands.h"
#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"
#include "app/window/WindowUserInterface.h"
#include "outside/posix/PosixPlatform.h"
#include "outside/posix/ProgramSearch.h"
#include "posix/TestScratch.h"
#include "support/LinuxWindowTest.h"
#include "support/PumpUntil.h"
#include "support/ScriptedDialogs.h"

namespace zv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace fs = std::filesystem;

// A stand-in that records its arguments in <its name>.calls beside its folder.
constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "echo \"$*\" >> \"$(dirname \"$0\")/../$(basename \"$0\").calls\"\n";

class RealTeXLive : public LinuxWindowTest {
  protected:
    RealTeXLive()
        : posix(
              ui, console,
              PosixProcessesOptions{.interpreter = ZV_CMD_PATH, .ownDirectory = scratch / "bin"}) {
        fs::create_directories(scratch / "bin");
        fs::create_directories(scratch / "config/zuvevaraderi");
        fs::create_directories(scratch / "work");
        for (const char* standIn : {"associate", "vozarevov"}) {
            fs::create_symlink(std::string(ZV_STAND_INS) + "/" + standIn,
                               scratch / "bin/" + standIn);
        }
        fs::permissions(scratch.put("bin/pdfopen", kRecorder), fs::perms::owner_all);
        fs::permissions(scratch.put("bin/zathura", kRecorder), fs::perms::owner_all);
        fs::copy_file(ZV_SHIPPED_SETTINGS, scratch / "config/zuvevaraderi/Zadirede.ini");
        posix.host().setHandler([this](WindowHandle, const HostRecord& record) {
            if (record.code == kHostStatus) {
                hostLines.push_back(record.bytes.substr(0, record.bytes.find('\0')));
            }
        });
    }

    void SetUp() override {
        if (!onPath("xelatex") || !onPath("latexmk") || !onPath("pdftotext")) {
            GTEST_SKIP() << "no TeX Live here: xelatex, latexmk and pdftotext are needed "
                            "(scripts/deps installs them)";
        }
        context = std::make_unique<EditorContext>(posix.platform(), dialogs, console);
        context->relayConsoles = [this] { posix.relayDetachedConsoles(); };
        window = std::make_unique<TEditor_F>(*context);
        ui.attach(*context, *window);
    }

    void choose(const char* component) {
        QAction* action = window->findChild<QAction*>(component);
        ASSERT_NE(action, nullptr) << component;
        action->trigger();
    }

    // The template, saved as UTF-8 under `name` in the work folder.
    void saveTemplateAs(const std::string& name, const char* saveItem = "menuSaveUTF8") {
        choose("menuXoblivoir");
        dialogs.fileChoices = {QString::fromStdString(scratch / "work/" + name)};
        choose(saveItem);
    }

    // Pumps the window and the consoles until `done` holds, or gives up after 120 s.
    bool waitUntil(const std::function<bool()>& done) {
        return pumpUntil(posix, done, std::chrono::seconds(120));
    }

    bool waitForConsole(const QString& text) {
        return waitUntil([&] { return console.toPlainText().contains(text); });
    }

    std::vector<std::string> callsOf(const std::string& program) {
        const std::string calls = scratch / (program + ".calls");
        std::vector<std::string> lines;
        if (fs::exists(calls)) {
            std::istringstream text(readFile(calls));
            for (std::string line; std::getline(text, line);) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    std::string pdfText(const std::string& pdf) {
        return commandOutput("pdftotext -enc UTF-8 '" + pdf + "' - 2>/dev/null");
    }

    // The final build's stand-in looks for the viewer on PATH: the recorders come first.
    EnvironmentGuard path{"PATH", scratch / "bin" + ":" + posix::pathVariable()};
    PosixPlatform posix;
    std::vector<std::string> hostLines;
    std::unique_ptr<EditorContext> context;
    std::unique_ptr<TEditor_F> window;
};

constexpr const char* kPause = "Press any key to continue . . .";
constexpr const char* kAbstract = "이 글은 ZuveVaraderi에서 작성중입니다.";

TEST_F(RealTeXLive, CompileOnceBuildsTheTemplateWithItsKoreanText) {
    saveTemplateAs("paper.tex");
    choose("MenuZadiredeCompileOnce");

    ASSERT_TRUE(waitForConsole("Transcript written on paper.log"))
        << console.toPlainText().toStdString();
    EXPECT_THAT(pdfText(scratch / "work/paper.pdf"), HasSubstr(kAbstract));
    const std::regex logLine(
        R"(\d\d:\d\d > xelatex  -shell --shell-escape  -file-line-error  -synctex=-1 paper\.tex)");
    EXPECT_TRUE(std::any_of(hostLines.begin(), hostLines.end(), [&](const std::string& line) {
        return std::regex_match(line, logLine);
    })) << testing::PrintToString(hostLines);
    EXPECT_THAT(dialogs.boxTexts(), ElementsAre());
}

// The shipped settings name zathura: each quick view asks it for the caret's line of the source.
TEST_F(RealTeXLive, QuickViewTwiceBuildsAndShowsWithoutAnotherProgram) {
    saveTemplateAs("paper.tex");
    choose("MenuZadiredeQuickView");
    ASSERT_TRUE(fs::exists(scratch / "work/paper.pdf")) << console.toPlainText().toStdString();
    const std::size_t firstLines = hostLines.size();
    choose("MenuZadiredeQuickView");

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const auto shown = testing::AllOf(
        testing::StartsWith("-x \"" + self + "\" --goto \"%{input}:%{line}\" --synctex-forward "),
        testing::EndsWith(":0:" + scratch / "work/paper.tex" + " " + scratch / "work/paper.pdf"));
    waitUntil([&] { return callsOf("zathura").size() >= 2; });
    EXPECT_THAT(callsOf("zathura"), ElementsAre(shown, shown));
    EXPECT_THAT(callsOf("pdfopen"), ElementsAre());
    const std::vector<std::string> second(hostLines.begin() + firstLines, hostLines.end());
    ASSERT_EQ(second.size(), 2u) << testing::PrintToString(second);
    EXPECT_THAT(second[0], HasSubstr("> xelatex "));
    EXPECT_THAT(second[1], HasSubstr("> zathura -x "));
    EXPECT_THAT(pdfText(scratch / "work/paper.pdf"), HasSubstr(kAbstract));
    EXPECT_THAT(dialogs.boxTexts(), ElementsAre());
}

// The preview asks the shipped settings' viewer for the source's first line, as F7 asks it for the
// caret's; the SyncTeX data it searches with stays.
TEST_F(RealTeXLive, FinalBuildGoesThroughLatexmkAndPreviewsAsF7Does) {
    saveTemplateAs("paper.tex");
    choose("menuZadiredeFin");

    EXPECT_TRUE(waitUntil([&] {
        return pdfText(scratch / "work/paper.pdf").find(kAbstract) != std::string::npos;
    })) << console.toPlainText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !callsOf("zathura").empty(); }))
        << console.toPlainText().toStdString();
    EXPECT_THAT(
        callsOf("zathura"),
        ElementsAre(testing::EndsWith(" --synctex-forward 1:0:" + scratch / "work/paper.tex" + " " +
                                      scratch / "work/paper.pdf")));
    EXPECT_THAT(callsOf("pdfopen"), ElementsAre());
    EXPECT_TRUE(fs::exists(scratch / "work/paper.synctex"));
    EXPECT_THAT(dialogs.boxTexts(), ElementsAre());
}

TEST_F(RealTeXLive, FinalBuildRefusesABlankInTheName) {
    saveTemplateAs("my paper.tex");
    choose("menuZadiredeFin");

    EXPECT_THAT(dialogs.boxTexts(),
                ElementsAre(HasSubstr("입력하신 파일 이름중에 빈 칸이 있습니다.")));
    EXPECT_FALSE(fs::exists(scratch / "work/my paper.pdf"));
}

// A code-page save keeps the build keys refused, as the modified flag stays. After New (which
// clears the flag) the file opened as a code-page file goes to XeTeX as it is: XeTeX reads
// UTF-8, puts the replacement character for the bytes it cannot read (and says so in the
// console) and builds what it can. The source is never touched.
TEST_F(RealTeXLive, ACodePageSourceIsRefusedUnsavedAndBuiltAsTheEngineAllows) {
    saveTemplateAs("paper.tex", "menuSaveEucKR");
    const std::string saved = readFile(scratch / "work/paper.tex");
    ASSERT_THAT(saved, HasSubstr("\xC0\xCC \xB1\xDB"));  // "이 글" in the code page
    choose("MenuZadiredeQuickView");
    EXPECT_THAT(dialogs.boxTexts(), ElementsAre("Save file before compiling"));

    choose("menuNew");
    dialogs.fileChoices = {QString::fromStdString(scratch / "work/paper.tex")};
    choose("menuOpenEUCKR");
    choose("MenuZadiredeQuickView");

    EXPECT_THAT(console.toPlainText().toStdString(), HasSubstr("There is no \xEF\xBF\xBD (U+FFFD)"))
        << testing::PrintToString(dialogs.boxTexts());
    EXPECT_TRUE(fs::exists(scratch / "work/paper.pdf"));
    EXPECT_EQ(readFile(scratch / "work/paper.tex"), saved);
}

// With the log check wanted (a distribution other than TeX Live, and CheckLogs set), a package
// that is not installed is found in the log, the package fetcher (here a recording stand-in) is
// started, the file-name database is refreshed, and the user is told which file was missing.
TEST_F(RealTeXLive, TheLogCheckFindsAMissingPackageAndSaysSo) {
    fs::permissions(scratch.put("bin/rarazevari", kRecorder), fs::perms::owner_all);
    scratch.put("config/zuvevaraderi/Zadirede.ini",
                "[TeXSystem]\nuserDefinedPDFViewer=\nPDFCloseWhenMakePDF=0\n");
    scratch.put("work/paper.tex",
                "\\batchmode\n\\documentclass{article}\n\\usepackage{zvnotapackage}\n"
                "\\begin{document}x\\end{document}\n");
    dialogs.fileChoices = {QString::fromStdString(scratch / "work/paper.tex")};
    choose("Open2");
    context->TheTeX->CheckLogs = true;
    // The file-name database is refreshed within the build, waited for, and ends at a pause
    // that the user answers in the console pane.
    QTimer answerer;
    int answered = 0;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (console.toPlainText().count(kPause) > answered) {
            ++answered;
            QTest::keyClick(&console, Qt::Key_Return);
        }
    });
    answerer.start(50);
    choose("MenuZadiredeQuickView");

    // The engine step and the quick view each inspect the log, so the report comes twice.
    EXPECT_THAT(dialogs.boxTexts(),
                Contains(HasSubstr("! LaTeX Error: File `zvnotapackage.sty' not found.")).Times(2))
        << console.toPlainText().toStdString();
    EXPECT_THAT(callsOf("rarazevari"), ElementsAre("-latex paper.tex", "-latex paper.tex"));
}

}  // namespace
}  // namespace zv::test
