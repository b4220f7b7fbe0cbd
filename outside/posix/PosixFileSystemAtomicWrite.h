// Replacing a file without ever truncating it in place.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// Writes `bytes` to a temporary file in the target's directory, flushes it to the disk and
// renames it over the target. An existing target keeps its permission bits (a symbolic link is
// followed, so the file it points to is replaced and the link stays); a new file gets
// 0666 less the umask. On any failure the temporary file is removed, the target is untouched
// and Failure("Unable to write to " + path) is thrown.
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace zv
