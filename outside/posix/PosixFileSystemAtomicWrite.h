// Replacing a file without ever truncating it in place.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// Writes `bytes` to a temporary file in the target's directory, flushes it to the disk and
// renames it over the target. A symbolic link is followed to the file it names (which may not
// exist yet): that file is replaced, beside itself, and the link stays. An existing target must
// be a regular file that is not read-only (no write permission bit, or not writable by this
// user); the replacement keeps its owner and group (another user's file: its group, when this
// user belongs to it) and its permission bits less setuid and setgid. A new file gets 0666 less
// the umask. A target with other hard links is replaced too: the other names keep the old
// contents, since writing in place would lose the file to a crash half-way.
//
// Where no temporary file can be made beside the target (a writable file in a read-only folder),
// or the replacement could not have the target's group, the target is written in place, its old
// contents kept in a backup until the new ones are on the disk (writeInPlace).
//
// On any failure the temporary file is removed, the target keeps its old contents and
// Failure("Unable to write to " + path) is thrown.
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace zv
