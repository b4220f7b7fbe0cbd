/*
 * Picks the folder for package recovery's temporary files: TEMP as it stands in Windows style,
 * else a fresh private directory whose tree remove deletes at most once.
 */
#include "pipeline/TemporaryFolder.h"

namespace zv {

namespace {

std::string sharedTemporaryFolder(const FileSystem& files) {
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        std::string value = files.environment(variable).value_or("");
        if (!value.empty()) {
            return value;
        }
    }
    return "/tmp";
}

}  // namespace

TemporaryFolder::TemporaryFolder(FileSystem& files) : files_(files) {
    if (files.style() == PathStyle::Windows) {
        path_ = files.environment("TEMP").value_or("");
        return;
    }
    std::string parent =
        absolutePath(PathStyle::Posix, files.currentDirectory(), sharedTemporaryFolder(files));
    path_ = files.createPrivateDirectory(parent);
    // An empty path means the directory could not be made, so the folder is neither ready nor
    // removed.
    private_ = ready_ = !path_.empty();
}

void TemporaryFolder::remove() {
    if (private_) {
        files_.removeTree(path_);
        private_ = false;
    }
}

}  // namespace zv
