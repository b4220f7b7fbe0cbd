// What the DDE client and the DDE server share: where the socket of a (service, topic) pair
// lives, and how one execute text and its acknowledgement travel over it.
//
// One local stream socket per pair. The client sends each execute text as a frame: its length
// as 4 bytes in network byte order, then the bytes. The server answers every frame with one
// byte, 1 when the command was accepted and 0 when not. All descriptors are non-blocking and
// every transfer is bounded by a deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

using DdeClock = std::chrono::steady_clock;

// Frames above this size are refused by both sides.
inline constexpr std::uint32_t kDdeMaxFrame = 1u << 20;
// The bytes before a frame's text: its length.
inline constexpr std::size_t kDdeFrameHeader = 4;

// The user's runtime directory for the sockets: $XDG_RUNTIME_DIR/zuvevaraderi, else
// /tmp/zuvevaraderi-<uid>. Created with mode 0700 when missing; empty when it exists but is not
// a directory of this user closed to everybody else (the sockets would be open to others).
std::string ddeRuntimeDirectory();

// The socket path of a service and topic. Names are compared without regard to ASCII case, so
// they are lower-cased; every character but a-z, 0-9, '-' and '_' is written as %XX, so a name
// can neither leave the directory nor collide with another. Empty when the path would be too
// long for a socket address.
std::string ddeSocketPath(const std::string& directory, std::string_view service,
                          std::string_view topic);

// An owned file descriptor.
class SocketFd {
  public:
    SocketFd() = default;
    explicit SocketFd(int fd) : fd_(fd) {}
    SocketFd(SocketFd&& other) noexcept : fd_(other.release()) {}
    SocketFd& operator=(SocketFd&& other) noexcept;
    ~SocketFd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    void reset();

  private:
    int fd_ = -1;
};

// A connected socket, or an empty one when nobody listens at `path`.
SocketFd connectDdeSocket(const std::string& path);
// A listening socket at `path`; a socket file left behind by a server that no longer answers is
// replaced. Throws Failure when another server answers there or the socket cannot be made.
SocketFd listenDdeSocket(const std::string& path);

// The length the frame at the front of `bytes` announces; nullopt until its 4 bytes are there.
std::optional<std::uint32_t> ddeFrameLength(std::string_view bytes);
// The acknowledgement byte.
char ddeAck(bool accepted);

bool sendDdeFrame(int fd, std::string_view text, DdeClock::time_point deadline);
// nullopt on end of stream, a failure, an oversized frame or the deadline.
std::optional<std::string> receiveDdeFrame(int fd, DdeClock::time_point deadline);
bool sendDdeAck(int fd, bool accepted, DdeClock::time_point deadline);
std::optional<bool> receiveDdeAck(int fd, DdeClock::time_point deadline);

}  // namespace zv
