/*
 * Waits for a spawned tool in one loop: relay its terminal output and typed input when a relay
 * exists, try to reap it, and otherwise sleep in poll until the process descriptor, the terminal
 * or the deadline wakes it. Without a process descriptor the sleep is cut into short slices so the
 * reap is retried often. Once reaped, the relay is drained and dropped with its input hold, and
 * exit_ keeps the result that stop, readinessDescriptors and the destructor check.
 */
#include "outside/posix/WaitedProcess.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "outside/posix/ProcessGroupStop.h"
#include "outside/posix/Spawn.h"

namespace zv::posix {

namespace {

// Without process file descriptors (kernels before 5.3) the end is polled at this rhythm.
constexpr std::chrono::milliseconds kPollSlice{5};

int openProcessDescriptor(pid_t pid) {
    // Answers -1 where the kernel has no such call or the pid cannot be opened; every use of
    // pidfd_ then checks for a negative value.
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

}  // namespace

WaitedProcess::WaitedProcess(pid_t pid, std::unique_ptr<PtyRelay> relay, Console& console,
                             std::shared_ptr<const void> inputHold)
    : pid_(pid),
      pidfd_(openProcessDescriptor(pid)),
      relay_(std::move(relay)),
      console_(console),
      inputHold_(std::move(inputHold)) {}

WaitedProcess::~WaitedProcess() {
    if (pidfd_ >= 0) {
        close(pidfd_);
    }
    if (!exit_) {
        reapInBackground(pid_);
    }
}

bool WaitedProcess::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (relay_) {
            // The output first: an answer typed to it goes out in the same look.
            relay_->relayOutput(console_);
            relay_->sendInput(console_.takeInput());
        }
        if (reapIfEnded()) {
            if (relay_) {
                relay_->drain(console_);
                relay_.reset();
                inputHold_.reset();
            }
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A zero timeout still makes one full pass of relay, input and reap, then answers false
        // without polling.
        if (left.count() <= 0) {
            return false;
        }
        pollOnce(left);
    }
}

void WaitedProcess::stop() {
    if (!exit_) {
        stopProcessGroup(pid_);
    }
}

std::vector<int> WaitedProcess::readinessDescriptors() const {
    if (exit_ || pidfd_ < 0) {
        return {};
    }
    std::vector<int> descriptors{pidfd_};
    if (relay_ && relay_->descriptor() >= 0) {
        descriptors.push_back(relay_->descriptor());
    }
    return descriptors;
}

bool WaitedProcess::reapIfEnded() {
    if (!exit_) {
        exit_ = posix::reapIfEnded(pid_);
    }
    return exit_.has_value();
}

void WaitedProcess::pollOnce(std::chrono::milliseconds timeout) {
    std::vector<pollfd> watched;
    if (pidfd_ >= 0) {
        watched.push_back({pidfd_, POLLIN, 0});
    } else {
        // Nothing here can wake poll on the tool's end, so the wait is capped at 5 ms and the loop
        // retries the reap; with no relay either, poll gets no descriptors and simply sleeps.
        timeout = std::min(timeout, kPollSlice);
    }
    if (relay_ && relay_->descriptor() >= 0) {
        // Asks for room to write only when input waits, since a writable terminal would otherwise
        // end each poll at once.
        const short events = relay_->hasPendingInput() ? POLLIN | POLLOUT : POLLIN;
        watched.push_back({relay_->descriptor(), events, 0});
    }
    poll(watched.data(), watched.size(), static_cast<int>(timeout.count()));
}

}  // namespace zv::posix
