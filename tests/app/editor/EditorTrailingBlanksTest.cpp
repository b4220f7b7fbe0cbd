// The trim of trailing blanks belongs to the user's edit: undone and redone with it, never done
// by an undo or a redo, and never a step of its own.
#include <QApplication>
#include <QClipboard>

#include "EditorFixture.h"

namespace zv::test {
namespace {

using EditorTrailingBlanks = EditorTest;

const Step kUndo = key(Qt::Key_Z, Qt::ControlModifier);
const Step kRedo = key(Qt::Key_Y, Qt::ControlModifier);

TEST_F(EditorTrailingBlanks, AreUndoneAndRedoneWithTheEditThatTrimmedThem) {
    load("ab x\nnext", {1, 5});
    run({key(Qt::Key_Backspace)});
    ASSERT_EQ(editor.utf8Text(), "ab\nnext");
    run({kUndo});
    EXPECT_EQ(editor.utf8Text(), "ab x\nnext") << "one step, trim included";
    run({kRedo});
    EXPECT_EQ(editor.utf8Text(), "ab\nnext");
    run({kUndo, kUndo});
    EXPECT_EQ(editor.utf8Text(), "ab x\nnext") << "nothing before it";
}

// Blanks the file brought stay through an undo, a redo and the caret's moves, and the redo is
// kept.
TEST_F(EditorTrailingBlanks, AnUndoTrimsNothingAndKeepsTheRedo) {
    load("a  \nb  ", {1, 4});
    run({typed("x"), kUndo});
    ASSERT_EQ(editor.utf8Text(), "a  \nb  ");
    run({key(Qt::Key_Down), key(Qt::Key_Up)});
    EXPECT_EQ(editor.utf8Text(), "a  \nb  ");
    EXPECT_TRUE(editor.isRedoAvailable());
    run({kRedo, key(Qt::Key_Down)});
    EXPECT_EQ(editor.utf8Text(), "a  x\nb  ");
}

// The blanks typed before a word are undone with the typing around them, as one run of typing.
TEST_F(EditorTrailingBlanks, TypingWithBlanksIsStillOneUndoStep) {
    for (const TextPoint caret : {TextPoint{1, 4}, TextPoint{1, 9}}) {
        load("abc", caret);
        run({typed("de fg  h")});
        run({kUndo});
        EXPECT_EQ(editor.utf8Text(), "abc") << "from column " << caret.column;
    }
}

TEST_F(EditorTrailingBlanks, PastedLinesKeepNoneAndThePasteIsOneStep) {
    QApplication::clipboard()->setText("x  \ny \t\nz  ");
    load("a\nb  ", {1, 2});
    run({key(Qt::Key_V, Qt::ControlModifier)});
    EXPECT_EQ(editor.utf8Text(), "ax\ny\nz\nb  ");
    EXPECT_EQ(editor.caret(), (TextPoint{3, 4}));
    run({kUndo});
    EXPECT_EQ(editor.utf8Text(), "a\nb  ");
}

}  // namespace
}  // namespace zv::test
