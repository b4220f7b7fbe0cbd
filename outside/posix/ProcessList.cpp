/*
 * Lists the current user's processes by walking the numeric entries of /proc, keeping those whose
 * directory belongs to the real user id. Each kept process is named from its exe link, or from its
 * comm file when the link cannot be read. Ending a process repeats the same ownership test before
 * sending SIGTERM.
 */
#include "outside/posix/ProcessList.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>

namespace zv::posix {

namespace fs = std::filesystem;

namespace {

std::optional<std::uint32_t> processId(const std::string& name) {
    std::uint32_t id = 0;
    // Only a name made entirely of decimal digits, and not 0, is a process id. Entries such as
    // self, or a number with trailing text, are skipped.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error != std::errc() || end != name.data() + name.size() || id == 0) {
        return std::nullopt;
    }
    return id;
}

bool ownedByTheUser(const fs::path& processDirectory) {
    struct stat info {};
    return stat(processDirectory.c_str(), &info) == 0 && info.st_uid == getuid();
}

std::string executableName(const fs::path& processDirectory) {
    std::error_code failed;
    const fs::path exe = fs::read_symlink(processDirectory / "exe", failed);
    if (!failed) {
        std::string name = exe.filename().string();
        constexpr std::string_view kDeleted = " (deleted)";
        // The link target gains a " (deleted)" suffix once the executable file has been removed or
        // replaced, and the suffix is cut off. A name that is nothing but the suffix is left as it
        // is.
        if (name.size() > kDeleted.size() && name.ends_with(kDeleted)) {
            name.resize(name.size() - kDeleted.size());
        }
        return name;
    }
    std::ifstream comm(processDirectory / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

std::optional<std::vector<ProcessEntry>> runningProcesses() {
    std::error_code failed;
    fs::directory_iterator it("/proc", failed);
    if (failed) {
        return std::nullopt;
    }
    std::vector<ProcessEntry> entries;
    // Iteration stops quietly at the first error and returns the entries found so far rather than
    // nullopt.
    for (; !failed && it != fs::directory_iterator(); it.increment(failed)) {
        const auto id = processId(it->path().filename().string());
        std::string name =
            id && ownedByTheUser(it->path()) ? executableName(it->path()) : std::string();
        if (!name.empty()) {  // empty: another user's, or it ended while we looked
            entries.push_back({*id, std::move(name)});
        }
    }
    return entries;
}

bool terminateProcess(std::uint32_t processId) {
    // An id above the largest pid_t would turn negative in the cast, and kill with a negative or
    // zero pid signals a process group instead of one process.
    if (processId == 0 ||
        processId > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) {
        return false;
    }
    return ownedByTheUser(fs::path("/proc") / std::to_string(processId)) &&
           kill(static_cast<pid_t>(processId), SIGTERM) == 0;
}

}  // namespace zv::posix
