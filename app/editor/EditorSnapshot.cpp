#include <cstring>

#include "app/editor/EditorControl.h"

namespace zv {

// Scintilla keeps the text in two parts around a gap; asking for either part alone does not
// close the gap, which a pointer to the whole text would (moving up to the whole text).
void EditorControl::copyText(std::string& into) const {
    const long length = SendScintilla(SCI_GETLENGTH);
    const long gap = SendScintilla(SCI_GETGAPPOSITION);
    into.resize(static_cast<std::size_t>(length));
    if (gap > 0) {
        const auto* before =
            reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, 0UL, gap));
        std::memcpy(into.data(), before, static_cast<std::size_t>(gap));
    }
    if (length > gap) {
        const auto* after = reinterpret_cast<const char*>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(gap), length - gap));
        std::memcpy(into.data() + gap, after, static_cast<std::size_t>(length - gap));
    }
}

}  // namespace zv
