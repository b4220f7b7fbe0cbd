// The keys the control handles itself: enhanced End, smart tabs, block indent with Tab and
// Shift+Tab, Backspace back to the previous indentation level, and what typing does at the end of
// a line (see EditorTrailingBlanks.cpp).
#include <QKeyEvent>

#include <algorithm>

#include "app/editor/Blanks.h"
#include "app/editor/EditorControl.h"

namespace zv {
namespace {

// How far up the smart tab keys look for a line to align with.
constexpr int kLookBackLines = 1000;

bool isVerticalMove(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

}  // namespace

void EditorControl::keyPressEvent(QKeyEvent* event) {
    if (handleEditingKey(*event)) {
        event->accept();
        return;
    }
    if (largeText_ && isVerticalMove(event->key())) {
        styleCaretLine();
    }
    QsciScintilla::keyPressEvent(event);
}

bool EditorControl::handleEditingKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
        case Qt::Key_End:
            if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) {
                return false;
            }
            enhancedEnd(modifiers == Qt::ShiftModifier);
            return true;
        case Qt::Key_Tab:
            if (modifiers != Qt::NoModifier) {
                return false;
            }
            hasSelection() ? shiftSelectedLines(1) : smartTab();
            return true;
        case Qt::Key_Backtab:
            if (!hasSelection()) {
                return false;
            }
            shiftSelectedLines(-1);
            return true;
        case Qt::Key_Backspace:
            return (modifiers == Qt::NoModifier && smartTabDelete()) || deleteCharacter(event);
        case Qt::Key_Delete:
            return deleteCharacter(event);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The new line takes its indentation from a caret beyond the end of the line.
            realiseVirtualSpace();
            return false;
        default:
            return typeText(event);
    }
}

// End goes to the end of the line's last non-blank character, and from there (or on a line
// without one) to the end of the line.
void EditorControl::enhancedEnd(bool extendSelection) {
    const Place caret = caretPlace();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret.position);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long textEnd = end;
    while (textEnd > start && isBlank(SendScintilla(SCI_GETCHARAT, textEnd - 1))) {
        --textEnd;
    }
    const bool atTextEnd = caret.position == textEnd && caret.virtualSpace == 0;
    const long target = textEnd == start || atTextEnd ? end : textEnd;
    SendScintilla(extendSelection ? SCI_SETCURRENTPOS : SCI_SETEMPTYSELECTION, target);
    SendScintilla(SCI_SCROLLCARET);
    SendScintilla(SCI_CHOOSECARETX);
}

// Tab fills blanks up to the start of the next word of the nearest non-blank line above,
// counted from the caret's column; without one, up to the next tab stop. At the end of the line
// it only moves the caret there.
void EditorControl::smartTab() {
    const Place caret = caretPlace();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret.position);
    const long realColumn = SendScintilla(SCI_GETCOLUMN, caret.position);
    const int column = static_cast<int>(realColumn + caret.virtualSpace);
    int target = smartTabColumn(static_cast<int>(line), column);
    if (target <= column) {
        target = (column / tabWidth() + 1) * tabWidth();
    }
    if (caret.position == SendScintilla(SCI_GETLINEENDPOSITION, line)) {
        setCaret({static_cast<int>(line) + 1, caretColumn() + target - column});
        return;
    }
    const std::string blanks(target - realColumn, ' ');
    SendScintilla(SCI_INSERTTEXT, static_cast<uintptr_t>(caret.position), blanks.c_str());
    SendScintilla(SCI_GOTOPOS, caret.position + static_cast<long>(blanks.size()));
    SendScintilla(SCI_CHOOSECARETX);
}

// The column where the next word starts after `caretColumn` in the nearest line above `line`
// that holds more than blanks; 0 when there is no such word.
int EditorControl::smartTabColumn(int line, int caretColumn) const {
    for (int above = line - 1; above >= std::max(0, line - kLookBackLines); --above) {
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, above);
        if (SendScintilla(SCI_GETLINEINDENTPOSITION, above) == end) {
            continue;
        }
        long at = SendScintilla(SCI_FINDCOLUMN, above, caretColumn);
        if (SendScintilla(SCI_GETCOLUMN, at) < caretColumn) {
            return 0;
        }
        while (at < end && !isBlank(SendScintilla(SCI_GETCHARAT, at))) {
            ++at;
        }
        while (at < end && isBlank(SendScintilla(SCI_GETCHARAT, at))) {
            ++at;
        }
        return at < end ? static_cast<int>(SendScintilla(SCI_GETCOLUMN, at)) : 0;
    }
    return 0;
}

// Backspace with only blanks left of the caret goes back to the indentation of the nearest
// line above that is indented less than the caret's column (column 1 when there is none). On a
// line of blanks only, the blanks go and the caret goes to that column.
bool EditorControl::smartTabDelete() {
    const Place caret = caretPlace();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret.position);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    if (hasSelection() || (caret.position == start && caret.virtualSpace == 0)) {
        return false;
    }
    for (long at = start; at < caret.position; ++at) {
        if (!isBlank(SendScintilla(SCI_GETCHARAT, at))) {
            return false;
        }
    }
    const long column = SendScintilla(SCI_GETCOLUMN, caret.position) + caret.virtualSpace;
    const int target = previousIndentColumn(static_cast<int>(line), static_cast<int>(column));
    if (caret.position == SendScintilla(SCI_GETLINEENDPOSITION, line)) {
        if (caret.position > start) {
            SendScintilla(SCI_DELETERANGE, start, caret.position - start);
        }
        setCaret({static_cast<int>(line) + 1, target + 1});
        return true;
    }
    const long from = SendScintilla(SCI_FINDCOLUMN, line, target);
    const std::string padding(target - SendScintilla(SCI_GETCOLUMN, from), ' ');
    beginUndoAction();
    SendScintilla(SCI_DELETERANGE, from, caret.position - from);
    SendScintilla(SCI_INSERTTEXT, static_cast<uintptr_t>(from), padding.c_str());
    endUndoAction();
    SendScintilla(SCI_GOTOPOS, from + static_cast<long>(padding.size()));
    SendScintilla(SCI_CHOOSECARETX);
    return true;
}

int EditorControl::previousIndentColumn(int line, int caretColumn) const {
    for (int above = line - 1; above >= std::max(0, line - kLookBackLines); --above) {
        const long indentEnd = SendScintilla(SCI_GETLINEINDENTPOSITION, above);
        if (indentEnd == SendScintilla(SCI_GETLINEENDPOSITION, above)) {
            continue;
        }
        const int indent = static_cast<int>(SendScintilla(SCI_GETLINEINDENTATION, above));
        if (indent < caretColumn) {
            return indent;
        }
    }
    return 0;
}

// Tab and Shift+Tab with a selection indent and unindent every line it touches by a tab width
// (a line it only touches at its start is left out), then select those lines whole.
void EditorControl::shiftSelectedLines(int direction) {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long first = SendScintilla(SCI_LINEFROMPOSITION, std::min(caret, anchor));
    long last = SendScintilla(SCI_LINEFROMPOSITION, std::max(caret, anchor));
    if (last > first && SendScintilla(SCI_POSITIONFROMLINE, last) == std::max(caret, anchor)) {
        --last;
    }
    beginUndoAction();
    for (long line = first; line <= last; ++line) {
        const long indent = SendScintilla(SCI_GETLINEINDENTATION, line);
        const bool empty = SendScintilla(SCI_POSITIONFROMLINE, line) ==
                           SendScintilla(SCI_GETLINEENDPOSITION, line);
        if (!(direction > 0 && empty)) {
            SendScintilla(SCI_SETLINEINDENTATION, line,
                          std::max(0L, indent + direction * tabWidth()));
        }
    }
    endUndoAction();
    const long begin = SendScintilla(SCI_POSITIONFROMLINE, first);
    const long end = last + 1 < SendScintilla(SCI_GETLINECOUNT)
                         ? SendScintilla(SCI_POSITIONFROMLINE, last + 1)
                         : SendScintilla(SCI_GETLINEENDPOSITION, last);
    if (caret >= anchor) {
        SendScintilla(SCI_SETSELECTION, end, begin);
    } else {
        SendScintilla(SCI_SETSELECTION, begin, end);
    }
}

}  // namespace zv
