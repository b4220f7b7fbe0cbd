#include "outside/posix/ProcessGroupStop.h"

#include <signal.h>
#include <sys/wait.h>

#include <thread>

namespace zv::posix {

namespace {

constexpr std::chrono::milliseconds kLookAgainAfter{10};

// Whether the child has ended; it is left to be reaped by its owner.
bool hasEnded(pid_t child) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
}

}  // namespace

void stopProcessGroup(pid_t leader, std::chrono::milliseconds grace) {
    if (leader <= 0) {
        return;
    }
    kill(-leader, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!hasEnded(leader) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kLookAgainAfter);
    }
    kill(-leader, SIGKILL);
}

}  // namespace zv::posix
