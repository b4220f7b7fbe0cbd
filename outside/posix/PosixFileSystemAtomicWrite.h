// Replacing a file without ever truncating it in place.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// Writes `bytes` to a temporary file in the target's directory, flushes it to the disk and
// renames it over the target. A symbolic link is followed to the file it names (which may not
// exist yet): that file is replaced, beside itself, and the link stays. An existing target must
// be a regular file that is not read-only (no write permission bit, or not writable by this
// user); the replacement keeps its owner and group (as far as this user may give them) and its
// permission bits less setuid and setgid. A new file gets 0666 less the umask. A target with
// other hard links is replaced too: the other names keep the old contents, since writing in
// place would lose the file to a crash half-way. On any failure the temporary file is removed,
// the target is untouched and Failure("Unable to write to " + path) is thrown.
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace zv
