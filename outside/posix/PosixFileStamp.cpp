// Which file a name leads to, and its present state.
#include <sys/stat.h>

#include "outside/posix/PosixFileSystem.h"

namespace zv {

std::optional<FileStamp> PosixFileSystem::fileStamp(const std::string& path) const {
    struct stat status {};
    // A path that cannot be examined has no stamp; stat follows symbolic links, so a link is
    // stamped as the file it leads to.
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    // Seconds and nanoseconds fold into one count: 5 s and 250 ns give 5000000250.
    return FileStamp{static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino),
                     static_cast<std::int64_t>(status.st_size),
                     static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
                         status.st_mtim.tv_nsec};
}

}  // namespace zv
