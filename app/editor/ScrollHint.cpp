/*
 * Follows the slider of the editor's vertical scroll bar: each move shows a tooltip naming the
 * text lines in view, and releasing the slider hides it.
 */
#include "app/editor/ScrollHint.h"

#include <Qsci/qsciscintillabase.h>
#include <QCursor>
#include <QScrollBar>
#include <QToolTip>

namespace zv {

ScrollHint::ScrollHint(QsciScintillaBase* editor) : QObject(editor), editor_(editor) {
    QScrollBar* bar = editor->verticalScrollBar();
    connect(bar, &QScrollBar::sliderMoved, this, &ScrollHint::show);
    connect(bar, &QScrollBar::sliderReleased, this, [] { QToolTip::hideText(); });
}

// The scroll bar counts display rows; with word wrap a text line can take several.
void ScrollHint::show(int topRow) {
    const long rows = editor_->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    const long first = editor_->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, topRow);
    // With 10 rows on screen and row 40 on top, the tooltip names the lines holding rows 40 and
    // 49, counted from 1.
    const long last =
        editor_->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, topRow + rows - 1);
    QToolTip::showText(QCursor::pos(), QStringLiteral("Lines %1-%2").arg(first + 1).arg(last + 1),
                       editor_->verticalScrollBar());
}

}  // namespace zv
