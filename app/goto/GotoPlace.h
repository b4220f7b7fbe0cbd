// Where a place asked for from outside the editor leads on the file system, and whether the
// editor goes there at all.
#pragma once

#include <string>
#include <string_view>

#include "app/codec/DocumentCodec.h"

namespace zv {

// The file as the file system finds it: its folder resolved through symbolic links, as the
// kernel resolves ".." after a link (with docs/link -> ../elsewhere/dir, docs/link/../main.tex
// is elsewhere/main.tex), the file's own name kept. When the folder cannot be resolved (it does
// not exist), "." and ".." are taken away by the text. `file` is absolute.
std::string resolvedPlaceFile(const std::string& file);

// Why the editor does not go to `file`: it exists but is not a regular file (a FIFO, a device, a
// folder), or it is larger than a document may be. Empty for any other place, a missing file
// included (opening it reports that).
std::string placeRefusal(const std::string& file);

// The text of a file asked for from outside: UTF-8 when the whole file is UTF-8 (after a mark,
// if it has one), else as the start-up load decides (IsUtf8File on its first 16 KiB), so that a
// UTF-8 source whose head is ASCII is not taken for code page 949. Throws Failure naming `path`
// as the loads do.
DocumentText placeText(std::string_view bytes, const std::string& path);

}  // namespace zv
