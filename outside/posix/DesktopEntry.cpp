/*
 * Finds a desktop entry's file by its id across the user's and the system's data folders, and
 * takes the program out of an entry's text. desktopEntryProgram scans the lines while tracking
 * whether it is inside the [Desktop Entry] group, undoes the value escapes of the first Exec key
 * there, then keeps only its first argument. findDesktopEntry tries applications/ under each
 * folder of dataDirectories in order and answers the first regular file. Both answer an empty
 * string rather than failing.
 */
#include "outside/posix/DesktopEntry.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "outside/Text.h"

namespace zv::posix {

namespace {

// The escapes of a desktop entry's string values: \s \n \t \r \\.
std::string unescapedValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char c = value[++i];
        // Any other escaped character stands for itself, so "a\sb" gives "a b" and "\\" gives one
        // backslash.
        out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The first argument of an Exec value: double-quoted with backslash escapes, or up to a blank.
std::string firstArgument(std::string_view exec) {
    const std::size_t start = exec.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    std::string out;
    if (exec[start] != '"') {
        // With no blank after the argument, end is npos and end - start still reaches past the
        // end, so substr takes the rest of the value.
        const std::size_t end = exec.find_first_of(" \t", start);
        return std::string(exec.substr(start, end - start));
    }
    for (std::size_t i = start + 1; i < exec.size() && exec[i] != '"'; ++i) {
        // A backslash keeps the next character whatever it is, so \" does not close the quote; an
        // unclosed quote runs to the end of the value.
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            ++i;
        }
        out += exec[i];
    }
    return out;
}

std::string variableOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset.
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

std::vector<std::string> dataDirectories() {
    const char* home = std::getenv("HOME");
    std::vector<std::string> out;
    const std::string userData =
        variableOr("XDG_DATA_HOME", home != nullptr ? std::string(home) + "/.local/share" : "");
    if (!userData.empty()) {
        out.push_back(userData);
    }
    std::istringstream systemData(variableOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
    // Empty pieces, as from "a::b" or a trailing colon, are skipped.
    for (std::string entry; std::getline(systemData, entry, ':');) {
        if (!entry.empty()) {
            out.push_back(entry);
        }
    }
    return out;
}

}  // namespace

std::string desktopEntryProgram(std::string_view entryText) {
    std::istringstream lines{std::string(entryText)};
    bool inMainGroup = false;
    for (std::string line; std::getline(lines, line);) {
        const std::string text = trimmed(line);
        if (!text.empty() && text.front() == '[') {
            // Any other group header ends the main group, so an Exec key in a later group is not
            // read.
            inMainGroup = text == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = text.find('=');
        if (inMainGroup && equals != std::string::npos &&
            trimmed(text.substr(0, equals)) == "Exec") {
            // Only the first Exec key of the main group counts: its value is trimmed, then
            // unescaped, then cut to its first argument.
            return firstArgument(unescapedValue(trimmed(text.substr(equals + 1))));
        }
    }
    return {};
}

std::string findDesktopEntry(const std::string& id) {
    // An id holding a slash is refused, so it can only name a file directly inside an applications
    // folder.
    if (id.empty() || id.find('/') != std::string::npos) {
        return {};
    }
    for (const std::string& directory : dataDirectories()) {
        const std::filesystem::path candidate =
            std::filesystem::path(directory) / "applications" / id;
        std::error_code failed;
        // An error from the check counts as no file, and the search goes on to the next folder.
        if (std::filesystem::is_regular_file(candidate, failed)) {
            return candidate.string();
        }
    }
    return {};
}

}  // namespace zv::posix
