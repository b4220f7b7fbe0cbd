// The "Problems" tab on the real Linux backend, with a stand-in for xelatex beside the editor's
// own programs: it writes the log it is given, may ask a question on its console, and ends with
// the status it is given. F6's run is not waited for: its end comes through its console.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <filesystem>
#include <sstream>

#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/editor/ProblemMarkers.h"
#include "app/window/Editor_U.h"
#include "app/window/WindowUserInterface.h"
#include "outside/posix/PosixPlatform.h"
#include "posix/TestScratch.h"
#include "support/LinuxWindowTest.h"
#include "support/PumpUntil.h"
#include "support/ScriptedDialogs.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

// Records its start, writes the prepared log as the job's, asks when told to, and exits with the
// prepared status.
constexpr const char* kStandIn =
    "#!/bin/sh\n"
    "top=\"$(dirname \"$0\")/..\"\n"
    "echo \"$*\" >> \"$top/xelatex.calls\"\n"
    "cp \"$top/next.log\" paper.log\n"
    "echo \"This is the XeTeX stand-in\"\n"
    "if [ -f \"$top/ask\" ]; then printf '? '; read answer; fi\n"
    "exit \"$(cat \"$top/status\")\"\n";

constexpr const char* kFailedLog =
    "This is XeTeX, Version 3.141592653-2.6-0.999994 (TeX Live 2022/Debian)\n"
    "**paper.tex\n(./paper.tex\n(./chap1.tex\n"
    "./chap1.tex:16: Undefined control sequence.\nl.16 \\undefinedmacro\n"
    "                     here\n? \n)\n"
    "\nLaTeX Warning: Reference `sec:x' on page 1 undefined on input line 3.\n\n"
    "(./chap2.tex\n./chap2.tex:2: Missing $ inserted.\n<inserted text> \n                $\n"
    "l.2 a^\n       b\n? \n) )\n";

// The log of a clean run: every file is opened and closed with no error or warning lines, so the
// list ends empty and the counts read "0 errors, 0 warnings".
constexpr const char* kCleanLog =
    "This is XeTeX, Version 3.141592653-2.6-0.999994 (TeX Live 2022/Debian)\n"
    "**paper.tex\n(./paper.tex (./chap1.tex) (./chap2.tex) [1] (./paper.aux) )\n";

std::string numberedLines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    return text;
}

// Scratch tree: bin holds the xelatex script and a link to associate, config holds the settings,
// and work holds the document. The files status, next.log and ask at the top are read by the
// script on every start, so a test changes the next run's outcome by rewriting them before
// pressing F6.
class ProblemsOnLinux : public LinuxWindowTest {
  protected:
    // posix is built from the base class's ui and console in the initializer list, before the body
    // creates any directory or file.
    ProblemsOnLinux()
        : posix(
              ui, console,
              PosixProcessesOptions{.interpreter = ZV_CMD_PATH, .ownDirectory = scratch / "bin"}) {
        // The directories must exist before put writes into them.
        fs::create_directories(scratch / "bin");
        fs::create_directories(scratch / "config/zuvevaraderi");
        fs::create_directories(scratch / "work");
        // owner_all makes the script executable for the owner only, so that it can be started as a
        // program.
        fs::permissions(scratch.put("bin/xelatex", kStandIn), fs::perms::owner_all);
        fs::create_symlink(ZV_ASSOCIATE_PATH, scratch / "bin/associate");
        // The settings name TeXLive as the installed system, leave userDefinedPDFViewer empty and
        // set PDFCloseWhenMakePDF to 0.
        scratch.put("config/zuvevaraderi/Zadirede.ini",
                    "[TeXSystem]\nInstalledSystem=TeXLive\nuserDefinedPDFViewer=\n"
                    "PDFCloseWhenMakePDF=0\n");
        // paper.tex inputs only chap1, but chap2.tex must still exist, because the failed log
        // names it and going to its problem opens it.
        scratch.put("work/paper.tex", "\\documentclass{article}\n\\input{chap1}\n");
        scratch.put("work/chap1.tex", numberedLines(20));
        scratch.put("work/chap2.tex", numberedLines(5));
        // The default outcome for every test is exit status 1 with the failed log; tests that need
        // a clean run rewrite both files.
        scratch.put("status", "1");
        scratch.put("next.log", kFailedLog);
        // The context is built on posix.platform(), the scripted dialogs and the console, and the
        // window on the context. Members are destroyed in reverse order, so window goes before
        // context and context before posix.
        context = std::make_unique<EditorContext>(posix.platform(), dialogs, console);
        window = std::make_unique<TEditor_F>(*context);
        ui.attach(*context, *window);
        // Both widgets are found by object name; a null result is checked in SetUp rather than
        // here.
        list = window->findChild<QTreeWidget*>("ProblemList");
        counts = window->findChild<QLabel*>("ProblemCounts");
    }

    void SetUp() override {
        ASSERT_NE(list, nullptr);
        ASSERT_NE(counts, nullptr);
        // Open2 takes its file from the scripted dialogs' fileChoices, so every test starts with
        // paper.tex shown.
        dialogs.fileChoices = {QString::fromStdString(scratch / "work/paper.tex")};
        choose("Open2");
        ASSERT_EQ(window->shownFile(), scratch / "work/paper.tex");
    }

    // Finds an action by object name and triggers it, as its menu item or key would. A missing
    // name fails the test and returns before the trigger.
    void choose(const char* component) {
        QAction* action = window->findChild<QAction*>(component);
        ASSERT_NE(action, nullptr) << component;
        action->trigger();
    }

    // F6, and the pump until its run has ended and the counts show `expected`.
    bool compileUntilCounts(const QString& expected) {
        // Triggers the compile action, then pumps posix's events until the label equals expected.
        // It returns false after 20 seconds. The check only compares text, so it is true at once
        // if the label already shows expected from an earlier run.
        choose("MenuZadiredeCompileOnce");
        return pumpUntil(
            posix, [&] { return counts->text() == expected; }, std::chrono::seconds(20));
    }

    // Returns one string per top-level item, in list order, with its four columns joined by " | ".
    // For example: "Error | chap1.tex | 16 | Undefined control sequence.".
    std::vector<std::string> rows() const {
        std::vector<std::string> shown;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            shown.push_back(QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}
                                .join(" | ")
                                .toStdString());
        }
        return shown;
    }

    // The script appends one line with its arguments to xelatex.calls on each start, so the line
    // count is the number of starts. A missing file means no start and gives 0.
    std::size_t xelatexCalls() {
        std::istringstream calls(fs::exists(scratch / "xelatex.calls")
                                     ? readFile(scratch / "xelatex.calls")
                                     : std::string());
        std::size_t count = 0;
        for (std::string line; std::getline(calls, line);) {
            ++count;
        }
        return count;
    }

    TextPoint caret() const { return window->SynEditFile->caret(); }

    // Declared before context and window, so it is constructed before them.
    PosixPlatform posix;
    std::unique_ptr<EditorContext> context;
    std::unique_ptr<TEditor_F> window;
    QTreeWidget* list = nullptr;
    QLabel* counts = nullptr;
};

// The tab comes to the front when the build failed.
TEST_F(ProblemsOnLinux, AFailedCompileFillsTheListAndEnterTakesTheCaretToTheError) {
    // The window is shown so that visibleRegion tells which tab is in front; the short waits give
    // it time to be mapped and painted.
    window->show();
    QTest::qWait(50);
    ASSERT_FALSE(console.visibleRegion().isEmpty()) << "the console is the tab in front at first";
    ASSERT_TRUE(list->visibleRegion().isEmpty());
    // On a timeout, the label and the console text show how far the run got.
    ASSERT_TRUE(compileUntilCounts("2 errors, 1 warning")) << counts->text().toStdString() << "\n"
                                                           << console.toPlainText().toStdString();
    QTest::qWait(50);
    EXPECT_FALSE(list->visibleRegion().isEmpty());
    EXPECT_TRUE(console.visibleRegion().isEmpty());
    // Rows follow the log's order, not grouped by kind: error, warning, error.
    EXPECT_THAT(rows(), ElementsAre("Error | chap1.tex | 16 | Undefined control sequence.",
                                    "Undefined reference | paper.tex | 3 | LaTeX Warning: "
                                    "Reference `sec:x' on page 1 undefined on input line 3.",
                                    "Error | chap2.tex | 2 | Missing $ inserted."));
    // The console reports the exit status the script took from the status file.
    EXPECT_THAT(console.toPlainText().toStdString(), HasSubstr("xelatex: exit status 1"));

    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window->shownFile(), scratch / "work/chap1.tex");
    EXPECT_EQ(caret(), (TextPoint{16, 1}));
    EXPECT_TRUE(window->SynEditFile->hasFocus());
    EXPECT_THAT(dialogs.boxTexts(), ElementsAre());
}

// The markers of the shown file's problems, and the message where the mouse rests on one.
TEST_F(ProblemsOnLinux, TheMarginMarksTheShownFilesProblemLines) {
    ASSERT_TRUE(compileUntilCounts("2 errors, 1 warning"));
    auto* markers = window->findChild<ProblemMarkers*>();
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->messagesAt(3).toStdString(),
              "LaTeX Warning: Reference `sec:x' on page 1 undefined on input line 3.");
    EXPECT_EQ(markers->messagesAt(16), "") << "line 16 is chap1.tex's";

    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(markers->messagesAt(16).toStdString(), "Undefined control sequence.");
    EXPECT_EQ(markers->messagesAt(3), "");

    // The editor must have a size and be shown before line positions map to pixels.
    window->resize(800, 600);
    window->show();
    EditorControl& editor = *window->SynEditFile;
    const long position = editor.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 15);
    const int y = static_cast<int>(
                      editor.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0L, position)) +
                  2;
    const int x = editor.marginWidth(0) + 2;
    QHelpEvent hover(QEvent::ToolTip, {x, y}, editor.viewport()->mapToGlobal(QPoint(x, y)));
    QApplication::sendEvent(editor.viewport(), &hover);
    EXPECT_EQ(QToolTip::text().toStdString(), "Undefined control sequence.");
}

// Next walks the problems in list order across files, opening each file in turn: chap1.tex at 16,
// paper.tex at 3, chap2.tex at 2. Previous from the third goes back to paper.tex. The keys are F4
// and Shift+F4.
TEST_F(ProblemsOnLinux, TheProblemKeysGoToTheNextAndThePreviousProblem) {
    ASSERT_TRUE(compileUntilCounts("2 errors, 1 warning"));
    choose("ProblemNext");
    EXPECT_EQ(window->shownFile(), scratch / "work/chap1.tex");
    EXPECT_EQ(caret(), (TextPoint{16, 1}));
    choose("ProblemNext");
    EXPECT_EQ(window->shownFile(), scratch / "work/paper.tex");
    EXPECT_EQ(caret(), (TextPoint{3, 1}));
    choose("ProblemNext");
    EXPECT_EQ(window->shownFile(), scratch / "work/chap2.tex");
    EXPECT_EQ(caret(), (TextPoint{2, 1}));
    choose("ProblemPrevious");
    EXPECT_EQ(window->shownFile(), scratch / "work/paper.tex");
    EXPECT_EQ(window->findChild<QAction*>("ProblemNext")->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(window->findChild<QAction*>("ProblemPrevious")->shortcut(),
              QKeySequence(Qt::SHIFT | Qt::Key_F4));
}

// Going to another file asks about text never saved, as Open does; No stays.
TEST_F(ProblemsOnLinux, GoingToAnotherFileAsksAboutUnsavedText) {
    // Typing changes paper.tex. With No answered, Next asks once about the unsaved text and leaves
    // paper.tex shown.
    ASSERT_TRUE(compileUntilCounts("2 errors, 1 warning"));
    QTest::keyClicks(window->SynEditFile, "typed");
    dialogs.answers = {BoxAnswer::No};
    choose("ProblemNext");
    EXPECT_THAT(dialogs.boxTexts(), ElementsAre(HasSubstr("not saved in any file")));
    EXPECT_EQ(window->shownFile(), scratch / "work/paper.tex");
}

TEST_F(ProblemsOnLinux, ACleanBuildEmptiesTheListAndTheMargin) {
    // A failed run comes first, so the clean run has rows and markers to empty. The status is
    // rewritten to 0 along with the log.
    ASSERT_TRUE(compileUntilCounts("2 errors, 1 warning"));
    scratch.put("next.log", kCleanLog);
    scratch.put("status", "0");
    ASSERT_TRUE(compileUntilCounts("0 errors, 0 warnings"));
    EXPECT_THAT(rows(), ElementsAre());
    EXPECT_EQ(window->findChild<ProblemMarkers*>()->messagesAt(3), "");
    EXPECT_THAT(console.toPlainText().toStdString(), HasSubstr("xelatex: exit status 0"));
}

// F6's run is not waited for; a second build of the same document while it runs would run a
// second TeX on the same job. It is refused as while a waited tool runs, and allowed again once
// the run has ended.
TEST_F(ProblemsOnLinux, ASecondBuildWaitsUntilTheRunningOneHasEnded) {
    // The ask file makes the script print "? " and read a line from its console, so the run stays
    // alive until Return is pressed there.
    scratch.put("ask", "");
    choose("MenuZadiredeCompileOnce");
    // The question on the console shows the script has started and is waiting.
    ASSERT_TRUE(pumpUntil(
        posix, [&] { return console.toPlainText().contains("? "); }, std::chrono::seconds(20)))
        << console.toPlainText().toStdString();
    // A second F6 while the first run waits is refused with a status-bar message. So is
    // menuZadiredeFin, and the single line in xelatex.calls shows that neither started anything.
    choose("MenuZadiredeCompileOnce");
    EXPECT_EQ(window->StatusBarMain->currentMessage().toStdString(),
              "A build command is still running; wait until it has ended.");
    // Clearing the bar makes the next check see a message from the second refusal, not one left
    // over from the first.
    window->StatusBarMain->clearMessage();
    choose("menuZadiredeFin");  // any build key (F5 would wait here for an answer)
    EXPECT_EQ(window->StatusBarMain->currentMessage().toStdString(),
              "A build command is still running; wait until it has ended.");
    EXPECT_EQ(xelatexCalls(), 1u);

    // Return answers the question, and the script ends with the failed log, which brings the
    // failed counts.
    QTest::keyClick(&console, Qt::Key_Return);
    ASSERT_TRUE(pumpUntil(
        posix, [&] { return counts->text() == "2 errors, 1 warning"; }, std::chrono::seconds(20)));
    // Without ask, the next run ends without a question. The status file still says 1, yet the
    // clean log gives the clean counts. The calls file then has two lines: the first run and this
    // one.
    fs::remove(scratch / "ask");
    scratch.put("next.log", kCleanLog);
    ASSERT_TRUE(compileUntilCounts("0 errors, 0 warnings"));
    EXPECT_EQ(xelatexCalls(), 2u);
}

}  // namespace
}  // namespace zv::test
