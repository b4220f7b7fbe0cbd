#include "outside/posix/PosixFileSystemAtomicWrite.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "outside/Failure.h"
#include "outside/Paths.h"
#include "outside/posix/PosixFileSystemInPlaceWrite.h"
#include "outside/posix/WriteAll.h"

namespace zv {

namespace {

// The process's umask, read without changing it (changing it, even briefly, would race with
// other threads creating files).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "Umask:") {
            std::string octal;
            status >> octal;
            return static_cast<mode_t>(std::strtoul(octal.c_str(), nullptr, 8));
        }
    }
    return 022;
}

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int kMaxLinks = 40;

// The file a save replaces: the end of a chain of symbolic links, each read against the folder
// of the link, else the path itself. The end may not exist yet (a dangling link); nullopt for a
// loop or a link that cannot be read.
std::optional<std::string> resolvedTarget(const std::string& path) {
    std::string target = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return target;
        }
        std::error_code error;
        const std::string link = std::filesystem::read_symlink(target, error).string();
        if (error || link.empty()) {
            return std::nullopt;
        }
        target = isAbsolutePath(PathStyle::Posix, link)
                     ? link
                     : joinPath(PathStyle::Posix, directoryPart(PathStyle::Posix, target), link);
    }
    return std::nullopt;
}

// Only a regular file that someone may write, this user included, is replaced: a file without
// write permission is read-only (even to root), and anything else (a folder, a FIFO, a device)
// is no document; nothing here opens it.
bool mayReplace(const std::string& target, const struct stat& info) {
    return S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 &&
           faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

enum class Takeover { Done, Failed, GroupLost };

// The replacement keeps the owner, group and permission bits of the file it replaces, less
// setuid and setgid; a new file gets 0666 less the umask. A user other than root may not give
// a file away: the temporary file then stays theirs, but takes the file's group when this user
// belongs to it. A replacement that cannot have the file's group would take the file from the
// group's other members.
Takeover takeOverAttributes(int fd, const std::optional<struct stat>& existing) {
    if (!existing) {
        return fchmod(fd, 0666 & ~currentUmask()) == 0 ? Takeover::Done : Takeover::Failed;
    }
    if (fchown(fd, existing->st_uid, existing->st_gid) != 0) {
        if (errno != EPERM ||
            (fchown(fd, static_cast<uid_t>(-1), existing->st_gid) != 0 && errno != EPERM)) {
            return Takeover::Failed;
        }
    }
    struct stat made {};
    if (fstat(fd, &made) != 0) {
        return Takeover::Failed;
    }
    if (made.st_gid != existing->st_gid) {
        return Takeover::GroupLost;
    }
    const bool moded = fchmod(fd, existing->st_mode & 07777 & ~(S_ISUID | S_ISGID)) == 0;
    return moded ? Takeover::Done : Takeover::Failed;
}

// The temporary file bears the target's name, cut short so that the longest allowed target
// name still leaves room for the dot and the random suffix.
std::string temporaryTemplate(const std::string& target) {
    constexpr std::size_t kNameRoom = 200;
    std::string name =
        "." + fileNamePart(PathStyle::Posix, target).substr(0, kNameRoom) + ".XXXXXX";
    return joinPath(PathStyle::Posix, directoryPart(PathStyle::Posix, target), name);
}

// Reads what the target is into `existing` (left empty when there is no such file); false when
// it must not be replaced or cannot be examined.
bool examine(const std::string& target, std::optional<struct stat>& existing) {
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    existing = info;
    return mayReplace(target, info);
}

// A new file beside the target, renamed over it; where none can be made there, or it could not
// have the target's group, the target is written in place instead.
bool replaceWith(const std::string& target, std::string_view bytes) {
    std::optional<struct stat> existing;
    if (!examine(target, existing)) {
        return false;
    }
    std::string temporary = temporaryTemplate(target);
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return existing && writeInPlace(target, *existing, bytes);
    }
    const Takeover takeover = takeOverAttributes(fd, existing);
    bool ok = takeover == Takeover::Done && writeAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return takeover == Takeover::GroupLost && writeInPlace(target, *existing, bytes);
    }
    // Makes the rename itself durable; a failure here leaves a complete file either way.
    syncFolderOf(target);
    return true;
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::optional<std::string> target = path.empty() ? std::nullopt : resolvedTarget(path);
    if (!target || !replaceWith(*target, bytes)) {
        throw Failure("Unable to write to " + path);
    }
}

}  // namespace zv
