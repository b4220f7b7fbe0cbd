// Blanks as the editor treats them: spaces and tabs.
#pragma once

namespace zv {

inline bool isBlank(long ch) {
    return ch == ' ' || ch == '\t';
}

}  // namespace zv
