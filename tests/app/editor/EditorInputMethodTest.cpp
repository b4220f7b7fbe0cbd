// Korean input through an input method: the preedit text shows at the caret, the committed text
// is an edit.
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QSignalSpy>

#include "EditorFixture.h"

namespace zv::test {
namespace {

// Input-method events are sent straight to the control, so no real input method is needed.
class EditorInputMethod : public EditorTest {
  protected:
    // A preedit event carries no attributes. An empty text clears the current preedit.
    void preedit(const QString& text) {
        QInputMethodEvent event(text, {});
        QCoreApplication::sendEvent(&editor, &event);
    }
    void commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(&editor, &event);
    }
    // The answer is read from the event after the control has filled it in.
    QVariant query(Qt::InputMethodQuery property) {
        QInputMethodQueryEvent event(property);
        QCoreApplication::sendEvent(&editor, &event);
        return event.value(property);
    }
};

// Preedit text appears in the text at the caret. A second preedit replaces the first instead of
// adding to it, and neither sets the modified flag or emits userEdited. The commit is one user
// edit that leaves the caret after the committed character, and a single Ctrl+Z removes it because
// the preedits left no undo step.
TEST_F(EditorInputMethod, PreeditIsNoEditCommitIs) {
    load("ab", {1, 2});
    QSignalSpy edits(&editor, &EditorControl::userEdited);
    preedit(QStringLiteral("ㅎ"));
    preedit(QStringLiteral("하"));
    EXPECT_EQ(editor.utf8Text(), "a하b");
    EXPECT_FALSE(editor.modifiedFlag());
    EXPECT_EQ(edits.count(), 0);
    commit(QStringLiteral("한"));
    EXPECT_EQ(editor.utf8Text(), "a한b");
    EXPECT_EQ(editor.caret(), (TextPoint{1, 3}));
    EXPECT_TRUE(editor.modifiedFlag());
    EXPECT_EQ(edits.count(), 1);
    run({key(Qt::Key_Z, Qt::ControlModifier)});
    EXPECT_EQ(editor.utf8Text(), "ab");
}

TEST_F(EditorInputMethod, CancelledPreeditLeavesTheText) {
    load("ab", {1, 2});
    preedit(QStringLiteral("ㄱ"));
    preedit(QString());
    EXPECT_EQ(editor.utf8Text(), "ab");
    EXPECT_FALSE(editor.modifiedFlag());
}

TEST_F(EditorInputMethod, EnabledAndToldWhereTheCaretIs) {
    EXPECT_TRUE(editor.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(query(Qt::ImEnabled).toBool());
    load("first\nsecond\nthird line");
    const QRect top = query(Qt::ImCursorRectangle).toRect();
    editor.setCaret({3, 6});
    const QRect below = query(Qt::ImCursorRectangle).toRect();
    EXPECT_GT(top.height(), 0);
    EXPECT_EQ(below.height(), top.height());
    EXPECT_EQ(below.top(), top.top() + 2 * top.height());
    const long caret = send(QsciScintillaBase::SCI_GETCURRENTPOS);
    const QPoint inViewport(send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, caret),
                            send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, caret));
    EXPECT_EQ(below.topLeft(), editor.viewport()->mapTo(&editor, inViewport));
}

}  // namespace
}  // namespace zv::test
