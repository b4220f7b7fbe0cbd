/*
 * Carries DDE over Unix domain sockets: where the socket for a service and topic lives, owning
 * descriptors, connecting and listening, and frames over non-blocking sockets. A frame is a 4-byte
 * big-endian length and then the text; an acknowledgement is one byte, 1 for accepted and 0 for
 * refused. The blocking helpers loop over recv or send and wait in poll between tries, up to one
 * deadline for the whole transfer. Listening first removes a socket file left by a server that no
 * longer answers.
 */
#include "outside/posix/dde/DdeSocket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "outside/Failure.h"
#include "outside/Paths.h"
#include "outside/Text.h"

namespace zv {

namespace {

bool isPlainNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Lowercases, keeps a-z, 0-9, '-' and '_', and writes every other byte as '%' and two hex digits:
// "Foo Bar" becomes "foo%20bar". Since '.' and '%' are encoded too, the "dde.service.topic" name
// splits one way only.
std::string encodedName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : lowerAscii(name)) {
        if (isPlainNameChar(c)) {
            out += c;
        } else {
            auto byte = static_cast<unsigned char>(c);
            out += {'%', kHex[byte >> 4], kHex[byte & 15]};
        }
    }
    return out;
}

bool isPrivateDirectory(const std::string& path) {
    struct stat info {};
    // lstat does not follow a link; the folder must belong to the effective user and be closed to
    // group and others.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    // sun_path must also hold the terminating null, which the copy below includes.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

SocketFd newSocket() {
    return SocketFd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

// Waits until `fd` is ready for `events`; false at the deadline or on a failure.
bool waitFor(int fd, short events, DdeClock::time_point deadline) {
    for (;;) {
        // Rounded up, so 0.3 ms left still waits 1 ms instead of ending early.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - DdeClock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd entry{fd, events, 0};
        int ready = poll(&entry, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return true;
        }
        // A timeout (0) loops back to the deadline check, which then answers false.
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

bool readExact(int fd, char* buffer, std::size_t size, DdeClock::time_point deadline) {
    while (size > 0) {
        // Zero from recv means the peer closed before size bytes came; EAGAIN and EINTR wait for
        // more input until the deadline.
        ssize_t got = recv(fd, buffer, size, 0);
        if (got > 0) {
            buffer += got;
            size -= static_cast<std::size_t>(got);
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR) ||
                   !waitFor(fd, POLLIN, deadline)) {
            return false;
        }
    }
    return true;
}

bool writeExact(int fd, std::string_view bytes, DdeClock::time_point deadline) {
    while (!bytes.empty()) {
        ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if ((sent < 0 && errno != EAGAIN && errno != EINTR) ||
                   !waitFor(fd, POLLOUT, deadline)) {
            return false;
        }
    }
    return true;
}

// Removes the socket file at `path` when nobody listens there any more. Only a refused
// connection shows that: a server whose queue of waiting clients is full makes a connection
// fail with EAGAIN, and is alive. Throws Failure when a server answers, or may.
void removeStaleSocket(const std::string& path, const sockaddr_un& address) {
    SocketFd probe = newSocket();
    if (!probe) {
        throw Failure("Cannot serve DDE at \"" + path + "\": " + std::strerror(errno));
    }
    if (connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        throw Failure("Cannot serve DDE at \"" + path + "\": another server answers there");
    }
    if (errno == ENOENT) {
        return;
    }
    if (errno != ECONNREFUSED) {
        throw Failure("Cannot serve DDE at \"" + path +
                      "\": another server may answer there but takes no connection now (" +
                      std::strerror(errno) + ")");
    }
    struct stat info {};
    // Only a socket is unlinked; anything else is left in place and bind then fails on it.
    if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
        unlink(path.c_str());
    }
}

}  // namespace

std::string ddeRuntimeDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // XDG_RUNTIME_DIR counts only when absolute; otherwise a folder under /tmp named by the
    // effective user id is used.
    std::string directory = runtime != nullptr && isAbsolutePath(PathStyle::Posix, runtime)
                                ? joinPath(PathStyle::Posix, runtime, "zuvevaraderi")
                                : "/tmp/zuvevaraderi-" + std::to_string(geteuid());
    // Its result is not checked: an existing folder is fine and the check below decides; an empty
    // answer makes ddeSocketPath empty too, which DdeServer refuses.
    mkdir(directory.c_str(), 0700);
    return isPrivateDirectory(directory) ? directory : std::string();
}

std::string ddeSocketPath(const std::string& directory, std::string_view service,
                          std::string_view topic) {
    std::string path = joinPath(PathStyle::Posix, directory,
                                "dde." + encodedName(service) + "." + encodedName(topic));
    return directory.empty() || !addressOf(path) ? std::string() : path;
}

SocketFd& SocketFd::operator=(SocketFd&& other) noexcept {
    // Without this check, reset would close the descriptor about to be taken.
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int SocketFd::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void SocketFd::reset() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

SocketFd connectDdeSocket(const std::string& path) {
    auto address = addressOf(path);
    SocketFd fd = newSocket();
    // Any connect failure, including a busy server's full queue, gives an empty SocketFd.
    if (!address || !fd ||
        connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        return {};
    }
    return fd;
}

SocketFd listenDdeSocket(const std::string& path) {
    auto address = addressOf(path);
    if (!address) {
        throw Failure("Cannot serve DDE at \"" + path + "\": path unusable");
    }
    // Done before bind, which fails while any file exists at the path.
    removeStaleSocket(path, *address);
    SocketFd fd = newSocket();
    if (!fd || bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        listen(fd.get(), SOMAXCONN) != 0) {
        throw Failure("Cannot serve DDE at \"" + path + "\": " + std::strerror(errno));
    }
    return fd;
}

bool sendDdeFrame(int fd, std::string_view text, DdeClock::time_point deadline) {
    // The same limit the server enforces; a longer text is refused before anything is sent.
    if (text.size() > kDdeMaxFrame) {
        return false;
    }
    // 300 bytes of text give the header bytes 00 00 01 2C.
    std::uint32_t length = htonl(static_cast<std::uint32_t>(text.size()));
    std::string frame(reinterpret_cast<const char*>(&length), sizeof length);
    frame += text;
    return writeExact(fd, frame, deadline);
}

std::optional<std::uint32_t> ddeFrameLength(std::string_view bytes) {
    std::uint32_t length = 0;
    static_assert(sizeof length == kDdeFrameHeader);
    if (bytes.size() < sizeof length) {
        return std::nullopt;
    }
    std::memcpy(&length, bytes.data(), sizeof length);
    return ntohl(length);
}

char ddeAck(bool accepted) {
    return accepted ? 1 : 0;
}

std::optional<std::string> receiveDdeFrame(int fd, DdeClock::time_point deadline) {
    char header[kDdeFrameHeader];
    if (!readExact(fd, header, sizeof header, deadline)) {
        return std::nullopt;
    }
    // Cannot be empty: the header holds exactly kDdeFrameHeader bytes.
    std::uint32_t length = *ddeFrameLength(std::string_view(header, sizeof header));
    if (length > kDdeMaxFrame) {
        return std::nullopt;
    }
    std::string text(length, '\0');
    if (!readExact(fd, text.data(), text.size(), deadline)) {
        return std::nullopt;
    }
    return text;
}

bool sendDdeAck(int fd, bool accepted, DdeClock::time_point deadline) {
    char byte = ddeAck(accepted);
    return writeExact(fd, std::string_view(&byte, 1), deadline);
}

std::optional<bool> receiveDdeAck(int fd, DdeClock::time_point deadline) {
    char byte = 0;
    if (!readExact(fd, &byte, 1, deadline)) {
        return std::nullopt;
    }
    // Any byte other than 1 counts as refused.
    return byte == ddeAck(true);
}

}  // namespace zv
