// Going to a place in a source that was asked for from outside the window (a click in the PDF
// viewer runs `zuvevaraderi --goto FILE:LINE`).
#include <algorithm>
#include <utility>

#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"

namespace zv {

// The question's box keeps the window's messages flowing, so more places may arrive while it is
// open: the last of them is the one the answer is for.
void TEditor_F::goToSource(const std::string& file, int line) {
    if (askingForPlace_) {
        laterPlace_ = GotoRequest{file, line};
        return;
    }
    bringToFront();
    GotoRequest place{file, line};
    try {
        if (place.file != shownFile_) {
            askingForPlace_ = true;
            const bool discard = mayDiscardText();
            askingForPlace_ = false;
            place = std::exchange(laterPlace_, std::nullopt).value_or(place);
            if (place.file != shownFile_) {
                if (!discard) {
                    return;
                }
                loadDocumentByContent(place.file);
                OpenDialog1.fileName = QString::fromStdString(place.file);
                setSessionDocument(place.file, false);
            }
        }
        centreOnLine(place.line);
    } catch (const std::exception& failure) {
        showError(failure.what());
    }
}

void TEditor_F::bringToFront() {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

// The caret at the start of the line (the last line for one beyond the text), and that line in
// the middle of the view.
void TEditor_F::centreOnLine(int line) {
    SynEditFile->setCaret({line, 1});
    const long shown = SynEditFile->SendScintilla(QsciScintilla::SCI_LINESONSCREEN);
    const long row = SynEditFile->SendScintilla(QsciScintilla::SCI_VISIBLEFROMDOCLINE,
                                                SynEditFile->caretLine() - 1);
    SynEditFile->SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE,
                               std::max(0L, row - shown / 2));
}

}  // namespace zv
