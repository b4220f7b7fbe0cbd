/*
 * Scans one line of TeX byte by byte, carrying the math mode in and out, so the highlighter can
 * start at any line from the mode the line above ended in. Each step takes one token: a comment to
 * the end of the line, a command, one or two dollar signs, or one byte. It picks that token's
 * style from the mode in force and may change the mode for what follows.
 */
#include "app/editor/TeXScanner.h"

#include <algorithm>

namespace zv {
namespace {

// ASCII only: any other byte ends a command's name.
bool isLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// The end of the command starting with the backslash at `at`.
std::size_t commandEnd(std::string_view line, std::size_t at) {
    // "\alpha2" at 0 ends at 6; "\%" ends at 2, so an escaped percent starts no comment; a
    // backslash last on the line ends right after itself.
    std::size_t end = at + 1;
    if (end == line.size()) {
        return end;
    }
    if (!isLetter(line[end])) {
        return end + 1;
    }
    while (end < line.size() && isLetter(line[end])) {
        ++end;
    }
    return end;
}

// The mode after the two-character command `\x` in `mode`.
MathMode afterDelimiterCommand(char x, MathMode mode) {
    // Only \( or \[ outside math opens a mode, and only the matching \) or \] closes it; "\)"
    // inside $...$ changes nothing.
    if (mode == MathMode::None && (x == '(' || x == '[')) {
        return x == '(' ? MathMode::Paren : MathMode::Bracket;
    }
    if ((mode == MathMode::Paren && x == ')') || (mode == MathMode::Bracket && x == ']')) {
        return MathMode::None;
    }
    return mode;
}

TeXStyle textStyle(char ch) {
    switch (ch) {
        case ' ':
        case '\t':
            return TeXStyle::Space;
        case '[':
        case ']':
            return TeXStyle::SquareBracket;
        case '(':
        case ')':
            return TeXStyle::RoundBracket;
        default:
            return TeXStyle::Text;
    }
}

}  // namespace

MathMode styleTeXLine(std::string_view line, MathMode mode, TeXStyle* styles) {
    std::size_t at = 0;
    while (at < line.size()) {
        const char ch = line[at];
        std::size_t end = at + 1;
        TeXStyle style = TeXStyle::Math;
        if (ch == '%') {
            end = line.size();
            style = TeXStyle::Comment;
        } else if (ch == '\\') {
            end = commandEnd(line, at);
            // Only a two-byte command can be a delimiter; one that opens or closes math, or any
            // command inside math, is styled as math, so delimiters count as math.
            const MathMode after = end == at + 2 ? afterDelimiterCommand(line[at + 1], mode) : mode;
            style = mode == MathMode::None && after == MathMode::None ? TeXStyle::Command
                                                                      : TeXStyle::Math;
            mode = after;
        } else if (ch == '$') {
            // Outside math "$$" opens DoubleDollar over both bytes. Inside Dollar one "$" closes,
            // so "$$" there closes and opens Dollar again. Inside DoubleDollar a lone "$" changes
            // nothing and is styled as math.
            const bool twice = at + 1 < line.size() && line[at + 1] == '$';
            if (mode == MathMode::None) {
                mode = twice ? MathMode::DoubleDollar : MathMode::Dollar;
                end += twice;
            } else if (mode == MathMode::Dollar || (mode == MathMode::DoubleDollar && twice)) {
                end += mode == MathMode::DoubleDollar;
                mode = MathMode::None;
            }
        } else if (mode == MathMode::None) {
            // Outside math each remaining byte takes its own style; inside math it stays math,
            // while comments stay comments in both.
            style = textStyle(ch);
        }
        if (styles != nullptr) {
            // With styles null the scan only tracks the mode.
            std::fill(styles + at, styles + end, style);
        }
        at = end;
    }
    return mode;
}

}  // namespace zv
