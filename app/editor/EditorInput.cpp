// Input methods (Korean through ibus or fcitx): QScintilla shows the preedit text inline at the
// caret by inserting it into the document for the time being; only a committed text is an edit.
#include <QInputMethodEvent>
#include <QScopedValueRollback>

#include "app/editor/EditorControl.h"

namespace zv {

//
// The preedit text goes in and out of the text without undo records; an undo record made while it
// stands in the text would hold positions that are wrong once it has gone. So the blanks up to a
// caret beyond the end of its line are put in before any preedit text, and trailing blanks are
// trimmed only once no preedit text is shown.
void EditorControl::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    const bool replacesText = !commit.isEmpty() || event->replacementLength() != 0 ||
                              (hasSelection() && !event->preeditString().isEmpty());
    if (replacesText || !event->preeditString().isEmpty()) {
        const QByteArray typed = commit.toUtf8();
        const long caret = caretPlace().position;
        if (!commit.isEmpty() && event->replacementLength() == 0 && !hasSelection() &&
            !leavesTrailingBlank(caret, caret, std::string_view(typed.constData(), typed.size()))) {
            typingOnly();
        }
        realiseVirtualSpace();
    }
    {
        const QScopedValueRollback preedit(machineDepth_, machineDepth_ + 1);
        QsciScintilla::inputMethodEvent(event);
    }
    preediting_ = !event->preeditString().isEmpty();
    if (replacesText) {
        editedLines_.push_back(caretLine() - 1);
        userEdit();
    }
}

// QScintilla gives the caret rectangle in the viewport's coordinates, but the input method asks
// the control (the viewport's focus proxy) and places its window by the control's.
QVariant EditorControl::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QVariant answer = QsciScintilla::inputMethodQuery(query);
    if (query == Qt::ImCursorRectangle) {
        return answer.toRect().translated(viewport()->pos());
    }
    return answer;
}

}  // namespace zv
