// The console pane: tool output shown as a terminal would, typed keys handed on as a terminal
// sends them, the session's log lines.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/console/ConsolePane.h"

namespace zv {
namespace {

// The pane's whole text as UTF-8, for comparing with the expected strings.
std::string text(const ConsolePane& pane) {
    return pane.toPlainText().toStdString();
}

// The foreground colour of the text at the start of `line`.
QColor colourOfLine(const ConsolePane& pane, int line) {
    // Lines count from 0. The cursor steps past the first character because a cursor's charFormat
    // is that of the character before it.
    QTextCursor cursor(pane.document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().foreground().color();
}

// One table row: the chunks handed to write, in order, and the plain text that must be shown after
// all of them.
struct WriteCase {
    const char* name;
    std::vector<std::string> writes;
    std::string shown;
};

class ConsoleOutput : public testing::TestWithParam<WriteCase> {};

// Each chunk goes through write on its own, so rows with several chunks check that a half-finished
// state carries over to the next write: half a CR LF, a split UTF-8 character or an unfinished
// escape sequence.
TEST_P(ConsoleOutput, ShowsWhatATerminalWould) {
    ConsolePane pane;
    for (const std::string& chunk : GetParam().writes) {
        pane.write(chunk);
    }
    EXPECT_EQ(text(pane), GetParam().shown);
}

// Rows cover CR LF line ends and UTF-8 split anywhere. Malformed bytes show as U+FFFD. CSI and OSC
// sequences are removed, whether ended by BEL or by ESC backslash. CR returns to the line start so
// later text overwrites, backspace moves left but not across a line start, and other control bytes
// are dropped while tab is kept. For example, "abc\rX" overwrites only the first character, giving
// "Xbc".
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleOutput,
    testing::Values(
        WriteCase{"LinesEndWithCrLf",
                  {"This is XeTeX\r\nentering mode\r\n"},
                  "This is XeTeX\nentering mode\n"},
        WriteCase{"CrLfSplitBetweenWrites", {"one\r", "\ntwo"}, "one\ntwo"},
        WriteCase{"KoreanSplitInsideACharacter", {"\xED\x95", "\x9C\xEA\xB8", "\x80!"}, "한글!"},
        WriteCase{"ByteByByte", {"\xED", "\x95", "\x9C"}, "한"},
        WriteCase{"MalformedUtf8",
                  {"a\xFF"
                   "b"},
                  "a\uFFFDb"},
        WriteCase{"ColourSequences", {"\x1b[1;31m! Error\x1b[0m here"}, "! Error here"},
        WriteCase{"CsiSplitBetweenWrites", {"a\x1b", "[3", "1mb"}, "ab"},
        WriteCase{"OscEndedByBell", {"\x1b]0;xelatex\x07run"}, "run"},
        WriteCase{"OscEndedByStSplit", {"\x1b]2;ti", "tle\x1b", "\\run"}, "run"},
        WriteCase{"CharacterSetSelection", {"\x1b(Bplain"}, "plain"},
        WriteCase{"CrOverwritesTheLine", {"10%\r20%\r", "30%"}, "30%"},
        WriteCase{"ShorterTextOverwritesTheStart", {"abc\rX"}, "Xbc"},
        WriteCase{"CrThenNewLine", {"progress\r", "\r\ndone"}, "progress\ndone"},
        WriteCase{"BackspaceRemovesTheCharacterBefore", {"abc\bd"}, "abd"},
        WriteCase{"EraseEcho", {"ab", "c\b \b"}, "ab"},
        WriteCase{"BackspaceStopsAtTheLineStart", {"x\ny\b\b\bz"}, "x\nz"},
        WriteCase{"BackspaceAfterCr", {"abc\r\bd"}, "dbc"},
        WriteCase{"OtherControlsDropped",
                  {"a\x07"
                   "b\x0e"
                   "c\td"},
                  "abc\td"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// A log line after unfinished tool output starts a new line. The later "\r" goes to the start of
// the line after the log lines, so "more" lands on a fresh line instead of overwriting the prompt.
TEST(ConsoleLog, StartsOnALineOfItsOwnInAMutedColour) {
    ConsolePane pane;
    pane.write("Enter file name: ");
    pane.appendLog("10:31 > xelatex main.tex");
    pane.appendLog("DDEcall ok");
    pane.write("\rmore");
    pane.write(" output");
    EXPECT_EQ(text(pane), "Enter file name: \n10:31 > xelatex main.tex\nDDEcall ok\nmore output");
    // Only the two log lines are darkGray; the prompt line and the tool output after the logs keep
    // the ordinary colour.
    EXPECT_EQ(colourOfLine(pane, 1), QColor(Qt::darkGray));
    EXPECT_EQ(colourOfLine(pane, 2), QColor(Qt::darkGray));
    EXPECT_NE(colourOfLine(pane, 3), QColor(Qt::darkGray));
    EXPECT_NE(colourOfLine(pane, 0), QColor(Qt::darkGray));
}

// After output ending in CR LF, the log goes straight onto the empty current line, and an empty
// log entry still gets an empty line of its own.
TEST(ConsoleLog, AfterAFinishedLineNeedsNoEmptyLine) {
    ConsolePane pane;
    pane.write("done\r\n");
    pane.appendLog("10:32 > dvipdfmx main");
    pane.appendLog("");
    pane.appendLog("last");
    EXPECT_EQ(text(pane), "done\n10:32 > dvipdfmx main\n\nlast");
}

// After clear or setPlainText, writing goes on at the new end. The backspace after "x" removes it,
// and "z" is appended to the last line of the replaced text.
TEST(ConsoleView, ClearedOrReplacedTextIsContinuedAtItsEnd) {
    ConsolePane pane;
    pane.write("abc");
    pane.clear();
    pane.write("x\b");
    pane.write("y");
    EXPECT_EQ(text(pane), "y");

    pane.appendLog("log");
    pane.clear();
    pane.write("z");
    EXPECT_EQ(text(pane), "z");

    pane.write("abcdef");
    pane.setPlainText("x\ny");
    pane.write("z");
    EXPECT_EQ(text(pane), "x\nyz");
}

// Writes keep the view at the bottom only while the scroll bar already stands at its maximum. Once
// it is scrolled up, neither tool output nor log lines move it.
TEST(ConsoleView, FollowsTheEndOnlyWhileItIsThere) {
    ConsolePane pane;
    pane.resize(400, 200);
    pane.show();
    QScrollBar* bar = pane.verticalScrollBar();
    for (int i = 0; i < 300; ++i) {
        pane.write("line\r\n");
    }
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(0);
    pane.write("more\r\n");
    pane.appendLog("log");
    EXPECT_EQ(bar->value(), 0);
}

// The keys a terminal tool does not take scroll the pane, also while a tool runs; Ctrl+End goes
// back to the end, which the view then follows again.
TEST(ConsoleView, ScrollKeysMoveTheViewAndReachNoTool) {
    ConsolePane pane;
    pane.resize(400, 200);
    pane.show();
    QScrollBar* bar = pane.verticalScrollBar();
    for (int i = 0; i < 300; ++i) {
        pane.write("line\r\n");
    }
    // Ctrl+Home, Page Down, Ctrl+End and Up move only the view; the empty takeInput at the end
    // shows that none of them became tool input.
    QTest::keyClick(&pane, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(&pane, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    QTest::keyClick(&pane, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(&pane, Qt::Key_Up);
    EXPECT_LT(bar->value(), bar->maximum());
    // Once the view is back at the end, the next write is followed again.
    QTest::keyClick(&pane, Qt::Key_End, Qt::ControlModifier);
    pane.write("more\r\n");
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(pane.takeInput(), "");
}

// One way a tool can end, and the muted line that must follow the tool's output.
struct EndCase {
    const char* name;
    ToolExit exit;
    const char* line;
};

class ConsoleToolEnd : public testing::TestWithParam<EndCase> {};

// One muted line after the tool's last output, then the end is handed on.
TEST_P(ConsoleToolEnd, IsOneLineAfterTheToolsOutput) {
    ConsolePane pane;
    // The id 7 is what both signals must carry back.
    const WatchedTool tool{7, "xelatex", "xelatex  -shell paper.tex", "/w", false};
    std::vector<std::uint64_t> started;
    std::vector<std::pair<std::uint64_t, ToolExit>> ended;
    QObject::connect(&pane, &ConsolePane::watchedToolStarted,
                     [&](const WatchedTool& t) { started.push_back(t.id); });
    QObject::connect(&pane, &ConsolePane::watchedToolEnded,
                     [&](const WatchedTool& t, const ToolExit& e) {
                         ended.push_back({t.id, e});
                     });
    pane.toolStarted(tool);
    pane.write("Transcript written on paper.log.");
    // The output has no line end, so the end line must start a line of its own.
    pane.toolEnded(tool, GetParam().exit);

    EXPECT_EQ(text(pane), "Transcript written on paper.log.\n" + std::string(GetParam().line));
    EXPECT_EQ(colourOfLine(pane, 1), QColor(Qt::darkGray));
    EXPECT_EQ(started, std::vector<std::uint64_t>{7});
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].first, 7u);
    EXPECT_EQ(ended[0].second, GetParam().exit);
}

// Exited gives the exit status, Stopped gives the signal number with its name, and a default
// ToolExit gives only "ended".
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleToolEnd,
    testing::Values(EndCase{"Success", {ToolExit::Way::Exited, 0}, "xelatex: exit status 0"},
                    EndCase{"Failure", {ToolExit::Way::Exited, 1}, "xelatex: exit status 1"},
                    EndCase{"Terminated",
                            {ToolExit::Way::Stopped, 15},
                            "xelatex: stopped (signal 15, Terminated)"},
                    EndCase{"Unknown", {}, "xelatex: ended"}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Writes 100 lines past the limit. The oldest are dropped so the block count stays at the limit,
// and the line before "tail" is the last numbered one, kScrollBackLines + 99.
TEST(ConsoleView, KeepsALimitedScrollBack) {
    ConsolePane pane;
    std::string lines;
    for (int i = 0; i < ConsolePane::kScrollBackLines + 100; ++i) {
        lines += std::to_string(i) + "\r\n";
    }
    pane.write(lines);
    pane.write("tail");
    EXPECT_EQ(pane.document()->blockCount(), ConsolePane::kScrollBackLines);
    EXPECT_EQ(pane.document()->lastBlock().text(), "tail");
    EXPECT_EQ(pane.document()->lastBlock().previous().text(),
              QString::number(ConsolePane::kScrollBackLines + 99));
}

// One key press and the bytes a terminal would send for it; an empty string means the key sends
// nothing.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::string bytes;
};

class ConsoleKeys : public testing::TestWithParam<KeyCase> {};

// Keys are handed on without an echo, so the pane's text stays empty.
TEST_P(ConsoleKeys, SendTheTerminalsBytes) {
    ConsolePane pane;
    QTest::keyClick(&pane, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(pane.takeInput(), GetParam().bytes);
    EXPECT_EQ(text(pane), "") << "the pane echoed a key";
}

// Return and keypad Enter both send CR, Backspace sends DEL, and Ctrl with a letter sends that
// letter's control byte. Arrows and Alt combinations send nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleKeys,
    testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, "\r"},
                    KeyCase{"Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r"},
                    KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\x7f"},
                    KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"},
                    KeyCase{"CtrlC", Qt::Key_C, Qt::ControlModifier, "\x03"},
                    KeyCase{"CtrlD", Qt::Key_D, Qt::ControlModifier, "\x04"},
                    KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
                    KeyCase{"Letter", Qt::Key_X, Qt::NoModifier, "x"},
                    KeyCase{"ArrowSendsNothing", Qt::Key_Up, Qt::NoModifier, ""},
                    KeyCase{"AltLetterSendsNothing", Qt::Key_X, Qt::AltModifier, ""}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Typed text waits until takeInput, which empties it, so a second call gets nothing; the prompt
// written before stays as it was.
TEST(ConsoleTyping, TextIsTakenOnceAndNotShown) {
    ConsolePane pane;
    pane.write("? ");
    QTest::keyClicks(&pane, "q X");
    QTest::keyClick(&pane, Qt::Key_Return);
    EXPECT_EQ(pane.takeInput(), "q X\r");
    EXPECT_EQ(pane.takeInput(), "");
    EXPECT_EQ(text(pane), "? ");
}

// The composing text is never sent; only the committed string is, as UTF-8.
TEST(ConsoleTyping, InputMethodCommitsArriveAsUtf8) {
    ConsolePane pane;
    QInputMethodEvent composing(QStringLiteral("ㅎ"), {});
    QApplication::sendEvent(&pane, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("한글"));
    QApplication::sendEvent(&pane, &committed);
    EXPECT_EQ(pane.takeInput(), "한글");
    EXPECT_EQ(text(pane), "");
}

// Pasting, by Ctrl+Shift+V or by the context menu's Paste, turns both LF and CR LF into a single
// CR, as a terminal's Enter would; "x\r\ny" becomes "x\ry".
TEST(ConsoleTyping, PasteSendsTheClipboardWithTerminalLineEnds) {
    ConsolePane pane;
    QGuiApplication::clipboard()->setText(QStringLiteral("\\input{장}\nx\r\ny"));
    QTest::keyClick(&pane, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pane.takeInput(), "\\input{장}\rx\ry");

    std::unique_ptr<QMenu> menu(pane.createContextMenu());
    const QList<QAction*> actions = menu->actions();
    const auto paste = std::find_if(actions.begin(), actions.end(),
                                    [](QAction* action) { return action->text() == "Paste"; });
    ASSERT_NE(paste, actions.end());
    (*paste)->trigger();
    EXPECT_EQ(pane.takeInput(), "\\input{장}\rx\ry");
    EXPECT_EQ(text(pane), "");
}

// In the main window the pane sits beside actions with shortcuts.
class ConsoleInAWindow : public testing::Test {
  protected:
    // Puts the pane, with focus, in an active window beside another editor, so shortcuts and focus
    // moves behave as in a real window. Each action records itself in `triggered`.
    ConsoleInAWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(pane);
        layout->addWidget(neighbour);
        for (QAction* action : {copy, save}) {
            window.addAction(action);
            QObject::connect(action, &QAction::triggered, [this, action] { triggered = action; });
        }
        window.show();
        QApplication::setActiveWindow(&window);
        pane->setFocus();
    }

    QWidget window;
    // Created as children of `window`, which deletes them.
    ConsolePane* pane = new ConsolePane(&window);
    QWidget* neighbour = new QPlainTextEdit(&window);
    QAction* copy = new QAction(QStringLiteral("Copy"), &window);
    QAction* save = new QAction(QStringLiteral("Save"), &window);
    QAction* triggered = nullptr;
};

// The pane takes Ctrl+C as byte 3, and the window's Copy action does not fire. Ctrl+S, which the
// pane does not take, reaches the Save shortcut.
TEST_F(ConsoleInAWindow, KeepsTheTerminalKeysFromTheWindowsShortcuts) {
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(pane->takeInput(), "\x03");
    EXPECT_EQ(triggered, nullptr);

    QTest::keyClick(pane, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered, save);
    EXPECT_EQ(pane->takeInput(), "");
}

// Tab is sent to the tool and focus stays in the pane; only Shift+Tab moves focus out.
TEST_F(ConsoleInAWindow, TabStaysInThePaneAndShiftTabLeavesIt) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(pane, Qt::Key_Tab);
    EXPECT_EQ(pane->takeInput(), "\t");
    EXPECT_TRUE(pane->hasFocus());
    QTest::keyClick(pane, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(pane->hasFocus());
}

}  // namespace
}  // namespace zv
