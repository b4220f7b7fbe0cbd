// The pseudo-terminal of a tool shown in the console pane: what the tool writes is handed to the
// Console, what the user types there is written to the tool. The relay is pumped on the window's
// thread (so the Console is never called from elsewhere): inside the wait for a waited tool, by
// the window's timer for one that nobody waits for.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "outside/Platform.h"

namespace zv::posix {

class PtyRelay {
  public:
    static constexpr std::size_t kMostPerRelay = 64 * 1024;

    // nullptr when no pseudo-terminal can be had.
    static std::unique_ptr<PtyRelay> open();

    PtyRelay(int master, std::string terminalName);
    ~PtyRelay();
    PtyRelay(const PtyRelay&) = delete;
    PtyRelay& operator=(const PtyRelay&) = delete;

    // The terminal the tool opens as its standard streams.
    const std::string& terminalName() const { return terminalName_; }
    // To poll for output; -1 once every holder of the terminal has closed it.
    int descriptor() const { return master_; }
    bool hasPendingInput() const { return !pendingInput_.empty(); }

    // Queues typed bytes and writes what the terminal accepts now.
    void sendInput(const std::string& bytes);
    // Hands what the tool has written so far to the console, at most kMostPerRelay bytes (so a
    // tool that writes without pause cannot hold the caller); never blocks.
    void relayOutput(Console& console);
    // After the tool's end: relays what is left, until the terminal is closed by all or has
    // stayed quiet for a moment (a process the tool left behind may still hold it).
    void drain(Console& console);

  private:
    void closeMaster();

    int master_;
    std::string terminalName_;
    std::string pendingInput_;
};

}  // namespace zv::posix
