// The window's components, its life and the one place where failures of its commands end.
#include <Qsci/qsciprinter.h>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/editor/XmlHighlighter.h"
#include "app/problems/BuildProblems.h"
#include "app/recovery/RecoveryKeeper.h"
#include "app/window/Editor_U.h"
#include "app/window/MenuTable.h"
#include "app/window/StatusPanel.h"

namespace zv {

namespace {

// TimerMain's period in milliseconds. Each tick runs TimerMainTimer through invoke, so a failure
// shows an error box.
constexpr int kTimerInterval = 1000;
// Period in milliseconds of the timer that calls relayConsoles.
constexpr int kRelayInterval = 50;
// Starting widths of the three status panels, in panel order. Only the first can be narrowed, by
// eliding.
constexpr std::array kPanelWidths{350, 100, 50};
// Scintilla's report that the text or the selection (and so the caret) changed.
constexpr int kCaretMayHaveMoved =
    QsciScintillaBase::SC_UPDATE_CONTENT | QsciScintillaBase::SC_UPDATE_SELECTION;

}  // namespace

// Components are made first, because everything after uses them. The main window alone takes
// places asked for from outside and keeps recovery copies; the config editor passes an empty
// folder, so none are kept. FormCreate runs through invoke, so a failure at start-up ends in an
// error box.
TEditor_F::TEditor_F(EditorContext& context, WindowRole role) : context_(context), role_(role) {
    setWindowTitle(kViewerCaption);
    setFont(QFont("굴림", 8));
    createComponents();
    if (role_ == WindowRole::Main) {
        context_.places.setGo(
            [this](const GotoRequest& place) { goToSource(place.file, place.line); });
    }
    recovery_ = std::make_unique<RecoveryKeeper>(
        *this, role == WindowRole::Main ? context_.recoveryFolder : std::string());
    invoke(&TEditor_F::FormCreate, this);
}

// The console pane belongs to the context; the dock only shows it.
TEditor_F::~TEditor_F() {
    // The go callback captures `this`, so it is cleared before the window is gone.
    if (role_ == WindowRole::Main) {
        context_.places.setGo(nullptr);
    }
    // The dock reparented the context's console. Taking it back out keeps it from being deleted
    // along with the window's children.
    if (role_ == WindowRole::Main && context_.console.parent() != nullptr) {
        context_.console.hide();
        context_.console.setParent(nullptr);
    }
}

void TEditor_F::createComponents() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MainMenu1");
    setMenuBar(bar);
    buildMenus(*bar, *this);

    PageControl_Editor = new QTabWidget(this);
    PageControl_Editor->setObjectName("PageControl_Editor");
    tbshFile1 = new QWidget(PageControl_Editor);
    tbshFile1->setObjectName("tbshFile1");
    SynEditFile = new EditorControl(tbshFile1);
    SynEditFile->setObjectName("SynEditFile");
    auto* layout = new QVBoxLayout(tbshFile1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SynEditFile);
    PageControl_Editor->addTab(tbshFile1, "FileName");
    setCentralWidget(PageControl_Editor);

    SynXMLSyn1 = new XmlHighlighter(this);
    // Only edits the user makes mark the text as unwritten; hasUnwrittenEdits reports the flag.
    connect(SynEditFile, &EditorControl::userEdited, this, [this] { unwrittenEdits_ = true; });

    // Must follow the editor's creation, because createStatusBar connects to SynEditFile.
    createStatusBar();
    if (role_ == WindowRole::Main) {
        createConsoleDock();
    }
    TimerMain = new QTimer(this);
    TimerMain->setObjectName("TimerMain");
    TimerMain->setInterval(kTimerInterval);
    connect(TimerMain, &QTimer::timeout, this,
            [this] { invoke(&TEditor_F::TimerMainTimer, TimerMain); });
    TimerMain->start();

    createSearchDialogs();
    FontDialogs = FontChoice(QFont("Tahoma", 8));

    // Both file dialogs use documentFilters() and the default suffix "tex".
    OpenDialog1 = {"작업할 화일을 선택하세요.", documentFilters(), "tex", {}};
    SaveDialog1 = {
        "저장하실 화일을 선택하시거나, 이름을 입력하세요.", documentFilters(), "tex", {}};
}

void TEditor_F::createStatusBar() {
    StatusBarMain = new QStatusBar(this);
    StatusBarMain->setObjectName("StatusBarMain");
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        // Only the file name gives way in a narrow window.
        const auto narrowing =
            i == 0 ? StatusPanel::Narrowing::Elided : StatusPanel::Narrowing::Never;
        panels_[i] = new StatusPanel(kPanelWidths[i], narrowing, StatusBarMain);
        // The last panel stretches to take the spare width; the others keep their own widths.
        StatusBarMain->addWidget(panels_[i], i + 1 == panels_.size() ? 1 : 0);
    }
    setStatusBar(StatusBarMain);
    // The caret's place follows every move, whatever moved it; the timer does the rest.
    connect(SynEditFile, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        // The status bar is updated only when the text or the selection changed.
        if ((updated & kCaretMayHaveMoved) != 0) {
            showCaretPlace();
        }
    });
}

// The console pane: what shown tools print, what the user answers them, and the command log;
// beside it, the "Problems" tab.
void TEditor_F::createConsoleDock() {
    auto* dock = new QDockWidget("Console", this);
    dock->setObjectName("ConsoleDock");
    // Movable and floatable, but without the close feature, so the user cannot close the console.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(&context_.console);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    // The Problems tab works on the same console and dock, so it exists only in the main window.
    problems_ = new BuildProblems(*this, context_.console, *dock);
    // The relay timer is made only when the context supplies relayConsoles.
    if (context_.relayConsoles) {
        auto* relay = new QTimer(this);
        relay->setInterval(kRelayInterval);
        connect(relay, &QTimer::timeout, this, [this] { context_.relayConsoles(); });
        relay->start();
    }
}

void TEditor_F::placeOnScreen() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(0, 0);
    resize(screen.width(), screen.height() - 50);
}

// Places asked for from outside are held while the handler runs. Only std::exception failures are
// caught and shown; anything else propagates.
void TEditor_F::invoke(Handler handler, QObject* sender) {
    const PlaceHold::Scope running(context_.places);
    try {
        (this->*handler)(sender);
    } catch (const std::exception& failure) {
        showError(failure.what());
    }
}

void TEditor_F::showError(const std::string& text) {
    context_.dialogs.message(this, {BoxKind::Plain, BoxType::Error, BoxButtons::Ok, text, {}});
}

void TEditor_F::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // FormActivate runs only when the window gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        invoke(&TEditor_F::FormActivate, this);
    }
}

void TEditor_F::closeEvent(QCloseEvent* event) {
    // Only the main window asks about its text before closing; the config editor closes at once.
    if (role_ == WindowRole::Main && !mayDiscardText()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace zv
