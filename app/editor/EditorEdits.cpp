// The user's edits: the modified flag, the user-edit signal, and the trailing blanks that go from
// an edited line once the caret has left it.
#include <QMetaObject>
#include <QScopedValueRollback>

#include "app/editor/Blanks.h"
#include "app/editor/EditorControl.h"
#include "app/editor/EditorEvents.h"

namespace zv {
namespace {

constexpr unsigned kEditedLineMask = 1U << kEditedLineMarker;

}  // namespace

void EditorControl::onModified(int position, int type) {
    tex_->forgetFrom(SendScintilla(SCI_LINEFROMPOSITION, position));
    if (machineDepth_ > 0) {
        return;
    }
    if ((type & SC_PERFORMED_USER) != 0) {
        markEdited(static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, position)));
    }
    userEdit();
}

void EditorControl::userEdit() {
    modified_ = true;
    emit userEdited();
}

void EditorControl::markEdited(int line) {
    if ((markersAtLine(line) & kEditedLineMask) == 0) {
        markerAdd(line, kEditedLineMarker);
        linesMarked_ = true;
        markAdded_ = true;
    }
}

void EditorControl::forgetEdits() {
    markerDeleteAll(kEditedLineMarker);
    linesMarked_ = false;
    markAdded_ = false;
    emptyLine_ = false;
}

// Scintilla reports UI updates while it paints, when the text must not change and the gutter
// must keep its width: both wait for the event loop.
void EditorControl::onUpdateUi() {
    const bool caretMoved = caretLine() - 1 != settledCaretLine_;
    if (!settleQueued_ && (gutterOutdated() || (linesMarked_ && (markAdded_ || caretMoved)))) {
        settleQueued_ = true;
        QMetaObject::invokeMethod(this, &EditorControl::settle, Qt::QueuedConnection);
    }
}

void EditorControl::settle() {
    settleQueued_ = false;
    markAdded_ = false;
    updateGutterWidth();
    settledCaretLine_ = caretLine() - 1;
    if (linesMarked_) {
        trimLeftLines(settledCaretLine_);
        linesMarked_ = (markersAtLine(settledCaretLine_) & kEditedLineMask) != 0;
    }
}

// The text was the user's to change, so removing the blanks is no edit of its own.
void EditorControl::trimLeftLines(int caretLine) {
    const QScopedValueRollback trimming(machineDepth_, machineDepth_ + 1);
    for (int line = markerFindPrevious(caretLine - 1, kEditedLineMask); line >= 0;
         line = markerFindPrevious(line - 1, kEditedLineMask)) {
        trimTrailingBlanks(line);
    }
    for (int line = markerFindNext(caretLine + 1, kEditedLineMask); line >= 0;
         line = markerFindNext(line + 1, kEditedLineMask)) {
        trimTrailingBlanks(line);
    }
}

void EditorControl::trimTrailingBlanks(int line) {
    markerDelete(line, kEditedLineMarker);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long textEnd = end;
    while (textEnd > start && isBlank(SendScintilla(SCI_GETCHARAT, textEnd - 1))) {
        --textEnd;
    }
    if (textEnd < end) {
        SendScintilla(SCI_DELETERANGE, textEnd, end - textEnd);
    }
}

}  // namespace zv
