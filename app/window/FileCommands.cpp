// The file commands: open and save in UTF-8 or EUC-KR, a new empty document, the template, and
// the question before text that was never written to a file goes.
#include <QStatusBar>
#include <QTabWidget>

#include <utility>

#include "app/editor/DocumentLoader.h"
#include "app/editor/EditorControl.h"
#include "app/goto/GotoPlace.h"
#include "app/recovery/CopyHeader.h"
#include "app/recovery/RecoveryKeeper.h"
#include "app/window/Editor_U.h"
#include "app/window/Template.h"

namespace zv {

namespace {

constexpr const char* kDiscardQuestion =
    "The text has changes that are not saved in any file.\nDo you want to discard them?";
constexpr const char* kSaveQuestion =
    "The text has changes that are not saved in any file.\nDo you want to save them?";
constexpr int kLossShownFor = 15000;

DocumentDecoding decoding(TEditor_F::Reading reading) {
    switch (reading) {
        case TEditor_F::Reading::Utf8:
            return DocumentDecoding::Utf8;
        case TEditor_F::Reading::ByMark:
            return DocumentDecoding::ByMark;
        case TEditor_F::Reading::ByContent:
        case TEditor_F::Reading::AsPlace:
            break;
    }
    return DocumentDecoding::ByContent;
}

// A place asked for from outside: its whole text decides whether it is UTF-8, so it is read whole.
LoadedFile loadPlaceFile(EditorControl& editor, const FileSystem& files, const std::string& path) {
    constexpr std::size_t kHeadBytes = 16384;
    const auto contents = files.readContents(path);
    const std::string_view bytes = contents->bytes();
    const DocumentText text = placeText(bytes, path);
    editor.replaceText(text.utf8);
    return {text.lineBreak, !IsUtf8File(bytes), std::string(bytes.substr(0, kHeadBytes))};
}

// A file's bytes, and how many characters had to be written as '?'.
struct EncodedFile {
    std::string bytes;
    std::size_t replaced = 0;
};

EncodedFile encoded(const DocumentText& text, bool ansi) {
    if (!ansi) {
        return {SaveUtf8(text), 0};
    }
    AnsiSave save = SaveAnsiCounting(text);
    return {std::move(save.bytes), save.replaced};
}

QString lossMessage(std::size_t replaced) {
    return replaced == 1 ? QString("1 character was saved as ? (not in EUC-KR)")
                         : QString("%1 characters were saved as ? (not in EUC-KR)").arg(replaced);
}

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
    if (!chosen || !mayReplaceText()) {
        return;
    }
    OpenDialog1.fileName = *chosen;
    const std::string name = chosen->toStdString();
    loadDocument(name, sender->objectName() == "menuOpenEUCKR" ? Reading::ByMark : Reading::Utf8);
    setSessionDocument(name, false);
}

// A file that cannot be read, or that is not well-formed UTF-8, fails before the editor changes.
// The file's state is taken before it is read: a change made meanwhile is noticed later.
void TEditor_F::loadDocument(const std::string& path, Reading reading) {
    const std::optional<FileStamp> before = platform().files.fileStamp(path);
    const LoadedFile loaded =
        reading == Reading::AsPlace
            ? loadPlaceFile(*SynEditFile, platform().files, path)
            : loadDocumentFile(*SynEditFile, platform().files, path, decoding(reading));
    lineBreak_ = loaded.lineBreak;
    unwrittenEdits_ = false;
    shown(path, reading, before);
    recovery_->loaded(path, loadedEncoding(loaded.head, loaded.byMark));
}

void TEditor_F::loadDocumentByContent(const std::string& path) {
    loadDocument(path, Reading::ByContent);
}

void TEditor_F::showText(DocumentText text) {
    SynEditFile->replaceText(text.utf8);
    lineBreak_ = text.lineBreak;
    unwrittenEdits_ = false;
}

// The editor now shows the file at `path` (none when empty), which was `stamp` on disk; it is
// read again the same way when another program changes it.
void TEditor_F::shown(const std::string& path, Reading reading,
                      const std::optional<FileStamp>& stamp) {
    shownFile_ = path;
    shownReading_ = reading;
    shownOnDisk_.take(stamp);
    markProblems();
}

void TEditor_F::SaveasClick(QObject* sender) {
    saveAs(sender->objectName() == "menuSaveEucKR");
}

// Whether the whole text is now in the chosen file. A code-page save that had to write '?' for
// characters the code page lacks leaves the text counted as not written.
bool TEditor_F::saveAs(bool ansi) {
    const std::optional<QString> chosen = context_.dialogs.saveFile(this, SaveDialog1);
    if (!chosen) {
        return false;
    }
    SaveDialog1.fileName = *chosen;
    const std::string name = chosen->toStdString();
    if (!mayWriteTo(name)) {
        return false;
    }
    bool written = false;
    try {
        const EncodedFile file = encoded({SynEditFile->utf8Text(), lineBreak_}, ansi);
        platform().files.writeFile(name, file.bytes);
        shown(name, ansi ? Reading::ByMark : Reading::Utf8, platform().files.fileStamp(name));
        if (file.replaced == 0) {
            textWritten();
            written = true;
        } else {
            unwrittenEdits_ = true;
            StatusBarMain->showMessage(lossMessage(file.replaced), kLossShownFor);
        }
        if (!ansi) {
            SynEditFile->setModifiedFlag(false);
        }
        recovery_->saved(name, ansi ? "CP949" : "UTF-8");
        setSessionDocument(name, true);
    } catch (const std::exception&) {
        showError("Cannot save " + name + ".");
    }
    return written;
}

void TEditor_F::menuNewClick(QObject*) {
    if (!mayReplaceText()) {
        return;
    }
    SynEditFile->clearAll();
    SynEditFile->setModifiedFlag(false);
    unwrittenEdits_ = false;
    shown({}, Reading::ByContent, std::nullopt);
}

void TEditor_F::menuXoblivoirClick(QObject*) {
    if (!mayReplaceText()) {
        return;
    }
    SynEditFile->clearAll();
    SynEditFile->setModifiedFlag(true);
    for (const char* line : xoblivoirTemplate()) {
        SynEditFile->appendLine(QString::fromUtf8(line));
    }
    unwrittenEdits_ = false;
    shown({}, Reading::ByContent, std::nullopt);
}

// Text typed since the last load or save would be lost: the user saves it first (the UTF-8 save,
// through its dialog), throws it away, or keeps it. A save that is cancelled or fails keeps it.
bool TEditor_F::mayReplaceText() {
    if (!unwrittenEdits_) {
        return true;
    }
    switch (context_.dialogs.message(this, {BoxKind::Plain,
                                            BoxType::Confirmation,
                                            BoxButtons::SaveDiscardCancel,
                                            kSaveQuestion,
                                            {}})) {
        case BoxAnswer::Save:
            return saveAs(false);
        case BoxAnswer::Discard:
            textDiscarded();
            return true;
        default:
            return false;
    }
}

// The same question without the save: Yes throws the text away, No keeps it.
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
        textDiscarded();
    }
    return discard;
}

// The whole text as the editor shows it is in the file just saved.
void TEditor_F::textWritten() {
    unwrittenEdits_ = false;
}

// The user chose to throw away the text's edits that were never written.
void TEditor_F::textDiscarded() {
    unwrittenEdits_ = false;
    recovery_->discarded(shownFile_);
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
