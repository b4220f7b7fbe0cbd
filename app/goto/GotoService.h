// The running editor's side of `--goto`: answers the editor's service while it exists and
// carries every well-formed request to the thread of the window, where `receiver` runs. A place
// the editor does not open (a FIFO, a device, a file too large: placeRefusal) is refused before
// the window sees it.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "app/goto/GotoMessage.h"
#include "outside/DdeServing.h"

namespace zv {

class GotoService : public QObject {
  public:
    using Receiver = std::function<void(const GotoRequest& request)>;

    // Serves at once through `serving`, unless another editor already answers the service or it
    // cannot be set up: then serving() is false and the window works without it.
    GotoService(Receiver receiver, DdeServing& serving);

    bool serving() const { return service_ != nullptr; }

  private:
    // On the serving thread: accepts a well-formed request for a place the editor opens and
    // queues it for the window.
    bool take(const std::string& command);

    Receiver receiver_;
    std::unique_ptr<DdeService> service_;  // last: it stops serving before the rest goes
};

}  // namespace zv
