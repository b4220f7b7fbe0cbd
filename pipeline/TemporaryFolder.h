// The folder of package recovery's temporary files.
#pragma once

#include <string>

#include "outside/Platform.h"

namespace zv {

// In Windows style the folder is TEMP as it is, even unset. Elsewhere the usual temporary folder
// is shared by every user, where another user could plant a link under a name foreseen for our
// files; so they go to a folder of the user's own with a name nobody can foresee, made in TEMP,
// else TMPDIR, else /tmp, and removed with everything in it afterwards.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(FileSystem& files);
    ~TemporaryFolder() { remove(); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // False when the private folder could not be made.
    bool ready() const { return ready_; }
    const std::string& path() const { return path_; }
    // Removes a private folder now; nothing in Windows style.
    void remove();

  private:
    FileSystem& files_;
    std::string path_;
    bool private_ = false;
    bool ready_ = true;
};

}  // namespace zv
