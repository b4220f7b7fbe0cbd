// The Qt dialogs: Qt's own file dialog (it matches filter patterns without regard to case, as the
// patterns "*.TeX" and "*.Log" need) and QMessageBox.
#pragma once

#include "app/dialogs/Dialogs.h"

namespace zv {

class QtDialogs : public Dialogs {
  public:
    std::optional<QString> openFile(QWidget* parent, const FileDialogSetup& setup) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogSetup& setup) override;
    BoxAnswer message(QWidget* parent, const MessageBox& box) override;
};

// "Description (pattern)" entries separated by ";;", as Qt's file dialogs take them.
QString qtFilterText(const std::vector<FileFilter>& filters);

}  // namespace zv
