// Parsing a command line of the built-in command interpreter (the text after /c).
//
// Understood: commands joined by '&'; double quotes (which hide '&' and '>' and blanks, and are
// removed); one '>' per command, creating or emptying the named file; the built-in commands
// `copy [/y] A B`, `ren A B` (B may hold the wildcards * and ?), `del A...`, `dir [A]`, `pause` and
// `for /r [DIR] %V in (PATTERNS) do COMMANDS` with %V, %~V and %~fV standing for the full path
// of each file found. Any other command is a program; its arguments are left as written (and
// split by the Windows rules, as the program itself would). A backslash is an ordinary character
// of a file name, as it is on the disk: only in the directory of `for /r` is it read as '/', so
// that the ".\" the bounding-box command names it by is the current directory. A word of one
// letter after '/' (or '/-') is a switch.
// A for-variable stands for one whole argument, whatever blanks or quotes the file name holds,
// and the file name is put in as it is: it is never read again for variables of other loops.
//
// Refused, so that nothing runs half understood: '|', '<', '&&', '>>', numbered redirections
// such as '2>', an unbalanced double quote, an empty command, other forms of the built-in
// commands, a new name for `ren` with '/' or '\' in it, other for-variable modifiers, and the
// Windows interpreter's other internal commands (cd, set, if, echo, ...). Environment variables
// (%NAME%) and the escape character '^' are not expanded: '%' and '^' are ordinary characters.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "outside/posix/interpreter/InterpreterSyntax.h"

namespace zv::posix {

// Throws SyntaxError naming what is wrong.
Script parseCommandLine(std::string_view line);

// The file each loop variable in scope stands for, indexed by the variable's letter; null for a
// letter no enclosing loop binds. A letter used by nested loops stands for the innermost file.
using LoopValues = std::array<const std::string*, 128>;

// Replaces %V, %~V and %~fV in `text` by the file V stands for, in one pass: what is put in is
// not read again. Throws SyntaxError for other modifiers of a bound V.
std::string substituteVariables(std::string_view text, const LoopValues& values);

}  // namespace zv::posix
