// What the editor control asks Scintilla to report, and how it marks the lines the user edited.
#pragma once

#include <Qsci/qsciscintillabase.h>

namespace zv {

// Insertions and deletions are reported by their "before" notifications only. For every
// "inserted" or "deleted" notification QScintilla copies the text and, for accessibility, counts
// the characters from the start of the text to the change: a cost in proportion to the document
// on every keystroke. The "before" notifications come without either.
inline constexpr int kModificationEvents =
    QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE;

// The invisible marker on a line the user edited; Scintilla keeps it on its line as lines come
// and go above it.
inline constexpr int kEditedLineMarker = 24;

}  // namespace zv
