/*
 * Splits terminal output into text and line-control pieces with a small state machine. Its state,
 * pending bytes and UTF-8 decoder live in the object, so an escape sequence or a character cut at
 * a chunk's end continues in the next decode call. take routes each byte by state. Text bytes
 * collect in text_ and are decoded only when a control, an escape or the chunk's end flushes them,
 * and adjacent text is merged into one piece.
 */
#include "app/console/TerminalDecoder.h"

#include <optional>
#include <utility>

namespace zv {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kBell = '\x07';

bool isCsiFinal(char byte) {
    // A CSI ends at its first byte in 0x40–0x7e, and the parameter bytes before it are skipped: in
    // ESC [ 3 1 m, "3" and "1" are dropped and "m" ends it.
    return byte >= 0x40 && byte <= 0x7e;
}

bool isIntermediate(char byte) {
    return byte >= 0x20 && byte <= 0x2f;
}

// ESC ] (OSC), ESC P (DCS), ESC X (SOS), ESC ^ (PM), ESC _ (APC): a text up to BEL or ESC \.
bool opensString(char byte) {
    return byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_';
}

std::optional<TerminalPiece::Kind> lineControl(char byte) {
    switch (byte) {
        case '\n':
            return TerminalPiece::Kind::LineFeed;
        case '\r':
            return TerminalPiece::Kind::CarriageReturn;
        case '\b':
            return TerminalPiece::Kind::Backspace;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::vector<TerminalPiece> TerminalDecoder::decode(std::string_view bytes) {
    for (const char byte : bytes) {
        take(byte);
    }
    flushText();
    return std::exchange(pieces_, {});
}

void TerminalDecoder::take(char byte) {
    switch (state_) {
        case State::Text:
            takeText(byte);
            break;
        case State::Escape:
            takeEscape(byte);
            break;
        case State::Csi:
            // An ESC inside a CSI abandons the CSI and starts a new escape.
            if (byte == kEscape) {
                state_ = State::Escape;
            } else if (isCsiFinal(byte)) {
                state_ = State::Text;
            }
            break;
        case State::String:
            if (byte == kBell) {
                state_ = State::Text;
            } else if (byte == kEscape) {
                state_ = State::StringEscape;
            }
            break;
        case State::StringEscape:
            state_ = State::Escape;  // ESC \ ends the text; any other escape begins anew
            takeEscape(byte);
            break;
    }
}

void TerminalDecoder::takeText(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    if (byte == kEscape) {
        flushText();
        state_ = State::Escape;
    } else if (const auto control = lineControl(byte)) {
        flushText();
        pieces_.push_back({*control, {}});
    } else if (byte == '\t' || (code >= 0x20 && code != 0x7f)) {
        text_ += byte;
    }
}

void TerminalDecoder::takeEscape(char byte) {
    if (byte == '[') {
        state_ = State::Csi;
    } else if (opensString(byte)) {
        state_ = State::String;
    } else if (isIntermediate(byte) || byte == kEscape) {
        state_ = State::Escape;
    } else {
        state_ = State::Text;  // the final byte of the escape
    }
}

void TerminalDecoder::flushText() {
    if (text_.isEmpty()) {
        return;
    }
    // The stateful decoder holds back a trailing incomplete UTF-8 sequence until the next call.
    const QString decoded = utf8_.decode(text_);
    text_.clear();
    if (decoded.isEmpty()) {
        return;  // the start of a character that the next chunk completes
    }
    // Text flushed around a chunk's end, or on either side of a dropped escape, joins the previous
    // text piece.
    if (!pieces_.empty() && pieces_.back().kind == TerminalPiece::Kind::Text) {
        pieces_.back().text += decoded;
    } else {
        pieces_.push_back({TerminalPiece::Kind::Text, decoded});
    }
}

}  // namespace zv
