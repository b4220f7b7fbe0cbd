// Everything the session reaches the world through on Linux, in one object: the file system,
// processes, registry stand-in, DDE stand-in, host channel and clock, with the window's user
// interface and console pane.
#pragma once

#include "outside/Platform.h"
#include "outside/posix/PosixClock.h"
#include "outside/posix/dde/PosixDde.h"
#include "outside/posix/PosixFileSystem.h"
#include "outside/posix/PosixHostChannel.h"
#include "outside/posix/PosixProcesses.h"
#include "outside/posix/PosixRegistry.h"

namespace zv {

class PosixPlatform {
  public:
    // A DDE service application is started as a shell open would start it, hidden; while a
    // conversation waits for it, `ui` handles the window's pending messages. `programPath`, when
    // not empty, stands in for the program's own path (a tool that acts for the editor beside it).
    PosixPlatform(UserInterface& ui, Console& console, PosixProcessesOptions processes = {},
                  std::string programPath = {});
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;

    const Platform& platform() const { return platform_; }
    // Where the window sets the handler of its host messages.
    PosixHostChannel& host() { return host_; }
    // The pump of the consoles of programs started shown but not waited for: the window calls it
    // on its own thread from a timer, every 50 ms (PosixProcesses::relayDetached).
    void relayDetachedConsoles() { processes_.relayDetached(); }

  private:
    PosixFileSystem files_;
    PosixProcesses processes_;
    PosixRegistry registry_;
    PosixDde dde_;
    PosixHostChannel host_;
    PosixClock clock_;
    Platform platform_;
};

}  // namespace zv
