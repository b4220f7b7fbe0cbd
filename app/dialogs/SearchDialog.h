// A modeless find or replace dialog, as the window's search commands use it: it keeps its texts
// and choices between showings, and reports each button pressed through a callback, with the
// button's flag (frFindNext, frReplace or frReplaceAll) set in its options and the other two
// cleared. Option values are the find dialogs' flags (app/search/SearchOptions.h).
#pragma once

#include <QString>
#include <functional>

namespace zv {

enum class SearchDialogKind {
    Find,     // search text, direction, match case, whole word; Find Next
    Replace,  // search and replacement texts, match case, whole word; Find Next, Replace,
              // Replace All; always reports frDown
};

class SearchDialog {
  public:
    virtual ~SearchDialog() = default;

    virtual QString findText() const = 0;
    virtual void setFindText(const QString& text) = 0;
    virtual QString replaceText() const = 0;
    // The direction, the boxes, which boxes are hidden, and the last button pressed.
    virtual unsigned options() const = 0;
    virtual void setOptions(unsigned options) = 0;
    // Shows the dialog without blocking, or brings it to the front when it is shown.
    virtual void execute() = 0;

    std::function<void()> onFind;     // Find Next
    std::function<void()> onReplace;  // Replace, Replace All
};

}  // namespace zv
