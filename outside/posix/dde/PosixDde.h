// The DDE client port on Linux: a conversation is a connection to the local socket of its
// service and topic (see DdeSocket.h); a DdeServer, or a viewer speaking the same protocol,
// answers there.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "outside/Platform.h"
#include "outside/posix/dde/DdeSocket.h"

namespace zv {

// Starts a service application detached, minimised and without taking the focus, when it is one
// of the servers this program brings; answers whether it started it. Nothing else is started:
// a viewer of the desktop holds no lock on a PDF and answers no DDE, so waiting for it to serve
// would only stall the window.
using DdeLauncher = std::function<bool(const std::string& program)>;
// Lets the window handle its pending messages while a conversation waits.
using DdePump = std::function<void()>;

struct DdeTimeouts {
    // How long connect keeps trying after it has started the service application.
    std::chrono::milliseconds serverStart{5000};
    // The pause between two tries, after the window's pending messages were handled: the rhythm
    // of a waited tool.
    std::chrono::milliseconds retryEvery{100};
    // How long execute waits for the text to be taken and acknowledged.
    std::chrono::milliseconds answer{5000};
};

class PosixDdeConversation : public DdeConversation {
  public:
    PosixDdeConversation(DdeLauncher launcher, std::string directory, DdeTimeouts timeouts,
                         DdePump pump);

    void setServiceApplication(const std::string& program) override;
    // Closes an earlier link; when nobody answers, starts the service application once (when
    // one is set) and keeps trying for `serverStart`, the window's messages handled between the
    // tries.
    bool connect(const std::string& service, const std::string& topic) override;
    // Nothing to do on an open conversation; false without one.
    bool openLink() override;
    // True when the server acknowledged the text as accepted. A lost or late answer also ends
    // the link, so that a late acknowledgement is never taken for the next command's.
    bool execute(const std::string& command) override;
    void closeLink() override;

  private:
    DdeLauncher launcher_;
    std::string directory_;
    DdeTimeouts timeouts_;
    DdePump pump_;
    std::string serviceApplication_;
    SocketFd link_;
};

class PosixDde : public Dde {
  public:
    // `directory` holds the sockets; empty means no conversation can connect. `pump` keeps the
    // window live while connect waits for a started service application.
    explicit PosixDde(DdeLauncher launcher, std::string directory = ddeRuntimeDirectory(),
                      DdeTimeouts timeouts = {}, DdePump pump = {});

    std::unique_ptr<DdeConversation> createConversation() override;

  private:
    DdeLauncher launcher_;
    std::string directory_;
    DdeTimeouts timeouts_;
    DdePump pump_;
};

}  // namespace zv
