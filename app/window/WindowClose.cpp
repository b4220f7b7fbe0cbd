// Closing the main window (its close button or e&Xit): a build that still waits for its tool and
// text never written are asked about first; printouts still running are finished before it goes.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QStatusBar>

#include "app/print/PrintJob.h"
#include "app/window/Editor_U.h"

namespace zv {

namespace {

constexpr const char* kStopQuestion =
    "A build is still running.\nStop it and close the window? (No keeps waiting for it.)";
constexpr const char* kFinishingPrintouts = "Printing the rest before the window closes...";

}  // namespace

// Nothing is stopped or thrown away until every question has been answered.
void TEditor_F::closeEvent(QCloseEvent* event) {
    if (role_ != WindowRole::Main) {
        event->accept();
        return;
    }
    const bool building = context_.runningCommands > 0;
    if ((building && !mayStopBuild()) || !mayReplaceText()) {
        event->ignore();
        return;
    }
    finishPrintouts();
    if (building) {
        context_.stoppedForExit = true;
        platform().processes.stopForExit();
    }
    event->accept();
}

bool TEditor_F::mayStopBuild() {
    return context_.dialogs.message(
               this,
               {BoxKind::Plain, BoxType::Confirmation, BoxButtons::YesNo, kStopQuestion, {}}) ==
           BoxAnswer::Yes;
}

void TEditor_F::finishPrintouts() {
    QList<PrintJob*> running = findChildren<PrintJob*>();
    running.removeIf([](const PrintJob* job) { return job->done(); });
    if (running.isEmpty()) {
        return;
    }
    StatusBarMain->showMessage(kFinishingPrintouts);
    StatusBarMain->repaint();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    for (PrintJob* job : running) {
        job->finish();
    }
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace zv
