// The process port on Linux. Command lines are Windows command lines: split by the Windows
// rules, their program looked for as ProgramSearch says; a command line whose program is `cmd`
// (any case, with or without .exe) runs the built-in command interpreter zv-cmd instead, which
// never hands anything to a shell.
//
// A waited tool runs in a session of its own. Shown, it runs on a pseudo-terminal relayed to the
// console pane while the session waits (the relay runs inside waitFor, on the caller's thread);
// hidden, its input is /dev/null and its output is discarded, so a prompt cannot hang a build.
// A shell open starts a program detached (no input; its output goes where the editor's goes when
// shown, nowhere when hidden) or hands a document to xdg-open. Every child is reaped.
#pragma once

#include <chrono>
#include <string>

#include "outside/Platform.h"
#include "outside/posix/ProgramSearch.h"

namespace zv {

struct PosixProcessesOptions {
    // The interpreter that runs `cmd` command lines; empty: zv-cmd beside the program's own file.
    std::string interpreter;
    // Where bare program names are looked for before PATH; empty: the directory of the program's
    // own file.
    std::string ownDirectory;
    // The longest wait for each desktop query of findAssociatedProgram.
    std::chrono::milliseconds queryTimeout{5000};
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

  private:
    struct Launch {
        std::string program;  // empty when not found
        std::vector<std::string> arguments;
        int error = 0;  // errno when not found
        bool interpreted = false;
    };

    Launch resolve(const std::string& commandLine, const std::string& workDir) const;
    posix::ProgramSearch search() const;
    void startDetached(const Launch& launch, const std::string& workDir, bool show) const;
    void openDocument(const std::string& document, const std::string& workDir, bool show) const;

    Console& console_;
    std::string interpreter_;
    std::string ownDirectory_;
    std::chrono::milliseconds queryTimeout_;
};

}  // namespace zv
