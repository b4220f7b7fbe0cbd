// The consoles of the tools that a shell open starts shown: each runs on a pseudo-terminal of its
// own, relayed to the console pane like a waited tool's, except that nobody waits for it. The
// window pumps them from a timer (relay); the pump never blocks. The console is told when each
// tool starts and, after its last output, how it ended; a tool started shown when no console was
// to spare is watched all the same.
//
// What the user types goes to the waited tool while one runs with a console (it holds the input,
// see holdInput); otherwise to the most recently started detached tool that is still running.
// Typed input that no tool can take is dropped.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "outside/Platform.h"
#include "outside/posix/PtyRelay.h"

namespace zv::posix {

class DetachedConsoles {
  public:
    // Pseudo-terminals kept at most; a tool started beyond that gets no console.
    static constexpr std::size_t kMostConsoles = 8;

    explicit DetachedConsoles(Console& console);
    // Hangs up the terminals of the tools still running (they end as if their window had been
    // closed) and reaps them in the background.
    ~DetachedConsoles();
    DetachedConsoles(const DetachedConsoles&) = delete;
    DetachedConsoles& operator=(const DetachedConsoles&) = delete;

    // A terminal for the next tool; nullptr when kMostConsoles are in use or none can be had.
    std::unique_ptr<PtyRelay> openTerminal() const;
    // Takes over the tool `pid` that was started on `relay`'s terminal (or, with no relay, on
    // none) and tells the console that it started.
    void adopt(pid_t pid, std::unique_ptr<PtyRelay> relay, WatchedTool tool);

    // The pump. Call it on the thread that owns the Console, often (a timer every 50 ms keeps the
    // output live); calling it inside a wait's nested message handling is allowed. Writes typed
    // input, hands on every tool's output, reaps the tools that have ended and, once their last
    // output is in, releases their terminals.
    void relay();

    // While the returned token lives, typed input is not taken here (a waited tool takes it).
    std::shared_ptr<const void> holdInput() const { return inputToken_; }

  private:
    struct Tool {
        pid_t pid;
        std::unique_ptr<PtyRelay> relay;  // null for a tool without a console
        WatchedTool watched;
        std::optional<ToolExit> exit;
        std::chrono::steady_clock::time_point endedAt;
    };

    void reapEnded();
    void deliverInput();
    void reportFinished();
    static bool finished(const Tool& tool);

    Console& console_;
    std::vector<Tool> tools_;  // in the order they were started
    std::shared_ptr<const void> inputToken_ = std::make_shared<char>();
};

}  // namespace zv::posix
