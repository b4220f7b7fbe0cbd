// Shared pieces of the process, interpreter and command-line tests: the stand-in tools and what
// they logged, waiting on processes, and a console pane that records what it shows and types on
// cue.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestScratch.h"
#include "outside/Platform.h"
#include "outside/posix/PosixProcesses.h"

namespace zv::test {

// The built stand-in program `name` (tests/posix/helpers/NAME.cpp).
std::string helperPath(const std::string& name);
// A symbolic link `directory/name` to the stand-in `helper`; answers its path.
std::string linkHelper(const std::filesystem::path& directory, const std::string& name,
                       const std::string& helper = "tool");

// One start of the stand-in tool, as it logged it.
struct ToolRun {
    std::string name;
    std::uint32_t pid = 0;
    std::string cwd;
    std::string input;  // tty, null or other
    std::vector<std::string> arguments;
    std::optional<std::string> lineRead;
    bool ended = false;
};
std::vector<ToolRun> readToolLog(const std::string& logFile);

// Calls waitFor in short slices until the process ends; false when it is still running after
// `cap` (a safety net against a hanging test, not a measurement).
bool waitToEnd(ChildProcess& process, std::chrono::milliseconds cap = std::chrono::seconds(30));

// Waits until `predicate` holds or `cap` has passed; answers the predicate's last value.
template <typename Predicate>
bool eventually(Predicate predicate, std::chrono::milliseconds cap = std::chrono::seconds(30));

// The console pane: keeps everything written to it and every start and end of a watched tool;
// types `reply` once `cue` has been shown.
class RecordingConsole : public Console {
  public:
    void write(std::string_view bytes) override { shown += bytes; }
    std::string takeInput() override;
    void typeAfter(std::string cue, std::string reply);
    void toolStarted(const WatchedTool& tool) override {
        toolEvents.push_back({false, tool, {}, shown.size()});
    }
    void toolEnded(const WatchedTool& tool, const ToolExit& exit) override {
        toolEvents.push_back({true, tool, exit, shown.size()});
    }

    // A start or an end, with the length of what had been shown by then.
    struct ToolEvent {
        bool ended = false;
        WatchedTool tool;
        ToolExit exit;
        std::size_t shownBefore = 0;
    };

    std::string shown;
    std::vector<ToolEvent> toolEvents;

  private:
    std::string cue_;
    std::string reply_;
};

void pauseBriefly();

// What the stand-in tool prints for ZV_TOOL_BYTES=count.
std::string toolBytes(std::size_t count);

// A document folder with a blank in its path, a directory of stand-in programs first on PATH
// (the tool linked as "tool"), the tool's log, a console pane and the process port under test.
class ToolFixture : public ::testing::Test {
  protected:
    ToolFixture();

    std::vector<ToolRun> runs() const { return readToolLog(log); }
    // Starts `commandLine` in the document folder and waits for its end.
    void runToEnd(const std::string& commandLine, bool show = false);
    // Starts `commandLine` captured and reads everything it prints, 512 bytes at a time.
    std::string capture(const std::string& commandLine);

    ScratchDirectory root;
    std::string bin = root / "bin";
    std::string work = root / "work dir";
    std::string log = root / "tool.log";
    EnvironmentGuard logTo{"ZV_TOOL_LOG", log};
    EnvironmentGuard path;
    RecordingConsole console;
    PosixProcesses processes;
};

template <typename Predicate>
bool eventually(Predicate predicate, std::chrono::milliseconds cap) {
    const auto deadline = std::chrono::steady_clock::now() + cap;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        pauseBriefly();
    }
    return true;
}

}  // namespace zv::test
