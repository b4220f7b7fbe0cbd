/*
 * Serves DDE commands from one poll loop over a stop pipe, the listening socket and every client.
 * Each turn drops idle clients, sleeps until a descriptor is ready or the next deadline, serves
 * ready clients by handing their whole frames to the handler and queueing acknowledgements, and
 * only then accepts a new client. stop() just writes a byte to the pipe, so it works from any
 * thread.
 */
#include "outside/posix/dde/DdeServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>

#include "outside/Failure.h"

namespace zv {

namespace {

// How long accepting pauses when no descriptor is left for a new client: the waiting clients
// stay queued until one is freed, and the server does not spin on a listener that stays ready.
constexpr std::chrono::milliseconds kAcceptPause{100};

// Other accept failures are ignored: the next turn simply tries again.
bool isOutOfDescriptors(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

DdeServer::DdeServer(const std::string& service, const std::string& topic, Handler handler,
                     const std::string& directory, std::chrono::milliseconds idleTime)
    : path_(ddeSocketPath(directory, service, topic)),
      handler_(std::move(handler)),
      idleTime_(idleTime) {
    if (path_.empty()) {
        throw Failure("Cannot serve DDE for " + service + "|" + topic + ": no usable directory");
    }
    listener_ = listenDdeSocket(path_);
    inode_ = inodeOf(path_);
    int ends[2];
    // Non-blocking, so stop() never blocks however often it is called; a full pipe still wakes
    // poll.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw Failure("Cannot serve DDE at \"" + path_ + "\": no stop pipe");
    }
    stopRead_ = SocketFd(ends[0]);
    stopWrite_ = SocketFd(ends[1]);
}

DdeServer::~DdeServer() {
    stop();
    if (thread_.joinable()) {
        thread_.join();
    }
    // Another server may have replaced a socket file that no longer answered.
    if (inodeOf(path_) == inode_) {
        unlink(path_.c_str());
    }
}

void DdeServer::start() {
    thread_ = std::jthread([this] { run(); });
}

void DdeServer::stop() {
    char byte = 0;
    [[maybe_unused]] ssize_t written = write(stopWrite_.get(), &byte, 1);
}

void DdeServer::run() {
    for (;;) {
        auto now = DdeClock::now();
        dropIdleClients(now);
        // While accepting pauses, the listener is left out, so a queued connection cannot wake
        // poll over and over.
        int listener = now < acceptAgain_ ? -1 : listener_.get();  // poll skips a negative one
        std::vector<pollfd> watched{{stopRead_.get(), POLLIN, 0}, {listener, POLLIN, 0}};
        for (const DdeServerClient& client : clients_) {
            watched.push_back({client.fd(), client.events(), 0});
        }
        if (poll(watched.data(), watched.size(), pollTimeout(now)) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // nothing more can be watched
        }
        // The stop byte is never read, so once stopped every later run() returns on its first
        // poll.
        if (watched[0].revents != 0) {
            return;
        }
        now = DdeClock::now();
        // Backwards, so erasing client i-2 does not move the clients still to visit; watched[i]
        // belongs to clients_[i-2] because new clients are appended only after this loop.
        for (std::size_t i = watched.size(); i-- > 2;) {
            if (watched[i].revents != 0 && !serve(clients_[i - 2], now)) {
                clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i - 2));
            }
        }
        if (watched[1].revents != 0) {
            acceptClient(now);
        }
    }
}

int DdeServer::pollTimeout(DdeClock::time_point now) const {
    constexpr auto kNever = DdeClock::time_point::max();
    auto wake = now < acceptAgain_ ? acceptAgain_ : kNever;
    for (const DdeServerClient& client : clients_) {
        wake = std::min(wake, client.lastProgress() + idleTime_);
    }
    if (wake == kNever) {
        return -1;
    }
    // Rounded up so poll does not wake just before a client falls idle and spin: 1.8 s left gives
    // 1800, a passed deadline gives 0.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, std::numeric_limits<int>::max()));
}

void DdeServer::dropIdleClients(DdeClock::time_point now) {
    std::erase_if(clients_, [&](const DdeServerClient& client) {
        // Uses >= so a client whose idle time pollTimeout woke for is dropped on that next turn.
        return now - client.lastProgress() >= idleTime_;
    });
}

void DdeServer::acceptClient(DdeClock::time_point now) {
    SocketFd client(accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (client) {
        clients_.emplace_back(std::move(client), now);
    } else if (isOutOfDescriptors(errno)) {
        acceptAgain_ = now + kAcceptPause;
    }
}

bool DdeServer::serve(DdeServerClient& client, DdeClock::time_point now) {
    bool open = client.receive(now);
    while (auto command = client.takeCommand()) {
        client.acknowledge(handle(*command));
    }
    // send is called first so acknowledgements still go out when receive saw the close; a frame
    // announcing too much also ends the client.
    return client.send(now) && open && client.frameSizeAllowed();
}

bool DdeServer::handle(const std::string& command) {
    try {
        // An empty handler refuses every command.
        return handler_ && handler_(command);
    } catch (...) {
        return false;
    }
}

}  // namespace zv
