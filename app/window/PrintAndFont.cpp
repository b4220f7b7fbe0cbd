// Print and Font.
#include <Qsci/qsciprinter.h>

#include "app/editor/EditorControl.h"
#include "app/print/PrintJob.h"
#include "app/window/Editor_U.h"

namespace zv {

namespace {

// A printer for the next showing of the print dialog, with the choices of the one before.
std::unique_ptr<QsciPrinter> rememberChoices(const QPrinter* before) {
    auto printer = std::make_unique<QsciPrinter>(QPrinter::HighResolution);
    if (before == nullptr) {
        return printer;
    }
    if (before->outputFormat() == QPrinter::PdfFormat) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(before->outputFileName());
    } else {
        printer->setPrinterName(before->printerName());
    }
    printer->setPrintRange(before->QPrinter::printRange());
    printer->setPageLayout(before->pageLayout());
    printer->setColorMode(before->colorMode());
    printer->setDuplex(before->duplex());
    printer->setCollateCopies(before->collateCopies());
    printer->setPageOrder(before->pageOrder());
    return printer;
}

}  // namespace

// The printout takes the editor as it is now; printing goes on page by page while the user works.
void TEditor_F::MenuPrintClick(QObject*) {
    if (!SynEditPrint) {
        SynEditPrint = rememberChoices(nullptr);
    }
    if (!context_.dialogs.print(this, *SynEditPrint, PrintDialogSetup{})) {
        return;
    }
    const bool selectionOnly = SynEditPrint->QPrinter::printRange() != QPrinter::AllPages;
    std::unique_ptr<QsciPrinter> next = rememberChoices(SynEditPrint.get());
    auto job =
        std::make_unique<PrintJob>(std::move(SynEditPrint), *SynEditFile, selectionOnly, this);
    SynEditPrint = std::move(next);
    if (job->isEmpty()) {
        return;
    }
    connect(job.get(), &PrintJob::failed, this,
            [this](const QString& message) { showError(message.toStdString()); });
    job->start();
    job.release();  // the window owns it now; it deletes itself when it is done
}

// The font dialog shows the font and colour chosen last in it, never the editor's; nothing is
// written to the settings file.
void TEditor_F::menuFontClick(QObject*) {
    const std::optional<FontChoice> chosen = context_.dialogs.chooseFont(this, FontDialogs);
    if (!chosen) {
        return;
    }
    FontDialogs = *chosen;
    SynEditFile->setEditorFont(chosen->font, chosen->colour);
}

}  // namespace zv
