/*
 * Text helpers for a D-Bus exchange: they turn a path into a percent-escaped file URI, quote a
 * string in GVariant text form, and pick a bus name out of a one-string tuple answer.
 */
#include "tools/evince-sync/DbusText.h"

#include <cstdio>
#include <string_view>

namespace zv::evincesync {

namespace {

bool isAsciiAlnum(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool keptInUri(unsigned char c) {
    return isAsciiAlnum(c) || std::string_view("/!$&'()*+,-.:=@_~").find(static_cast<char>(c)) !=
                                  std::string_view::npos;
}

bool isBusNameCharacter(char c) {
    return isAsciiAlnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '_' ||
           c == '-';
}

}  // namespace

std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    // Each byte outside the kept set is escaped on its own, so a blank becomes %20 and each byte
    // of a UTF-8 letter gets its own escape.
    for (unsigned char c : path) {
        if (keptInUri(c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

std::string variantString(const std::string& text) {
    std::string out = "'";
    for (unsigned char c : text) {
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

// Only a first line of exactly the form ('NAME',) is accepted, so "(':1.42',)" gives ":1.42";
// anything else, or a name with other characters, gives an empty string.
std::string ownerIn(const std::string& answer) {
    const std::string_view text(answer);
    constexpr std::string_view kStart = "('";
    constexpr std::string_view kEnd = "',)";
    const std::string_view line = text.substr(0, text.find('\n'));
    // The size check also rejects "(',)", where the start and the end overlap.
    if (line.size() < kStart.size() + kEnd.size() || !line.starts_with(kStart) ||
        !line.ends_with(kEnd)) {
        return {};
    }
    const std::string_view name =
        line.substr(kStart.size(), line.size() - kStart.size() - kEnd.size());
    for (char c : name) {
        if (!isBusNameCharacter(c)) {
            return {};
        }
    }
    return std::string(name);
}

}  // namespace zv::evincesync
