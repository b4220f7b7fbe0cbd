/*
 * Writes through short and interrupted writes, and flushes the folder entry of a path.
 */
#include "outside/posix/WriteAll.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "outside/Paths.h"

namespace zv {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as failure, so the loop cannot spin without progress.
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolderOf(const std::string& path) {
    const std::string directory = directoryPart(PathStyle::Posix, path);
    const int fd =
        open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace zv
