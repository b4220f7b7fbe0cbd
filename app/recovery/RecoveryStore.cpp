// This editor's own lock and copy.
#include "app/recovery/RecoveryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "app/recovery/RecoveryFiles.h"
#include "app/recovery/RecoveryFolder.h"
#include "outside/Failure.h"
#include "outside/posix/WriteAll.h"

namespace zv {

using recovery::fileOf;
using recovery::kCopySuffix;
using recovery::kLockSuffix;
using recovery::kTemporarySuffix;

namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr int kIdAttempts = 8;

// The process id keeps ids apart on one machine at one time; the random part keeps a later
// process with a recycled id from meeting an old copy's name.
std::string newId() {
    std::random_device random;
    const auto part = (static_cast<unsigned long long>(random()) << 32) | random();
    char id[64];
    std::snprintf(id, sizeof id, "%ld-%016llx", static_cast<long>(getpid()), part);
    return id;
}

}  // namespace

RecoveryStore::RecoveryStore(const std::string& folder)
    : path_(folder), folder_(openRecoveryFolder(folder)) {
    try {
        takeOwnLock();
    } catch (...) {
        close(folder_);
        throw;
    }
}

RecoveryStore::~RecoveryStore() {
    if (faccessat(folder_, fileOf(id_, kCopySuffix).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) {
        unlinkat(folder_, fileOf(id_, kLockSuffix).c_str(), 0);
    }
    close(lock_);
    close(folder_);
}

// The lock file appears under its name already locked (made under a temporary name, locked, then
// linked), so that no other editor can ever take a live editor's lock.
void RecoveryStore::takeOwnLock() {
    for (int attempt = 0; attempt < kIdAttempts && lock_ < 0; ++attempt) {
        id_ = newId();
        const std::string temporary = fileOf(id_, kTemporarySuffix);
        const int fd = openat(folder_, temporary.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
        if (fd < 0) {
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            linkat(folder_, temporary.c_str(), folder_, fileOf(id_, kLockSuffix).c_str(), 0) == 0) {
            lock_ = fd;
        } else {
            close(fd);
        }
        unlinkat(folder_, temporary.c_str(), 0);
    }
    if (lock_ < 0) {
        throw Failure("Cannot keep recovery copies in " + path_ + ": " + std::strerror(errno));
    }
}

void RecoveryStore::write(CopyHeader header, std::string_view text) {
    header.textSize = text.size();
    const std::string temporary = fileOf(id_, kTemporarySuffix);
    const int fd = openat(folder_, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    bool written = fd >= 0 && writeAll(fd, formatCopyHeader(header)) && writeAll(fd, text) &&
                   fdatasync(fd) == 0;
    const int error = errno;
    if (fd >= 0) {
        written = close(fd) == 0 && written;
    }
    if (!written ||
        renameat(folder_, temporary.c_str(), folder_, fileOf(id_, kCopySuffix).c_str()) != 0) {
        const std::string why = std::strerror(written ? errno : error);
        unlinkat(folder_, temporary.c_str(), 0);
        throw Failure("Cannot write the recovery copy in " + path_ + ": " + why);
    }
    fsync(folder_);
}

void RecoveryStore::removeOwn() {
    if (unlinkat(folder_, fileOf(id_, kCopySuffix).c_str(), 0) == 0) {
        fsync(folder_);
    }
}

}  // namespace zv
