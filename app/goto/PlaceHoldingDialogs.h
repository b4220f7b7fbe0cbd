// The dialogs port with places from outside held while any dialog or box is shown: every dialog
// of the windows goes through it, so each new one is covered too.
#pragma once

#include "app/dialogs/Dialogs.h"
#include "app/goto/PlaceHold.h"

namespace zv {

class PlaceHoldingDialogs : public Dialogs {
  public:
    PlaceHoldingDialogs(Dialogs& dialogs, PlaceHold& hold) : dialogs_(dialogs), hold_(hold) {}

    std::optional<QString> openFile(QWidget* parent, const FileDialogSetup& setup) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogSetup& setup) override;
    BoxAnswer message(QWidget* parent, const MessageBox& box) override;
    // Modeless: places go on being handled while a search dialog is open.
    std::unique_ptr<SearchDialog> createSearchDialog(QWidget* parent, SearchDialogKind kind,
                                                     const QString& title) override;
    bool print(QWidget* parent, QPrinter& printer, const PrintDialogSetup& setup) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& shown) override;

  private:
    Dialogs& dialogs_;
    PlaceHold& hold_;
};

}  // namespace zv
