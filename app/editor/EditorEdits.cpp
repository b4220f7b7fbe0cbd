// The user's edits: the modified flag, the user-edit signal, and the trailing blanks that go from
// the lines an edit leaves them on, within that edit.
#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaObject>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/editor/EditorControl.h"

namespace zv {

// Everything Scintilla changes while the control handles one event of the user (a key, an
// input-method commit, a drop, a click that pastes, a menu command), together with the trim of
// the lines that change leaves trailing blanks on, is one undo step: the undo group opens at the
// first change. Plain typing opens none, so that Scintilla keeps undoing a run of typing in one
// step; it cannot leave trailing blanks (see typeText).
class EditorControl::UserEdit {
  public:
    explicit UserEdit(EditorControl& editor) : editor_(editor) { editor_.beginUserEdit(); }
    ~UserEdit() { editor_.endUserEdit(); }
    UserEdit(const UserEdit&) = delete;
    UserEdit& operator=(const UserEdit&) = delete;

  private:
    EditorControl& editor_;
};

namespace {

// The events through which the user edits: keys, input methods, clicks (a middle click pastes),
// drags and drops, the context menu.
bool mayEdit(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool EditorControl::event(QEvent* event) {
    if (!mayEdit(event->type())) {
        return QsciScintilla::event(event);
    }
    const UserEdit edit(*this);
    return QsciScintilla::event(event);
}

bool EditorControl::viewportEvent(QEvent* event) {
    if (!mayEdit(event->type())) {
        return QsciScintilla::viewportEvent(event);
    }
    const UserEdit edit(*this);
    return QsciScintilla::viewportEvent(event);
}

// The standard menu, run while the click is handled, so that its commands are the click's edit.
void EditorControl::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (menu) {
        menu->exec(event->globalPos());
    }
}

void EditorControl::cut() {
    const UserEdit edit(*this);
    QsciScintilla::cut();
}

void EditorControl::paste() {
    const UserEdit edit(*this);
    QsciScintilla::paste();
}

void EditorControl::beginUserEdit() {
    if (editDepth_++ == 0) {
        coalescing_ = false;
        undoneOrRedone_ = false;
    }
}

void EditorControl::endUserEdit() {
    if (--editDepth_ > 0) {
        return;
    }
    takePendingInsertion();
    if (undoneOrRedone_ || preediting_) {
        editedLines_.clear();
    } else {
        trimEditedLines();
    }
    if (groupOpen_) {
        groupOpen_ = false;
        SendScintilla(SCI_ENDUNDOACTION);
    }
}

// The event is plain typing: it needs no undo group of its own.
void EditorControl::typingOnly() {
    coalescing_ = !groupOpen_;
}

void EditorControl::onModified(int position, int type, int length) {
    tex_->forgetFrom(SendScintilla(SCI_LINEFROMPOSITION, position));
    const bool byUser = (type & SC_PERFORMED_USER) != 0;
    undoneOrRedone_ = undoneOrRedone_ || !byUser;
    if (editDepth_ > 0 && byUser && !coalescing_ && !groupOpen_) {
        groupOpen_ = true;
        SendScintilla(SCI_BEGINUNDOACTION);
    }
    if (machineDepth_ > 0) {
        return;
    }
    if (editDepth_ > 0 && byUser) {
        trackEdit(position, type, length);
    }
    userEdit();
}

void EditorControl::userEdit() {
    modified_ = true;
    emit userEdited();
}

void EditorControl::forgetEdits() {
    editedLines_.clear();
    pendingInsertion_.reset();
    emptyLine_ = false;
}

// The lines of the edit in progress, kept as line numbers through its later changes. How many
// lines an insertion adds shows only once it is done: at the next change, or the edit's end.
void EditorControl::trackEdit(int position, int type, int length) {
    takePendingInsertion();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, position);
    if ((type & SC_MOD_BEFOREINSERT) != 0) {
        pendingInsertion_ = PendingInsertion{line, SendScintilla(SCI_GETLINECOUNT)};
        return;
    }
    const long removed = SendScintilla(SCI_LINEFROMPOSITION, position + length) - line;
    for (long& edited : editedLines_) {
        edited = edited > line + removed ? edited - removed : std::min(edited, line);
    }
    editedLines_.push_back(line);
}

void EditorControl::takePendingInsertion() {
    if (!pendingInsertion_) {
        return;
    }
    const PendingInsertion insertion = *std::exchange(pendingInsertion_, std::nullopt);
    const long added = SendScintilla(SCI_GETLINECOUNT) - insertion.linesBefore;
    for (long& edited : editedLines_) {
        edited += edited > insertion.line ? added : 0;
    }
    for (long line = insertion.line; line <= insertion.line + added; ++line) {
        editedLines_.push_back(line);
    }
}

// Scintilla reports UI updates while it paints, when the gutter must keep its width: it changes
// from the event loop.
void EditorControl::onUpdateUi() {
    if (!settleQueued_ && gutterOutdated()) {
        settleQueued_ = true;
        QMetaObject::invokeMethod(this, &EditorControl::settle, Qt::QueuedConnection);
    }
}

void EditorControl::settle() {
    settleQueued_ = false;
    updateGutterWidth();
}

}  // namespace zv
