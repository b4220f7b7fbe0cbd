// The serving side of a DDE conversation (see DdeSocket.h): listens on a service and topic,
// hands every execute text to a handler and acknowledges it. Used by the tests, and by a
// viewer that wants to take commands from the editor.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "outside/DdeServing.h"
#include "outside/posix/dde/DdeServerClient.h"
#include "outside/posix/dde/DdeSocket.h"

namespace zv {

class DdeServer : public DdeService {
  public:
    // Returns whether the command was accepted. Runs on the serving thread; an exception it
    // throws counts as a refusal.
    using Handler = std::function<bool(const std::string& command)>;

    // Listens at once, so clients can connect before serving starts. Throws Failure when the
    // socket cannot be made or another server already answers for that service and topic. A
    // client that neither sends nor takes anything for `idleTime` is dropped.
    DdeServer(const std::string& service, const std::string& topic, Handler handler,
              const std::string& directory = ddeRuntimeDirectory(),
              std::chrono::milliseconds idleTime = std::chrono::seconds(5));
    // Stops, waits for the serving thread and removes the socket file.
    ~DdeServer() override;
    DdeServer(const DdeServer&) = delete;
    DdeServer& operator=(const DdeServer&) = delete;

    // Serves on a background thread.
    void start();
    // Serves on the calling thread until stop().
    void run();
    // May be called from any thread, also before run() and more than once.
    void stop();

  private:
    // How long poll may wait: until the next client falls idle or accepting resumes.
    int pollTimeout(DdeClock::time_point now) const;
    void dropIdleClients(DdeClock::time_point now);
    void acceptClient(DdeClock::time_point now);
    // Reads what the client sent, answers its whole frames and sends what it takes of the
    // answers. False when the client is gone or broke the protocol.
    bool serve(DdeServerClient& client, DdeClock::time_point now);
    bool handle(const std::string& command);

    std::string path_;
    Handler handler_;
    SocketFd listener_;
    SocketFd stopRead_;
    SocketFd stopWrite_;
    std::chrono::milliseconds idleTime_;
    std::vector<DdeServerClient> clients_;
    // Set when no descriptor was left for a new client: accepting waits until then.
    DdeClock::time_point acceptAgain_{};
    std::jthread thread_;
    ino_t inode_ = 0;
};

}  // namespace zv
