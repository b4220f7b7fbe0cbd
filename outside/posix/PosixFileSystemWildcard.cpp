/*
 * Matches a name against a '*' and '?' pattern by walking both strings once, backtracking only to
 * the last star.
 */
#include "outside/posix/PosixFileSystemWildcard.h"

namespace zv {

namespace {

char lowerLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameLetter(char a, char b) {
    return lowerLetter(a) == lowerLetter(b);
}

}  // namespace

bool matchesWildcard(std::string_view pattern, std::string_view name) {
    // The loop alone would demand a dot in the name, so "*.*" is settled here.
    if (pattern == "*.*") {
        return true;
    }
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos;  // last '*' seen in the pattern
    std::size_t resumeAt = 0;                     // where the name resumes after that '*'
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // The last star takes one more name character and matching restarts after it: "*.pdf"
            // on "a.b.pdf" fails at 'b', then lines up at the second dot.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "fig*" matches "fig".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace zv
