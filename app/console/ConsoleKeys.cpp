/*
 * Turns key events and pasted text into the bytes the tool's terminal receives, and decides which
 * keys the console pane takes before the window's shortcuts. terminalBytes tries a Ctrl+letter
 * control character first, then the fixed keys, then printable text. keepsFromShortcuts reuses it,
 * so the keys that send bytes with no chord, plus Ctrl+C and Ctrl+D, are kept.
 */
#include "app/console/ConsoleKeys.h"

#include <algorithm>

namespace zv {

namespace {

// Shift is left out of the chord, so Shift+letter still counts as plain typing.
constexpr Qt::KeyboardModifiers kChordModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isPrintable(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

std::string fixedKeyBytes(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return "\r";
        case Qt::Key_Backspace:
            return "\x7f";
        case Qt::Key_Tab:
            return "\t";
        case Qt::Key_Escape:
            return "\x1b";
        default:
            return {};
    }
}

}  // namespace

std::string terminalBytes(const QKeyEvent& key) {
    const Qt::KeyboardModifiers chord = key.modifiers() & kChordModifiers;
    // The control character is the letter's place in the alphabet: Ctrl+A gives 1, Ctrl+C gives 3,
    // Ctrl+Z gives 26.
    if (chord == Qt::ControlModifier && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) {
        return std::string(1, static_cast<char>(key.key() - Qt::Key_A + 1));
    }
    // Any other chord with Ctrl, Alt or Meta sends nothing.
    if (chord != Qt::NoModifier) {
        return {};
    }
    std::string fixed = fixedKeyBytes(key.key());
    if (!fixed.empty()) {
        return fixed;
    }
    return isPrintable(key.text()) ? key.text().toStdString() : std::string();
}

bool keepsFromShortcuts(const QKeyEvent& key) {
    const Qt::KeyboardModifiers chord = key.modifiers() & kChordModifiers;
    if (chord == Qt::ControlModifier) {
        return key.key() == Qt::Key_C || key.key() == Qt::Key_D;
    }
    return chord == Qt::NoModifier && !terminalBytes(key).empty();
}

std::string pastedBytes(const QString& text) {
    QString lines = text;
    // CR LF is replaced first so that it becomes one CR; replacing LF first would turn it into
    // two.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r');
    return lines.toStdString();
}

}  // namespace zv
