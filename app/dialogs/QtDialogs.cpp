#include "app/dialogs/QtDialogs.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "app/dialogs/QtFontDialog.h"
#include "app/dialogs/QtSearchDialog.h"

namespace zv {

namespace {

// The highest page a page range may name.
constexpr int kLastPage = 9999;

// Qt's print dialog (6.4) leaves "Pages from ... to" enabled when no page range is offered; here
// it is disabled then.
class PrintDialog : public QPrintDialog {
  public:
    using QPrintDialog::QPrintDialog;

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (visible && !testOption(PrintPageRange)) {
            for (const char* name : {"printRange", "from", "to"}) {
                if (auto* widget = findChild<QWidget*>(name)) {
                    widget->setEnabled(false);
                }
            }
        }
    }
};

std::optional<QString> runFileDialog(QWidget* parent, const FileDialogSetup& setup,
                                     QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, setup.title);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    // Opening does not check that the file exists: a name that cannot be read is reported then.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtFilterText(setup.filters));
    dialog.setDefaultSuffix(setup.defaultExtension);
    if (!setup.fileName.isEmpty()) {
        dialog.selectFile(setup.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

QMessageBox::Icon iconOf(BoxType type) {
    switch (type) {
        case BoxType::Warning:
            return QMessageBox::Warning;
        case BoxType::Error:
            return QMessageBox::Critical;
        case BoxType::Information:
            return QMessageBox::Information;
        case BoxType::Confirmation:
            return QMessageBox::Question;
        case BoxType::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Box texts break lines with CR LF or a lone CR; Qt breaks them at LF.
QString displayedText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    return shown;
}

// A box with no owner blocks no window: the user can go on working elsewhere until it is answered.
int runWithoutOwner(QMessageBox& dialog) {
    dialog.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QMessageBox::finished, &loop, &QEventLoop::exit);
    dialog.show();
    return loop.exec();
}

}  // namespace

QString qtFilterText(const std::vector<FileFilter>& filters) {
    QStringList entries;
    for (const FileFilter& filter : filters) {
        entries << filter.description + " (" + filter.pattern + ")";
    }
    return entries.join(";;");
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const FileDialogSetup& setup) {
    return runFileDialog(parent, setup, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const FileDialogSetup& setup) {
    return runFileDialog(parent, setup, QFileDialog::AcceptSave);
}

BoxAnswer QtDialogs::message(QWidget* parent, const MessageBox& box) {
    const QString caption = QString::fromStdString(box.caption.empty() ? kBoxCaption : box.caption);
    QMessageBox dialog(iconOf(box.type), caption, displayedText(box.text), QMessageBox::NoButton,
                       parent);
    if (box.buttons == BoxButtons::YesNo) {
        dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        dialog.setDefaultButton(QMessageBox::No);
    } else {
        dialog.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = parent != nullptr ? dialog.exec() : runWithoutOwner(dialog);
    if (box.buttons == BoxButtons::Ok) {
        return BoxAnswer::Ok;
    }
    return answer == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

std::unique_ptr<SearchDialog> QtDialogs::createSearchDialog(QWidget* parent, SearchDialogKind kind,
                                                            const QString& title) {
    return std::make_unique<QtSearchDialog>(parent, kind, title);
}

// The selection as a range besides all pages, printing to a PDF file; the copies start at
// `setup.copies` at every showing.
bool QtDialogs::print(QWidget* parent, QPrinter& printer, const PrintDialogSetup& setup) {
    printer.setCopyCount(setup.copies);
    // Qt offers a page range whenever the printer names pages or the dialog gets bounds; neither
    // is set while no page range is offered. The bounds come before the options, which they
    // would change.
    printer.setFromTo(0, 0);
    PrintDialog dialog(&printer, parent);
    if (setup.pageRangeOffered) {
        dialog.setMinMax(setup.minPage, kLastPage);
        printer.setFromTo(setup.fromPage, kLastPage);
    }
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintShowPageSize |
                                                       QAbstractPrintDialog::PrintCollateCopies;
    if (setup.selectionOffered) {
        options |= QAbstractPrintDialog::PrintSelection;
    }
    if (setup.pageRangeOffered) {
        options |= QAbstractPrintDialog::PrintPageRange;
    }
    dialog.setOptions(options);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<FontChoice> QtDialogs::chooseFont(QWidget* parent, const FontChoice& shown) {
    QtFontDialog dialog(shown, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choice();
}

}  // namespace zv
