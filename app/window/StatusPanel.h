// A panel of the status bar: a label of a designed width that widens for a longer text, so that
// the text is never cut. A panel that may give way in a narrow window (the file name) shows its
// text shortened in the middle instead; text() keeps it whole.
#pragma once

#include <QLabel>

namespace zv {

class StatusPanel : public QLabel {
  public:
    enum class Narrowing { Never, Elided };

    StatusPanel(int designedWidth, Narrowing narrowing, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int textWidth() const;

    int designedWidth_;
    Narrowing narrowing_;
};

}  // namespace zv
