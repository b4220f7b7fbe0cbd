// Pure path arithmetic in Windows style (drive letters, backslashes; forward slashes accepted)
// or POSIX style. The session asks its file system which style it speaks.
#pragma once

#include <string>
#include <string_view>

namespace zv {

enum class PathStyle { Windows, Posix };

char separator(PathStyle style);
bool isSeparator(PathStyle style, char c);
bool isAbsolutePath(PathStyle style, std::string_view path);

// Made absolute against `currentDir`, with "." and ".." segments resolved.
std::string absolutePath(PathStyle style, std::string_view currentDir, std::string_view path);

// Everything before the last separator; a root keeps its separator ("C:\", "/").
std::string directoryPart(PathStyle style, std::string_view path);
std::string fileNamePart(PathStyle style, std::string_view path);
// From the last dot of the file-name part on, dot included; empty when there is none.
std::string extensionOf(PathStyle style, std::string_view path);
// Replaces the last extension, or appends `extension` when there is none.
std::string changeExtension(PathStyle style, std::string_view path, std::string_view extension);
std::string joinPath(PathStyle style, std::string_view directory, std::string_view name);

// Trims the path and wraps it in double quotes when it contains a blank, a control character
// or a character the command interpreter treats specially; empty in, empty out. A relative name
// that starts with a dash is written ".\-name" ("./-name"), so that no tool takes it for an
// option.
std::string quotePath(PathStyle style, std::string_view path);

}  // namespace zv
