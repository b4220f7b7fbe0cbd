// DDE frames: any bytes arrive on a socket as a client's stream. The frames read off it must be
// exactly the ones its length prefixes describe, up to the first oversized or cut-off one, after
// which nothing more is read; each frame read, sent again, must arrive unchanged.
#include <arpa/inet.h>
#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/FuzzCheck.h"
#include "outside/posix/dde/DdeSocket.h"

namespace {

using zv::SocketFd;
using zv::fuzz::require;

// The two ends of a connected local stream socket, neither blocking.
std::pair<SocketFd, SocketFd> socketPair() {
    int fds[2];
    require(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) == 0,
            "a socket pair can be made");
    return {SocketFd(fds[0]), SocketFd(fds[1])};
}

// Sends what the socket takes of `bytes` without waiting and ends the stream; returns that part.
std::string_view sendAndClose(SocketFd& fd, std::string_view bytes) {
    const ssize_t sent = send(fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    fd.reset();
    return bytes.substr(0, sent > 0 ? static_cast<std::size_t>(sent) : 0);
}

// The frame at the start of `stream` by its length prefix, and what follows it; none when the
// prefix is cut off, too large, or announces more than the stream holds.
std::optional<std::pair<std::string_view, std::string_view>> expectedFrame(
    std::string_view stream) {
    std::uint32_t length = 0;
    if (stream.size() < sizeof length) {
        return std::nullopt;
    }
    std::memcpy(&length, stream.data(), sizeof length);
    length = ntohl(length);
    stream.remove_prefix(sizeof length);
    if (length > zv::kDdeMaxFrame || length > stream.size()) {
        return std::nullopt;
    }
    return std::pair{stream.substr(0, length), stream.substr(length)};
}

void checkEcho(const std::string& frame) {
    auto [client, server] = socketPair();
    const auto deadline = zv::DdeClock::now() + std::chrono::seconds(5);
    require(zv::sendDdeFrame(client.get(), frame, deadline), "a frame read can be sent again");
    require(zv::receiveDdeFrame(server.get(), deadline) == frame, "a frame sent arrives unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [client, server] = socketPair();
    std::string_view stream =
        sendAndClose(client, std::string_view(reinterpret_cast<const char*>(data), size));
    const auto deadline = zv::DdeClock::now() + std::chrono::seconds(5);
    for (;;) {
        const std::optional<std::string> frame = zv::receiveDdeFrame(server.get(), deadline);
        const auto expected = expectedFrame(stream);
        require(frame.has_value() == expected.has_value(), "a frame is read where one was sent");
        if (!frame) {
            return 0;
        }
        require(*frame == expected->first, "a frame is read as it was sent");
        checkEcho(*frame);
        stream = expected->second;
    }
}
