// The TeX highlighter's rules, line by line:
// * "%" starts a comment to the end of the line, unless escaped as "\%";
// * "\" with the letters after it, or with one other character, is a command;
// * $...$, $$...$$, \(...\) and \[...\] are math mode, delimiters included, and may span lines
//   (comments inside stay comments);
// * "[" "]" and "(" ")" are brackets, blanks are space, everything else is text.
#pragma once

#include <string_view>

namespace zv {

// Style 0 is left to the editor: text it has not laid out yet.
enum class TeXStyle : char { Text = 1, Comment, Math, Space, Command, SquareBracket, RoundBracket };
inline constexpr int kTeXStyleCount = 7;

// Which math mode is open, and so which delimiter closes it.
enum class MathMode : int { None, Dollar, DoubleDollar, Paren, Bracket };

// Writes the style of every byte of `line` (without its line break) to `styles`, starting in
// `mode`; returns the mode at the line's end. With `styles` null only the mode is worked out.
MathMode styleTeXLine(std::string_view line, MathMode mode, TeXStyle* styles);

}  // namespace zv
