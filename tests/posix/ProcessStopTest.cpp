// Stopping the waited tools when the program ends: the tool and every process it started are
// gone, also when they ignore the request to end, and nothing is started afterwards.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProcessTestSupport.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;

// A shell script that starts a long sleep in the background, writes the sleep's process id and
// its own, and waits; either of them may ignore SIGTERM.
std::string spawner(bool toolIgnoresTerm, bool childIgnoresTerm) {
    std::string script = "#!/bin/sh\n";
    if (toolIgnoresTerm) {
        script += "trap '' TERM\n";
    }
    if (childIgnoresTerm) {
        script += "(trap '' TERM; exec sleep 300) &\n";
    } else {
        script += "sleep 300 &\n";
    }
    script += "echo $! $$ > \"$1.part\"\nmv \"$1.part\" \"$1\"\nwait\n";
    return script;
}

// Still running: its /proc entry is there and it is not a zombie.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) {
        return false;
    }
    const std::size_t state = text.rfind(") ");
    return state != std::string::npos && text.at(state + 2) != 'Z';
}

class StopForExit : public ToolFixture {};

TEST_F(StopForExit, EndsTheWaitedToolAndTheProcessesItStarted) {
    const struct {
        const char* name;
        bool toolIgnoresTerm;
        bool childIgnoresTerm;
    } cases[] = {
        {"both end when asked", false, false},
        {"the child ignores SIGTERM", false, true},
        {"both ignore SIGTERM", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script =
            root.put("spawner", spawner(c.toolIgnoresTerm, c.childIgnoresTerm));
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const std::string pids = root / "pids";
        std::filesystem::remove(pids);
        PosixProcesses own(console, {ZV_CMD_PATH, root / "own", 5s});
        const auto tool = own.createProcess("\"" + script + "\" \"" + pids + "\"", work, false);
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(pids); }));
        pid_t child = 0;
        pid_t leader = 0;
        std::istringstream(readFile(pids)) >> child >> leader;
        ASSERT_TRUE(running(child));
        ASSERT_TRUE(running(leader));

        own.stopForExit();
        EXPECT_TRUE(waitToEnd(*tool, 5s));
        EXPECT_FALSE(running(leader));
        EXPECT_TRUE(eventually([&] { return !running(child); }, 5s));
    }
}

TEST_F(StopForExit, NothingStartsAfterwards) {
    processes.stopForExit();
    EXPECT_EQ(processes.createProcess("tool B.tex", work, false), nullptr);
    processes.shellOpen("tool", "B.tex", work, false);
    pauseBriefly();
    EXPECT_TRUE(runs().empty());
}

}  // namespace
}  // namespace zv::test
