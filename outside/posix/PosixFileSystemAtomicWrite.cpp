#include "outside/posix/PosixFileSystemAtomicWrite.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "outside/Failure.h"
#include "outside/Paths.h"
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

// The file actually written: the target of a symbolic link, else the path itself.
std::string resolvedTarget(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

mode_t modeFor(const std::string& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    return 0666 & ~currentUmask();
}

// The temporary file bears the target's name, cut short so that the longest allowed target
// name still leaves room for the dot and the random suffix.
std::string temporaryTemplate(const std::string& target) {
    constexpr std::size_t kNameRoom = 200;
    std::string name =
        "." + fileNamePart(PathStyle::Posix, target).substr(0, kNameRoom) + ".XXXXXX";
    return joinPath(PathStyle::Posix, directoryPart(PathStyle::Posix, target), name);
}

// Makes the rename itself durable; a failure here leaves a complete file either way.
void syncDirectory(const std::string& target) {
    std::string directory = directoryPart(PathStyle::Posix, target);
    int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool replaceWith(const std::string& target, std::string_view bytes) {
    std::string temporary = temporaryTemplate(target);
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, bytes) && fchmod(fd, modeFor(target)) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    syncDirectory(target);
    return true;
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty() || !replaceWith(resolvedTarget(path), bytes)) {
        throw Failure("Unable to write to " + path);
    }
}

}  // namespace zv
