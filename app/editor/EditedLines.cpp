/*
 * Keeps a small unordered list of marked lines and shifts it as line breaks are added or removed;
 * takeBesides hands over every mark except the caret's line.
 */
#include "app/editor/EditedLines.h"

#include <algorithm>

namespace zv {

void EditedLines::mark(int line) {
    if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) {
        lines_.push_back(line);
    }
}

void EditedLines::inserted(int line, int linesAdded) {
    for (int& marked : lines_) {
        if (marked > line) {
            marked += linesAdded;
        }
    }
}

void EditedLines::deleted(int line, int linesRemoved) {
    for (int& marked : lines_) {
        marked = marked > line + linesRemoved ? marked - linesRemoved : std::min(marked, line);
    }
    std::sort(lines_.begin(), lines_.end());
    lines_.erase(std::unique(lines_.begin(), lines_.end()), lines_.end());
}

bool EditedLines::anyBesides(int line) const {
    return std::any_of(lines_.begin(), lines_.end(), [line](int marked) { return marked != line; });
}

std::vector<int> EditedLines::takeBesides(int line) {
    std::vector<int> taken;
    std::erase_if(lines_, [&](int marked) {
        if (marked == line) {
            return false;
        }
        taken.push_back(marked);
        return true;
    });
    return taken;
}

}  // namespace zv
