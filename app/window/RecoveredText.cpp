// Text taken back from a recovery copy after the editor that held it went away.
#include <utility>

#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"

namespace zv {

void TEditor_F::showRecoveredText(DocumentText text, const std::string& source, int caretLine) {
    showText(std::move(text));
    unwrittenEdits_ = true;
    SynEditFile->setModifiedFlag(true);
    if (!source.empty() && source != shownFile_) {
        OpenDialog1.fileName = QString::fromStdString(source);
        setSessionDocument(source, false);
    }
    shownFile_ = source;
    centreOnLine(caretLine);
}

}  // namespace zv
