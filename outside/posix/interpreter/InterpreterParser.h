// Parsing a command line of the built-in command interpreter (the text after /c).
//
// Understood: commands joined by '&'; double quotes (which hide '&' and '>' and blanks, and are
// removed); one '>' per command, creating or emptying the named file; the built-in commands
// `copy [/y] A B`, `ren A B`, `del A...`, `dir [A]`, `pause` and
// `for /r [DIR] %V in (PATTERNS) do COMMANDS` with %V, %~V and %~fV standing for the full path
// of each file found. Any other command is a program. In the built-in commands' file names, in
// the redirection target and in the program name, '\' is read as '/', so ".\" is the current
// directory; the arguments handed to a program are left as written (and split by the Windows
// rules, as the program itself would). A word of one letter after '/' (or '/-') is a switch.
// A for-variable stands for one whole argument, whatever blanks or quotes the file name holds.
//
// Refused, so that nothing runs half understood: '|', '<', '&&', '>>', numbered redirections
// such as '2>', an unbalanced double quote, an empty command, other forms of the built-in
// commands, other for-variable modifiers, and the Windows interpreter's other internal commands
// (cd, set, if, echo, ...). Environment variables (%NAME%) and the escape character '^' are not
// expanded: '%' and '^' are ordinary characters.
#pragma once

#include <string>
#include <string_view>

#include "outside/posix/interpreter/InterpreterSyntax.h"

namespace zv::posix {

// Throws SyntaxError naming what is wrong.
Script parseCommandLine(std::string_view line);

// Replaces %V, %~V and %~fV in `text` by `value`; throws SyntaxError for other modifiers of V.
std::string substituteVariable(std::string_view text, char variable, std::string_view value);

}  // namespace zv::posix
