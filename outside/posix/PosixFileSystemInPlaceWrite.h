// Writing a file where it is, for a save that cannot replace it with a new file: the old contents
// are kept in a backup until the new ones are complete on the disk.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace zv {

// Writes `bytes` over the regular file `target`, which must still be the file `before` describes,
// so that it keeps its inode, owner, group, permissions and other names. Its old contents go
// first to a backup, "NAME.XXXXXX.backup" beside it or, when no file can be made there, in the
// temporary folder; the backup is removed once the new contents are on the disk. When the write
// fails, the old contents are written back and false is returned; when even that fails, the
// backup stays and Failure names it.
bool writeInPlace(const std::string& target, const struct stat& before, std::string_view bytes);

}  // namespace zv
