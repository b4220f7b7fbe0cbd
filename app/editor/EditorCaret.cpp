// The caret, the selection and the word at a place, in lines and characters.
#include <algorithm>
#include <string>

#include "app/editor/EditorControl.h"

namespace zv {
namespace {

bool isAsciiWordCharacter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '_';
}

}  // namespace

// Converts a 1-based line and column, counted in characters rather than UTF-8 bytes, to a
// position. The line is clamped into the text, and a column past the line end becomes virtual
// space. Example: column 9 on a five-character line gives the line-end position with virtualSpace
// 3.
EditorControl::Place EditorControl::place(TextPoint point) const {
    const long lastLine = SendScintilla(SCI_GETLINECOUNT) - 1;
    const long line = std::clamp<long>(point.line - 1, 0, lastLine);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const long characters = SendScintilla(SCI_COUNTCHARACTERS, start, end);
    const long wanted = std::max(point.column - 1, 0);
    if (wanted >= characters) {
        return {end, wanted - characters};
    }
    return {SendScintilla(SCI_POSITIONRELATIVE, start, wanted), 0};
}

// The inverse of place: that same line end with virtualSpace 3 gives column 5 + 3 + 1 = 9.
TextPoint EditorControl::point(Place place) const {
    const long line = SendScintilla(SCI_LINEFROMPOSITION, place.position);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long characters = SendScintilla(SCI_COUNTCHARACTERS, start, place.position);
    return {static_cast<int>(line + 1), static_cast<int>(characters + place.virtualSpace + 1)};
}

EditorControl::Place EditorControl::caretPlace() const {
    const long selection = SendScintilla(SCI_GETMAINSELECTION);
    return {SendScintilla(SCI_GETSELECTIONNCARET, selection),
            SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, selection)};
}

EditorControl::Place EditorControl::anchorPlace() const {
    const long selection = SendScintilla(SCI_GETMAINSELECTION);
    return {SendScintilla(SCI_GETSELECTIONNANCHOR, selection),
            SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, selection)};
}

int EditorControl::caretLine() const {
    return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, caretPlace().position) + 1);
}

int EditorControl::caretColumn() const {
    return point(caretPlace()).column;
}

void EditorControl::setCaret(TextPoint point) {
    setSelection(point, point);
}

bool EditorControl::hasSelection() const {
    return SendScintilla(SCI_GETSELECTIONEMPTY) == 0;
}

TextPoint EditorControl::selectionBegin() const {
    // Begin and end take whichever of caret and anchor comes first or last, so they hold for
    // selections made in either direction.
    return point(std::min(caretPlace(), anchorPlace()));
}

TextPoint EditorControl::selectionEnd() const {
    return point(std::max(caretPlace(), anchorPlace()));
}

QString EditorControl::selectionText() const {
    const long begin = std::min(caretPlace(), anchorPlace()).position;
    const long end = std::max(caretPlace(), anchorPlace()).position;
    // Positions are byte offsets, so the buffer holds the UTF-8 bytes of the range; virtual space
    // adds no text.
    std::string text(end - begin, '\0');
    SendScintilla(SCI_GETTEXTRANGE, begin, end, text.data());
    return QString::fromStdString(text);
}

void EditorControl::selectPlaces(Place anchor, Place caret) {
    // SCI_SETSELECTION leaves a single selection, numbered 0, so the virtual space is set on it
    // afterwards.
    SendScintilla(SCI_SETSELECTION, caret.position, anchor.position);
    SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, anchor.virtualSpace);
    SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caret.virtualSpace);
}

void EditorControl::setSelection(TextPoint anchor, TextPoint caret) {
    selectPlaces(place(anchor), place(caret));
    SendScintilla(SCI_SCROLLCARET);
    // Makes the column just set the one that Up and Down keep to.
    SendScintilla(SCI_CHOOSECARETX);
}

QString EditorControl::wordAt(TextPoint point) const {
    const Place at = place(point);
    // A place in virtual space lies past the line's text, where no word is.
    if (at.virtualSpace > 0) {
        return {};
    }
    const long line = SendScintilla(SCI_LINEFROMPOSITION, at.position);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    std::string text(end - start, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, text.data());
    const std::size_t offset = at.position - start;
    // The scan works in bytes: the UTF-8 bytes of non-ASCII characters never pass
    // isAsciiWordCharacter, so words stop at them and Latin-1 decoding sees only ASCII. Example:
    // in "foo_bar baz", column 5 scans back to 0 and forward to 7, giving foo_bar; column 8 lands
    // on the space and gives nothing.
    if (offset >= text.size() || !isAsciiWordCharacter(text[offset])) {
        return {};
    }
    std::size_t first = offset;
    while (first > 0 && isAsciiWordCharacter(text[first - 1])) {
        --first;
    }
    std::size_t last = offset;
    while (last < text.size() && isAsciiWordCharacter(text[last])) {
        ++last;
    }
    return QString::fromLatin1(text.data() + first, static_cast<int>(last - first));
}

}  // namespace zv
