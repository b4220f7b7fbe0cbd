// The recovery copies in their folder. Each running editor has an id of its own and holds an
// exclusive lock on its file ID.lock for as long as it runs; its copy is ID.copy, replaced
// whole through ID.tmp. A copy whose lock nobody holds belongs to an editor that is gone (ended,
// killed, or the machine lost power): that is the copy to offer. Another editor takes such a
// copy's lock before it reads or removes it, so no two editors ever act on one copy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/recovery/CopyHeader.h"

namespace zv {

// The copy of an editor that is gone, held by this editor: while the claim lives, no other
// editor offers or removes it. Ending the claim without discarding it leaves the copy for later.
class CopyClaim {
  public:
    CopyClaim(int folder, std::string id, int lock, CopyHeader header);
    ~CopyClaim();
    CopyClaim(CopyClaim&& other) noexcept;
    CopyClaim& operator=(CopyClaim&& other) noexcept;
    CopyClaim(const CopyClaim&) = delete;
    CopyClaim& operator=(const CopyClaim&) = delete;

    const CopyHeader& header() const { return header_; }
    // The copy's text; throws Failure when the copy cannot be read whole.
    std::string readText() const;
    // Removes the copy and its lock file.
    void discard();

  private:
    void release();

    int folder_ = -1;
    std::string id_;
    int lock_ = -1;
    CopyHeader header_;
};

// Whether the copy was taken after its file last changed; a copy of a text never saved, or of a
// file that is gone, always is.
bool newerThanSource(const CopyHeader& header);

class RecoveryStore {
  public:
    // Opens (or makes) the folder and takes this editor's lock. Throws Failure.
    explicit RecoveryStore(const std::string& folder);
    // The lock file goes unless this editor's copy is left behind.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // Replaces this editor's copy by one holding `text`: the whole copy is on the disk before it
    // takes the place of the old one. Throws Failure; the old copy stays then.
    void write(CopyHeader header, std::string_view text);
    void removeOwn();

    // The copies of editors that are gone, claimed for this one, the newest first. Copies that
    // cannot be read are left alone; the lock and temporary files of gone editors that left no
    // copy are removed.
    std::vector<CopyClaim> claimOrphans();

    const std::string& id() const { return id_; }

  private:
    void takeOwnLock();

    std::string path_;
    int folder_ = -1;
    std::string id_;
    int lock_ = -1;
};

}  // namespace zv
