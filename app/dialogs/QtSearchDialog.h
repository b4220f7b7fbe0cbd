// The find and replace dialogs in Qt, laid out as the desktop's own: the texts on the left, the
// buttons on the right, the boxes and the direction below. Modeless; Cancel or Escape hides it.
#pragma once

#include <QDialog>

#include "app/dialogs/SearchDialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zv {

class QtSearchDialog : public QDialog, public SearchDialog {
    Q_OBJECT

  public:
    QtSearchDialog(QWidget* parent, SearchDialogKind kind, const QString& title);

    QString findText() const override;
    void setFindText(const QString& text) override;
    QString replaceText() const override;
    unsigned options() const override;
    void setOptions(unsigned options) override;
    void execute() override;

  private:
    void press(unsigned button);

    SearchDialogKind kind_;
    unsigned hidden_ = 0;  // frHideMatchCase, frHideWholeWord
    unsigned button_ = 0;  // the flag of the button pressed last
    QLineEdit* find_ = nullptr;
    QLineEdit* replace_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QGroupBox* direction_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
};

}  // namespace zv
