/*
 * Rewrites a file over its existing inode without risking its old contents. writeInPlace opens the
 * target without following links and checks it is still the regular file stat'd earlier. It reads
 * the file whole and saves that copy through backUp, which tries the target's folder, then the
 * temporary folder. Only then does putWhole rewrite, truncate and sync the file. A failed rewrite
 * puts the old bytes back the same way, and the backup is unlinked unless both attempts failed.
 */
#include "outside/posix/PosixFileSystemInPlaceWrite.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "outside/Failure.h"
#include "outside/Paths.h"
#include "outside/posix/WriteAll.h"

namespace zv {

namespace {

constexpr std::string_view kBackupSuffix = ".backup";
// The longest allowed target name still leaves room for the random part and the suffix.
constexpr std::size_t kNameRoom = 200;

// Matching device and inode show that the opened descriptor is the file `before` was taken from,
// not one put at the path since.
bool isStillTheFile(int fd, const struct stat& before) {
    struct stat now {};
    return fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == before.st_dev &&
           now.st_ino == before.st_ino;
}

std::optional<std::string> readWhole(int fd) {
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        // Reads at the current length, so the file position is never used; an EINTR appends
        // nothing and retries the same offset.
        const ssize_t n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
        if (n == 0) {
            return bytes;
        }
        if (n < 0 && errno != EINTR) {
            return std::nullopt;
        }
        bytes.append(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
}

// Makes `bytes` the whole contents of the file, on the disk.
bool putWhole(int fd, std::string_view bytes) {
    // The truncate runs after the write, so new contents shorter than the old leave no stale tail.
    return lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes) &&
           ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
}

// A new file in `folder` named after the target, holding `old` on the disk; its path, or empty
// when it cannot be made.
std::string makeBackup(const std::string& folder, const std::string& target, std::string_view old) {
    const std::string name = fileNamePart(PathStyle::Posix, target).substr(0, kNameRoom);
    std::string path =
        joinPath(PathStyle::Posix, folder, name + ".XXXXXX" + std::string(kBackupSuffix));
    // The suffix length tells mkostemps that the six X's sit before ".backup", not at the end.
    const int fd = mkostemps(path.data(), static_cast<int>(kBackupSuffix.size()), O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    const bool written = writeAll(fd, old) && fsync(fd) == 0;
    // A failed close counts as a failed backup, since buffered data may not have reached the disk.
    if (close(fd) != 0 || !written) {
        unlink(path.c_str());
        return {};
    }
    // Syncing the folder makes the backup's name, not only its data, survive a crash.
    syncFolderOf(path);
    return path;
}

// Beside the target, else in the temporary folder.
std::string backUp(const std::string& target, std::string_view old) {
    std::string backup = makeBackup(directoryPart(PathStyle::Posix, target), target, old);
    if (backup.empty()) {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (!error) {
            backup = makeBackup(temporary.string(), target, old);
        }
    }
    return backup;
}

}  // namespace

bool writeInPlace(const std::string& target, const struct stat& before, std::string_view bytes) {
    // O_NONBLOCK keeps a FIFO at the path from blocking the open; isStillTheFile then refuses
    // anything not regular.
    const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    const std::optional<std::string> old =
        isStillTheFile(fd, before) ? readWhole(fd) : std::nullopt;
    const std::string backup = old ? backUp(target, *old) : std::string();
    if (backup.empty()) {
        close(fd);
        return false;
    }
    const bool written = putWhole(fd, bytes);
    // The old contents are written back only when the new ones failed.
    const bool whole = written || putWhole(fd, *old);
    close(fd);
    if (!whole) {
        throw Failure("Unable to write to " + target + "; its old contents are kept in " + backup);
    }
    // Reached both after a good write and after a restore, so the backup goes in either case and
    // the result tells which.
    unlink(backup.c_str());
    return written;
}

}  // namespace zv
