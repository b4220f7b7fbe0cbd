// The files of the recovery folder, by editor id, and reading them through the folder's
// descriptor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv::recovery {

inline constexpr std::string_view kCopySuffix = ".copy";
inline constexpr std::string_view kLockSuffix = ".lock";
inline constexpr std::string_view kTemporarySuffix = ".tmp";

inline std::string fileOf(std::string_view id, std::string_view suffix) {
    return std::string(id).append(suffix);
}

// Opens (or makes) the lock file and takes its lock without waiting; the descriptor, or -1 when
// another editor holds the lock or the file cannot be had. The descriptor is only answered while
// the name still leads to the locked file (a claimer may have removed it meanwhile).
int lockFile(int folder, const std::string& name);

// Up to `limit` bytes from the start of the folder's regular file `name`; nullopt when it cannot
// be read.
std::optional<std::string> readHead(int folder, const std::string& name, std::size_t limit);

}  // namespace zv::recovery
