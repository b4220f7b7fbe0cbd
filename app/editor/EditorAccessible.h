// The accessible interface of the editor control.
//
// QScintilla's accessible text interface converts the caret to a character offset counted from
// the start of the text on every update of the view, and Qt creates accessibles for every shown
// widget even when no screen reader runs. Then the control gets a plain editable-text interface
// instead, so that a keystroke costs nothing in proportion to the document; when a screen reader
// runs as the control is first shown, QScintilla's full interface serves it.
#pragma once

namespace zv {

// Once per program; safe to call again.
void installEditorAccessibleFactory();

}  // namespace zv
