#include "outside/posix/PosixRegistryFile.h"

#include "outside/Text.h"

namespace zv {

namespace {

constexpr std::string_view kString = "sz";
constexpr std::string_view kDword = "dword";

std::string escape(std::string_view text, bool isName) {
    std::string out;
    for (char c : text) {
        if (c == '%') {
            out += "%25";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else if (c == '=' && isName) {
            out += "%3D";
        } else {
            out += c;
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
            hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string normalisedKey(std::string_view key) {
    std::size_t first = key.find_first_not_of('\\');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(key.substr(first, key.find_last_not_of('\\') - first + 1));
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

}  // namespace

RegistryFile RegistryFile::parse(std::string_view text) {
    RegistryFile file;
    for (std::string_view raw : splitLines(text)) {
        Line line{std::string(raw), std::nullopt, std::nullopt, {}, {}};
        std::size_t blank = raw.find(' ');
        std::size_t equals = raw.find('=');
        if (raw.size() >= 2 && raw.front() == '[' && raw.back() == ']') {
            line.key = normalisedKey(unescape(raw.substr(1, raw.size() - 2)));
        } else if (blank != std::string_view::npos && equals != std::string_view::npos &&
                   blank < equals && !raw.starts_with('#') && !raw.starts_with(';')) {
            line.type = std::string(raw.substr(0, blank));
            line.name = unescape(raw.substr(blank + 1, equals - blank - 1));
            line.data = unescape(raw.substr(equals + 1));
        }
        file.lines_.push_back(std::move(line));
    }
    return file;
}

std::string RegistryFile::text() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.raw + "\n";
    }
    return out;
}

std::size_t RegistryFile::findValue(std::string_view key, std::string_view name,
                                    std::size_t& keyEnd) const {
    std::string wanted = normalisedKey(key);
    std::size_t found = std::string::npos;
    bool inKey = false;
    keyEnd = std::string::npos;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].key) {
            inKey = equalsNoCase(*lines_[i].key, wanted);
        }
        if (!inKey) {
            continue;
        }
        if (lines_[i].key || lines_[i].type) {
            keyEnd = i + 1;
        }
        if (lines_[i].type && found == std::string::npos && equalsNoCase(lines_[i].name, name)) {
            found = i;
        }
    }
    return found;
}

std::optional<std::string> RegistryFile::readString(std::string_view key,
                                                    std::string_view name) const {
    std::size_t keyEnd = 0;
    std::size_t index = findValue(key, name, keyEnd);
    if (index == std::string::npos || *lines_[index].type != kString) {
        return std::nullopt;
    }
    return lines_[index].data;
}

void RegistryFile::setDword(std::string_view key, std::string_view name, std::uint32_t data) {
    std::size_t keyEnd = 0;
    std::size_t index = findValue(key, name, keyEnd);
    // An existing value keeps the spelling of its name.
    std::string spelling = index != std::string::npos ? lines_[index].name : std::string(name);
    std::string text = std::to_string(data);
    Line value{std::string(kDword) + " " + escape(spelling, true) + "=" + text, std::nullopt,
               std::string(kDword), spelling, text};
    if (index != std::string::npos) {
        lines_[index] = std::move(value);
    } else if (keyEnd != std::string::npos) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(keyEnd), std::move(value));
    } else {
        std::string path = normalisedKey(key);
        lines_.push_back({"[" + escape(path, false) + "]", path, std::nullopt, {}, {}});
        lines_.push_back(std::move(value));
    }
}

}  // namespace zv
