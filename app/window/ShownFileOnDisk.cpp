// The shown file on disk: a change or removal by another program is told when the window is next
// activated, and a save asks before it writes over such a change or over another file.
#include <QScopedValueRollback>
#include <QStatusBar>

#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"

namespace zv {

namespace {

constexpr int kNoticeShownFor = 15000;

}  // namespace

// One look at the file (a stat); each change is told once. Without edits that were never
// written the file is read again; with them the user decides.
void TEditor_F::checkShownFileOnDisk() {
    if (role_ != WindowRole::Main || checkingDisk_ || !shownOnDisk_.taken()) {
        return;
    }
    const std::optional<FileStamp> now = platform().files.fileStamp(shownFile_);
    if (!shownOnDisk_.isNewChange(now)) {
        return;
    }
    shownOnDisk_.told(now);
    const QScopedValueRollback checking(checkingDisk_, true);
    if (!now) {
        unwrittenEdits_ = true;  // the text is in no file any more
        context_.dialogs.message(
            this, {BoxKind::Plain,
                   BoxType::Warning,
                   BoxButtons::Ok,
                   shownFile_ + " has been removed by another program.\n"
                                "The text is only in the editor now: save it to keep it.",
                   {}});
        return;
    }
    if (unwrittenEdits_) {
        if (context_.dialogs.message(
                this, {BoxKind::Plain,
                       BoxType::Confirmation,
                       BoxButtons::YesNo,
                       shownFile_ + " has been changed by another program.\n"
                                    "Load it again and throw away the changes in the editor?",
                       {}}) != BoxAnswer::Yes) {
            return;
        }
        textDiscarded();
    }
    reloadShownFile();
}

// Read again the way it was read before; the caret stays where it was.
void TEditor_F::reloadShownFile() {
    const TextPoint caret = SynEditFile->caret();
    try {
        loadDocument(shownFile_, shownReading_);
    } catch (const std::exception& failure) {
        showError(failure.what());
        return;
    }
    SynEditFile->setCaret(caret);
    StatusBarMain->showMessage(QString::fromStdString(shownFile_) +
                                   " was changed by another program and has been loaded again.",
                               kNoticeShownFor);
}

// Replacing a file other than the shown one (the same file under any name is the shown one), or
// the shown file changed by another program since it was loaded or saved, needs the user's Yes.
bool TEditor_F::mayWriteTo(const std::string& name) {
    const std::optional<FileStamp> target = platform().files.fileStamp(name);
    if (!target) {
        return true;
    }
    const std::optional<FileStamp>& taken = shownOnDisk_.taken();
    const bool editing =
        !shownFile_.empty() && (name == shownFile_ || (taken && taken->sameFile(*target)));
    std::string question;
    if (!editing) {
        question = name + " exists and is not the file you are editing. Replace it?";
    } else if (shownOnDisk_.isNewChange(target)) {
        shownOnDisk_.told(target);
        question = name +
                   " has been changed by another program since it was opened or saved.\n"
                   "Save over it?";
    } else {
        return true;
    }
    return context_.dialogs.message(
               this, {BoxKind::Plain, BoxType::Confirmation, BoxButtons::YesNo, question, {}}) ==
           BoxAnswer::Yes;
}

}  // namespace zv
