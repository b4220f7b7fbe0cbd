// What the window knows of the shown file on disk: how it was when the editor last loaded or
// saved it, and the last change since then that the user was told about, so that no change is
// reported twice.
#pragma once

#include <optional>

#include "outside/Platform.h"

namespace zv {

class ShownFileState {
  public:
    // The file just loaded or saved; nullopt when the platform cannot tell (nothing is checked
    // then), or when the editor shows no file.
    void take(const std::optional<FileStamp>& stamp) {
        taken_ = stamp;
        told_ = false;
    }

    const std::optional<FileStamp>& taken() const { return taken_; }

    // Whether the file as it is `now` (nullopt: gone) is a change by another program that the
    // user has not been told about yet.
    bool isNewChange(const std::optional<FileStamp>& now) const {
        return taken_ && now != taken_ && !(told_ && toldAbout_ == now);
    }

    void told(const std::optional<FileStamp>& now) {
        told_ = true;
        toldAbout_ = now;
    }

  private:
    std::optional<FileStamp> taken_;
    bool told_ = false;
    std::optional<FileStamp> toldAbout_;
};

}  // namespace zv
