// The copies of editors that are gone: finding and claiming them, reading and removing them.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <utility>

#include "app/recovery/RecoveryFiles.h"
#include "app/recovery/RecoveryStore.h"
#include "outside/Failure.h"

namespace zv {

using recovery::fileOf;
using recovery::kCopySuffix;
using recovery::kLockSuffix;
using recovery::kTemporarySuffix;

namespace {

// Enough for the header of any copy: its only long field is a path.
constexpr std::size_t kHeaderLimit = 64 * 1024;

// Ids of other editors found in the folder: those with a copy file, and those with only a lock
// file.
struct FolderIds {
    std::set<std::string> withCopy;
    std::set<std::string> withLockOnly;
};

// The id is empty when the name lacks the suffix or is nothing but the suffix.
std::string idOf(const std::string& name, std::string_view suffix) {
    return name.ends_with(suffix) && name.size() > suffix.size()
               ? name.substr(0, name.size() - suffix.size())
               : std::string();
}

FolderIds listIds(int folder) {
    FolderIds ids;
    // A duplicate descriptor is listed because closedir closes the one it was given, and folder
    // must stay open.
    const int listing = dup(folder);
    DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        if (listing >= 0) {
            close(listing);
        }
        return ids;
    }
    // The duplicate shares its position with folder, so the listing is rewound to start at the
    // first entry.
    rewinddir(dir);
    std::set<std::string> locks;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (std::string id = idOf(name, kCopySuffix); !id.empty()) {
            ids.withCopy.insert(std::move(id));
        } else if (std::string lockId = idOf(name, kLockSuffix); !lockId.empty()) {
            locks.insert(std::move(lockId));
        }
    }
    closedir(dir);
    // Both sets are sorted, as set_difference needs; an id with both a copy and a lock counts only
    // as having a copy.
    std::ranges::set_difference(locks, ids.withCopy,
                                std::inserter(ids.withLockOnly, ids.withLockOnly.end()));
    return ids;
}

// A gone editor that left no copy: its lock file and any half-written copy go.
void removeLeftovers(int folder, const std::string& id) {
    // Nothing is removed unless the lock could be taken, that is, unless the descriptor is
    // non-negative.
    const int lock = recovery::lockFile(folder, fileOf(id, kLockSuffix));
    if (lock < 0) {
        return;
    }
    // Checked again under the lock: if a copy exists by now, the files are kept.
    if (faccessat(folder, fileOf(id, kCopySuffix).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) {
        unlinkat(folder, fileOf(id, kTemporarySuffix).c_str(), 0);
        unlinkat(folder, fileOf(id, kLockSuffix).c_str(), 0);
    }
    close(lock);
}

std::optional<CopyClaim> claim(int folder, const std::string& id) {
    const int lock = recovery::lockFile(folder, fileOf(id, kLockSuffix));
    if (lock < 0) {
        return std::nullopt;
    }
    // Any temporary copy for this id is removed first; only the finished copy is read.
    unlinkat(folder, fileOf(id, kTemporarySuffix).c_str(), 0);
    // At most kHeaderLimit bytes are read; a copy whose header does not parse within them is not
    // claimed, and its lock is closed.
    const auto head = recovery::readHead(folder, fileOf(id, kCopySuffix), kHeaderLimit);
    const auto parsed = head ? parseCopyHeader(*head) : std::nullopt;
    if (!parsed) {
        close(lock);
        return std::nullopt;
    }
    // On success the claim holds the lock descriptor until it is released or discarded.
    return CopyClaim(folder, id, lock, parsed->header);
}

}  // namespace

bool newerThanSource(const CopyHeader& header) {
    struct stat info {};
    // Without a source, or when the source cannot be stat'ed, the copy counts as newer.
    if (header.source.empty() || stat(header.source.c_str(), &info) != 0) {
        return true;
    }
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    // Both sides are in nanoseconds: a source modified at 100 s plus 5 ns gives 100000000005, so a
    // copy taken at 100000000004 is not newer.
    return header.takenNs >
           static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec;
}

std::vector<CopyClaim> RecoveryStore::claimOrphans() {
    const FolderIds ids = listIds(folder_);
    for (const std::string& id : ids.withLockOnly) {
        // This editor's own id is skipped here and in the loop below.
        if (id != id_) {
            removeLeftovers(folder_, id);
        }
    }
    std::vector<CopyClaim> claims;
    for (const std::string& id : ids.withCopy) {
        if (id == id_) {
            continue;
        }
        if (auto claimed = claim(folder_, id)) {
            claims.push_back(std::move(*claimed));
        }
    }
    // The newest copy comes first, by the time it was taken.
    std::ranges::sort(claims, std::ranges::greater{},
                      [](const CopyClaim& copy) { return copy.header().takenNs; });
    return claims;
}

CopyClaim::CopyClaim(int folder, std::string id, int lock, CopyHeader header)
    : folder_(folder), id_(std::move(id)), lock_(lock), header_(std::move(header)) {}

CopyClaim::~CopyClaim() {
    release();
}

// The moved-from claim is left with lock -1, so its destructor and discard do nothing.
CopyClaim::CopyClaim(CopyClaim&& other) noexcept
    : folder_(other.folder_),
      id_(std::move(other.id_)),
      lock_(std::exchange(other.lock_, -1)),
      header_(std::move(other.header_)) {}

CopyClaim& CopyClaim::operator=(CopyClaim&& other) noexcept {
    if (this != &other) {
        // The lock held before is closed first, so assigning over a claim does not leak its
        // descriptor.
        release();
        folder_ = other.folder_;
        id_ = std::move(other.id_);
        lock_ = std::exchange(other.lock_, -1);
        header_ = std::move(other.header_);
    }
    return *this;
}

void CopyClaim::release() {
    if (lock_ >= 0) {
        close(std::exchange(lock_, -1));
    }
}

std::string CopyClaim::readText() const {
    const std::string name = fileOf(id_, kCopySuffix);
    auto bytes = recovery::readHead(folder_, name, std::string::npos);
    const auto parsed = bytes ? parseCopyHeader(*bytes) : std::nullopt;
    // The whole file is read, and its size after the header must equal textSize exactly, so a
    // truncated or lengthened copy throws Failure.
    if (!parsed || bytes->size() - parsed->textOffset != parsed->header.textSize) {
        throw Failure("Cannot read the recovery copy " + name + ".");
    }
    bytes->erase(0, parsed->textOffset);
    return std::move(*bytes);
}

// The copy goes before its lock file, so that nobody who finds the lock free again finds the
// copy still there.
void CopyClaim::discard() {
    if (lock_ < 0) {
        return;
    }
    unlinkat(folder_, fileOf(id_, kCopySuffix).c_str(), 0);
    unlinkat(folder_, fileOf(id_, kLockSuffix).c_str(), 0);
    // fsync on the folder makes both removals durable before the lock is given up.
    fsync(folder_);
    release();
}

}  // namespace zv
