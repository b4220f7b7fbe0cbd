// A tool the session waits for. Its end is noticed through a process file descriptor; a shown
// tool's pseudo-terminal is relayed to the console pane while the session waits (the relay runs
// inside waitFor, on the caller's thread), and drained once the tool has ended, so no output
// written just before its end is lost. While its relay is open, the tool holds what the user
// types: the pump of the detached tools leaves the typed input to it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "outside/Platform.h"
#include "outside/posix/PtyRelay.h"

namespace zv::posix {

class WaitedProcess : public ChildProcess {
  public:
    // `relay` may be null (a hidden tool); `console` is used only with a relay; `inputHold` is
    // kept as long as the relay is open (see DetachedConsoles::holdInput).
    WaitedProcess(pid_t pid, std::unique_ptr<PtyRelay> relay, Console& console,
                  std::shared_ptr<const void> inputHold = {});
    ~WaitedProcess() override;
    WaitedProcess(const WaitedProcess&) = delete;
    WaitedProcess& operator=(const WaitedProcess&) = delete;

    bool waitFor(std::chrono::milliseconds timeout) override;
    // Ends the tool and the processes it started (its process group); waitFor then sees it end.
    void stop();
    // The process descriptor, and the relay's terminal while it is open; none once the tool has
    // ended, or without process descriptors (kernels before 5.3).
    std::vector<int> readinessDescriptors() const override;
    // How the tool ended, once waitFor has seen its end.
    const std::optional<ToolExit>& exit() const { return exit_; }

  private:
    bool reapIfEnded();
    void pollOnce(std::chrono::milliseconds timeout);

    pid_t pid_;
    int pidfd_;
    std::optional<ToolExit> exit_;
    std::unique_ptr<PtyRelay> relay_;
    Console& console_;
    std::shared_ptr<const void> inputHold_;
};

}  // namespace zv::posix
