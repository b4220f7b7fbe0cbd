/*
 * Reads a TeX log one line at a time into a list of problems. parseTeXLog gives each line to a
 * LogReader, whose state decides whether the line continues the open message, belongs to TeX's
 * context, or is read afresh by dispatch. Dispatch tries the error, warning, box, runaway and
 * \show forms in that order, and otherwise lets the FileStack follow the parentheses that track
 * the current file. Each new message pushes a Problem, and later lines amend problems_.back().
 * finish closes a pending warning and drops the emergency stop once it has lent its line number.
 */
#include "texlog/TeXLog.h"

#include <algorithm>

#include "texlog/FileStack.h"
#include "texlog/LogLines.h"
#include "texlog/MessageForms.h"

namespace zv::texlog {

namespace {

// Lines after an error in which its context is looked for, when no other message comes first.
constexpr int kMostLinesToContext = 40;

// What follows the other errors and says nothing of its own.
bool isAftermath(const Problem& problem) {
    return problem.severity == Severity::Error &&
           (problem.message == "Emergency stop." || problem.message.starts_with("==> Fatal error"));
}

// A continuation line is joined with a single blank, never a line break, so inputLineOf and
// warningKind later see the message as one line.
void appendText(std::string& message, std::string_view text) {
    message += ' ';
    message += text;
}

// take must be called for every line in order, then finish once, which moves problems_ out.
class LogReader {
  public:
    explicit LogReader(const FileTest& isFile) : files_(isFile) {}

    void take(std::string_view line);
    std::vector<Problem> finish();

  private:
    // Text means no message is open. ErrorMessage and Warning gather "(source)" continuation
    // lines. Context runs after an error or \show until the l.N pair. BoxText and RunawayText skip
    // the user's text.
    enum class State { Text, ErrorMessage, Context, Warning, BoxText, RunawayText };

    void dispatch(std::string_view line);
    void startError(const ErrorStart& start);
    void beginContext(bool ofError);
    void takeContext(std::string_view line);
    void endContext() { state_ = State::Text; }
    void startWarning(std::string_view line, const WarningStart& start);
    void finishWarning();
    void lendLinesOfAftermath();

    FileStack files_;
    std::vector<Problem> problems_;
    State state_ = State::Text;
    std::string source_;  // the "(source)" of the message's continuation lines
    // True when the context belongs to the error in problems_.back(); false for \show, whose
    // context is read but not stored.
    bool ofError_ = false;
    // A first half has been seen; before that, lines are still message text.
    bool contextSeen_ = false;
    // The last first half was an l.N line, so its second half ends the context.
    bool lineNumberSeen_ = false;
    // The next line is a second half, the user's source, and is skipped unread.
    bool secondHalfNext_ = false;
    // Counts lines read before any context pair; once it passes kMostLinesToContext, the context
    // is given up.
    int linesToContext_ = 0;
};

void LogReader::take(std::string_view line) {
    switch (state_) {
        case State::Text:
            dispatch(line);
            return;
        case State::RunawayText:
            // Exactly one line of runaway text follows; it is dropped so that its parentheses
            // never move the file stack.
            state_ = State::Text;
            return;
        case State::BoxText:
            // Box text runs until an empty line or a new message; the lines in between never reach
            // files_.follow.
            if (line.empty() || startsMessage(line)) {
                state_ = State::Text;
                dispatch(line);
            }
            return;
        case State::Warning:
            if (const auto text = continuation(line, source_)) {
                appendText(problems_.back().message, *text);
                return;
            }
            // A line that is not a continuation closes the warning, which takes its line and kind,
            // and is then read afresh.
            finishWarning();
            dispatch(line);
            return;
        case State::ErrorMessage:
            if (const auto text = continuation(line, source_)) {
                appendText(problems_.back().message, *text);
                return;
            }
            // The first line that does not continue the error is already part of its context.
            state_ = State::Context;
            takeContext(line);
            return;
        case State::Context:
            takeContext(line);
            return;
    }
}

void LogReader::dispatch(std::string_view line) {
    // The state is reset first, so a line that matches no form leaves the reader in Text.
    state_ = State::Text;
    if (const auto error = errorStart(line)) {
        startError(*error);
    } else if (const auto warning = warningStart(line)) {
        startWarning(line, *warning);
    } else if (const auto box = boxStart(line)) {
        problems_.push_back(
            {Severity::Warning, box->kind, files_.current(), box->line, std::string(line), {}});
        state_ = State::BoxText;
    } else if (isRunaway(line)) {
        state_ = State::RunawayText;
    } else if (isShown(line)) {
        beginContext(false);
    } else {
        // Only plain text reaches the file stack, so message text is never taken for parentheses.
        files_.follow(line);
    }
}

void LogReader::startError(const ErrorStart& start) {
    // A FILE:LINE: error names its own file; a "!" error takes the file being read and gets its
    // line from the l.N context.
    const std::string file = start.file.empty() ? files_.current() : std::string(start.file);
    problems_.push_back({Severity::Error,
                         errorKind(start.message),
                         file,
                         start.line,
                         std::string(start.message),
                         {}});
    beginContext(true);
    // Only errors whose message names a package or class gather "(source)" continuation lines; any
    // other error goes straight to its context.
    if (const auto source = errorSource(start.message)) {
        source_ = *source;
        state_ = State::ErrorMessage;
    }
}

void LogReader::beginContext(bool ofError) {
    state_ = State::Context;
    ofError_ = ofError;
    contextSeen_ = false;
    lineNumberSeen_ = false;
    secondHalfNext_ = false;
    linesToContext_ = 0;
}

// TeX's context: pairs of lines, the first half ("<argument> ...", "l.16 \foo") and the second
// (the rest of the source line, indented), ending with the "l.N" pair. The lines before the
// first pair belong to the message; those after it (help, the user's answer) are TeX's own.
void LogReader::takeContext(std::string_view line) {
    // The second half of a pair is skipped; after an l.N pair it also ends the context.
    if (secondHalfNext_) {
        secondHalfNext_ = false;
        if (lineNumberSeen_) {
            endContext();
        }
        return;
    }
    if (isContextLine(line)) {
        const int number = contextLineNumber(line);
        if (ofError_) {
            Problem& error = problems_.back();
            error.context += error.context.empty() ? "" : "\n";
            error.context += line.substr(0, line.find_last_not_of(' ') + 1);
            // A line already set, by FILE:LINE: or an earlier l.N, is kept.
            error.line = error.line == 0 ? number : error.line;
        }
        lineNumberSeen_ = number > 0;
        contextSeen_ = true;
        secondHalfNext_ = true;
    } else if (startsMessage(line) || isShown(line)) {
        dispatch(line);
    } else if (contextSeen_) {
        // After a pair, a blank line ends the context; other lines, such as help text and answers,
        // are followed for parentheses.
        if (line.empty()) {
            endContext();
        } else {
            files_.follow(line);
        }
    } else if (++linesToContext_ > kMostLinesToContext) {
        dispatch(line);
    }
}

void LogReader::startWarning(std::string_view line, const WarningStart& start) {
    problems_.push_back(
        {Severity::Warning, ProblemKind::Warning, files_.current(), 0, std::string(line), {}});
    source_ = start.source;
    state_ = State::Warning;
}

void LogReader::finishWarning() {
    Problem& warning = problems_.back();
    // Line and kind are decided only after all continuation lines are joined, because "on input
    // line N" may sit on a continuation line.
    warning.line = inputLineOf(warning.message);
    warning.kind = warningKind(warning.message);
    state_ = State::Text;
}

// An error raised where TeX shows no source line (LaTeX asking for a missing file's name) is
// followed by the emergency stop, which shows it.
void LogReader::lendLinesOfAftermath() {
    for (std::size_t i = 1; i < problems_.size(); ++i) {
        Problem& before = problems_[i - 1];
        const Problem& stop = problems_[i];
        if (isAftermath(stop) && !isAftermath(before) && before.severity == Severity::Error &&
            before.line == 0 && before.file == stop.file) {
            before.line = stop.line;
        }
    }
}

std::vector<Problem> LogReader::finish() {
    if (state_ == State::Warning) {
        finishWarning();
    }
    // Fatal-error notes are dropped in every case.
    std::erase_if(problems_, [](const Problem& problem) {
        return problem.message.starts_with("==> Fatal error");
    });
    // The emergency stop is kept when it is the only error, so a failed run still reports one.
    const bool othersFirst = std::any_of(problems_.begin(), problems_.end(), [](const Problem& p) {
        return p.severity == Severity::Error && !isAftermath(p);
    });
    if (othersFirst) {
        lendLinesOfAftermath();
        std::erase_if(problems_, isAftermath);
    }
    return std::move(problems_);
}

}  // namespace

std::vector<Problem> parseTeXLog(std::string_view log, const FileTest& isFile) {
    LogLines lines(log);
    LogReader reader(isFile);
    for (std::string_view line; lines.next(line);) {
        reader.take(line);
    }
    return reader.finish();
}

ProblemCounts countProblems(const std::vector<Problem>& problems) {
    ProblemCounts counts;
    for (const Problem& problem : problems) {
        // Each problem counts once, by its severity alone; its kind plays no part.
        ++(problem.severity == Severity::Error ? counts.errors : counts.warnings);
    }
    return counts;
}

}  // namespace zv::texlog
