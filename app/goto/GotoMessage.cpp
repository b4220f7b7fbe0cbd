/*
 * Turns `FILE:LINE` from the command line into a GotoRequest, and carries that request between
 * processes as text. formatGotoCommand writes "GOTO ", the line, a line feed and the file.
 * parseGotoCommand reads that text back and checks the line and the file again, since the text
 * comes from another process. Both parsers read the line through positiveLine.
 */
#include "app/goto/GotoMessage.h"

#include <charconv>

#include "app/goto/GotoPlace.h"
#include "outside/Paths.h"

namespace zv {

namespace {

constexpr std::string_view kCommandHead = "GOTO ";

// A positive decimal number with nothing around it: no sign, no blanks.
std::optional<int> positiveLine(std::string_view text) {
    int line = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign or blanks and fails on overflow; stop != end refuses trailing text
    // such as "12a", and line <= 0 refuses "0".
    const auto [stop, error] = std::from_chars(text.data(), end, line);
    if (error != std::errc() || stop != end || line <= 0) {
        return std::nullopt;
    }
    return line;
}

}  // namespace

std::optional<GotoRequest> parseGotoArgument(std::string_view argument,
                                             std::string_view currentDir) {
    const std::size_t colon = argument.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    const std::optional<int> line = positiveLine(argument.substr(colon + 1));
    if (!line) {
        return std::nullopt;
    }
    const std::string_view file = argument.substr(0, colon);
    const std::string absolute = isAbsolutePath(PathStyle::Posix, file)
                                     ? std::string(file)
                                     : joinPath(PathStyle::Posix, currentDir, file);
    return GotoRequest{resolvedPlaceFile(absolute), *line};
}

std::string formatGotoCommand(const GotoRequest& request) {
    return std::string(kCommandHead) + std::to_string(request.line) + '\n' + request.file;
}

std::optional<GotoRequest> parseGotoCommand(std::string_view command) {
    if (!command.starts_with(kCommandHead)) {
        return std::nullopt;
    }
    command.remove_prefix(kCommandHead.size());
    const std::size_t lineEnd = command.find('\n');
    if (lineEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> line = positiveLine(command.substr(0, lineEnd));
    // The file is everything after the first line feed, so a name that holds line feeds comes
    // through whole.
    const std::string_view file = command.substr(lineEnd + 1);
    if (!line || !isAbsolutePath(PathStyle::Posix, file) ||
        file.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return GotoRequest{std::string(file), *line};
}

}  // namespace zv
