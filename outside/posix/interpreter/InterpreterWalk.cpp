/*
 * loopFiles makes the root absolute and normal, then visit walks the tree. visit lists each
 * directory once through contentsOf, adds its matches pattern by pattern, and only then recurses
 * into its subdirectories. Listing errors are not reported: they only cut the listing short.
 */
#include "outside/posix/interpreter/InterpreterWalk.h"

#include <algorithm>
#include <filesystem>

#include "outside/posix/PosixFileSystemWildcard.h"

namespace zv::posix {

namespace fs = std::filesystem;

namespace {

bool hasWildcard(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

struct DirectoryContents {
    std::vector<std::string> files;
    std::vector<std::string> directories;
};

DirectoryContents contentsOf(const fs::path& directory) {
    DirectoryContents contents;
    std::error_code failed;
    // A directory that cannot be opened gives empty contents. An error partway through stops the
    // listing, keeping what was already gathered.
    fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, failed);
    for (; !failed && it != fs::directory_iterator(); it.increment(failed)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.front() == '.') {
            continue;
        }
        // is_regular_file follows links, so a link to a file counts as a file. A link to a
        // directory passes neither test and is dropped.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            contents.directories.push_back(name);
        } else if (it->is_regular_file(ignored)) {
            contents.files.push_back(name);
        }
    }
    std::sort(contents.files.begin(), contents.files.end());
    std::sort(contents.directories.begin(), contents.directories.end());
    return contents;
}

void visit(const fs::path& directory, const std::vector<std::string>& patterns,
           std::vector<std::string>& out) {
    const DirectoryContents contents = contentsOf(directory);
    for (const std::string& pattern : patterns) {
        // Without a wildcard, the path is put in once for every directory visited, even where no
        // such file exists.
        if (!hasWildcard(pattern)) {
            out.push_back((directory / pattern).string());
            continue;
        }
        for (const std::string& name : contents.files) {
            if (matchesWildcard(pattern, name)) {
                out.push_back((directory / name).string());
            }
        }
    }
    // A directory's own files all come before anything from its subdirectories.
    for (const std::string& name : contents.directories) {
        visit(directory / name, patterns, out);
    }
}

}  // namespace

std::vector<std::string> loopFiles(const std::string& root,
                                   const std::vector<std::string>& patterns) {
    std::error_code failed;
    fs::path start = fs::absolute(root.empty() ? fs::path(".") : fs::path(root), failed);
    start = start.lexically_normal();
    // Normalising "/a/b/." gives "/a/b/", which has no filename; it becomes "/a/b". The root "/"
    // stays as it is.
    if (!start.has_filename() && start.has_parent_path() && start != start.root_path()) {
        start = start.parent_path();
    }
    std::vector<std::string> out;
    // If the root could not be made absolute or is not a directory, no files are returned.
    if (!failed && fs::is_directory(start, failed)) {
        visit(start, patterns, out);
    }
    return out;
}

}  // namespace zv::posix
