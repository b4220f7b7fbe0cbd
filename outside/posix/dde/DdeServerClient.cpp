/*
 * Buffers one client's bytes without blocking: received_ collects reads until whole frames, a
 * 4-byte length and then the text, can be cut out, and unsent_ holds one acknowledgement byte per
 * command until the socket takes it. lastProgress_ moves only when bytes actually move.
 */
#include "outside/posix/dde/DdeServerClient.h"

#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>

namespace zv {

namespace {

// Read at most this much per turn, so that a client sending fast does not keep the others waiting.
constexpr std::size_t kReadChunk = 64 * 1024;

bool isTransient(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

DdeServerClient::DdeServerClient(SocketFd fd, DdeClock::time_point now)
    : fd_(std::move(fd)), lastProgress_(now) {}

short DdeServerClient::events() const {
    return unsent_.empty() ? POLLIN : POLLOUT;
}

bool DdeServerClient::receive(DdeClock::time_point now) {
    // While acknowledgements wait nothing is read; answering true keeps the client.
    if (!unsent_.empty()) {
        return true;
    }
    std::array<char, kReadChunk> buffer;
    ssize_t got = recv(fd_.get(), buffer.data(), buffer.size(), 0);
    if (got > 0) {
        received_.append(buffer.data(), static_cast<std::size_t>(got));
        lastProgress_ = now;
    }
    // Zero is an orderly close.
    return got > 0 || (got < 0 && isTransient(errno));
}

std::optional<std::string> DdeServerClient::takeCommand() {
    auto length = ddeFrameLength(received_);
    // A length of 10 needs 14 bytes received; with 12 the frame waits. An oversized frame is never
    // taken, and frameSizeAllowed then ends the client.
    if (!length || *length > kDdeMaxFrame || received_.size() - kDdeFrameHeader < *length) {
        return std::nullopt;
    }
    std::string text = received_.substr(kDdeFrameHeader, *length);
    received_.erase(0, kDdeFrameHeader + *length);
    return text;
}

bool DdeServerClient::frameSizeAllowed() const {
    auto length = ddeFrameLength(received_);
    return !length || *length <= kDdeMaxFrame;
}

void DdeServerClient::acknowledge(bool accepted) {
    unsent_ += ddeAck(accepted);
}

bool DdeServerClient::send(DdeClock::time_point now) {
    if (unsent_.empty()) {
        return true;
    }
    // MSG_NOSIGNAL turns writing to a closed client into an error instead of SIGPIPE.
    ssize_t sent = ::send(fd_.get(), unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
    if (sent > 0) {
        unsent_.erase(0, static_cast<std::size_t>(sent));
        lastProgress_ = now;
    }
    return sent > 0 || (sent < 0 && isTransient(errno));
}

}  // namespace zv
