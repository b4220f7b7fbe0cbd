// The Qt dialogs: Qt's own file dialog (it matches filter patterns without regard to case, as the
// patterns "*.TeX" and "*.Log" need), QMessageBox, our find and replace dialogs, Qt's print dialog
// (with "Print to File (PDF)" among the printers) and Qt's own font dialog with a colour beside it.
#pragma once

#include "app/dialogs/Dialogs.h"

namespace zv {

class QtDialogs : public Dialogs {
  public:
    std::optional<QString> openFile(QWidget* parent, const FileDialogSetup& setup) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogSetup& setup) override;
    BoxAnswer message(QWidget* parent, const MessageBox& box) override;
    std::unique_ptr<SearchDialog> createSearchDialog(QWidget* parent, SearchDialogKind kind,
                                                     const QString& title) override;
    bool print(QWidget* parent, QPrinter& printer, const PrintDialogSetup& setup) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& shown) override;
};

// "Description (pattern)" entries separated by ";;", as Qt's file dialogs take them.
QString qtFilterText(const std::vector<FileFilter>& filters);

}  // namespace zv
