// The font dialog: Qt's own font dialog (name, style, size, the effects strikeout and underline,
// a writing system) with the colour of the text beside it, chosen from the sixteen colours a
// Windows font dialog lists.
#pragma once

#include <QDialog>

#include "app/dialogs/Dialogs.h"

class QComboBox;
class QFontDialog;

namespace zv {

class QtFontDialog : public QDialog {
    Q_OBJECT

  public:
    QtFontDialog(const FontChoice& shown, QWidget* parent);

    FontChoice choice() const;
    // The colour list; a colour shown that the list lacks is added to it.
    QComboBox* colours() const { return colours_; }
    QFontDialog* fonts() const { return fonts_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showColour(const QColor& colour);

    QFontDialog* fonts_;
    QComboBox* colours_;
};

}  // namespace zv
