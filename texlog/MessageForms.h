// The shapes of the lines with which TeX and LaTeX begin their messages in a log, and the line
// numbers those messages carry.
#pragma once

#include <optional>
#include <string_view>

#include "texlog/Problem.h"

namespace zv::texlog {

// "! message", or "FILE:LINE: message" (file_line_error_style).
struct ErrorStart {
    std::string_view file;  // empty in the "!" form
    int line = 0;
    std::string_view message;
};
std::optional<ErrorStart> errorStart(std::string_view line);

// "LaTeX Warning: ...", "LaTeX Font Warning: ...", "Package NAME Warning: ...",
// "Class NAME Warning: ...". `source` names what writes the continuation lines' "(source)"
// prefix: the package or class, "Font" for font warnings, empty for LaTeX's own.
struct WarningStart {
    std::string_view source;
};
std::optional<WarningStart> warningStart(std::string_view line);

// The source whose "(source)" prefix continues an error of the form "Package NAME Error: ..." or
// "Class NAME Error: ..."; nullopt for any other error message.
std::optional<std::string_view> errorSource(std::string_view message);

// A continuation line of a LaTeX message: "(source)" then the text, or (for LaTeX's own
// messages) an indented line. The text, without its prefix and leading blanks; nullopt for any
// other line.
std::optional<std::string_view> continuation(std::string_view line, std::string_view source);

// "Overfull \hbox (...) in paragraph at lines 16--18", "Underfull \vbox ... detected at line 9".
struct BoxStart {
    ProblemKind kind = ProblemKind::OverfullBox;
    int line = 0;
};
std::optional<BoxStart> boxStart(std::string_view line);

// "Runaway argument?" and its kin: the next line shows the runaway text.
bool isRunaway(std::string_view line);
// "> \name=macro:" and the like, written by \show: TeX's context follows, as after an error.
bool isShown(std::string_view line);

// The first half of a line of TeX's context: "<argument> ...", "<*> ...", " ..." or "l.16 ...".
// TeX writes each with its second half on the next line.
bool isContextLine(std::string_view line);
// N of a context line "l.N ..."; 0 for any other line.
int contextLineNumber(std::string_view line);

// Whether a line begins an error, a warning, a box message or a runaway text.
bool startsMessage(std::string_view line);

// N of the last "on input line N" in a message; 0 when there is none.
int inputLineOf(std::string_view message);

ProblemKind errorKind(std::string_view message);
ProblemKind warningKind(std::string_view message);

}  // namespace zv::texlog
