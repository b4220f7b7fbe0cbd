// The "Problems" tab: the problems of the last build, one a row (kind, file, line, message, in
// the order TeX reported them). Enter or a double-click on a row chooses it.
#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <vector>

#include "texlog/Problem.h"

namespace zv {

class ProblemList : public QTreeWidget {
    Q_OBJECT

  public:
    explicit ProblemList(QWidget* parent = nullptr);

    // Replaces the rows; `files` names each problem's file as the list shows it.
    void showProblems(const std::vector<texlog::Problem>& problems, const QStringList& files);
    // Moves the current row by `rows` (past either end to the other end; from before the first
    // row when none is current) and answers it; -1 when the list is empty.
    int moveBy(int rows);

  signals:
    void problemChosen(int row);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zv
