/*
 * Sizes a status-bar label to whichever is larger, its designed width or its text's width. An
 * Elided panel asks for no minimum width, so the layout may squeeze it, and then paints its text
 * shortened in the middle to the space it got.
 */
#include "app/window/StatusPanel.h"

#include <QPainter>
#include <algorithm>

namespace zv {

StatusPanel::StatusPanel(int designedWidth, Narrowing narrowing, QWidget* parent)
    : QLabel(parent), designedWidth_(designedWidth), narrowing_(narrowing) {}

// What the whole text needs, margins included.
int StatusPanel::textWidth() const {
    // Measured from the whole text, since the shortening happens only when painting.
    return QLabel::sizeHint().width();
}

QSize StatusPanel::sizeHint() const {
    return {std::max(designedWidth_, textWidth()), QLabel::sizeHint().height()};
}

QSize StatusPanel::minimumSizeHint() const {
    const int width = narrowing_ == Narrowing::Elided ? 0 : textWidth();
    return {width, QLabel::minimumSizeHint().height()};
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    if (narrowing_ == Narrowing::Never) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The label's margin is kept on the left and right only.
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), 0, margin(), 0));
    painter.drawText(area, static_cast<int>(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}

}  // namespace zv
