// The editor window `TEditor_F`: one TeX source in an editor control, the menus, the status bar,
// and the dispatch of the build commands to the session object. Its handlers keep the names of
// the window's components and serve several menu items by looking at the item chosen (the
// sender). They are defined by concern: start-up and status bar (StartupAndStatus.cpp), file
// commands (FileCommands.cpp), build commands (BuildCommands.cpp), the small edit commands
// (EditCommands.cpp), search and replace (SearchCommands.cpp), printing and the font
// (PrintAndFont.cpp), going to a place asked for from outside (GotoCommand.cpp).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/codec/DocumentCodec.h"
#include "app/dialogs/Dialogs.h"
#include "app/editor/DocumentLoader.h"
#include "app/goto/GotoMessage.h"
#include "app/goto/PlaceHold.h"
#include "app/goto/PlaceHoldingDialogs.h"
#include "app/search/TextSearch.h"
#include "app/window/ShownFileState.h"
#include "session/TTeX_U.h"

class QLabel;
class QTabWidget;
class QTimer;
class QsciLexer;
class QsciPrinter;

namespace zv {

class BuildProblems;
class ConsolePane;
class EditorControl;
class RecoveryKeeper;

// What every window of the program shares: the platform, the dialogs, the console pane and the
// one session object of the run.
class TEditor_F;

struct EditorContext {
    EditorContext(Platform platform, Dialogs& dialogs, ConsolePane& console,
                  QStringList arguments = {})
        : platform(platform),
          heldDialogs(dialogs, places),
          dialogs(heldDialogs),
          console(console),
          arguments(std::move(arguments)) {}

    Platform platform;  // a bundle of references, kept by value
    // Places asked for from outside wait while a command, a dialog or a box of a window runs.
    PlaceHold places;
    PlaceHoldingDialogs heldDialogs;
    Dialogs& dialogs;  // the dialogs given, holding places while one is shown
    ConsolePane& console;
    QStringList arguments;                // the command line after the program's name
    std::unique_ptr<TTeX> TheTeX;         // created by the first window, kept for the whole run
    std::function<void()> relayConsoles;  // pumps the consoles of tools nobody waits for
    int runningCommands = 0;              // build commands still waiting for a tool, in any window
    // A document opened or saved while a build command ran, and the window whose page caption
    // follows it (the one that saved it; none after an open).
    struct PendingDocument {
        std::string name;
        TEditor_F* captionOf = nullptr;
    };
    std::optional<PendingDocument> pendingDocument;
    // The user closed the window while a build command waited and chose to stop it: what is left
    // of that command shows no box.
    bool stoppedForExit = false;
    // Where the main window keeps recovery copies of unsaved text; empty: none are kept.
    std::string recoveryFolder;
};

// The main window, or the second window of the class in which the user corrects the fontconfig
// configuration while the session waits for a message box.
enum class WindowRole { Main, ConfigEditor };

class TEditor_F : public QMainWindow {
    Q_OBJECT

  public:
    using Handler = void (TEditor_F::*)(QObject* sender);
    // How a document was read, so that it can be read again the same way.
    // AsPlace: as a place asked for from outside is read (GotoPlace.h).
    enum class Reading { Utf8, ByMark, ByContent, AsPlace };

    TEditor_F(EditorContext& context, WindowRole role = WindowRole::Main);
    ~TEditor_F() override;

    // Components, named as on the form.
    QTabWidget* PageControl_Editor = nullptr;
    QWidget* tbshFile1 = nullptr;
    EditorControl* SynEditFile = nullptr;
    QStatusBar* StatusBarMain = nullptr;
    QsciLexer* SynXMLSyn1 = nullptr;  // the TeX highlighter belongs to the editor control
    QTimer* TimerMain = nullptr;
    FileDialogSetup OpenDialog1;
    FileDialogSetup SaveDialog1;
    // The modeless search dialogs; created with the window, hidden until their command.
    std::unique_ptr<SearchDialog> FindDialog;
    std::unique_ptr<SearchDialog> ReplaceDialog;
    std::unique_ptr<SearchDialog> RegExDialog;
    // The printer the print dialog sets up: it keeps the printer (or PDF file) and the range
    // chosen last for the next showing. Each printout takes it over, and a new one remembers the
    // same choices.
    std::unique_ptr<QsciPrinter> SynEditPrint;
    // The font the font dialog shows next: "Tahoma", 8 points, black at start, then the last
    // choice.
    FontChoice FontDialogs;

    // Start-up and status bar.
    void FormCreate(QObject* sender);
    void FormActivate(QObject* sender);
    void TimerMainTimer(QObject* sender);
    // Build commands (F5 to F8).
    void MenuZadiredeDoClick(QObject* sender);
    // Edit commands, About and Exit.
    void menuCopyClick(QObject* sender);
    void Paste1Click(QObject* sender);
    void undo1Click(QObject* sender);
    void menuAboutClick(QObject* sender);
    void MenuExitClick(QObject* sender);
    // File commands.
    void OpenFileClick(QObject* sender);
    void SaveasClick(QObject* sender);
    void menuNewClick(QObject* sender);
    void menuXoblivoirClick(QObject* sender);
    // Search and replace.
    void menFindClick(QObject* sender);
    void FindDialogFind(QObject* sender);
    void menSearchandRepalceClick(QObject* sender);
    void ReplaceDialogReplace(QObject* sender);
    void menRegexClick(QObject* sender);
    void RegExDialogFind(QObject* sender);
    // Printing and the editor font.
    void MenuPrintClick(QObject* sender);
    void menuFontClick(QObject* sender);

    // Top left corner, the screen's width, the screen's height less 50 pixels.
    void placeOnScreen();
    // Shown again when minimised, raised and made the active window.
    void bringToFront();

    // A place in a source asked for from outside (`--goto`): the window comes to the front; a
    // file other than the one in the editor (by identity, not by name) is opened as by Open,
    // after the same question about text never saved (No leaves everything as it is); then the
    // caret goes to the start of `line`, the last line when the text is shorter, in the middle of
    // the view. Places asked for while that question is open replace the one it is about. While
    // a command, dialog or box of a window runs, the place waits, and the last one that waited
    // is gone to afterwards.
    void goToSource(const std::string& file, int line);
    // The file whose text the editor shows; empty after New and the template.
    const std::string& shownFile() const { return shownFile_; }
    // Text taken back from a recovery copy of `source` (empty: a text never saved): shown as
    // unsaved edits of that file, with the caret on `caretLine`.
    void showRecoveredText(DocumentText text, const std::string& source, int caretLine);

    // Runs a handler as the message loop would: a failure it does not catch itself reaches the
    // default error box and ends the command.
    void invoke(Handler handler, QObject* sender);

    // The status bar's three panels.
    QString panelText(int index) const;
    // Edits that were never written to any file; they are asked about before they are thrown away.
    bool hasUnwrittenEdits() const { return unwrittenEdits_; }
    LineBreakStyle lineBreak() const { return lineBreak_; }
    EditorContext& context() { return context_; }
    // The last search handed to the search operation: its texts, options and engine.
    struct SearchCall {
        QString search;
        QString replacement;
        unsigned options = 0;
        SearchEngine engine = SearchEngine::Plain;
    };
    const std::optional<SearchCall>& lastSearch() const { return lastSearch_; }

    // The fontconfig correction window: loads the file by its byte-order mark (by its content
    // when it has none), shows it with the caret on `line`, and saves it back in the same
    // encoding.
    void loadConfiguration(const std::string& path, int line);
    void saveConfiguration();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createComponents();
    void createStatusBar();
    void showCaretPlace();
    void createConsoleDock();
    void applyEditorFontFromSettings();
    void startupDocument();

    void loadDocument(const std::string& path, Reading reading);
    // By its content: UTF-8 when it is well-formed UTF-8, else by its byte-order mark.
    void loadDocumentByContent(const std::string& path);
    void shown(const std::string& path, Reading reading, const std::optional<FileStamp>& stamp);
    bool saveAs(bool ansi);
    bool mayWriteTo(const std::string& name);
    void checkShownFileOnDisk();
    void reloadShownFile();
    void goToPlace(GotoRequest place);
    bool showsFile(const std::string& file) const;
    void centreOnLine(int line);
    void showText(DocumentText text);
    bool mayReplaceText();
    bool mayDiscardText();
    void textWritten();
    void textDiscarded();
    bool mayStopBuild();
    void finishPrintouts();
    void showError(const std::string& text);
    void setSessionDocument(const std::string& name, bool fromSave);
    void refuseWhileRunning();

    TTeX& session() { return *context_.TheTeX; }
    Platform platform() const { return context_.platform; }

    void runCommand(const std::function<void()>& command);
    void applyPendingDocument();
    // The margin's markers of the last build's problems, for the file now shown.
    void markProblems();

    void createSearchDialogs();
    int runSearch(const QString& search, const QString& replacement, unsigned options,
                  SearchEngine engine);
    void replaceMatches(const std::vector<TextEdit>& edits, const std::string& replacement);
    void selectPlaces(TextPlace anchor, TextPlace caret);
    void collapseSelection(bool backwards);

    EditorContext& context_;
    WindowRole role_;
    std::array<QLabel*, 3> panels_{};
    LineBreakStyle lineBreak_ = LineBreakStyle::CrLf;
    bool unwrittenEdits_ = false;
    std::string shownFile_;
    Reading shownReading_ = Reading::ByContent;
    ShownFileState shownOnDisk_;
    bool checkingDisk_ = false;
    enum class ConfigEncoding { Utf8Mark, Utf8, Utf16Le, Utf16Be, CodePage };
    ConfigEncoding configEncoding_ = ConfigEncoding::CodePage;
    std::optional<SearchCall> lastSearch_;
    BuildProblems* problems_ = nullptr;  // the main window's "Problems" tab and what feeds it
    std::unique_ptr<RecoveryKeeper> recovery_;  // last: it may take a copy of the text as it goes
};

// The five entries of the open and save dialogs' filter.
std::vector<FileFilter> documentFilters();

// Captions and texts of the window.
inline constexpr const char* kEditorCaption = "ZuveVaraderi for Brisola";
inline constexpr const char* kViewerCaption = "Text viewer for Zadirede";

}  // namespace zv
