/*
 * Implements the file-system port with POSIX calls: stat for existence, identity and times, open
 * and read for whole files, readdir over the current directory, mkdtemp, and the process
 * environment. Documents and pieces are read by the PosixFileContents functions, writes go to
 * writeFileAtomically, and DOS times and wildcard matching to their own helpers. listDirectory and
 * any relative path given here depend on the process's current directory, which
 * setCurrentDirectory changes for every thread.
 */
#include "outside/posix/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "outside/Failure.h"
#include "outside/Text.h"
#include "outside/posix/PosixFileContents.h"
#include "outside/posix/PosixFileSystemAtomicWrite.h"
#include "outside/posix/PosixFileSystemDosTime.h"
#include "outside/posix/PosixFileSystemWildcard.h"

// The process's environment list, walked to find a name written in another case.
extern char** environ;

namespace zv {

namespace {

std::optional<struct stat> statOf(const std::string& path) {
    struct stat info {};
    // An empty path is refused before stat is called.
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

bool isDirectoryEntry(DIR* dir, const dirent& entry) {
    // A type given by readdir is used as it is; an unknown type or a symbolic link is looked up
    // with fstatat, which follows the link, so a link to a folder counts as a folder.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) {
        return entry.d_type == DT_DIR;
    }
    struct stat info {};
    return fstatat(dirfd(dir), entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// The whole file in one buffer of the size the file has: a large document is read without
// growing and copying its buffer on the way.
std::string readAll(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw Failure("Cannot open file \"" + path + "\". " + std::strerror(errno));
    }
    // The closer closes fd on every way out, the throws below included.
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd,
                                                                  [](const int* f) { close(*f); });
    struct stat info {};
    // Only a regular file's size is used; anything else starts from 64 KiB.
    const bool sized = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // One byte more than the size, so that the end of the file is seen without growing.
    std::string bytes(sized ? static_cast<std::size_t>(info.st_size) + 1 : 65536, '\0');
    std::size_t got = 0;
    for (;;) {
        // For a 10-byte file the buffer holds 11: the first read fills 10, the next answers 0 and
        // the loop ends without any resize.
        if (got == bytes.size()) {
            // Doubling, as from 65536 to 131072, for a file that grew or had no size.
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n == 0) {
            break;
        }
        // A read broken by a signal (EINTR) is simply tried again.
        if (n < 0 && errno != EINTR) {
            throw Failure("Cannot read file \"" + path + "\". " + std::strerror(errno));
        }
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::string programPath) : programPath_(std::move(programPath)) {}

bool PosixFileSystem::fileExists(const std::string& path) const {
    auto info = statOf(path);
    return info && S_ISREG(info->st_mode);
}

bool PosixFileSystem::sameFile(const std::string& first, const std::string& second) const {
    const auto one = statOf(first);
    const auto other = statOf(second);
    return one && other && one->st_dev == other->st_dev && one->st_ino == other->st_ino;
}

std::string PosixFileSystem::readFile(const std::string& path) const {
    return readAll(path);
}

std::unique_ptr<const FileContents> PosixFileSystem::readContents(const std::string& path) const {
    return posix::readDocument(path);
}

std::unique_ptr<FileReader> PosixFileSystem::openReader(const std::string& path) const {
    auto pieces = posix::openPieceReader(path);
    // A file whose size says nothing is read through the base class's reader instead.
    return pieces ? std::move(pieces) : FileSystem::openReader(path);
}

void PosixFileSystem::writeFile(const std::string& path, std::string_view bytes) {
    writeFileAtomically(path, bytes);
}

bool PosixFileSystem::deleteFile(const std::string& path) {
    return !path.empty() && unlink(path.c_str()) == 0;
}

std::int32_t PosixFileSystem::modificationTime(const std::string& path) const {
    auto info = statOf(path);
    if (!info || !S_ISREG(info->st_mode)) {
        return -1;
    }
    return dosTimeOf(info->st_mtime);
}

std::vector<DirEntry> PosixFileSystem::listDirectory(const std::string& pattern) const {
    std::vector<DirEntry> entries;
    // Only the current directory is listed, so the pattern is matched against bare names there.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir("."), closedir);
    if (!dir) {
        return entries;
    }
    while (const dirent* entry = readdir(dir.get())) {
        // "." and ".." come from readdir too and are listed when the pattern matches them.
        if (matchesWildcard(pattern, entry->d_name)) {
            entries.push_back({entry->d_name, isDirectoryEntry(dir.get(), *entry)});
        }
    }
    return entries;
}

std::string PosixFileSystem::currentDirectory() const {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

bool PosixFileSystem::setCurrentDirectory(const std::string& path) {
    return !path.empty() && chdir(path.c_str()) == 0;
}

bool PosixFileSystem::createDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Success is judged by whether a folder is there afterwards, so a folder that already existed
    // also answers true.
    return !path.empty() && std::filesystem::is_directory(path, error);
}

std::string PosixFileSystem::createPrivateDirectory(const std::string& parent) {
    if (parent.empty()) {
        return {};
    }
    std::string name = joinPath(PathStyle::Posix, parent, "zuvevaraderi-XXXXXX");
    // mkdtemp replaces the XXXXXX in name in place, so name holds the folder's path on success.
    return mkdtemp(name.data()) == nullptr ? std::string() : name;
}

bool PosixFileSystem::removeTree(const std::string& path) {
    std::error_code error;
    // A path that does not exist removes nothing and so answers false.
    return !path.empty() && std::filesystem::remove_all(path, error) > 0 && !error;
}

std::string PosixFileSystem::programPath() const {
    if (!programPath_.empty()) {
        return programPath_;
    }
    std::error_code error;
    // Without a given path, the running program's own path through the kernel's /proc/self/exe
    // link.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::optional<std::string> PosixFileSystem::environment(const std::string& name) const {
    if (name.empty() || name.find('=') != std::string::npos) {
        return std::nullopt;
    }
    if (const char* value = std::getenv(name.c_str())) {
        return value;
    }
    // Reached only when no variable has exactly this name.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view variable(*entry);
        std::size_t equals = variable.find('=');
        if (equals != std::string_view::npos && equalsNoCase(variable.substr(0, equals), name)) {
            return std::string(variable.substr(equals + 1));
        }
    }
    return std::nullopt;
}

std::string PosixFileSystem::accountHome() const {
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it gives no size; 16384 bytes are used then.
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace zv
