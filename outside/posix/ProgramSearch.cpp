/*
 * Resolves the program of a command line to a file that can be executed. find tries the name as
 * given and, when that fails and the name ends in a listed suffix, tries again without the suffix.
 * findExactly does one lookup, either as a path or through the own directory and then PATH, and
 * tests each candidate with stat and access. The result holds either the path or the errno an exec
 * would report.
 */
#include "outside/posix/ProgramSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "outside/Text.h"

namespace zv::posix {

namespace {

constexpr std::array<std::string_view, 5> kProgramSuffixes = {".exe", ".bat", ".cmd", ".com",
                                                              ".vbs"};

// 0 when `path` is an executable regular file, else the errno an exec of it would give.
int executableError(const std::string& path) {
    // A path that cannot be stat'ed reads as not found. One that exists but is not a regular file,
    // or lacks execute permission, reads as EACCES.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return ENOENT;
    }
    if (!S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0) {
        return EACCES;
    }
    return 0;
}

std::string joined(const std::string& directory, const std::string& name) {
    // Avoids a doubled slash when the directory already ends in one. An empty directory leaves the
    // name unchanged.
    if (directory.empty() || directory.back() == '/') {
        return directory + name;
    }
    return directory + "/" + name;
}

}  // namespace

ProgramSearch::ProgramSearch(std::string ownDirectory, std::string searchPath)
    : ownDirectory_(std::move(ownDirectory)), searchPath_(std::move(searchPath)) {}

FoundProgram ProgramSearch::find(std::string_view name, const std::string& workDir) const {
    FoundProgram found = findExactly(std::string(name), workDir);
    const std::string shorter = withoutProgramSuffix(name);
    // The retry without the suffix replaces the first result only if it found something or the
    // first result was ENOENT. So an EACCES for tool.exe is kept when tool is missing.
    if (found.path.empty() && shorter != name) {
        FoundProgram second = findExactly(shorter, workDir);
        if (!second.path.empty() || found.error == ENOENT) {
            found = second;
        }
    }
    return found;
}

FoundProgram ProgramSearch::findExactly(const std::string& name, const std::string& workDir) const {
    if (name.empty()) {
        return {{}, ENOENT};
    }
    if (name.find('/') != std::string::npos) {
        // Absolute, as the child changes to its working directory before the program starts.
        std::error_code ignored;
        // A relative name is first joined to workDir. If workDir is itself relative, absolute
        // resolves it against this process's current directory.
        const std::string path =
            std::filesystem::absolute(name.front() == '/' ? name : joined(workDir, name), ignored)
                .string();
        const int error = executableError(path);
        return {error == 0 ? path : std::string(), error};
    }
    std::vector<std::string> directories;
    if (!ownDirectory_.empty()) {
        directories.push_back(ownDirectory_);
    }
    std::istringstream entries(searchPath_);
    for (std::string entry; std::getline(entries, entry, ':');) {
        // Empty and relative PATH entries are dropped. For example, PATH=/usr/bin::bin searches
        // only /usr/bin after the own directory.
        if (!entry.empty() && entry.front() == '/') {
            directories.push_back(entry);
        }
    }
    int error = ENOENT;
    for (const std::string& directory : directories) {
        const std::string path = joined(directory, name);
        const int candidate = executableError(path);
        if (candidate == 0) {
            return {path, 0};
        }
        // The search goes on after an EACCES, and the first executable match in order wins. EACCES
        // is reported when some candidate existed but none could run, and ENOENT when no candidate
        // existed at all.
        if (candidate == EACCES) {
            error = EACCES;
        }
    }
    return {{}, error};
}

std::string ownProgramDirectory() {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::string() : self.parent_path().string();
}

std::string pathVariable() {
    const char* value = std::getenv("PATH");
    return value == nullptr ? std::string() : std::string(value);
}

std::string withoutProgramSuffix(std::string_view name) {
    for (std::string_view suffix : kProgramSuffixes) {
        // The name must be longer than the suffix, so a bare ".exe" stays as it is. Only the first
        // matching suffix is removed, and only once.
        if (name.size() > suffix.size() &&
            equalsNoCase(name.substr(name.size() - suffix.size()), suffix)) {
            return std::string(name.substr(0, name.size() - suffix.size()));
        }
    }
    return std::string(name);
}

}  // namespace zv::posix
