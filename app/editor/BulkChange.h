// Changes of the text that are not the user's (see EditorControl::BulkChange).
#pragma once

#include "app/editor/EditorControl.h"
#include "app/editor/EditorEvents.h"

namespace zv {

// Around a change of the text that is not the user's: no modification events (so no user edit),
// no undo record and, when asked, no word wrap, so that a whole new text is wrapped once
// afterwards, not on the way.
class EditorControl::BulkChange {
  public:
    BulkChange(EditorControl& editor, bool unwrap)
        : editor_(editor), wrap_(editor.wrapMode()), unwrap_(unwrap) {
        editor_.SendScintilla(SCI_SETMODEVENTMASK, 0);
        editor_.SendScintilla(SCI_SETUNDOCOLLECTION, false);
        if (unwrap_) {
            editor_.setWrapMode(WrapNone);
        }
    }
    ~BulkChange() {
        editor_.SendScintilla(SCI_SETUNDOCOLLECTION, true);
        editor_.SendScintilla(SCI_SETMODEVENTMASK, kModificationEvents);
        editor_.updateGutterWidth();
        if (unwrap_) {
            editor_.setWrapMode(wrap_);
        }
    }
    BulkChange(const BulkChange&) = delete;
    BulkChange& operator=(const BulkChange&) = delete;

  private:
    EditorControl& editor_;
    WrapMode wrap_;
    bool unwrap_;
};

}  // namespace zv
