// A large text laid out only where it is shown.
//
// Told to wrap words, Scintilla lays out every line of the text it has marked for wrapping (all
// of them after a load, a new width or a new font), in the background and before any caret move
// beyond the lines done: some microseconds a line, seconds for a large text. Here it never has
// more than a screenful to wrap:
// * a large text is handed over from its end to its start, each piece inserted before the last,
//   so that only the first piece's lines are marked (replaceLargeText);
// * its lines keep style 0, which the TeX highlighter never gives and which takes no room, until
//   they come into view: wrapping them costs next to nothing, and they count as one row each;
// * before the control paints, the lines in view still in style 0 are marked for wrapping (a line
//   break put in before them and taken out again, outside the undo history), and the highlighter
//   styles the lines in view and no others, so that Scintilla wraps them as it paints;
// * a new width is made Scintilla's without marking every line: one line in view is wrapped at
//   it first, and the lines laid out for the old width go back to style 0.
#include <QMetaObject>
#include <QResizeEvent>

#include <algorithm>
#include <string>

#include "app/editor/BulkChange.h"
#include "app/editor/EditorControl.h"

namespace zv {

// Called with the text empty, where telling Scintilla about style 0 costs nothing.
void EditorControl::enterLargeText(bool large) {
    largeText_ = large && lexer() == tex_;
    laidOut_ = false;
    wrapWidth_ = viewport()->width();
    tex_->setWindow(largeText_ ? std::optional<LineRange>(LineRange{}) : std::nullopt);
    SendScintilla(SCI_STYLESETVISIBLE, 0, !largeText_);
}

// What the user typed since the text was last painted has style 0, and so takes no room: the
// caret's line is styled before a vertical move goes by the caret's place in it.
void EditorControl::styleCaretLine() {
    const long line = SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    bool unstyled = false;
    for (long at = start; at < end && !unstyled; ++at) {
        unstyled = SendScintilla(SCI_GETSTYLEAT, at) == 0;
    }
    if (!unstyled) {
        return;
    }
    tex_->setWindow(LineRange{line, line});
    SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(start), end);
    tex_->setWindow(LineRange{});
    SendScintilla(SCI_CHOOSECARETX);
}

void EditorControl::paintEvent(QPaintEvent* event) {
    if (!largeText_) {
        QsciScintilla::paintEvent(event);
        return;
    }
    const LineRange view = linesInView();
    const bool caretWasShown = caretShown();
    layOutLines(view);
    tex_->setWindow(view);
    QsciScintilla::paintEvent(event);
    tex_->setWindow(LineRange{});
    // Lines wrapped into more rows may have pushed the caret out of view.
    if (caretWasShown && !caretShown()) {
        QMetaObject::invokeMethod(
            this, [this] { SendScintilla(SCI_SCROLLCARET); }, Qt::QueuedConnection);
    }
}

// The lines of the rows in view, the row partly shown at the bottom included.
LineRange EditorControl::linesInView() const {
    const long top = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long bottom = top + SendScintilla(SCI_LINESONSCREEN);
    const long last = SendScintilla(SCI_GETLINECOUNT) - 1;
    return {SendScintilla(SCI_DOCLINEFROMVISIBLE, top),
            std::min(last, SendScintilla(SCI_DOCLINEFROMVISIBLE, bottom))};
}

bool EditorControl::caretShown() const {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long y = SendScintilla(SCI_POINTYFROMPOSITION, 0, caret);
    return y >= 0 && y + SendScintilla(SCI_TEXTHEIGHT, 0) <= viewport()->height();
}

void EditorControl::layOutLines(LineRange lines) {
    long run = -1;  // the first line of a run of lines not laid out
    for (long line = lines.first; line <= lines.last + 1; ++line) {
        const bool unlaid =
            line <= lines.last && SendScintilla(SCI_LINELENGTH, line) > 0 &&
            SendScintilla(SCI_GETSTYLEAT, SendScintilla(SCI_POSITIONFROMLINE, line)) == 0;
        if (unlaid && run < 0) {
            run = line;
        } else if (!unlaid && run >= 0) {
            markForWrapping(run, line - run);
            laidOut_ = true;
            run = -1;
        }
    }
}

// The text, its selection, its target and its undo history are as they were; Scintilla has marked
// the lines for wrapping. (A selection end right where the breaks go in would not be.)
void EditorControl::markForWrapping(long first, long count) {
    const Place caret = selectionEnd(true);
    const Place anchor = selectionEnd(false);
    const long targetStart = SendScintilla(SCI_GETTARGETSTART);
    const long targetEnd = SendScintilla(SCI_GETTARGETEND);
    {
        BulkChange bulk(*this, false);
        const long at = SendScintilla(SCI_POSITIONFROMLINE, first);
        const std::string breaks(static_cast<std::size_t>(count), '\n');
        SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(at));
        SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(at));
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(breaks.size()), breaks.data());
        SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(at), count);
    }
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(targetStart));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(targetEnd));
    if (selectionEnd(true) != caret || selectionEnd(false) != anchor) {
        restoreSelection(anchor, caret);
    }
}

// The caret or the anchor of the selection, rectangular or not.
EditorControl::Place EditorControl::selectionEnd(bool caret) const {
    if (SendScintilla(SCI_SELECTIONISRECTANGLE) == 0) {
        return caret ? caretPlace() : anchorPlace();
    }
    if (caret) {
        return {SendScintilla(SCI_GETRECTANGULARSELECTIONCARET),
                SendScintilla(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)};
    }
    return {SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR),
            SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)};
}

void EditorControl::restoreSelection(Place anchor, Place caret) {
    if (SendScintilla(SCI_SELECTIONISRECTANGLE) != 0) {
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR,
                      static_cast<unsigned long>(anchor.position));
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE,
                      static_cast<unsigned long>(anchor.virtualSpace));
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, static_cast<unsigned long>(caret.position));
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE,
                      static_cast<unsigned long>(caret.virtualSpace));
        return;
    }
    SendScintilla(SCI_SETSELECTION, static_cast<unsigned long>(caret.position), anchor.position);
    SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, anchor.virtualSpace);
    SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caret.virtualSpace);
}

void EditorControl::resizeEvent(QResizeEvent* event) {
    if (largeText_) {
        keepWrapWidth();
    }
    QsciScintilla::resizeEvent(event);
    if (largeText_ && viewport()->width() != wrapWidth_) {
        wrapWidth_ = viewport()->width();
        forgetLayout();
    }
}

// Scintilla marks every line for wrapping when it finds the width it wrapped for changed: one line
// in view is wrapped at the new width before it looks.
void EditorControl::keepWrapWidth() {
    if (wrapMode() == WrapNone || SendScintilla(SCI_GETLENGTH) == 0) {
        return;
    }
    const long line = linesInView().first;
    markForWrapping(line, 1);
    SendScintilla(SCI_ENSUREVISIBLE, line);
}

// Every line goes back to style 0, to be laid out when it comes into view.
void EditorControl::forgetLayout() {
    if (!laidOut_) {
        return;
    }
    SendScintilla(SCI_STARTSTYLING, 0UL, 0L);
    SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(SendScintilla(SCI_GETLENGTH)), 0L);
    SendScintilla(SCI_STARTSTYLING, 0UL, 0L);
    laidOut_ = false;
}

// Scintilla has marked every line for wrapping (a new font, margin or zoom): it wraps them at
// once, which costs little with every line back in style 0.
void EditorControl::layOutAnew() {
    forgetLayout();
    SendScintilla(SCI_ENSUREVISIBLE, 0UL);
}

}  // namespace zv
