/*
 * Path arithmetic on strings alone, touching no file system. absolutePath joins a relative path
 * onto the current directory. splitRoot then cuts off the root, and resolveSegments rebuilds the
 * rest without "." and ".." and with the style's own separator. The part functions share
 * lastDirectoryEnd, so Windows style also splits at a drive colon.
 */
#include "outside/Paths.h"

#include <algorithm>
#include <vector>

#include "outside/Text.h"

namespace zv {

namespace {

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool hasDrive(std::string_view path) {
    return path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':';
}

// Position of the last character that ends a directory part, or npos.
std::size_t lastDirectoryEnd(PathStyle style, std::string_view path) {
    return style == PathStyle::Windows ? path.find_last_of("\\/:") : path.find_last_of('/');
}

// Splits an absolute path into its root ("C:\", "\\", "/") and the rest.
std::pair<std::string, std::string_view> splitRoot(PathStyle style, std::string_view path) {
    // Expects an absolute path: on Windows either a drive with a separator, or two leading
    // separators, which the UNC root replaces.
    if (style == PathStyle::Posix) {
        return {"/", path.substr(1)};
    }
    if (hasDrive(path)) {
        return {std::string(path.substr(0, 2)) + "\\", path.substr(3)};
    }
    return {"\\\\", path.substr(2)};  // a UNC path
}

std::string resolveSegments(PathStyle style, const std::string& root, std::string_view rest) {
    std::vector<std::string_view> segments;
    std::size_t pos = 0;
    // Running to rest.size() inclusive also takes the segment after the last separator; doubled
    // separators give empty segments that are skipped, and ".." at the root is dropped, so
    // "C:\..\a" gives "C:\a".
    while (pos <= rest.size()) {
        std::size_t end = pos;
        while (end < rest.size() && !isSeparator(style, rest[end])) {
            ++end;
        }
        std::string_view segment = rest.substr(pos, end - pos);
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        pos = end + 1;
    }
    std::string out = root;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            out += separator(style);
        }
        out += segments[i];
    }
    return out;
}

constexpr std::string_view kInterpreterSpecials = " &()[]{}^=;!'+,~|<>%`";

}  // namespace

char separator(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

bool isSeparator(PathStyle style, char c) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

bool isAbsolutePath(PathStyle style, std::string_view path) {
    if (style == PathStyle::Posix) {
        return !path.empty() && path[0] == '/';
    }
    return (hasDrive(path) && path.size() >= 3 && isSeparator(style, path[2])) ||
           (path.size() >= 2 && isSeparator(style, path[0]) && isSeparator(style, path[1]));
}

// Example: Windows, currentDir "C:\work", path "..\b\.\c.tex" joins to "C:\work\..\b\.\c.tex",
// splits into "C:\" and "work\..\b\.\c.tex", and resolves to "C:\b\c.tex".
std::string absolutePath(PathStyle style, std::string_view currentDir, std::string_view path) {
    std::string full;
    if (isAbsolutePath(style, path)) {
        full = path;
    } else if (style == PathStyle::Windows && hasDrive(path)) {
        // Drive-relative ("C:a.tex"): against the current directory when it is on that drive.
        bool sameDrive =
            hasDrive(currentDir) && equalsNoCase(currentDir.substr(0, 1), path.substr(0, 1));
        // A relative path on another drive goes to that drive's root: "D:a.tex" with currentDir
        // "C:\w" gives "D:\a.tex".
        full = sameDrive ? std::string(currentDir) + "\\" + std::string(path.substr(2))
                         : std::string(path.substr(0, 2)) + "\\" + std::string(path.substr(2));
    } else if (!path.empty() && isSeparator(style, path[0])) {
        // Rooted without a drive: the root of the current drive.
        full = style == PathStyle::Windows && hasDrive(currentDir)
                   ? std::string(currentDir.substr(0, 2)) + std::string(path)
                   : std::string(path);
    } else {
        full = std::string(currentDir) + separator(style) + std::string(path);
    }
    // A relative currentDir leaves the joined path relative; it is then returned as joined, with
    // no segment resolved.
    if (!isAbsolutePath(style, full)) {
        return full;
    }
    auto [root, rest] = splitRoot(style, full);
    return resolveSegments(style, root, rest);
}

std::string directoryPart(PathStyle style, std::string_view path) {
    std::size_t end = lastDirectoryEnd(style, path);
    if (end == std::string_view::npos) {
        return {};
    }
    if (path[end] == ':') {
        return std::string(path.substr(0, end + 1));
    }
    std::string_view dir = path.substr(0, end);
    // Keeps the separator of a root: "/a.tex" gives "/", "C:\a.tex" gives "C:\", but "C:\d\a.tex"
    // gives "C:\d".
    bool isRoot = dir.empty() || (style == PathStyle::Windows && dir.size() == 2 && hasDrive(dir));
    return std::string(isRoot ? path.substr(0, end + 1) : dir);
}

std::string fileNamePart(PathStyle style, std::string_view path) {
    std::size_t end = lastDirectoryEnd(style, path);
    return std::string(end == std::string_view::npos ? path : path.substr(end + 1));
}

std::string extensionOf(PathStyle style, std::string_view path) {
    std::string name = fileNamePart(style, path);
    // Searches only the file-name part, so "v1.2\readme" has no extension, while ".latexmkrc" is
    // all extension.
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string changeExtension(PathStyle style, std::string_view path, std::string_view extension) {
    // Cuts the old extension's length off the end: "a.tex" with ".pdf" gives "a.pdf", and "a"
    // gives "a.pdf".
    std::size_t stem = path.size() - extensionOf(style, path).size();
    return std::string(path.substr(0, stem)) + std::string(extension);
}

std::string joinPath(PathStyle style, std::string_view directory, std::string_view name) {
    if (directory.empty()) {
        return std::string(name);
    }
    std::string out(directory);
    // Adds a separator only when the directory lacks one at its end, so "C:\" and "a" join to
    // "C:\a".
    if (!isSeparator(style, out.back())) {
        out += separator(style);
    }
    return out + std::string(name);
}

std::string quotePath(PathStyle style, std::string_view path) {
    std::string s = trimmed(path);
    // The dash guard comes before the plainness test, so "-a b" becomes "./-a b" and is then
    // quoted whole.
    if (s.starts_with('-')) {
        s = std::string(".") + separator(style) + s;
    }
    bool plain = std::none_of(s.begin(), s.end(), [](char c) {
        // Bytes above 127 count as plain, so UTF-8 names stay unquoted; an empty string is plain
        // and comes back empty.
        return static_cast<unsigned char>(c) <= 32 ||
               kInterpreterSpecials.find(c) != std::string_view::npos;
    });
    return plain ? s : "\"" + s + "\"";
}

}  // namespace zv
