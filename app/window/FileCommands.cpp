// The file commands: open and save in UTF-8 or EUC-KR, a new empty document, the template.
#include <QTabWidget>

#include "app/editor/EditorControl.h"
#include "app/recovery/CopyHeader.h"
#include "app/recovery/RecoveryKeeper.h"
#include "app/window/Editor_U.h"
#include "app/window/Template.h"

namespace zv {

namespace {

constexpr const char* kDiscardQuestion =
    "The text has changes that are not saved in any file.\nDo you want to discard them?";

}  // namespace

std::vector<FileFilter> documentFilters() {
    return {{"텍(TeX)  화일", "*.TeX"},
            {"로그(Log) 화일", "*.Log"},
            {"스타일(Style) 화일", "*.sty"},
            {"클래스(class) 화일", "*.cls"},
            {"모든 화일", "*.*"}};
}

void TEditor_F::OpenFileClick(QObject* sender) {
    const std::optional<QString> chosen = context_.dialogs.openFile(this, OpenDialog1);
    if (!chosen || !mayDiscardText()) {
        return;
    }
    OpenDialog1.fileName = *chosen;
    const std::string name = chosen->toStdString();
    loadDocument(name, sender->objectName() == "menuOpenEUCKR");
    setSessionDocument(name, false);
}

// A file that cannot be read, or that is not well-formed UTF-8, fails before the editor changes.
void TEditor_F::loadDocument(const std::string& path, bool byMark) {
    loadFile(path, byMark ? DocumentDecoding::ByMark : DocumentDecoding::Utf8);
}

void TEditor_F::loadDocumentByContent(const std::string& path) {
    loadFile(path, DocumentDecoding::ByContent);
}

void TEditor_F::loadFile(const std::string& path, DocumentDecoding decoding) {
    const LoadedFile loaded = loadDocumentFile(*SynEditFile, platform().files, path, decoding);
    lineBreak_ = loaded.lineBreak;
    unwrittenEdits_ = false;
    shownFile_ = path;
    markProblems();
    recovery_->loaded(path, loadedEncoding(loaded.head, loaded.byMark));
}

void TEditor_F::showText(DocumentText text) {
    SynEditFile->replaceText(text.utf8);
    lineBreak_ = text.lineBreak;
    unwrittenEdits_ = false;
}

void TEditor_F::SaveasClick(QObject* sender) {
    const std::optional<QString> chosen = context_.dialogs.saveFile(this, SaveDialog1);
    if (!chosen) {
        return;
    }
    SaveDialog1.fileName = *chosen;
    const std::string name = chosen->toStdString();
    try {
        const DocumentText text{SynEditFile->utf8Text(), lineBreak_};
        const bool ansi = sender->objectName() == "menuSaveEucKR";
        platform().files.writeFile(name, ansi ? SaveAnsi(text) : SaveUtf8(text));
        unwrittenEdits_ = false;
        shownFile_ = name;
        markProblems();
        if (!ansi) {
            SynEditFile->setModifiedFlag(false);
        }
        recovery_->saved(name, ansi ? "CP949" : "UTF-8");
        setSessionDocument(name, true);
    } catch (const std::exception&) {
        showError("Cannot save " + name + ".");
    }
}

void TEditor_F::menuNewClick(QObject*) {
    if (!mayDiscardText()) {
        return;
    }
    SynEditFile->clearAll();
    SynEditFile->setModifiedFlag(false);
    unwrittenEdits_ = false;
    shownFile_.clear();
    markProblems();
}

void TEditor_F::menuXoblivoirClick(QObject*) {
    if (!mayDiscardText()) {
        return;
    }
    SynEditFile->clearAll();
    SynEditFile->setModifiedFlag(true);
    for (const char* line : xoblivoirTemplate()) {
        SynEditFile->appendLine(QString::fromUtf8(line));
    }
    unwrittenEdits_ = false;
    shownFile_.clear();
    markProblems();
}

// Text typed since the last load or save would be lost: the user decides.
bool TEditor_F::mayDiscardText() {
    if (!unwrittenEdits_) {
        return true;
    }
    const bool discard =
        context_.dialogs.message(
            this,
            {BoxKind::Plain, BoxType::Confirmation, BoxButtons::YesNo, kDiscardQuestion, {}}) ==
        BoxAnswer::Yes;
    if (discard) {
        recovery_->discarded(shownFile_);
    }
    return discard;
}

// The session follows an open or a save at once, or, while a build command still waits for a
// tool, when that command has ended, so that no command changes documents half-way. A save also
// shows the session's document as the page's caption.
void TEditor_F::setSessionDocument(const std::string& name, bool fromSave) {
    TEditor_F* captionOf = fromSave ? this : nullptr;
    if (context_.runningCommands > 0) {
        context_.pendingDocument = EditorContext::PendingDocument{name, captionOf};
        return;
    }
    session().SetDocument(name);
    if (captionOf != nullptr) {
        PageControl_Editor->setTabText(0, QString::fromStdString(session().FileName));
    }
}

}  // namespace zv
