#include "texlog/FileStack.h"

#include <algorithm>

namespace zv::texlog {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// "NAME.EXT" with an extension of letters and digits that holds a letter.
bool hasExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() ||
        name.size() - dot > 9) {
        return false;
    }
    const std::string_view extension = name.substr(dot + 1);
    return std::all_of(extension.begin(), extension.end(),
                       [](char c) { return isAsciiLetter(c) || isAsciiDigit(c); }) &&
           std::any_of(extension.begin(), extension.end(), isAsciiLetter);
}

// A path as TeX names the files it finds: "./name", "../name", "/abs/name", "C:/name".
bool isPath(std::string_view name) {
    return name.starts_with("./") || name.starts_with("../") || name.starts_with('/') ||
           name.starts_with(".\\") ||
           (name.size() > 2 && isAsciiLetter(name[0]) && name[1] == ':' &&
            (name[2] == '/' || name[2] == '\\'));
}

bool looksLikeFile(std::string_view name) {
    return !name.empty() && !isAsciiDigit(name.front()) && (isPath(name) || hasExtension(name));
}

// Where the next parenthesis is, from `from` on; npos when there is none. (string_view's
// find_first_of walks its set for every character.)
std::size_t parenthesisAt(std::string_view text, std::size_t from = 0) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == '(' || text[at] == ')') {
            return at;
        }
    }
    return std::string_view::npos;
}

std::string_view trimmedBack(std::string_view text) {
    const std::size_t last = text.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

void FileStack::follow(std::string_view line) {
    std::size_t at = parenthesisAt(line);
    while (at != std::string_view::npos) {
        if (line[at] == '(') {
            at = open(line, at);
        } else {
            if (!open_.empty()) {
                open_.pop_back();
            }
            ++at;
        }
        at = parenthesisAt(line, at);
    }
}

std::size_t FileStack::open(std::string_view line, std::size_t at) {
    const std::string_view after = line.substr(at + 1);
    const std::size_t closingQuote = after.starts_with('"') ? after.find('"', 1) : 0;
    std::string_view name;
    std::size_t taken;
    if (closingQuote > 0 && closingQuote != std::string_view::npos) {
        name = after.substr(1, closingQuote - 1);  // a name TeX put in quotes
        taken = closingQuote + 1;
    } else {
        name = fileNameAt(after);
        taken = name.size();
    }
    open_.push_back({std::string(name)});
    if (first_.empty()) {
        first_ = open_.back().file;
    }
    return at + 1 + taken;
}

// The name after "(": it runs at most to the next parenthesis or the end of the line. A name
// with blanks is told from the text after it by the file test, else by its extension: of the
// stretches that end at a blank, the shortest that is a file wins. (The file test is asked
// about such stretches only, so that it costs nothing in the common case.)
std::string_view FileStack::fileNameAt(std::string_view text) const {
    const std::string_view span = trimmedBack(text.substr(0, parenthesisAt(text)));
    if (span.empty() || span.front() == ' ') {
        return {};
    }
    if (span.find(' ') == std::string_view::npos) {
        return looksLikeFile(span) ? span : std::string_view();
    }
    std::string_view shaped;
    for (std::size_t end = span.find(' ');; end = span.find(' ', end + 1)) {
        const std::string_view candidate = trimmedBack(span.substr(0, end));
        if (looksLikeFile(candidate)) {
            if (isFile_ && isFile_(candidate)) {
                return candidate;
            }
            if (shaped.empty() && hasExtension(candidate)) {
                shaped = candidate;
                if (!isFile_) {
                    break;
                }
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
    }
    if (!shaped.empty()) {
        return shaped;
    }
    const std::string_view word = span.substr(0, span.find(' '));
    return isPath(word) ? word : std::string_view();
}

const std::string& FileStack::current() const {
    for (auto entry = open_.rbegin(); entry != open_.rend(); ++entry) {
        if (!entry->file.empty()) {
            return entry->file;
        }
    }
    return first_;
}

}  // namespace zv::texlog
