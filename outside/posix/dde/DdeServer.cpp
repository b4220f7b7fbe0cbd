#include "outside/posix/dde/DdeServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "outside/Failure.h"

namespace zv {

namespace {

// How long a client that has begun a frame may take to finish it and to take the answer.
constexpr std::chrono::seconds kFrameTime{1};

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

DdeServer::DdeServer(const std::string& service, const std::string& topic, Handler handler,
                     const std::string& directory)
    : path_(ddeSocketPath(directory, service, topic)), handler_(std::move(handler)) {
    if (path_.empty()) {
        throw Failure("Cannot serve DDE for " + service + "|" + topic + ": no usable directory");
    }
    listener_ = listenDdeSocket(path_);
    inode_ = inodeOf(path_);
    int ends[2];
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
        std::vector<pollfd> watched{{stopRead_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}};
        for (const SocketFd& client : clients_) {
            watched.push_back({client.get(), POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // nothing more can be watched
        }
        if (watched[0].revents != 0) {
            return;
        }
        for (std::size_t i = watched.size(); i-- > 2;) {
            if (watched[i].revents != 0 && !serveOne(watched[i].fd)) {
                clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i - 2));
            }
        }
        if (watched[1].revents != 0) {
            acceptClient();
        }
    }
}

void DdeServer::acceptClient() {
    SocketFd client(accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (client) {
        clients_.push_back(std::move(client));
    }
}

bool DdeServer::serveOne(int client) {
    auto deadline = DdeClock::now() + kFrameTime;
    auto command = receiveDdeFrame(client, deadline);
    return command && sendDdeAck(client, handle(*command), DdeClock::now() + kFrameTime);
}

bool DdeServer::handle(const std::string& command) {
    try {
        return handler_ && handler_(command);
    } catch (...) {
        return false;
    }
}

}  // namespace zv
