// Reads what a tool writes to its terminal, chunk by chunk, into what the console pane shows:
// text (UTF-8, a character may be split between two chunks) and the line controls the pane
// honours. Escape sequences (CSI, OSC and the other string and two-byte forms) are dropped, also
// when split between chunks, as are the other control characters but tab.
#pragma once

#include <QString>
#include <QStringDecoder>
#include <string_view>
#include <vector>

namespace zv {

struct TerminalPiece {
    enum class Kind { Text, LineFeed, CarriageReturn, Backspace };
    Kind kind = Kind::Text;
    QString text;  // Text only
};

class TerminalDecoder {
  public:
    // The pieces of the next chunk, in order; what a chunk leaves unfinished carries over.
    std::vector<TerminalPiece> decode(std::string_view bytes);

  private:
    enum class State { Text, Escape, Csi, String, StringEscape };

    void take(char byte);
    void takeText(char byte);
    void takeEscape(char byte);
    void flushText();

    State state_ = State::Text;
    QStringDecoder utf8_{QStringDecoder::Utf8};
    QByteArray text_;
    std::vector<TerminalPiece> pieces_;
};

}  // namespace zv
