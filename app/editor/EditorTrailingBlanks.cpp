// Trailing blanks: an edited line keeps none. The trim belongs to the user's edit; the caret and
// the selection keep their columns, beyond the end of a trimmed line if need be.
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/editor/Blanks.h"
#include "app/editor/EditorControl.h"

namespace zv {

namespace {

bool isPlainTyping(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = event.text();
    return modifiers == Qt::NoModifier && !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isPrint(); });
}

bool isOnlyBlanks(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch == u' '; });
}

}  // namespace

// Text typed at the caret with nothing selected. A blank at or beyond the end of the line moves
// the caret; other text there takes the blanks up to the caret first, in the same undo step.
// Typing that leaves the line without trailing blanks needs no undo group.
bool EditorControl::typeText(const QKeyEvent& event) {
    if (!isPlainTyping(event) || SendScintilla(SCI_GETSELECTIONS) != 1 || hasSelection() ||
        SendScintilla(SCI_GETOVERTYPE) != 0) {
        return false;
    }
    const Place caret = caretPlace();
    const bool atLineEnd =
        caret.position ==
        SendScintilla(SCI_GETLINEENDPOSITION, SendScintilla(SCI_LINEFROMPOSITION, caret.position));
    if (atLineEnd && isOnlyBlanks(event.text())) {
        setCaret({caretLine(), caretColumn() + static_cast<int>(event.text().size())});
        return true;
    }
    const QByteArray typed = event.text().toUtf8();
    if (!leavesTrailingBlank(caret.position, caret.position,
                             std::string_view(typed.constData(), typed.size()))) {
        typingOnly();
    }
    realiseVirtualSpace();
    return false;
}

// Backspace or Delete of one character with nothing selected: no undo group when the line keeps
// no trailing blank, so that Scintilla undoes a run of them in one step.
bool EditorControl::deleteCharacter(const QKeyEvent& event) {
    const Place caret = caretPlace();
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        SendScintilla(SCI_GETSELECTIONS) != 1 || hasSelection() || caret.virtualSpace > 0) {
        return false;
    }
    const bool back = event.key() == Qt::Key_Backspace;
    const long from = back ? SendScintilla(SCI_POSITIONBEFORE, caret.position) : caret.position;
    const long to = back ? caret.position : SendScintilla(SCI_POSITIONAFTER, caret.position);
    if (!leavesTrailingBlank(from, to, {})) {
        typingOnly();
    }
    return false;
}

// Whether the line that replacing `from`..`to` with `inserted` (no line break in it) makes ends
// in a blank.
bool EditorControl::leavesTrailingBlank(long from, long to, std::string_view inserted) const {
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, SendScintilla(SCI_LINEFROMPOSITION, to));
    if (to < end) {
        return isBlank(SendScintilla(SCI_GETCHARAT, end - 1));
    }
    if (!inserted.empty()) {
        return isBlank(inserted.back());
    }
    const long start =
        SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, from));
    return from > start && isBlank(SendScintilla(SCI_GETCHARAT, from - 1));
}

// Blanks up to a caret beyond the end of its line, as part of the user's edit.
void EditorControl::realiseVirtualSpace() {
    const Place caret = caretPlace();
    if (caret.virtualSpace == 0) {
        return;
    }
    const std::string blanks(static_cast<std::size_t>(caret.virtualSpace), ' ');
    SendScintilla(SCI_INSERTTEXT, static_cast<uintptr_t>(caret.position), blanks.c_str());
    SendScintilla(SCI_SETEMPTYSELECTION, caret.position + caret.virtualSpace);
}

// The ends of every selection keep their columns.
void EditorControl::trimEditedLines() {
    if (editedLines_.empty()) {
        return;
    }
    struct End {
        long line;
        long column;
    };
    auto endAt = [this](long position, long virtualSpace) {
        return End{SendScintilla(SCI_LINEFROMPOSITION, position),
                   SendScintilla(SCI_GETCOLUMN, position) + virtualSpace};
    };
    const long selections = SendScintilla(SCI_GETSELECTIONS);
    std::vector<std::pair<End, End>> ends;
    for (long n = 0; n < selections; ++n) {
        ends.emplace_back(endAt(SendScintilla(SCI_GETSELECTIONNANCHOR, n),
                                SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, n)),
                          endAt(SendScintilla(SCI_GETSELECTIONNCARET, n),
                                SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, n)));
    }
    std::vector<long> lines = std::exchange(editedLines_, {});
    std::ranges::sort(lines);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    bool trimmed = false;
    {
        const QScopedValueRollback trimming(machineDepth_, machineDepth_ + 1);
        for (const long line : lines) {
            trimmed = trimTrailingBlanks(line) || trimmed;
        }
    }
    if (!trimmed) {
        return;
    }
    auto place = [this](const End& end) {
        const long position = SendScintilla(SCI_FINDCOLUMN, end.line, end.column);
        return Place{position, end.column - SendScintilla(SCI_GETCOLUMN, position)};
    };
    for (long n = 0; n < selections; ++n) {
        const Place anchor = place(ends[n].first);
        const Place caret = place(ends[n].second);
        SendScintilla(SCI_SETSELECTIONNANCHOR, n, anchor.position);
        SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, n, anchor.virtualSpace);
        SendScintilla(SCI_SETSELECTIONNCARET, n, caret.position);
        SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, n, caret.virtualSpace);
    }
    userEdit();
}

bool EditorControl::trimTrailingBlanks(long line) {
    if (line >= SendScintilla(SCI_GETLINECOUNT)) {
        return false;
    }
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long textEnd = end;
    while (textEnd > start && isBlank(SendScintilla(SCI_GETCHARAT, textEnd - 1))) {
        --textEnd;
    }
    if (textEnd == end) {
        return false;
    }
    SendScintilla(SCI_DELETERANGE, textEnd, end - textEnd);
    return true;
}

}  // namespace zv
