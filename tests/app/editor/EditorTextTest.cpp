// The text as a whole: bulk loads, lines, the modified flag and the user-edit signal.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

#include "EditorFixture.h"

namespace zv::test {
namespace {

using EditorText = EditorTest;

// Each case pairs a text with its expected line count. Every LF opens one more line, so "a" counts
// 1, "a\n" counts 2 and "\n\n" counts 3. Only "" counts 0. utf8Text must also give back the same
// bytes that were loaded.
TEST_F(EditorText, LineCountIsZeroOnlyForAnEmptyText) {
    const std::pair<std::string, int> cases[] = {{"", 0}, {"a", 1}, {"a\n", 2}, {"\n\n", 3}};
    for (const auto& [text, lines] : cases) {
        editor.replaceText(text);
        EXPECT_EQ(editor.textLineCount(), lines) << text;
        EXPECT_EQ(editor.utf8Text(), text);
    }
}

TEST_F(EditorText, ReplaceTextKeepsFlagClearsUndoAndGoesToTop) {
    // The 500 lines are taller than the view, so the scroll position checked below can differ from
    // the top.
    std::string longText;
    for (int line = 1; line <= 500; ++line) {
        longText += "line " + std::to_string(line) + "\n";
    }
    // The typed "x" leaves an undo step behind, so the first replaceText has a history it must
    // clear.
    load("first");
    run({typed("x")});
    editor.setCaret({1, 1});
    for (const bool flag : {true, false}) {
        editor.setModifiedFlag(flag);
        editor.replaceText(longText);
        // replaceText leaves the modified flag as it was before the call, whether that was true or
        // false.
        EXPECT_EQ(editor.modifiedFlag(), flag);
        EXPECT_FALSE(editor.isUndoAvailable());
        EXPECT_EQ(editor.caret(), (TextPoint{1, 1}));
        EXPECT_EQ(send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0);
        // The next pass starts with the caret far down, so the return to the top has to undo a
        // real move.
        editor.setCaret({400, 1});
    }
}

TEST_F(EditorText, ClearAllEmptiesTextAndHistory) {
    load("abc");
    run({typed("d")});
    editor.clearAll();
    EXPECT_EQ(editor.utf8Text(), "");
    EXPECT_EQ(editor.textLineCount(), 0);
    EXPECT_FALSE(editor.isUndoAvailable());
    EXPECT_FALSE(editor.isRedoAvailable());
    // After clearAll the flag is expected set, while undo and redo are both empty.
    EXPECT_TRUE(editor.modifiedFlag());
}

TEST_F(EditorText, AppendedLinesAreTheTextsLines) {
    // Appending puts an LF before every line but the first and none after the last. So {"", "b"}
    // gives "\nb", and {"한", "", ""} gives "한\n\n" with three lines.
    const std::vector<std::pair<std::vector<QString>, std::string>> cases = {
        {{"a", "b", "c"}, "a\nb\nc"},
        {{"", "b"}, "\nb"},
        {{"한", "", ""}, "한\n\n"},
    };
    for (const auto& [lines, text] : cases) {
        // clearAll empties the text between cases, so each case is built from nothing.
        editor.clearAll();
        for (const QString& line : lines) {
            editor.appendLine(line);
        }
        EXPECT_EQ(editor.utf8Text(), text);
        EXPECT_EQ(editor.textLineCount(), static_cast<int>(lines.size()));
        // Appended lines are not a user edit: the flag stays clear and nothing can be undone.
        EXPECT_FALSE(editor.modifiedFlag());
        EXPECT_FALSE(editor.isUndoAvailable());
    }
}

TEST_F(EditorText, UserEditsSetTheFlagAndAreSignalled) {
    // The four edits are typing, Delete, Return, and selecting one character with Shift+Right and
    // then cutting it with Ctrl+X.
    const std::vector<std::vector<Step>> edits = {
        {typed("a")},
        {key(Qt::Key_Delete)},
        {key(Qt::Key_Return)},
        {key(Qt::Key_Right, Qt::ShiftModifier), key(Qt::Key_X, Qt::ControlModifier)},
    };
    for (const auto& steps : edits) {
        load("xyz");
        editor.setModifiedFlag(false);
        // The spy is made after load and setModifiedFlag, so only the signals from the steps are
        // counted.
        QSignalSpy spy(&editor, &EditorControl::userEdited);
        run(steps);
        EXPECT_TRUE(editor.modifiedFlag());
        // At least one signal is required, not exactly one, since a single edit may emit more than
        // once.
        EXPECT_GE(spy.count(), 1);
    }
}

TEST_F(EditorText, UndoAndRedoAreEditsToo) {
    // The caret starts after "x", and the typed "a" gives Ctrl+Z something to undo and then Ctrl+Y
    // something to redo.
    load("x", {1, 2});
    run({typed("a")});
    for (const Step& step :
         {key(Qt::Key_Z, Qt::ControlModifier), key(Qt::Key_Y, Qt::ControlModifier)}) {
        editor.setModifiedFlag(false);
        run({step});
        EXPECT_TRUE(editor.modifiedFlag());
    }
}

TEST_F(EditorText, CaretMovesAreNoEdits) {
    // The lines end in two blanks; moving the caret on and off them must change neither the flag
    // nor the signal count.
    load("ab  \ncd  \nef", {1, 1});
    QSignalSpy spy(&editor, &EditorControl::userEdited);
    run({key(Qt::Key_End), key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_PageUp)});
    EXPECT_FALSE(editor.modifiedFlag());
    EXPECT_EQ(spy.count(), 0);
}

// The clipboard holds a CRLF, a lone CR and an LF. Pasted between "a" and "b", each becomes LF,
// which gives "a1\n2\n3\n4b".
TEST_F(EditorText, PastedLineBreaksBecomeLf) {
    load("ab", {1, 2});
    QApplication::clipboard()->setText(QStringLiteral("1\r\n2\r3\n4"));
    run({key(Qt::Key_V, Qt::ControlModifier)});
    EXPECT_EQ(editor.utf8Text(), "a1\n2\n3\n4b");
    EXPECT_TRUE(editor.modifiedFlag());
}

TEST_F(EditorText, DroppedTextIsAnEditWithLfBreaks) {
    load("abc");
    // The drop point is the x of position 1 (after "a") and that row's y plus 2 pixels, so it
    // falls inside the row. The dropped "x\r\ny" lands as "x\ny" before "bc".
    const QPoint at(send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 1),
                    send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, 1) + 2);
    QMimeData data;
    data.setText(QStringLiteral("x\r\ny"));
    // The drag-enter is delivered before the drop, as a real drag would deliver it.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor.viewport(), &drop);
    EXPECT_EQ(editor.utf8Text(), "ax\nybc");
    EXPECT_TRUE(editor.modifiedFlag());
}

}  // namespace
}  // namespace zv::test
