/*
 * Reads the INI file once into text_, splits it into lines with their end offsets, and answers
 * every look-up by scanning those lines for the first section of that name and the key inside it.
 * A write edits the held text in one of three ways: it replaces the value in place, adds the key
 * after the section's last key line, or adds a new section at the end. The result goes to the file
 * with the kept mark, and only then replaces the held text and lines. Lines are views into text_,
 * so they are rebuilt whenever the text changes.
 */
#include "session/IniFile.h"

#include <charconv>
#include <limits>
#include <string_view>
#include <vector>

#include "outside/Failure.h"
#include "outside/Text.h"

namespace zv {

namespace {

constexpr std::size_t kMaxValue = 2047;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

using Line = IniFile::Line;

// A line's end is the offset past its LF, or the text's size for a last line without one; CR and
// LF are stripped from the view, so "a\r\nb" gives {"a",3} and {"b",4}, and an empty text gives no
// lines.
std::vector<Line> splitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        std::string_view text = bytes.substr(pos, next - pos);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.remove_suffix(1);
        }
        lines.push_back({text, next});
        pos = next;
    }
    return lines;
}

// The section a line opens, if it is a section line.
std::optional<std::string_view> sectionName(std::string_view line) {
    std::string_view t = trimmedView(line);
    // A lone "[" opens no section; with no ']' the rest of the line is the name.
    if (t.size() < 2 || t.front() != '[') {
        return std::nullopt;
    }
    std::size_t close = t.find(']');
    return trimmedView(t.substr(1, close == std::string_view::npos ? t.size() - 1 : close - 1));
}

std::optional<std::string_view> keyName(std::string_view line) {
    std::size_t eq = line.find('=');
    // A line whose trimmed text begins with ';' is a comment and no key, even when it holds '='.
    if (eq == std::string_view::npos || trimmedView(line).starts_with(";")) {
        return std::nullopt;
    }
    return trimmedView(line.substr(0, eq));
}

std::string cleanValue(std::string_view raw) {
    std::string v = trimmed(raw);
    // Only a matching pair is dropped: "a" and 'a' lose their quotes, "a' keeps both; the cut to
    // the limit comes after unquoting.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return v.substr(0, kMaxValue);
}

struct Position {
    std::optional<std::size_t> keyLine;     // index of the key's line
    std::optional<std::size_t> sectionEnd;  // index after the section's last key line
};

// sectionEnd starts past the section line and moves past each key line, so blank or comment lines
// after the last key stay after an added key; any section line met after the match ends the scan.
Position locate(const std::vector<Line>& lines, const std::string& section,
                const std::string& key) {
    Position found;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = sectionName(lines[i].text)) {
            if (found.sectionEnd) {
                break;  // the first section of that name holds the keys
            }
            inSection = equalsNoCase(*name, section);
            if (inSection) {
                found.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        auto name = keyName(lines[i].text);
        if (name) {
            found.sectionEnd = i + 1;
            if (equalsNoCase(*name, key)) {
                found.keyLine = i;
                return found;
            }
        }
    }
    return found;
}

// The long of that magnitude and sign; none when it lies outside the range of long.
std::optional<long> withSign(unsigned long magnitude, bool negative) {
    constexpr unsigned long kLargest = std::numeric_limits<long>::max();
    // A minus allows one more: a magnitude of the largest long plus one is the smallest long,
    // whose negation would overflow, so it is returned directly.
    if (magnitude > kLargest + (negative ? 1 : 0)) {
        return std::nullopt;
    }
    if (!negative) {
        return static_cast<long>(magnitude);
    }
    return magnitude > kLargest ? std::numeric_limits<long>::min() : -static_cast<long>(magnitude);
}

// At most one sign, then decimal digits or "0x" and hexadecimal digits, within the range of long.
std::optional<long> parseInteger(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    int base = 10;
    // The size check keeps "0x" alone decimal, where it then fails at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // An unsigned reading takes no sign of its own, so a second sign is refused here.
    unsigned long magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // An empty rest refuses a bare sign; an overflow of unsigned long comes back as an error, and
    // trailing characters fail the end check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return withSign(magnitude, negative);
}

}  // namespace

const std::string& IniFile::text() const {
    if (!text_) {
        std::string bytes;
        try {
            bytes = files_.fileExists(path_) ? files_.readFile(path_) : std::string();
        } catch (const Failure&) {
            unreadable_ = true;  // reads like a missing file, but is never written over
        }
        // A file saved as UTF-8 by an editor may begin with the mark; it is kept for the rewrite.
        if (bytes.starts_with(kUtf8Mark)) {
            mark_ = kUtf8Mark;
            bytes.erase(0, kUtf8Mark.size());
        }
        // replaceText also rebuilds the lines, so an unreadable file reads as one with no keys and
        // every look-up falls back.
        replaceText(std::move(bytes));
    }
    return *text_;
}

const std::vector<Line>& IniFile::lines() const {
    text();
    return lines_;
}

void IniFile::replaceText(std::string text) const {
    // The lines view into text_, so the split has to follow the assignment and never run on the
    // old string.
    text_ = std::move(text);
    lines_ = splitLines(*text_);
}

std::optional<std::string> IniFile::find(const std::string& section, const std::string& key) const {
    const std::vector<Line>& lines = this->lines();
    Position at = locate(lines, section, key);
    if (!at.keyLine) {
        return std::nullopt;
    }
    std::string_view line = lines[*at.keyLine].text;
    return cleanValue(line.substr(line.find('=') + 1));
}

bool IniFile::valueExists(const std::string& section, const std::string& key) const {
    return find(section, key).has_value();
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    return find(section, key).value_or(fallback);
}

long IniFile::readInteger(const std::string& section, const std::string& key, long fallback) const {
    auto value = find(section, key);
    auto number = value ? parseInteger(*value) : std::nullopt;
    return number.value_or(fallback);
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool fallback) const {
    // Any nonzero integer is true; "true" or "yes" is no integer and reads as the fallback.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    const std::string& bytes = text();
    if (unreadable_) {
        throw Failure("Unable to write to " + path_);
    }
    // Follow the file's line breaks; a new file gets the platform's.
    bool crlf = bytes.find('\n') == std::string::npos ? files_.style() == PathStyle::Windows
                                                      : bytes.find("\r\n") != std::string::npos;
    std::string eol = crlf ? "\r\n" : "\n";
    const std::vector<Line>& lines = this->lines();
    Position at = locate(lines, section, key);
    std::string out;
    std::string entry = key + "=" + value;
    if (at.keyLine) {
        // The key keeps its spelling; only the value changes.
        std::size_t begin = *at.keyLine == 0 ? 0 : lines[*at.keyLine - 1].end;
        std::string_view line = lines[*at.keyLine].text;
        std::size_t valueAt = begin + line.find('=') + 1;
        // Everything from '=' to the line end is replaced: "Key = old\r\n" written with "new"
        // becomes "Key =new\r\n".
        out = bytes.substr(0, valueAt) + value + bytes.substr(begin + line.size());
    } else if (at.sectionEnd) {
        // The insertion point is the end of the last key line or of the section line itself; at
        // the file's end that line may lack a line break, hence the added eol.
        std::size_t insertAt = lines[*at.sectionEnd - 1].end;
        std::string before = bytes.substr(0, insertAt);
        if (!before.empty() && before.back() != '\n') {
            before += eol;
        }
        out = before + entry + eol + bytes.substr(insertAt);
    } else {
        // With neither section nor key, a new section goes at the end, after a line break when the
        // text ends without one.
        out = bytes;
        if (!out.empty() && out.back() != '\n') {
            out += eol;
        }
        out += "[" + section + "]" + eol + entry + eol;
    }
    try {
        // The mark goes back into the file but not into the held text, which stays without it.
        files_.writeFile(path_, mark_ + out);
    } catch (const Failure&) {
        throw Failure("Unable to write to " + path_);
    }
    // The held text changes only after a successful write, so a failed one leaves the settings as
    // read.
    replaceText(std::move(out));
}

void IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

}  // namespace zv
