// While the user drags the vertical scroll bar of an editor, a tooltip names the lines in view.
#pragma once

#include <QObject>

class QsciScintillaBase;

namespace zv {

class ScrollHint : public QObject {
    Q_OBJECT

  public:
    // Lives as long as `editor`, whose child it becomes.
    explicit ScrollHint(QsciScintillaBase* editor);

  private:
    void show(int topRow);

    QsciScintillaBase* editor_;
};

}  // namespace zv
