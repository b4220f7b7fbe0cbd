#include "app/dialogs/QtDialogs.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace zv {

namespace {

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

}  // namespace zv
