/*
 * Owns the master side of a pseudo-terminal in non-blocking mode; the tool is started on the
 * terminal named by terminalName. sendInput buffers typed bytes and writes as much as the terminal
 * takes. relayOutput moves ready output to the Console in bounded amounts, and drain keeps
 * relaying until the terminal goes quiet or is closed. Once a read reports the terminal gone, the
 * master is closed and descriptor() returns -1.
 */
#include "outside/posix/PtyRelay.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace zv::posix {

namespace {

constexpr int kQuietMilliseconds = 100;
constexpr std::chrono::seconds kLongestDrain{2};

}  // namespace

std::unique_ptr<PtyRelay> PtyRelay::open() {
    // O_NOCTTY keeps the master from becoming this process's controlling terminal, and O_CLOEXEC
    // keeps it out of programs this process executes.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        return nullptr;
    }
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0 ||
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0) {
        ::close(master);
        return nullptr;
    }
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    // Sets a starting size of 80 columns by 25 rows. A failure to set it is ignored.
    ioctl(master, TIOCSWINSZ, &size);
    return std::make_unique<PtyRelay>(master, name);
}

PtyRelay::PtyRelay(int master, std::string terminalName)
    : master_(master), terminalName_(std::move(terminalName)) {}

PtyRelay::~PtyRelay() {
    closeMaster();
}

void PtyRelay::closeMaster() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

void PtyRelay::sendInput(const std::string& bytes) {
    pendingInput_ += bytes;
    while (master_ >= 0 && !pendingInput_.empty()) {
        const ssize_t n = write(master_, pendingInput_.data(), pendingInput_.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // On EAGAIN or another error, the unwritten rest stays in pendingInput_ and is tried again
        // by a later sendInput call.
        if (n <= 0) {
            return;
        }
        pendingInput_.erase(0, static_cast<std::size_t>(n));
    }
}

void PtyRelay::relayOutput(Console& console) {
    char buffer[4096];
    // The cap is checked before each read, so one call can pass on more than kMostPerRelay bytes,
    // by less than one buffer.
    for (std::size_t relayed = 0; master_ >= 0 && relayed < kMostPerRelay;) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            relayed += static_cast<std::size_t>(n);
            console.write(std::string_view(buffer, static_cast<std::size_t>(n)));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            return;
        } else {
            closeMaster();  // EIO: nobody holds the terminal any more
        }
    }
}

void PtyRelay::drain(Console& console) {
    const auto deadline = std::chrono::steady_clock::now() + kLongestDrain;
    while (master_ >= 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd watch{master_, POLLIN, 0};
        // Ends once 100 ms pass without output. The whole drain is also limited to two seconds,
        // even for a tool that keeps writing.
        if (poll(&watch, 1, kQuietMilliseconds) <= 0) {
            return;
        }
        relayOutput(console);
    }
}

}  // namespace zv::posix
