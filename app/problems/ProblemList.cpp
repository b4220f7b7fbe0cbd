/*
 * Shows the problems as a flat, single-selection tree with four columns, and turns Enter and
 * double-clicks into problemChosen carrying the row index. Rows are added in the order given, so a
 * row's index is its problem's index in the vector passed to showProblems. BuildProblems relies on
 * this to look the problem back up.
 */
#include "app/problems/ProblemList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace zv {

namespace {

// Column numbers, in the order of the header labels set in the constructor.
enum Column { KindColumn, FileColumn, LineColumn, MessageColumn };

QString kindText(texlog::ProblemKind kind) {
    using texlog::ProblemKind;
    switch (kind) {
        case ProblemKind::Error:
            return QStringLiteral("Error");
        case ProblemKind::MissingFile:
            return QStringLiteral("Missing file");
        case ProblemKind::Warning:
            return QStringLiteral("Warning");
        case ProblemKind::UndefinedReference:
            return QStringLiteral("Undefined reference");
        case ProblemKind::UndefinedCitation:
            return QStringLiteral("Undefined citation");
        case ProblemKind::Rerun:
            return QStringLiteral("Rerun");
        case ProblemKind::OverfullBox:
            return QStringLiteral("Overfull box");
        case ProblemKind::UnderfullBox:
            return QStringLiteral("Underfull box");
    }
    // A kind that the switch does not list gets an empty text.
    return {};
}

// Errors get the style's critical icon; every other severity gets the warning icon.
QIcon severityIcon(texlog::Severity severity) {
    return QApplication::style()->standardIcon(severity == texlog::Severity::Error
                                                   ? QStyle::SP_MessageBoxCritical
                                                   : QStyle::SP_MessageBoxWarning);
}

QTreeWidgetItem* rowOf(const texlog::Problem& problem, const QString& file) {
    const QString message = QString::fromStdString(problem.message);
    // A problem with no line (0 or less) shows an empty Line cell rather than 0.
    auto* row = new QTreeWidgetItem({kindText(problem.kind), file,
                                     problem.line > 0 ? QString::number(problem.line) : QString(),
                                     message});
    row->setIcon(KindColumn, severityIcon(problem.severity));
    row->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
    const QString context = QString::fromStdString(problem.context);
    // The tooltip adds the log's context on a second line only when there is some.
    row->setToolTip(MessageColumn, context.isEmpty() ? message : message + "\n" + context);
    return row;
}

}  // namespace

ProblemList::ProblemList(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("ProblemList");
    setHeaderLabels({"Kind", "File", "Line", "Message"});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
    // indexOfTopLevelItem gives the row, which matches the problem's index because rows keep the
    // order they were added in.
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { emit problemChosen(indexOfTopLevelItem(item)); });
}

void ProblemList::showProblems(const std::vector<texlog::Problem>& problems,
                               const QStringList& files) {
    clear();
    QList<QTreeWidgetItem*> rows;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        // QStringList::value gives an empty name when `files` is shorter than `problems`.
        rows.append(rowOf(problems[i], files.value(static_cast<qsizetype>(i))));
    }
    addTopLevelItems(rows);
    // The Message column is left out because it stretches to fill the rest.
    for (const int column : {KindColumn, FileColumn, LineColumn}) {
        resizeColumnToContents(column);
    }
}

int ProblemList::moveBy(int rows) {
    const int count = topLevelItemCount();
    if (count == 0) {
        return -1;
    }
    QTreeWidgetItem* current = currentItem();
    // With no current row, the start is one before the first row when going forward and one past
    // the last when going back, so F4 lands on the first row and Shift+F4 on the last.
    const int from = current != nullptr ? indexOfTopLevelItem(current) : (rows > 0 ? -1 : count);
    // The modulo is taken twice because % keeps the sign of a negative left side: with count 3,
    // from 0 and rows -1, (-1 % 3 + 3) % 3 = 2, the last row.
    const int row = ((from + rows) % count + count) % count;
    setCurrentItem(topLevelItem(row));
    return row;
}

void ProblemList::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only a plain Enter with a current row chooses; Enter with modifiers and all other keys get
    // the tree's own handling.
    if (enter && currentItem() != nullptr && event->modifiers() == Qt::NoModifier) {
        emit problemChosen(indexOfTopLevelItem(currentItem()));
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace zv
