// Start-up, activation and the status bar.
#include <QLabel>
#include <QTabWidget>

#include "app/editor/EditorControl.h"
#include "app/recovery/RecoveryKeeper.h"
#include "app/window/Editor_U.h"
#include "outside/Text.h"
#include "session/IniFile.h"

namespace zv {

namespace {

constexpr const char* kTeXLiveWarning =
    "zuveVaraderi는 Zadirede의 축소형이므로\r\n"
    "설치경로상에 TeXLive가 들어가 있어야 정상적으로 동작합니다.";
constexpr int kDefaultFontSize = 11;
constexpr int kLargestFontSize = 1000;

}  // namespace

void TEditor_F::FormCreate(QObject*) {
    if (!context_.TheTeX) {
        context_.TheTeX = std::make_unique<TTeX>(platform());
    }
    // The settings' font comes before the document, so that a large text is not laid out once
    // for each font; a document that cannot be loaded ends the handler with the designed font.
    const QFont designedFont = SynEditFile->editorFont();
    const QColor designedColour = SynEditFile->textColour();
    applyEditorFontFromSettings();
    // The correction window does not take the command line's document again: that would change
    // the session's document in the middle of the command that opened it.
    if (role_ == WindowRole::Main) {
        try {
            startupDocument();
        } catch (...) {
            SynEditFile->setEditorFont(designedFont, designedColour);
            throw;
        }
        recovery_->offerAtStart();
    }
    PageControl_Editor->setCurrentIndex(0);
}

void TEditor_F::startupDocument() {
    const FileSystem& files = platform().files;
    const std::string own =
        upperAscii(absolutePath(files.style(), files.currentDirectory(), files.programPath()));
    if (own.find("ZUVEVARADERI") == std::string::npos) {
        return;
    }
    setWindowTitle(kEditorCaption);
    if (own.find("TEXLIVE") == std::string::npos) {
        context_.dialogs.message(
            this,
            {BoxKind::UnicodeDialog, BoxType::Information, BoxButtons::Ok, kTeXLiveWarning, {}});
    }
    const std::string argument =
        context_.arguments.isEmpty() ? std::string() : context_.arguments.first().toStdString();
    session().SetDocument(argument.empty()
                              ? argument
                              : absolutePath(files.style(), files.currentDirectory(), argument));
    const std::string& name = session().FileName;
    if (!name.empty()) {
        OpenDialog1.fileName = QString::fromStdString(name);
        loadDocumentByContent(name);
    }
}

// The editor font named in the settings file; nothing is written there.
void TEditor_F::applyEditorFontFromSettings() {
    IniFile ini(platform().files, session().SettingsFileName());
    const std::string name = ini.readString("Zadirede", "EditorFontName", "");
    const long size = ini.readInteger("Zadirede", "EditorFontSize", 0);
    QFont font(name.empty() ? QString("gulimche") : QString::fromStdString(name));
    font.setPointSize(size > 0 && size <= kLargestFontSize ? static_cast<int>(size)
                                                           : kDefaultFontSize);
    SynEditFile->setEditorFont(font);
}

void TEditor_F::FormActivate(QObject*) {
    SynEditFile->setFocus();
    checkShownFileOnDisk();
}

void TEditor_F::TimerMainTimer(QObject*) {
    const QString modified = SynEditFile->modifiedFlag() ? " modified" : "";
    panels_[0]->setText(QString::fromStdString(session().FileName) + modified);
    showCaretPlace();
    const QFont font = SynEditFile->editorFont();
    panels_[2]->setText(font.family() + QString::asprintf(" %d", font.pointSize()));
}

void TEditor_F::showCaretPlace() {
    panels_[1]->setText(QString::asprintf("C:%d L:%d %d Lines", SynEditFile->caretColumn(),
                                          SynEditFile->caretLine(), SynEditFile->textLineCount()));
}

QString TEditor_F::panelText(int index) const {
    return panels_.at(index)->text();
}

}  // namespace zv
