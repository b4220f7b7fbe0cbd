// The lines the user has edited since the caret was last elsewhere, followed through later
// insertions and deletions of lines, so that their trailing blanks can be removed once the caret
// has left them. Lines are 0-based; only a handful are ever held.
#pragma once

#include <vector>

namespace zv {

class EditedLines {
  public:
    void mark(int line);
    // Text was inserted in `line`, adding `linesAdded` line breaks after it.
    void inserted(int line, int linesAdded);
    // Text was deleted from `line` on, removing `linesRemoved` line breaks: the lines after it
    // that lost their break become part of it.
    void deleted(int line, int linesRemoved);
    bool anyBesides(int line) const;
    // The marked lines other than `line`, now forgotten.
    std::vector<int> takeBesides(int line);
    void clear() { lines_.clear(); }

  private:
    std::vector<int> lines_;
};

}  // namespace zv
