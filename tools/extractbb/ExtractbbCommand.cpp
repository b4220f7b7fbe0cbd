#include "tools/extractbb/ExtractbbCommand.h"

#include <algorithm>

namespace zv::extractbb {

namespace {

using Arguments = std::vector<std::string>;

constexpr std::string_view kPassed = "qvO";  // letters handed on as they are
constexpr std::string_view kFormats = "mx";  // the kind of file written
constexpr std::string_view kValued = "Bp";   // letters that take a value

bool isOneOf(char letter, std::string_view letters) {
    return letters.find(letter) != std::string_view::npos;
}

// The value of -B or -p (the letter at `letter` of arguments[at]): the rest of the group, or
// else the next argument. A next argument after -p that is no page number is the file the
// Windows distribution's form marks. Answers the index of the last argument used.
std::size_t readValue(const Arguments& arguments, std::size_t at, std::size_t letter,
                      ExtractbbCommand& command) {
    const std::string& group = arguments[at];
    const std::string option = {'-', group[letter]};
    if (letter + 1 < group.size()) {
        command.options.insert(command.options.end(), {option, group.substr(letter + 1)});
        return at;
    }
    if (at + 1 == arguments.size()) {
        command.handOver = true;
        return at;
    }
    const std::string& next = arguments[at + 1];
    if (option == "-p" && !isPageNumber(next)) {
        command.files.push_back(next);
    } else {
        command.options.insert(command.options.end(), {option, next});
    }
    return at + 1;
}

// One group of option letters ("-q", "-qm", "-p2"); answers the index of the last argument used.
std::size_t readGroup(const Arguments& arguments, std::size_t at, ExtractbbCommand& command) {
    const std::string& group = arguments[at];
    for (std::size_t letter = 1; letter < group.size(); ++letter) {
        const char option = group[letter];
        if (isOneOf(option, kValued)) {
            return readValue(arguments, at, letter, command);
        }
        if (isOneOf(option, kFormats)) {
            command.format = {'-', option};
        } else if (isOneOf(option, kPassed)) {
            command.options.push_back({'-', option});
            command.toStandardOutput = command.toStandardOutput || option == 'O';
        } else {
            command.handOver = true;
            return at;
        }
    }
    return at;
}

}  // namespace

bool isPageNumber(std::string_view text) {
    if (text.starts_with('-') || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

ExtractbbCommand extractbbCommand(const Arguments& arguments) {
    ExtractbbCommand command;
    for (std::size_t at = 0; at < arguments.size() && !command.handOver; ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--") {
            command.files.insert(command.files.end(), arguments.begin() + at + 1, arguments.end());
            break;
        }
        if (argument.size() < 2 || !argument.starts_with('-')) {
            command.files.push_back(argument);
        } else if (argument[1] == '-') {
            command.handOver = true;
        } else {
            at = readGroup(arguments, at, command);
        }
    }
    command.handOver = command.handOver || command.files.empty();
    return command;
}

}  // namespace zv::extractbb
