#include "tools/rarazevari/NamedFiles.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <utility>

#include "outside/Text.h"

// The log and the source are read by plain scans: a backtracking regular expression recurses per
// character and overflows the stack on a long enough name.
namespace zv::rarazevari {

namespace {

// Longer names are no file names TeX could look up (NAME_MAX on Linux).
constexpr std::size_t kLongestName = 255;

constexpr std::string_view kMissingHead = "! LaTeX Error: File `";
constexpr std::string_view kMissingTail = "' not found.";

struct LoadCommand {
    std::string_view name;
    std::string_view extension;
};
constexpr std::array<LoadCommand, 4> kLoadCommands{{{"documentclass", ".cls"},
                                                    {"LoadClass", ".cls"},
                                                    {"usepackage", ".sty"},
                                                    {"RequirePackage", ".sty"}}};

// Where a character next stands at or after a position that only grows: each search goes on
// from the last one, so that a whole scan reads the text once.
class NextOf {
  public:
    NextOf(std::string_view text, char c) : text_(text), c_(c) {}

    std::size_t from(std::size_t at) {
        if (at > found_ || searched_ > at) {
            searched_ = at;
            found_ = text_.find(c_, at);
        }
        return found_;
    }

  private:
    std::string_view text_;
    char c_;
    std::size_t searched_ = std::string_view::npos;
    std::size_t found_ = 0;
};

void addOnce(std::vector<std::string>& files, std::string file) {
    if (std::ranges::find(files, file) == files.end()) {
        files.push_back(std::move(file));
    }
}

// The line up to its first '%' that no backslash escapes.
std::string withoutComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '%') {
            return line.substr(0, i);
        }
    }
    return line;
}

bool isSpace(char c) {
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

std::size_t skipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    return at;
}

// The load command whose name starts at `at`, or null.
const LoadCommand* loadCommandAt(std::string_view text, std::size_t at) {
    const auto found = std::ranges::find_if(kLoadCommands, [&](const LoadCommand& command) {
        return text.substr(at).starts_with(command.name);
    });
    return found == kLoadCommands.end() ? nullptr : &*found;
}

struct Closings {
    NextOf bracket;
    NextOf brace;
};

// The names between the braces of a load command whose name ends at `at`, the options in
// brackets skipped, and where the command ends; nullopt when it has no such braces on the line.
std::optional<std::pair<std::string_view, std::size_t>> loadArgument(std::string_view code,
                                                                     std::size_t at,
                                                                     Closings& closings) {
    at = skipSpaces(code, at);
    if (at < code.size() && code[at] == '[') {
        const std::size_t close = closings.bracket.from(at);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        at = skipSpaces(code, close + 1);
    }
    if (at >= code.size() || code[at] != '{') {
        return std::nullopt;
    }
    const std::size_t close = closings.brace.from(at);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{code.substr(at + 1, close - at - 1), close + 1};
}

void addNames(std::vector<std::string>& files, std::string_view names, std::string_view extension) {
    std::istringstream list{std::string(names)};
    for (std::string name; std::getline(list, name, ',');) {
        if (!trimmed(name).empty()) {
            addOnce(files, trimmed(name) + std::string(extension));
        }
    }
}

void addLoadedBy(std::vector<std::string>& files, std::string_view code) {
    Closings closings{NextOf(code, ']'), NextOf(code, '}')};
    for (std::size_t at = code.find('\\'); at != std::string_view::npos; at = code.find('\\', at)) {
        ++at;
        const LoadCommand* command = loadCommandAt(code, at);
        if (command == nullptr) {
            continue;
        }
        if (const auto argument = loadArgument(code, at + command->name.size(), closings)) {
            addNames(files, argument->first, command->extension);
            at = argument->second;
        }
    }
}

}  // namespace

std::vector<std::string> filesMissingInLog(std::string_view log) {
    std::vector<std::string> files;
    NextOf quote(log, '\'');
    for (std::size_t at = log.find(kMissingHead); at != std::string_view::npos;
         at = log.find(kMissingHead, at)) {
        at += kMissingHead.size();
        const std::size_t end = quote.from(at);
        if (end == std::string_view::npos) {
            break;
        }
        if (log.substr(end).starts_with(kMissingTail)) {
            addOnce(files, std::string(log.substr(at, end - at)));
            at = end + kMissingTail.size();
        }
    }
    return files;
}

std::vector<std::string> filesLoadedBy(std::string_view source) {
    std::vector<std::string> files;
    std::istringstream lines{std::string(source)};
    for (std::string line; std::getline(lines, line);) {
        addLoadedBy(files, withoutComment(line));
    }
    return files;
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name.size() <= kLongestName && name.front() != '-' &&
           name.front() != '.' && std::ranges::all_of(name, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '+' || c == '-';
           });
}

}  // namespace zv::rarazevari
