/*
 * Finds and opens the folder that holds recovery copies. recoveryFolderPath takes XDG_STATE_HOME
 * when it is absolute, or else a path under the home folder, which comes from HOME or from the
 * password database. openRecoveryFolder creates the folders, opens the last one as a directory
 * without following a final link, requires the effective user to own it, and removes any group or
 * other permission bits. Every failure is thrown as a Failure that names the path and the reason.
 */
#include "app/recovery/RecoveryFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "outside/Failure.h"
#include "outside/Paths.h"

namespace zv {

namespace {

constexpr mode_t kPrivate = 0700;

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw Failure("Cannot keep recovery copies in " + path + ": " + why);
}

// Every missing folder on the way is made private; existing ones are left as they are.
void makeFolders(const std::string& path) {
    // The search starts at index 1, so a leading '/' gives no empty prefix. For /a/b/c the loop
    // makes /a and /a/b without checking the results, and only the last mkdir below is checked.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), kPrivate);
    }
    if (mkdir(path.c_str(), kPrivate) != 0 && errno != EEXIST) {
        fail(path, std::strerror(errno));
    }
}

}  // namespace

std::string recoveryFolderPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state != nullptr && isAbsolutePath(PathStyle::Posix, state)) {
        base = state;
    } else if (const std::string home = homeFolder(); !home.empty()) {
        base = joinPath(PathStyle::Posix, home, ".local/state");
    } else {
        return {};
    }
    return joinPath(PathStyle::Posix, base, "zuvevaraderi/recovery");
}

int openRecoveryFolder(const std::string& path) {
    makeFolders(path);
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fail(path, std::strerror(errno));
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_uid != geteuid()) {
        close(fd);
        fail(path, "the folder belongs to another user");
    }
    // When any group or other bit is set (mask 077), the mode becomes 0700. errno is saved before
    // close can change it.
    if ((info.st_mode & 077) != 0 && fchmod(fd, kPrivate) != 0) {
        const int error = errno;
        close(fd);
        fail(path, std::strerror(error));
    }
    return fd;
}

}  // namespace zv
