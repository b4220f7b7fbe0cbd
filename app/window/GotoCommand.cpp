// Going to a place in a source that was asked for from outside the window (a click in the PDF
// viewer runs `zuvevaraderi --goto FILE:LINE`).
#include <algorithm>
#include <utility>

#include "app/editor/EditorControl.h"
#include "app/goto/GotoPlace.h"
#include "app/goto/GotoReport.h"
#include "app/recovery/CopyHeader.h"
#include "app/recovery/RecoveryKeeper.h"
#include "app/window/Editor_U.h"

namespace zv {

// Going there is a command of the window too: places that arrive meanwhile (under its question)
// wait for it.
void TEditor_F::goToSource(const std::string& file, int line) {
    PlaceHold& places = context_.places;
    if (places.holding()) {
        places.keep({file, line});
        return;
    }
    {
        const PlaceHold::Scope going(places);
        goToPlace({file, line});
    }
    reportGotoWhenAsked(SynEditFile->caretLine());
}

// The question's box keeps the window's messages flowing, so more places may arrive while it is
// open: the last of them is the one the answer is for.
void TEditor_F::goToPlace(GotoRequest place) {
    bringToFront();
    try {
        if (!showsFile(place.file)) {
            const bool discard = mayDiscardText();
            place = context_.places.take().value_or(std::move(place));
            if (!showsFile(place.file)) {
                if (!discard) {
                    return;
                }
                const auto contents = platform().files.readContents(place.file);
                const std::string_view bytes = contents->bytes();
                showText(placeText(bytes, place.file));
                shownFile_ = place.file;
                markProblems();
                recovery_->loaded(place.file, loadedEncoding(bytes, !IsUtf8File(bytes)));
                OpenDialog1.fileName = QString::fromStdString(place.file);
                setSessionDocument(place.file, false);
            }
        }
        centreOnLine(place.line);
    } catch (const std::exception& failure) {
        showError(failure.what());
    }
}

// The same file under another name counts as the file shown: a link to its folder, or the
// physical path that SyncTeX records for a file opened through such a link.
bool TEditor_F::showsFile(const std::string& file) const {
    return !shownFile_.empty() &&
           (file == shownFile_ || platform().files.sameFile(file, shownFile_));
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
