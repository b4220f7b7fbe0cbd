// The window's console pane: it shows what the tools started with their window shown print, as a
// terminal would, and the session's status and command-log lines; what the user types there goes
// to the running tool. The pane never echoes typing itself: the tool's terminal does. The keys a
// terminal tool does not take (the arrows, the page keys, Home, End, Ctrl+Home, Ctrl+End) scroll
// the pane, also while a tool runs.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <string>
#include <string_view>

#include "app/console/TerminalDecoder.h"
#include "outside/Platform.h"

class QMenu;

namespace zv {

class ConsolePane : public QPlainTextEdit, public Console {
    Q_OBJECT

  public:
    // Lines kept for scrolling back; the oldest go first.
    static constexpr int kScrollBackLines = 20000;

    explicit ConsolePane(QWidget* parent = nullptr);

    // A tool's output, in the default colour: UTF-8 and escape sequences may be split between
    // calls; CR LF ends a line, a lone CR returns to the line's start (what follows overwrites
    // it), backspace removes the character before. The view follows the end while it is there.
    void write(std::string_view bytes) override;
    // What the user typed since the last call, as a terminal sends it (see ConsoleKeys.h).
    std::string takeInput() override;

    // A status or command-log line of the session, on a line of its own, in a muted colour.
    void appendLog(const QString& line);

    // A watched tool's start is handed on; its end gives a log line with its exit status, or
    // "stopped" and the signal, and is handed on after that line.
    void toolStarted(const WatchedTool& tool) override;
    void toolEnded(const WatchedTool& tool, const ToolExit& exit) override;

    // Sends the clipboard's text to the tool (Ctrl+Shift+V, and Paste in the context menu).
    void pasteToTool();
    // The context menu: the read-only text's own actions, and Paste to the tool. The caller
    // owns it.
    QMenu* createContextMenu();

  signals:
    void watchedToolStarted(const zv::WatchedTool& tool);
    void watchedToolEnded(const zv::WatchedTool& tool, const zv::ToolExit& exit);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Tab goes to the tool; Shift+Tab still leaves the pane.
    bool focusNextPrevChild(bool next) override;

  private:
    bool followsEnd() const;
    void scrollToEnd();
    void apply(const TerminalPiece& piece, QTextCursor& cursor);
    // Puts the cursor where the next output character goes; answers the last line.
    QTextBlock placeAtColumn(QTextCursor& cursor) const;
    void overwrite(const QString& text, QTextCursor& cursor);
    void backspace(QTextCursor& cursor);
    // Tool output after a log line starts a line of its own.
    void leaveLogLine(QTextCursor& cursor);
    bool lastLineIsLog() const;

    TerminalDecoder decoder_;
    std::string typed_;
    int column_ = 0;  // where the next output character goes on the last line
    QTextCharFormat outputFormat_;
    QTextCharFormat logFormat_;
};

}  // namespace zv
