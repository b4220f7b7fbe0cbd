/*
 * ASCII-only case mapping, case-blind comparison and search, trimming, replacement and line
 * splitting on byte strings. The case-blind functions compare upper-cased characters, so bytes
 * outside A–Z and a–z, including those of multibyte characters, must match exactly.
 */
#include "outside/Text.h"

#include <algorithm>

namespace zv {

namespace {
char upperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char lowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool isBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
}  // namespace

std::string upperAscii(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), upperChar);
    return out;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lowerChar);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so strings of different length are never
    // equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return upperChar(x) == upperChar(y); });
}

std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    // Searches upper-cased copies of both strings. Case mapping keeps lengths, so the position
    // found is valid in the original haystack.
    return upperAscii(haystack).find(upperAscii(needle), from);
}

bool containsNoCase(std::string_view haystack, std::string_view needle) {
    return findNoCase(haystack, needle) != std::string::npos;
}

std::string_view trimmedView(std::string_view s) {
    auto first = std::find_if_not(s.begin(), s.end(), isBlankOrControl);
    auto last = std::find_if_not(s.rbegin(), s.rend(), isBlankOrControl).base();
    // When every character is blank or control, first reaches the end and last the start, so the
    // empty view is returned.
    return first < last ? s.substr(first - s.begin(), last - first) : std::string_view();
}

std::string trimmed(std::string_view s) {
    return std::string(trimmedView(s));
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
        // An empty `from` counts as never found, so the input comes back unchanged instead of
        // looping forever.
        std::size_t hit = from.empty() ? std::string_view::npos : s.find(from, pos);
        if (hit == std::string_view::npos) {
            out.append(s.substr(pos));
            return out;
        }
        out.append(s.substr(pos, hit - pos)).append(to);
        pos = hit + from.size();
    }
}

std::string removeAll(std::string_view s, char c) {
    std::string out(s);
    out.erase(std::remove(out.begin(), out.end(), c), out.end());
    return out;
}

std::vector<std::string> textLines(std::string_view bytes, std::size_t most) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size() && lines.size() < most) {
        std::size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        lines.emplace_back(bytes.substr(pos, end - pos));
        // A CR directly followed by LF is one break. At the end of the bytes, end equals size, the
        // comparison fails and pos passes size, so no empty trailing line is added. "a\r\n" gives
        // just "a", while "a\n\nb" gives "a", "" and "b".
        pos = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

}  // namespace zv
