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
#include "outside/posix/dde/DdeServer.h"

namespace zv {

class GotoService : public QObject {
  public:
    using Receiver = std::function<void(const GotoRequest& request)>;

    // Serves at once, unless another editor already answers the service or no socket can be
    // made: then serving() is false and the window works without it.
    explicit GotoService(Receiver receiver, const std::string& directory = ddeRuntimeDirectory());

    bool serving() const { return server_ != nullptr; }

  private:
    // On the serving thread: accepts a well-formed request for a place the editor opens and
    // queues it for the window.
    bool take(const std::string& command);

    Receiver receiver_;
    std::unique_ptr<DdeServer> server_;  // last: its thread stops before the rest goes
};

}  // namespace zv
