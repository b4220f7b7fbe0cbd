// What the editor control asks Scintilla to report.
#pragma once

#include <Qsci/qsciscintillabase.h>

namespace zv {

// Insertions and deletions are reported by their "before" notifications only. For every
// "inserted" or "deleted" notification QScintilla copies the text and, for accessibility, counts
// the characters from the start of the text to the change: a cost in proportion to the document
// on every keystroke. The "before" notifications come without either.
inline constexpr int kModificationEvents =
    QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE;

}  // namespace zv
