// What a key pressed in the console pane sends to the tool's terminal.
#pragma once

#include <QKeyEvent>
#include <string>

namespace zv {

// The bytes a terminal sends for the key: typed text as UTF-8, Enter "\r", Backspace "\x7f",
// Tab "\t", Escape "\x1b", Ctrl with a letter its control character (Ctrl+C "\x03"). Empty for a
// key that sends nothing (arrows, page keys, function keys).
std::string terminalBytes(const QKeyEvent& key);

// The keys the pane keeps from the window's shortcuts while it has the focus: plain typing and
// Enter, Backspace, Tab, Escape, Ctrl+C, Ctrl+D. Other Ctrl keys reach the tool only when no
// shortcut takes them (so Ctrl+S still saves).
bool keepsFromShortcuts(const QKeyEvent& key);

// The text pasted into the pane as the terminal sends it: line ends become "\r".
std::string pastedBytes(const QString& text);

}  // namespace zv
