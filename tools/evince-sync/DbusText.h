// How evince-sync writes what it hands gdbus: the URI that names a PDF to evince, and texts as
// gdbus reads its arguments (the GVariant text form).
#pragma once

#include <string>

namespace zv::evincesync {

// The file:// URI of an absolute path, escaped as GLib escapes the URIs of local files, which is
// how evince knows its documents: every byte but letters, digits, '/' and !$&'()*+,-.:=@_~ as
// %XX (so blanks, '#', '%' and the bytes of Korean letters).
std::string fileUri(const std::string& path);

// `text` as a GVariant string: in single quotes, with quote and backslash escaped and control
// characters written \uXXXX, so that no byte of it reads as more than text.
std::string variantString(const std::string& text);

// The bus name in FindDocument's answer, "(':1.42',)" as gdbus prints it; empty when the answer
// names none (evince does not show the document) or is not of that form.
std::string ownerIn(const std::string& answer);

}  // namespace zv::evincesync
