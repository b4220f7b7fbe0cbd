// A problem that a TeX run reported in its log: an error, a warning or a badly filled box, with
// the source file and line it belongs to.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::texlog {

enum class Severity { Error, Warning };

enum class ProblemKind {
    Error,               // a TeX, LaTeX, package or class error
    MissingFile,         // a file that TeX or LaTeX could not find
    Warning,             // any other LaTeX, package or class warning
    UndefinedReference,  // a \ref (or \pageref...) to a label that is not defined
    UndefinedCitation,   // a \cite of a key that no bibliography defines
    Rerun,               // the document has to be built again
    OverfullBox,
    UnderfullBox,
};

struct Problem {
    Severity severity = Severity::Error;
    ProblemKind kind = ProblemKind::Error;
    // The source file, as the log names it (relative names are relative to the log's folder);
    // empty when the log names none.
    std::string file;
    int line = 0;  // 0 when the log gives none
    // As TeX wrote it, with the continuation lines of a message joined.
    std::string message;
    // For an error: the first halves of TeX's context lines ("l.16 \foo" last), one a line.
    std::string context;

    friend bool operator==(const Problem&, const Problem&) = default;
};

struct ProblemCounts {
    int errors = 0;
    int warnings = 0;
};
ProblemCounts countProblems(const std::vector<Problem>& problems);

// Whether a name written in the log is a file; it tells a file name with blanks from the text
// after it. Without it, the shape of the name decides.
using FileTest = std::function<bool(std::string_view name)>;

}  // namespace zv::texlog
