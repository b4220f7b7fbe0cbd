// Running the built stand-in programs as the editor runs them: in a scratch document folder,
// with a folder of recording stand-ins (recorder.cpp, linked under the names of the programs
// they replace) first on PATH, and a private runtime directory of their own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestScratch.h"

namespace zv::test {

// One start of the recorder, as it recorded it.
struct Recorded {
    std::string name;
    pid_t holder = 0;
    std::string cwd;
    std::string path;
    std::vector<std::string> arguments;
};
std::vector<Recorded> readRecords(const std::string& logFile);

// How a program ended and what it printed.
struct Finished {
    int status = -1;
    std::string output;
    std::string errors;
};

// Whether the process has ended (gone, or ended and not yet reaped).
bool hasEnded(pid_t pid);

// Waits until `predicate` holds or `cap` has passed (a safety net against a hanging test, not a
// measurement); answers the predicate's last value.
bool eventually(const std::function<bool()>& predicate,
                std::chrono::milliseconds cap = std::chrono::seconds(30));

class StandInFixture : public ::testing::Test {
  protected:
    StandInFixture();
    void TearDown() override;

    // The recorder as bin/NAME.
    void linkRecorder(const std::string& name) const;
    // Runs the stand-in `program` (built beside the editor) in `work`, input from /dev/null,
    // and waits for its end.
    Finished run(const std::string& program, const std::vector<std::string>& arguments) const;
    std::vector<Recorded> records() const { return readRecords(log); }
    // Lets every recorded viewer end, and waits until they have.
    void endViewers() const;

    ScratchDirectory root;
    std::string bin = root / "bin";
    std::string work = root / "work";
    std::string log = root / "record.log";
    std::string holdFile = root / "hold";
    EnvironmentGuard recordTo{"ZV_RECORD_LOG", log};
    EnvironmentGuard holdWhile{"ZV_RECORD_HOLD", holdFile};
    EnvironmentGuard runtime{"XDG_RUNTIME_DIR", root / "run"};
    EnvironmentGuard path;
};

// The folder the stand-ins are built into.
std::string programDirectory();

}  // namespace zv::test
