/*
 * Shows build problems as markers in the editor's margin and answers tooltip requests over the
 * margins with the messages of the line under the mouse. show keeps each marker's Scintilla handle
 * with its message, so messagesAt finds a message by the line its marker is on after edits, not
 * the line it was reported for. The viewport's event filter turns the mouse position into a margin
 * test and a 1-based line, and that line into tooltip text.
 */
#include "app/editor/ProblemMarkers.h"

#include <QHelpEvent>
#include <QToolTip>

#include "app/editor/EditorControl.h"

namespace zv {

namespace {

// Margin 1 holds the markers; show sets its width to 0 while there are none.
constexpr int kSymbolMargin = 1;
constexpr int kMarginWidth = 14;
constexpr int kMargins = 5;
constexpr int kErrorMarker = 20;
constexpr int kWarningMarker = 21;

}  // namespace

// The editor is the parent, so the markers go when it goes; the filter sits on the viewport, which
// is where the tooltip events arrive.
ProblemMarkers::ProblemMarkers(EditorControl& editor) : QObject(&editor), editor_(editor) {
    editor_.markerDefine(QsciScintilla::Circle, kErrorMarker);
    editor_.setMarkerBackgroundColor(QColor(0xD0, 0x20, 0x20), kErrorMarker);
    editor_.setMarkerForegroundColor(QColor(0x80, 0x00, 0x00), kErrorMarker);
    editor_.markerDefine(QsciScintilla::RightTriangle, kWarningMarker);
    editor_.setMarkerBackgroundColor(QColor(0xE0, 0xA0, 0x00), kWarningMarker);
    editor_.setMarkerForegroundColor(QColor(0x80, 0x60, 0x00), kWarningMarker);
    editor_.viewport()->installEventFilter(this);
}

void ProblemMarkers::show(const std::vector<Mark>& marks) {
    editor_.markerDeleteAll(kErrorMarker);
    editor_.markerDeleteAll(kWarningMarker);
    placed_.clear();
    const int lines = static_cast<int>(editor_.SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
    for (const Mark& mark : marks) {
        // A mark on a line outside 1..line count gets no marker and no message.
        if (mark.line >= 1 && mark.line <= lines) {
            const int handle =
                editor_.markerAdd(mark.line - 1, mark.error ? kErrorMarker : kWarningMarker);
            placed_.push_back({handle, mark.message});
        }
    }
    editor_.setMarginWidth(kSymbolMargin, placed_.empty() ? 0 : kMarginWidth);
}

QString ProblemMarkers::messagesAt(int line) const {
    QStringList messages;
    for (const Placed& placed : placed_) {
        // Several marks on one line each add a message; the 1-based line is compared with
        // Scintilla's 0-based one.
        if (editor_.markerLine(placed.handle) == line - 1) {
            messages.append(placed.message);
        }
    }
    return messages.join('\n');
}

int ProblemMarkers::lineAtHeight(int y) const {
    // An x of 0 gives a position on the row at height y; the line is returned 1-based to suit
    // messagesAt.
    const long position = editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINT, 0L, y);
    return static_cast<int>(editor_.SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position)) +
           1;
}

bool ProblemMarkers::inMargin(int x) const {
    int width = 0;
    for (int margin = 0; margin < kMargins; ++margin) {
        width += editor_.marginWidth(margin);
    }
    return x < width;
}

bool ProblemMarkers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || placed_.empty()) {
        return QObject::eventFilter(watched, event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = inMargin(help->pos().x()) ? messagesAt(lineAtHeight(help->pos().y())) : "";
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(help->globalPos(), text, editor_.viewport());
    }
    // The tooltip event is consumed whether text was shown or hidden, so it goes no further while
    // markers exist.
    return true;
}

}  // namespace zv
