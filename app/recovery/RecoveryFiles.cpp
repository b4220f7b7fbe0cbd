/*
 * Two helpers that reach a file in the recovery folder through the folder's descriptor and never
 * follow a symbolic link at the last step. lockFile opens or creates the file with owner-only
 * mode, takes an exclusive lock without waiting, and then checks by device and inode that the name
 * still leads to the locked file. readHead reads at most `limit` bytes from a regular file and
 * retries reads that a signal interrupted.
 */
#include "app/recovery/RecoveryFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zv::recovery {

namespace {

constexpr mode_t kOwnerOnly = 0600;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

int lockFile(int folder, const std::string& name) {
    const int fd =
        openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        return -1;
    }
    struct stat held {};
    struct stat named {};
    // A claimer can unlink the file between openat and flock, which would leave this editor
    // locking a nameless file; comparing the open file with the one the name leads to now catches
    // that.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &held) != 0 ||
        fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(held, named)) {
        close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> readHead(int folder, const std::string& name, std::size_t limit) {
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> bytes;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // The size is read once from fstat, so a file that shrinks meanwhile ends on a zero read,
        // and resize trims the part never filled; for example, size 100 with limit 64 asks for 64
        // bytes.
        bytes.emplace(std::min(static_cast<std::size_t>(info.st_size), limit), '\0');
        std::size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        bytes->resize(done);
    }
    close(fd);
    return bytes;
}

}  // namespace zv::recovery
