#include "tools/rarazevari/NamedFiles.h"

#include <algorithm>
#include <regex>
#include <sstream>

#include "outside/Text.h"

namespace zv::rarazevari {

namespace {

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

}  // namespace

std::vector<std::string> filesMissingInLog(std::string_view log) {
    static const std::regex kMissing(R"(! LaTeX Error: File `([^']*)' not found\.)");
    std::vector<std::string> files;
    const std::string text(log);
    for (std::sregex_iterator it(text.begin(), text.end(), kMissing), end; it != end; ++it) {
        addOnce(files, (*it)[1].str());
    }
    return files;
}

std::vector<std::string> filesLoadedBy(std::string_view source) {
    static const std::regex kLoad(
        R"(\\(documentclass|LoadClass|usepackage|RequirePackage)\s*(\[[^\]]*\])?\s*\{([^}]*)\})");
    std::vector<std::string> files;
    std::istringstream lines{std::string(source)};
    for (std::string line; std::getline(lines, line);) {
        const std::string code = withoutComment(line);
        for (std::sregex_iterator it(code.begin(), code.end(), kLoad), end; it != end; ++it) {
            const std::string command = (*it)[1].str();
            const std::string extension = lowerAscii(command).ends_with("class") ? ".cls" : ".sty";
            std::istringstream names((*it)[3].str());
            for (std::string name; std::getline(names, name, ',');) {
                if (!trimmed(name).empty()) {
                    addOnce(files, trimmed(name) + extension);
                }
            }
        }
    }
    return files;
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name.front() != '-' && name.front() != '.' &&
           std::ranges::all_of(name, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '+' || c == '-';
           });
}

}  // namespace zv::rarazevari
