// One client of a DdeServer, served without ever blocking: the bytes it sent that do not yet
// make a whole frame, the acknowledgements it has not yet taken, and when it last made progress.
#pragma once

#include <optional>
#include <string>

#include "outside/posix/dde/DdeSocket.h"

namespace zv {

class DdeServerClient {
  public:
    DdeServerClient(SocketFd fd, DdeClock::time_point now);

    int fd() const { return fd_.get(); }
    // What to wait for: the client's next bytes, or room for the acknowledgements it has not
    // taken. A client is not read while its answers wait, so one that never reads them cannot
    // make the server hold ever more.
    short events() const;
    DdeClock::time_point lastProgress() const { return lastProgress_; }

    // Reads what has arrived. False when the client has closed or failed; the frames it sent
    // before can still be taken.
    bool receive(DdeClock::time_point now);
    // The text of the next whole frame, removed from what was received.
    std::optional<std::string> takeCommand();
    // False when the frame begun announces more than kDdeMaxFrame bytes.
    bool frameSizeAllowed() const;
    void acknowledge(bool accepted);
    // Sends what the client takes of the waiting acknowledgements. False when it is gone.
    bool send(DdeClock::time_point now);

  private:
    SocketFd fd_;
    std::string received_;
    std::string unsent_;
    DdeClock::time_point lastProgress_;
};

}  // namespace zv
