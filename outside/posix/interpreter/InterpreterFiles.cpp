// The built-in commands that copy, rename and delete files, and the file a '>' writes.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "outside/Text.h"
#include "outside/posix/interpreter/InterpreterBuiltins.h"
#include "outside/posix/interpreter/InterpreterRenameMask.h"

namespace zv::posix {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNotFound = "The system cannot find the file specified.\n";
constexpr std::string_view kBadSyntax = "The syntax of the command is incorrect.\n";

int fail(const Streams& streams, std::string_view message) {
    writeAll(streams.err, message);
    return 1;
}

std::string fullPath(const std::string& name) {
    std::error_code ignored;
    return fs::absolute(name, ignored).lexically_normal().string();
}

// A file name that holds '\' stays one name in its folder, but the Windows interpreter would read
// what comes before the last '\' as folders, and fails when there are no such folders. The
// folders before the last '/' are the system's own, whatever characters their names hold.
bool namesMissingFolder(const std::string& name) {
    const std::size_t start = name.rfind('/') + 1;  // 0 without a '/'
    const std::size_t last = name.rfind('\\');
    if (last == std::string::npos || last <= start) {
        return false;
    }
    const std::string folders =
        name.substr(0, start) + replaceAll(name.substr(start, last - start), "\\", "/");
    std::error_code ignored;
    return !fs::is_directory(folders, ignored);
}

}  // namespace

int copyFile(const std::string& source, const std::string& target, bool overwrite,
             const Streams& streams) {
    std::error_code failed;
    if (!fs::is_regular_file(source, failed)) {
        return fail(streams, kNotFound);
    }
    fs::path destination = target;
    if (fs::is_directory(destination, failed)) {
        destination /= fs::path(source).filename();
    }
    // A symbolic link that leads nowhere counts as an existing file: writing through it would
    // create a file wherever it points.
    if (fs::exists(fs::symlink_status(destination, failed))) {
        if (fs::equivalent(source, destination, failed)) {
            writeAll(streams.err, "The file cannot be copied onto itself.\n");
            return fail(streams, "        0 file(s) copied.\n");
        }
        if (!overwrite && !askOverwrite(destination.string(), streams)) {
            writeAll(streams.out, "        0 file(s) copied.\n");
            return 1;
        }
    }
    fs::copy_file(source, destination, fs::copy_options::overwrite_existing, failed);
    if (failed) {
        writeAll(streams.err, "Access is denied.\n");
        return fail(streams, "        0 file(s) copied.\n");
    }
    writeAll(streams.out, "        1 file(s) copied.\n");
    return 0;
}

int openOutput(const std::string& name, const Streams& streams) {
    if (namesMissingFolder(name)) {
        writeAll(streams.err, "The system cannot find the path specified: " + name + "\n");
        return -1;
    }
    const int existing = open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (existing >= 0 || errno != ENOENT) {
        if (existing < 0) {
            writeAll(streams.err, "Access is denied: " + name + "\n");
        }
        return existing;
    }
    // O_EXCL creates nothing through a symbolic link, not even one that leads nowhere.
    const int created = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (created < 0) {
        writeAll(streams.err, errno == EEXIST
                                  ? "Access is denied: " + name + " leads to no file\n"
                                  : "The system cannot find the path specified: " + name + "\n");
    }
    return created;
}

int renameFile(const std::string& file, const std::string& newName, const Streams& streams) {
    // A loop variable can make a path of a new name written bare.
    if (newName.find_first_of("/\\") != std::string::npos) {
        return fail(streams, kBadSyntax);
    }
    std::error_code failed;
    if (!fs::exists(fs::symlink_status(file, failed))) {
        return fail(streams, kNotFound);
    }
    const fs::path source(file);
    const std::string name =
        hasWildcards(newName) ? renamedByMask(source.filename().string(), newName) : newName;
    if (name.empty()) {
        return fail(streams, kBadSyntax);
    }
    const fs::path target = source.parent_path() / name;
    int result = renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL && !fs::exists(fs::symlink_status(target, failed))) {
        result = rename(file.c_str(), target.c_str());  // a file system without RENAME_NOREPLACE
    }
    if (result == 0) {
        return 0;
    }
    if (errno == EEXIST || errno == EINVAL) {
        return fail(streams, "A duplicate file name exists, or the file cannot be found.\n");
    }
    return fail(streams, "Access is denied.\n");
}

int deleteFiles(const std::vector<std::string>& names, const Streams& streams) {
    int status = 0;
    for (const std::string& name : names) {
        std::error_code failed;
        const fs::file_status what = fs::symlink_status(name, failed);
        if (!fs::exists(what)) {
            status = fail(streams, "Could Not Find " + fullPath(name) + "\n");
        } else if (fs::is_directory(what)) {
            status = fail(streams, fullPath(name) + " is a directory; del removes files only.\n");
        } else if (!fs::remove(name, failed)) {
            status = fail(streams, "Access is denied: " + fullPath(name) + "\n");
        }
    }
    return status;
}

}  // namespace zv::posix
