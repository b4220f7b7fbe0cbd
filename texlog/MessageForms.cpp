/*
 * Recognises the shapes of TeX and LaTeX log lines: error and warning starts, box reports,
 * continuation and context lines. It also sorts a message's text into problem kinds. Each start
 * function answers an optional that is empty when the line has some other shape. startsMessage
 * combines the start tests into one, and it is what LogLines uses to stop joining broken lines.
 */
#include "texlog/MessageForms.h"

#include <algorithm>
#include <charconv>

namespace zv::texlog {

namespace {

constexpr std::string_view kBlanks = " \t";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

// The number at the start of `text`; 0 when there is none (or it is too big for a line number).
int numberAt(std::string_view text, std::size_t* length = nullptr) {
    // from_chars reads no blanks. "12: x" gives 12 with length 2; a number too large for int
    // fails, giving 0 and length 0.
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (length != nullptr) {
        *length = error == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0;
    }
    return error == std::errc() && number > 0 ? number : 0;
}

std::string_view trimmedFront(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// A file name as TeX puts it before ":LINE:": not empty, no message text in it.
bool isErrorFile(std::string_view file) {
    // A dot, no leading blank or "(", and no ": " inside keep ordinary message text from being
    // taken for a file name.
    return !file.empty() && file.front() != ' ' && file.front() != '(' &&
           file.find('.') != std::string_view::npos && file.find(": ") == std::string_view::npos;
}

std::optional<ErrorStart> fileLineError(std::string_view line) {
    // Each colon is tried in turn, so in "C:/a.tex:12: msg" the drive colon is passed over and the
    // file is "C:/a.tex". The first colon followed by digits and ": " decides the matter: a bad
    // file name there ends the search instead of trying later colons.
    for (std::size_t colon = line.find(':'); colon != std::string_view::npos;
         colon = line.find(':', colon + 1)) {
        std::size_t digits = 0;
        const int number = numberAt(line.substr(colon + 1), &digits);
        const std::size_t after = colon + 1 + digits;
        if (digits > 0 && line.substr(after).starts_with(": ")) {
            const std::string_view file = line.substr(0, colon);
            if (!isErrorFile(file)) {
                return std::nullopt;
            }
            return ErrorStart{file, number, line.substr(after + 2)};
        }
    }
    return std::nullopt;
}

// "NAME Warning: " or "NAME Error: " after "Package " or "Class ": NAME.
std::optional<std::string_view> namedSource(std::string_view text, std::string_view what) {
    for (std::string_view prefix : {"Package ", "Class "}) {
        if (!text.starts_with(prefix)) {
            continue;
        }
        const std::string_view rest = text.substr(prefix.size());
        const std::size_t blank = rest.find(' ');
        // blank != 0 rejects a missing NAME, as in "Package  Warning: ". For "Package hyperref
        // Warning: x" the answer is "hyperref".
        if (blank != 0 && blank != std::string_view::npos &&
            rest.substr(blank + 1).starts_with(what)) {
            return rest.substr(0, blank);
        }
    }
    return std::nullopt;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool mentionsUndefined(std::string_view message, std::string_view what) {
    for (std::string_view quote : {"`", "'"}) {
        // Matches "Reference `" or "Reference '" together with "undefined" anywhere in the
        // message.
        const std::string needle = std::string(what) + " " + std::string(quote);
        if (contains(message, needle) && contains(message, "undefined")) {
            return true;
        }
    }
    return false;
}

bool namesMissingFile(std::string_view message) {
    return (contains(message, "File `") && contains(message, "' not found")) ||
           message.starts_with("I can't find file");
}

}  // namespace

std::optional<ErrorStart> errorStart(std::string_view line) {
    if (line.starts_with("! ")) {
        // A "! " error carries no file, and its line number is 0.
        return ErrorStart{{}, 0, line.substr(2)};
    }
    return fileLineError(line);
}

std::optional<WarningStart> warningStart(std::string_view line) {
    if (line.starts_with("LaTeX Warning: ")) {
        return WarningStart{};
    }
    if (line.starts_with("LaTeX Font Warning: ")) {
        return WarningStart{"Font"};
    }
    if (const auto source = namedSource(line, "Warning: ")) {
        return WarningStart{*source};
    }
    return std::nullopt;
}

std::optional<std::string_view> errorSource(std::string_view message) {
    if (message.starts_with("LaTeX Error: ")) {
        // An empty source marks LaTeX's own errors; nullopt means the message names no source.
        return std::string_view();
    }
    return namedSource(message, "Error: ");
}

std::optional<std::string_view> continuation(std::string_view line, std::string_view source) {
    // A line such as "(hyperref)   more" continues a hyperref message and gives "more". Otherwise
    // a line led by two blanks continues a message, unless it holds only blanks.
    if (!source.empty() && line.size() > source.size() + 2 && line.front() == '(' &&
        line.substr(1, source.size()) == source && line[source.size() + 1] == ')') {
        return trimmedFront(line.substr(source.size() + 2));
    }
    if (line.starts_with("  ")) {
        const std::string_view text = trimmedFront(line);
        return text.empty() ? std::nullopt : std::optional(text);
    }
    return std::nullopt;
}

std::optional<BoxStart> boxStart(std::string_view line) {
    ProblemKind kind;
    if (line.starts_with("Overfull \\hbox") || line.starts_with("Overfull \\vbox")) {
        kind = ProblemKind::OverfullBox;
    } else if (line.starts_with("Underfull \\hbox") || line.starts_with("Underfull \\vbox")) {
        kind = ProblemKind::UnderfullBox;
    } else {
        return std::nullopt;
    }
    for (std::string_view where : {" at lines ", " at line "}) {
        const std::size_t at = line.find(where);
        if (at != std::string_view::npos) {
            return BoxStart{kind, numberAt(line.substr(at + where.size()))};
        }
    }
    // A box report that names no line gets 0.
    return BoxStart{kind, 0};
}

bool isRunaway(std::string_view line) {
    return line.starts_with("Runaway ") && line.ends_with("?");
}

bool isShown(std::string_view line) {
    return line.starts_with("> ");
}

bool isContextLine(std::string_view line) {
    // Besides "l.N" and " ..." lines, this accepts a bracketed name of lower-case letters, digits,
    // blanks or "*" of at least one character, such as "<*>" or "<recently read>".
    if (contextLineNumber(line) > 0 || line.starts_with(" ...")) {
        return true;
    }
    if (!line.starts_with('<')) {
        return false;
    }
    const std::size_t close = line.find('>');
    if (close == std::string_view::npos || close < 2) {
        return false;
    }
    const std::string_view name = line.substr(1, close - 1);
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return isLower(c) || isDigit(c) || c == ' ' || c == '*'; });
}

int contextLineNumber(std::string_view line) {
    // "l." must be followed by a digit, so "l.x" is not taken for a context line.
    if (!line.starts_with("l.") || line.size() < 3 || !isDigit(line[2])) {
        return 0;
    }
    return numberAt(line.substr(2));
}

bool startsMessage(std::string_view line) {
    return errorStart(line) || warningStart(line) || boxStart(line) || isRunaway(line);
}

int inputLineOf(std::string_view message) {
    constexpr std::string_view kOnInputLine = "on input line ";
    // rfind takes the last "on input line", so an earlier mention inside the message text cannot
    // win.
    const std::size_t at = message.rfind(kOnInputLine);
    return at == std::string_view::npos ? 0 : numberAt(message.substr(at + kOnInputLine.size()));
}

ProblemKind errorKind(std::string_view message) {
    return namesMissingFile(message) ? ProblemKind::MissingFile : ProblemKind::Error;
}

ProblemKind warningKind(std::string_view message) {
    // The order settles messages that fit several kinds: an undefined reference wins over a
    // citation, a rerun or a missing file.
    if (mentionsUndefined(message, "Reference") || contains(message, "undefined references")) {
        return ProblemKind::UndefinedReference;
    }
    if (mentionsUndefined(message, "Citation") || contains(message, "undefined citations")) {
        return ProblemKind::UndefinedCitation;
    }
    if (contains(message, "Rerun")) {
        return ProblemKind::Rerun;
    }
    if (namesMissingFile(message)) {
        return ProblemKind::MissingFile;
    }
    return ProblemKind::Warning;
}

}  // namespace zv::texlog
