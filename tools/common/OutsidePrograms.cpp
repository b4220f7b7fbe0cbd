#include "tools/common/OutsidePrograms.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "outside/posix/ProgramSearch.h"

namespace zv::tools {

namespace {

// Folders are compared by file identity, not by text, so a trailing slash or a symbolic link still
// matches; an entry that cannot be compared is kept.
bool isOwnDirectory(const std::string& entry, const std::string& own) {
    std::error_code failed;
    return !own.empty() && std::filesystem::equivalent(entry, own, failed) && !failed;
}

}  // namespace

std::string pathWithoutOwnDirectory() {
    const std::string own = zv::posix::ownProgramDirectory();
    std::istringstream entries(zv::posix::pathVariable());
    std::string kept;
    // Entries are split at colons and rejoined in order; when the own folder is empty, every entry
    // is kept.
    for (std::string entry; std::getline(entries, entry, ':');) {
        if (!isOwnDirectory(entry, own)) {
            kept += (kept.empty() ? "" : ":") + entry;
        }
    }
    return kept;
}

std::string outsideProgram(std::string_view name) {
    return zv::posix::ProgramSearch({}, pathWithoutOwnDirectory()).find(name, {}).path;
}

int replaceBy(const std::string& program, const std::vector<std::string>& arguments,
              std::string_view tool) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The const_cast only fits execv's char* signature, and arguments outlives the call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "%.*s: cannot start %s: %s\n", static_cast<int>(tool.size()), tool.data(),
                 program.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace zv::tools
