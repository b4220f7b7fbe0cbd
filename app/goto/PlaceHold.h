// Places asked for from outside wait while the window is in the middle of something: a command,
// a dialog or a box. Such a dialog runs its own event loop, and a place handled inside it would
// change the text under the command (a save would write another file's text over the first).
#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <utility>

#include "app/goto/GotoMessage.h"

namespace zv {

class PlaceHold : public QObject {
  public:
    using Go = std::function<void(const GotoRequest& place)>;

    // Holds places for as long as it lives; when the last one ends and a place waits, the place
    // is gone to from the event loop.
    class Scope {
      public:
        explicit Scope(PlaceHold& hold);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        PlaceHold& hold_;
    };

    // Where a waiting place goes once nothing holds it: the main window's going to a place.
    void setGo(Go go) { go_ = std::move(go); }

    bool holding() const { return depth_ > 0; }
    // Keeps the place while held; a later one replaces it, as only the last click counts.
    void keep(GotoRequest place) { waiting_ = std::move(place); }
    // The place that waits, which then no longer does.
    std::optional<GotoRequest> take() { return std::exchange(waiting_, std::nullopt); }

  private:
    void release();
    void goToWaitingPlace();

    Go go_;
    int depth_ = 0;
    std::optional<GotoRequest> waiting_;
};

}  // namespace zv
