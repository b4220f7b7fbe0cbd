// Struck-out text. Scintilla's styles know no strikeout, so while the editor font asks for it an
// indicator strikes the whole text through, laid over the text again after every change (text
// typed at the very start of the text would otherwise stand outside it).
#include <QMetaObject>

#include "app/editor/EditorControl.h"

namespace zv {
namespace {

constexpr int kStrikeOutIndicator = QsciScintillaBase::INDIC_CONTAINER;

}  // namespace

void EditorControl::configureStrikeOut() {
    SendScintilla(SCI_INDICSETSTYLE, kStrikeOutIndicator, INDIC_STRIKE);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (!font_.strikeOut() || (updated & SC_UPDATE_CONTENT) == 0 || strikeOutQueued_) {
            return;
        }
        // Scintilla reports while it paints, when the indicators must stay as they are.
        strikeOutQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                strikeOutQueued_ = false;
                strikeOutText();
            },
            Qt::QueuedConnection);
    });
}

void EditorControl::strikeOutText() {
    const long length = SendScintilla(SCI_GETLENGTH);
    SendScintilla(SCI_INDICSETFORE, kStrikeOutIndicator, colour_);
    SendScintilla(SCI_SETINDICATORCURRENT, kStrikeOutIndicator);
    SendScintilla(font_.strikeOut() ? SCI_INDICATORFILLRANGE : SCI_INDICATORCLEARRANGE, 0L, length);
}

}  // namespace zv
