// The process port on Linux. Command lines are Windows command lines: split by the Windows
// rules, their program looked for as ProgramSearch says; a command line whose program is `cmd`
// (any case, with or without .exe) runs the built-in command interpreter zv-cmd instead, which
// never hands anything to a shell.
//
// A waited tool runs in a session of its own. Shown, it runs on a pseudo-terminal relayed to the
// console pane while the session waits (the relay runs inside waitFor, on the caller's thread);
// hidden, its input is /dev/null and its output is discarded, so a prompt cannot hang a build.
// A shell open starts a program detached or hands a document to xdg-open; a file in the working
// folder opened without parameters is always a document, never run. A program started
// shown runs on a pseudo-terminal relayed to the console pane like a waited tool's, pumped by the
// window through relayDetached (see DetachedConsoles); hidden, it gets no input and its output is
// discarded. Every child is reaped. The console hears when each waited tool and each tool
// started shown begins and ends (Console::toolStarted, toolEnded).
//
// Every tool (not the desktop's opener of a document) finds TeX's log settings in its
// environment: unbroken log lines and errors as FILE:LINE:, unless the user set them otherwise.
#pragma once

#include <chrono>
#include <string>

#include "outside/Platform.h"
#include "outside/posix/DetachedConsoles.h"
#include "outside/posix/ProgramSearch.h"
#include "outside/posix/Spawn.h"

namespace zv {

struct PosixProcessesOptions {
    // The interpreter that runs `cmd` command lines; empty: zv-cmd beside the program's own file.
    std::string interpreter;
    // Where bare program names are looked for before PATH; empty: the directory of the program's
    // own file.
    std::string ownDirectory;
    // The longest wait for each desktop query of findAssociatedProgram.
    std::chrono::milliseconds queryTimeout{5000};
    // Whether a program that shell open starts shown gets a console relayed to the window's pane;
    // without, it writes to this program's own output (a tool with no window to relay to).
    bool consoles = true;
};

class PosixProcesses : public Processes {
  public:
    explicit PosixProcesses(Console& console, PosixProcessesOptions options = {});

    void shellOpen(const std::string& file, const std::string& parameters,
                   const std::string& workDir, bool show) override;
    std::unique_ptr<ChildProcess> createProcess(const std::string& commandLine,
                                                const std::string& workDir, bool show) override;
    CaptureStart startCaptured(const std::string& commandLine) override;
    std::string findAssociatedProgram(const std::string& file) override;
    std::optional<std::vector<ProcessEntry>> listProcesses() override;
    bool terminate(std::uint32_t processId) override;

    // Whether the program a command line names is found in the program's own directory.
    bool isOwnProgram(const std::string& commandLine) const;

    // Relays the consoles of the programs that shellOpen started shown. Call it on the window's
    // thread from a timer (every 50 ms); it never blocks and may run inside a waited tool's
    // message handling, where it leaves the typed input to the waited tool.
    void relayDetached() { detached_.relay(); }

  private:
    struct Launch {
        std::string program;  // empty when not found
        std::vector<std::string> arguments;
        int error = 0;  // errno when not found
        bool interpreted = false;
        bool opensDocument = false;  // the desktop's opener, handed a document
    };

    Launch resolve(const std::string& commandLine, const std::string& workDir) const;
    static posix::SpawnRequest spawnRequest(const Launch& launch, const std::string& workDir);
    posix::ProgramSearch search() const;
    void startDetached(const Launch& launch, const std::string& workDir, bool show) const;
    void startOnConsole(const Launch& launch, const std::string& commandLine,
                        const std::string& workDir);
    WatchedTool watched(const std::string& commandLine, const std::string& workDir, bool waited);
    void openDocument(const std::string& document, const std::string& workDir, bool show) const;

    Console& console_;
    std::string interpreter_;
    std::string ownDirectory_;
    std::chrono::milliseconds queryTimeout_;
    bool consoles_;
    posix::DetachedConsoles detached_;
    std::uint64_t toolsStarted_ = 0;
};

}  // namespace zv
