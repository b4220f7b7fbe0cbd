/*
 * Shows a tool's terminal output and the session's log lines in a read-only text, and collects the
 * user's keys as terminal bytes for the tool. write runs each chunk through the decoder and
 * applies the pieces to the document's last line at column_, overwriting rather than inserting, so
 * a lone CR followed by text redraws the line. appendLog adds muted lines marked by a block user
 * state, and the next output after one starts a fresh line. Keystrokes, input-method commits and
 * pastes only add to typed_, which takeInput hands over and empties. Both writers keep the view at
 * the end only when it was already there.
 */
#include "app/console/ConsolePane.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <cstring>
#include <optional>

#include "app/console/ConsoleKeys.h"

namespace zv {

namespace {

constexpr Qt::GlobalColor kLogColour = Qt::darkGray;
// Other blocks keep Qt's default user state of -1, so only blocks set to this value count as log
// lines.
constexpr int kLogLine = 1;  // the user state of a log line's block

QFont consoleFont() {
    // The system's fixed-width font is the default; the named family replaces it only when it is
    // installed.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontDatabase::hasFamily(QStringLiteral("NanumGothicCoding"))) {
        font.setFamily(QStringLiteral("NanumGothicCoding"));
    }
    return font;
}

bool isPasteKey(const QKeyEvent& key) {
    return key.keyCombination() ==
           QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V);
}

bool isCopyKey(const QKeyEvent& key) {
    return key.keyCombination() ==
           QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C);
}

// Ctrl+Home and Ctrl+End, which a read-only text leaves alone.
std::optional<QAbstractSlider::SliderAction> farScroll(const QKeyEvent& key) {
    if (key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Home)) {
        return QAbstractSlider::SliderToMinimum;
    }
    if (key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_End)) {
        return QAbstractSlider::SliderToMaximum;
    }
    return std::nullopt;
}

QString exitLine(const WatchedTool& tool, const ToolExit& exit) {
    const QString program = QString::fromStdString(tool.program);
    switch (exit.way) {
        case ToolExit::Way::Exited:
            return QStringLiteral("%1: exit status %2").arg(program).arg(exit.number);
        case ToolExit::Way::Stopped:
            return QStringLiteral("%1: stopped (signal %2, %3)")
                .arg(program)
                .arg(exit.number)
                .arg(QString::fromLocal8Bit(strsignal(exit.number)));
        case ToolExit::Way::Unknown:
            break;
    }
    return QStringLiteral("%1: ended").arg(program);
}

}  // namespace

ConsolePane::ConsolePane(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // setReadOnly clears this attribute, and without it inputMethodEvent would receive no composed
    // text.
    setAttribute(Qt::WA_InputMethodEnabled, true);  // read-only turns it off; typing goes on
    setUndoRedoEnabled(false);
    // Once the document passes this many blocks, the oldest are removed from the top.
    setMaximumBlockCount(kScrollBackLines);
    setFont(consoleFont());
    logFormat_.setForeground(kLogColour);
}

void ConsolePane::write(std::string_view bytes) {
    // Decoding can yield nothing, as for a chunk holding only an escape sequence or half a UTF-8
    // character; the document and the view are then left as they are.
    const std::vector<TerminalPiece> pieces = decoder_.decode(bytes);
    if (pieces.empty()) {
        return;
    }
    // This is checked before editing, because inserted text raises the scroll bar's maximum and
    // the view would no longer look as if it were at the end.
    const bool following = followsEnd();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const TerminalPiece& piece : pieces) {
        apply(piece, cursor);
    }
    cursor.endEditBlock();
    if (following) {
        scrollToEnd();
    }
}

std::string ConsolePane::takeInput() {
    return std::exchange(typed_, {});
}

void ConsolePane::appendLog(const QString& line) {
    const bool following = followsEnd();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // A new block is opened after a log line or after output text, so the log line stands alone.
    // An empty last line, as left by a line feed, is reused: output "abc" with no line end
    // followed by a log line puts the log on the next line.
    if (lastLineIsLog() || !document()->lastBlock().text().isEmpty()) {
        cursor.insertBlock();
    }
    cursor.insertText(line, logFormat_);
    cursor.block().setUserState(kLogLine);
    // The log line is never overwritten from this column: leaveLogLine opens a new line before any
    // output.
    column_ = 0;
    if (following) {
        scrollToEnd();
    }
}

void ConsolePane::toolStarted(const WatchedTool& tool) {
    emit watchedToolStarted(tool);
}

void ConsolePane::toolEnded(const WatchedTool& tool, const ToolExit& exit) {
    // The log line is written before the signal is emitted, so receivers find the exit already
    // shown.
    appendLog(exitLine(tool, exit));
    emit watchedToolEnded(tool, exit);
}

void ConsolePane::pasteToTool() {
    typed_ += pastedBytes(QGuiApplication::clipboard()->text());
}

QMenu* ConsolePane::createContextMenu() {
    QMenu* menu = createStandardContextMenu();
    menu->addSeparator();
    QAction* paste = menu->addAction(tr("Paste"), this, &ConsolePane::pasteToTool);
    // Only the added Paste is disabled when the clipboard holds no text; the standard actions keep
    // their own state.
    paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    return menu;
}

bool ConsolePane::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Accepting ShortcutOverride makes Qt deliver the key to keyPressEvent instead of firing a
        // window shortcut. Ctrl+Shift+V and Ctrl+Shift+C are kept too, so paste and copy stay in
        // the pane.
        if (isPasteKey(key) || isCopyKey(key) || keepsFromShortcuts(key)) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

// Copy is checked before terminalBytes because Shift is not part of its chord: Ctrl+Shift+C would
// otherwise send the Ctrl+C byte 3 to the tool.
void ConsolePane::keyPressEvent(QKeyEvent* event) {
    if (isPasteKey(*event)) {
        pasteToTool();
    } else if (isCopyKey(*event)) {
        copy();
    } else if (const auto scroll = farScroll(*event)) {
        verticalScrollBar()->triggerAction(*scroll);
    } else if (std::string bytes = terminalBytes(*event); !bytes.empty()) {
        typed_ += bytes;
    } else {
        // Keys that send no bytes, such as the arrows and the page keys, scroll or select as in
        // any read-only text.
        QPlainTextEdit::keyPressEvent(event);  // scrolling and selecting
        return;
    }
    event->accept();
}

void ConsolePane::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text is taken; text still being composed is neither shown nor sent.
    typed_ += event->commitString().toStdString();
    event->accept();
}

void ConsolePane::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu();
    // popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool ConsolePane::focusNextPrevChild(bool next) {
    // Returning false for Tab keeps the focus here, and Tab reaches keyPressEvent and is sent as a
    // tab.
    return next ? false : QPlainTextEdit::focusNextPrevChild(next);
}

bool ConsolePane::followsEnd() const {
    const QScrollBar* bar = verticalScrollBar();
    // An empty or short document has a maximum of 0 and so always counts as following the end.
    return bar->value() == bar->maximum();
}

void ConsolePane::scrollToEnd() {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ConsolePane::apply(const TerminalPiece& piece, QTextCursor& cursor) {
    // Each piece first checks for a log line, so output never lands on one.
    leaveLogLine(cursor);
    switch (piece.kind) {
        case TerminalPiece::Kind::Text:
            overwrite(piece.text, cursor);
            break;
        case TerminalPiece::Kind::LineFeed:
            // A line feed always appends a new block at the end, whatever the column.
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock(QTextBlockFormat(), outputFormat_);
            column_ = 0;
            break;
        case TerminalPiece::Kind::CarriageReturn:
            // A carriage return only moves the column; the old text stays until later text
            // overwrites it.
            column_ = 0;
            break;
        case TerminalPiece::Kind::Backspace:
            backspace(cursor);
            break;
    }
}

QTextBlock ConsolePane::placeAtColumn(QTextCursor& cursor) const {
    const QTextBlock line = document()->lastBlock();
    // A block's length counts its trailing separator, so minus 1 is the position just after the
    // last character. A column past the end is clamped there: for "abc" at position 10, length is
    // 4, lineEnd is 13, and column_ 5 gives 13.
    const int lineEnd = line.position() + line.length() - 1;
    cursor.setPosition(std::min(lineEnd, line.position() + column_));
    return line;
}

void ConsolePane::overwrite(const QString& text, QTextCursor& cursor) {
    const QTextBlock line = placeAtColumn(cursor);
    const int lineEnd = line.position() + line.length() - 1;
    // Selects as many existing characters as the text has, stopping at the line end, and
    // insertText replaces the selection. For example, "hello", then CR, then "HE" gives "HELlo"
    // with column_ 2.
    cursor.setPosition(std::min(lineEnd, cursor.position() + static_cast<int>(text.size())),
                       QTextCursor::KeepAnchor);
    cursor.insertText(text, outputFormat_);
    column_ = cursor.position() - line.position();
}

void ConsolePane::backspace(QTextCursor& cursor) {
    const QTextBlock line = placeAtColumn(cursor);
    // At column 0 there is nothing to remove, and backspace never joins a line to the one before.
    if (cursor.atBlockStart()) {
        return;
    }
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    // The character before the column is deleted, not just passed over, and the column moves back
    // by one.
    cursor.removeSelectedText();
    column_ = cursor.position() - line.position();
}

void ConsolePane::leaveLogLine(QTextCursor& cursor) {
    if (!lastLineIsLog()) {
        return;
    }
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat(), outputFormat_);
    column_ = 0;
}

bool ConsolePane::lastLineIsLog() const {
    return document()->lastBlock().userState() == kLogLine;
}

}  // namespace zv
