// Input methods (Korean through ibus or fcitx): QScintilla shows the preedit text inline at the
// caret by inserting it into the document for the time being; only a committed text is an edit.
#include <QInputMethodEvent>
#include <QScopedValueRollback>

#include "app/editor/EditorControl.h"

namespace zv {

void EditorControl::inputMethodEvent(QInputMethodEvent* event) {
    const bool replacesText = !event->commitString().isEmpty() || event->replacementLength() != 0 ||
                              (hasSelection() && !event->preeditString().isEmpty());
    {
        const QScopedValueRollback preedit(machineDepth_, machineDepth_ + 1);
        QsciScintilla::inputMethodEvent(event);
    }
    if (replacesText) {
        markEdited(caretLine() - 1);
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
