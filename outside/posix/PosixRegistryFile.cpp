/*
 * Parses a hive's text into a list of lines, each keeping its raw text and its own line end, and
 * marks key lines and value lines with their decoded parts. Lookups walk the lines in order and
 * track which key section the walk is in. Writes either replace one line's raw text in place or
 * insert new lines, so text() gives back every untouched line byte for byte. Text is escaped only
 * when a line is rebuilt and decoded only when a line is parsed.
 */
#include "outside/posix/PosixRegistryFile.h"

#include "outside/Text.h"

namespace zv {

namespace {

constexpr std::string_view kString = "sz";
constexpr std::string_view kDword = "dword";

std::string escape(std::string_view text, bool isName) {
    std::string out;
    for (char c : text) {
        // '%' is escaped so that unescape can tell a literal '%' from an escape. '=' is escaped
        // only in names, because parse splits a value line at its first '=' and the data after it
        // may hold more '=' characters.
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

// Gives the value of one hex digit in either case, or -1 for any other character.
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
        // Only a '%' followed by two hex digits is decoded, and any other '%' is kept as written.
        // For example, "%41" becomes 'A', while a trailing "%2" stays "%2" because i + 2 is not
        // below the size.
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

// A line and the line end that closes it: LF after any number of CRs (CR CR LF is what a
// CR LF text written through a text-mode stream becomes), else a lone CR; empty for a last
// line without one.
struct RawLine {
    std::string_view text;
    std::string_view end;
};

std::size_t lineEndLength(std::string_view rest) {
    // Counts the CRs at the start of rest. If an LF follows them, the whole run plus the LF is one
    // line end (CR CR LF gives 3). Otherwise only the first CR ends the line, and each further CR
    // ends an empty line of its own.
    std::size_t crs = rest.find_first_not_of('\r');
    return crs != std::string_view::npos && rest[crs] == '\n' ? crs + 1 : 1;
}

std::vector<RawLine> splitLines(std::string_view text) {
    std::vector<RawLine> lines;
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            // A last line without a line end keeps an empty end, which insertLine fills in when a
            // line is appended after it.
            lines.push_back({text, {}});
            break;
        }
        std::size_t length = lineEndLength(text.substr(end));
        lines.push_back({text.substr(0, end), text.substr(end, length)});
        text.remove_prefix(end + length);
    }
    return lines;
}

}  // namespace

RegistryFile RegistryFile::parse(std::string_view text) {
    RegistryFile file;
    for (auto [raw, end] : splitLines(text)) {
        // lineEnd_ is the end of the first line. It stays empty only for an empty file or a single
        // unterminated line, and insertLine then uses LF.
        if (file.lineEnd_.empty()) {
            file.lineEnd_ = end;
        }
        Line line{std::string(raw), std::string(end), std::nullopt, std::nullopt, {}, {}};
        std::size_t blank = raw.find(' ');
        std::size_t equals = raw.find('=');
        // A bracketed line is a key even if it also holds a blank and an '='. A value line needs a
        // blank before the first '=': "sz Install_Dir=/opt" gives type "sz", name "Install_Dir"
        // and data "/opt". Lines starting with # or ; stay comments.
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
        out += line.raw + line.end;
    }
    return out;
}

std::size_t RegistryFile::findValue(std::string_view key, std::string_view name,
                                    std::size_t& keyEnd) const {
    std::string wanted = normalisedKey(key);
    std::size_t found = std::string::npos;
    // inKey is set again at every key line, so a key whose header appears more than once is
    // searched in each of its sections.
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
            // keyEnd ends one past the last key or value line of the wanted key's last section.
            // New values therefore go after its last value but before any comments or stray lines
            // that follow it.
            keyEnd = i + 1;
        }
        // Only the first matching value counts, so later duplicates are left alone by both reads
        // and writes.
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
    // A value of another type under the name, such as a dword, reads as missing.
    if (index == std::string::npos || *lines_[index].type != kString) {
        return std::nullopt;
    }
    return lines_[index].data;
}

void RegistryFile::insertLine(std::size_t at, Line line) {
    // The new line takes the file's first line end, or LF when the file has none. A line before it
    // that has no end, which can only be the file's last line, gets one so that the two lines do
    // not run together.
    const std::string end = lineEnd_.empty() ? "\n" : lineEnd_;
    if (at > 0 && lines_[at - 1].end.empty()) {
        lines_[at - 1].end = end;
    }
    line.end = end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void RegistryFile::setDword(std::string_view key, std::string_view name, std::uint32_t data) {
    std::size_t keyEnd = 0;
    std::size_t index = findValue(key, name, keyEnd);
    // An existing value keeps the spelling of its name and its line end.
    std::string spelling = index != std::string::npos ? lines_[index].name : std::string(name);
    // For example, writing data 5 under the name MULTI over an existing line "dword multi=0" gives
    // "dword multi=5", which keeps the old line end. The name is escaped as a name, so any '=' in
    // it becomes %3D.
    std::string text = std::to_string(data);
    Line value{std::string(kDword) + " " + escape(spelling, true) + "=" + text,
               {},
               std::nullopt,
               std::string(kDword),
               spelling,
               text};
    if (index != std::string::npos) {
        value.end = lines_[index].end;
        lines_[index] = std::move(value);
    } else if (keyEnd != std::string::npos) {
        insertLine(keyEnd, std::move(value));
    } else {
        // A missing key gets a new header with the normalised path at the end of the file, and its
        // value follows it.
        std::string path = normalisedKey(key);
        insertLine(lines_.size(),
                   {"[" + escape(path, false) + "]", {}, path, std::nullopt, {}, {}});
        insertLine(lines_.size(), std::move(value));
    }
}

}  // namespace zv
