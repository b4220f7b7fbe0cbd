// The four build commands: F5 quick view, F6 compile once, F7 view PDF, F8 final build. A build
// is refused while another command waits for its tool, and while a TeX run that nobody waits
// for (F6's) still builds the same document.
#include <QStatusBar>
#include <exception>

#include "app/editor/EditorControl.h"
#include "app/problems/BuildProblems.h"
#include "app/window/Editor_U.h"

namespace zv {

namespace {

constexpr const char* kSaveFirst = "Save file before compiling";
constexpr const char* kStillRunning = "A build command is still running; wait until it has ended.";
constexpr int kRefusalShownFor = 5000;

}  // namespace

void TEditor_F::MenuZadiredeDoClick(QObject* sender) {
    if (SynEditFile->modifiedFlag()) {
        context_.dialogs.message(
            this, {BoxKind::Plain, BoxType::Warning, BoxButtons::Ok, kSaveFirst, {}});
        return;
    }
    const QString item = sender->objectName();
    const bool builds = item != "MenuZadiredeViewPDF";
    if (context_.runningCommands > 0 || session().Busy ||
        (builds && problems_ != nullptr && problems_->buildRunning(session().FileName))) {
        StatusBarMain->showMessage(kStillRunning, kRefusalShownFor);
        return;
    }
    const int line = SynEditFile->caretLine();
    runCommand([&] {
        if (item == "MenuZadiredeQuickView") {
            session().QuickView(4, line, 0);
        } else if (item == "MenuZadiredeCompileOnce") {
            session().RunBuildStep(2);
        } else if (item == "MenuZadiredeViewPDF") {
            session().ViewPdf(2, line, 0);
        } else if (item == "menuZadiredeFin") {
            session().FinalBuild(4);
        }
    });
}

// While a command runs, the window keeps handling events; a document opened or saved meanwhile
// becomes the session's when the last running command has ended.
void TEditor_F::runCommand(const std::function<void()>& command) {
    ++context_.runningCommands;
    std::exception_ptr failure;
    try {
        command();
    } catch (...) {
        failure = std::current_exception();
    }
    --context_.runningCommands;
    if (context_.runningCommands == 0) {
        applyPendingDocument();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void TEditor_F::markProblems() {
    if (problems_ != nullptr) {
        problems_->markShownFile();
    }
}

void TEditor_F::applyPendingDocument() {
    if (!context_.pendingDocument) {
        return;
    }
    const EditorContext::PendingDocument pending = *std::exchange(context_.pendingDocument, {});
    if (pending.captionOf != nullptr) {
        pending.captionOf->setSessionDocument(pending.name, true);
    } else {
        setSessionDocument(pending.name, false);
    }
}

}  // namespace zv
