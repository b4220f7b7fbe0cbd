// Programs that a shell open starts shown: their consoles are pumped by the window's timer
// (relayDetached), not by a wait.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "ProcessTestSupport.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

bool processGone(std::uint32_t pid) {
    return !std::filesystem::exists("/proc/" + std::to_string(pid));
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Searching again from at + 1 counts every occurrence, overlapping ones included.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class DetachedConsole : public ToolFixture {
  protected:
    // Pumps the consoles as the window's timer would, until `predicate` holds.
    template <typename Predicate>
    bool pumpUntil(Predicate predicate) {
        // Each try relays once and then checks, so the predicate sees whatever output that relay
        // just moved.
        return eventually([&] {
            processes.relayDetached();
            return predicate();
        });
    }

    // Pumps for a while, giving a program the time to do what it should not.
    void pumpAWhile() {
        // Ten rounds of 30ms give about 300ms in which a wrong extra byte or an early end would
        // show up.
        for (int round = 0; round < 10; ++round) {
            processes.relayDetached();
            std::this_thread::sleep_for(30ms);
        }
    }

    // Starts the stand-in tool shown and detached, logging to its own file `logName`.
    std::string startLogged(const std::string& logName, const std::string& parameters = {}) {
        // Each started program gets its own log file under root, so the runs of programs running
        // side by side are never mixed.
        const std::string own = root / logName;
        // The guard is in force for the shellOpen call only, so just this start logs to `own`.
        EnvironmentGuard logTo("ZV_TOOL_LOG", own);
        processes.shellOpen("tool", parameters, work, true);
        return own;
    }

    static std::optional<ToolRun> onlyRun(const std::string& logFile) {
        const std::vector<ToolRun> logged = readToolLog(logFile);
        // nullopt unless exactly one run was logged, so a check fails both when the program has
        // not started yet and when it ran twice.
        return logged.size() == 1 ? std::optional(logged[0]) : std::nullopt;
    }
};

TEST_F(DetachedConsole, AShownProgramsOutputReachesTheConsoleUntilItsLastWords) {
    EnvironmentGuard print("ZV_TOOL_PRINT", "first\n");
    EnvironmentGuard afterword("ZV_TOOL_AFTERWORD", "last words\n");
    processes.shellOpen("tool", "\"my doc.tex\"", work, true);

    ASSERT_TRUE(pumpUntil([&] { return console.shown.find("last words") != std::string::npos; }))
        << console.shown;
    EXPECT_THAT(console.shown, HasSubstr("first"));
    const ToolRun run = runs().at(0);
    // "tty" means the shown program's standard input was a terminal.
    EXPECT_EQ(run.input, "tty");
    EXPECT_EQ(run.cwd, work);
    EXPECT_THAT(run.arguments, ElementsAre("my doc.tex"));
    // The program has ended, so further relays must reap it, or it would stay in /proc.
    EXPECT_TRUE(pumpUntil([&] { return processGone(run.pid); })) << "left as a zombie";
}

TEST_F(DetachedConsole, OutputArrivesWholeAndInOrderOverManyPumps) {
    // 300000 bytes need many relays. pumpAWhile then catches any extra bytes, and the exact
    // comparison rules out lost, doubled or reordered output.
    EnvironmentGuard bytes("ZV_TOOL_BYTES", "300000");
    processes.shellOpen("tool", "", work, true);
    ASSERT_TRUE(pumpUntil([&] { return console.shown.size() >= 300000; }))
        << console.shown.size() << " bytes arrived";
    pumpAWhile();
    EXPECT_EQ(console.shown, toolBytes(300000));
}

TEST_F(DetachedConsole, WhatTheUserTypesReachesTheProgram) {
    EnvironmentGuard prompt("ZV_TOOL_PROMPT", "Enter file name: ");
    EnvironmentGuard read("ZV_TOOL_READ_LINE", "1");
    EnvironmentGuard print("ZV_TOOL_PRINT", "done\n");
    console.typeAfter("Enter file name: ", "missing.sty\r");
    processes.shellOpen("tool", "B.tex", work, true);

    ASSERT_TRUE(pumpUntil([&] { return console.shown.find("done") != std::string::npos; }));
    EXPECT_EQ(runs().at(0).lineRead, "missing.sty");
    EXPECT_THAT(console.shown, HasSubstr("missing.sty"));  // the terminal's echo
}

TEST_F(DetachedConsole, PauseWaitsForAKeyAndTheLineGoesOnAfterIt) {
    // The pause runs first and the tool only after it, so the tool's run is the sign that the
    // pause ended.
    processes.shellOpen("cmd", "/c pause & tool after", work, true);
    ASSERT_TRUE(pumpUntil(
        [&] { return console.shown.find("Press any key to continue") != std::string::npos; }));
    pumpAWhile();
    // With no key typed during a whole pumpAWhile, no run shows that pause really blocks.
    EXPECT_TRUE(runs().empty()) << "pause ended without a key";

    console.typeAfter("Press any key", "x");
    ASSERT_TRUE(pumpUntil([&] { return runs().size() == 1 && runs()[0].ended; }));
    EXPECT_THAT(runs()[0].arguments, ElementsAre("after"));
}

TEST_F(DetachedConsole, TypingGoesToTheNewestRunningProgramThenToTheOneBefore) {
    EnvironmentGuard prompt("ZV_TOOL_PROMPT", "name? ");
    EnvironmentGuard read("ZV_TOOL_READ_LINE", "1");
    const std::string older = startLogged("older.log");
    const std::string newer = startLogged("newer.log");
    // Both prompts must be on the console before typing, so both programs are waiting for a line.
    ASSERT_TRUE(pumpUntil([&] { return occurrences(console.shown, "name? ") == 2; }));

    console.typeAfter("name? ", "for newer\r");
    ASSERT_TRUE(pumpUntil([&] { return onlyRun(newer) && onlyRun(newer)->ended; }));
    // Waiting until the newer program is reaped makes the older one the newest running program for
    // the next typing.
    ASSERT_TRUE(pumpUntil([&] { return processGone(onlyRun(newer)->pid); }));
    EXPECT_EQ(onlyRun(newer)->lineRead, "for newer");
    EXPECT_EQ(onlyRun(older)->lineRead, std::nullopt);

    console.typeAfter("name? ", "for older\r");
    ASSERT_TRUE(pumpUntil([&] { return onlyRun(older) && onlyRun(older)->ended; }));
    EXPECT_EQ(onlyRun(older)->lineRead, "for older");
}

TEST_F(DetachedConsole, AWaitedToolTakesTheTypedInputWhileItRuns) {
    EnvironmentGuard read("ZV_TOOL_READ_LINE", "1");
    std::string detached;
    {
        EnvironmentGuard prompt("ZV_TOOL_PROMPT", "detached? ");
        detached = startLogged("detached.log");
    }
    ASSERT_TRUE(pumpUntil([&] { return console.shown.find("detached? ") != std::string::npos; }));

    const std::string waited = root / "waited.log";
    std::unique_ptr<ChildProcess> child;
    {
        EnvironmentGuard logTo("ZV_TOOL_LOG", waited);
        EnvironmentGuard prompt("ZV_TOOL_PROMPT", "waited? ");
        child = processes.createProcess("tool", work, true);
    }
    ASSERT_NE(child, nullptr);
    // The user answers while the window handles its messages inside the wait, where the
    // window's timer runs the detached pump first: it must leave the answer to the waited tool.
    bool answered = false;
    ASSERT_TRUE(eventually([&] {
        // The wait is short, and relayDetached runs after it, as a window's message loop would do
        // while waiting. The answer is typed only once, after its prompt appears.
        const bool ended = child->waitFor(10ms);
        if (!answered && console.shown.find("waited? ") != std::string::npos) {
            console.typeAfter("waited? ", "for waited\r");
            answered = true;
        }
        processes.relayDetached();
        return ended;
    }));
    EXPECT_EQ(onlyRun(waited)->lineRead, "for waited");
    // The detached program took none of the waited tool's answer.
    EXPECT_EQ(onlyRun(detached)->lineRead, std::nullopt);

    console.typeAfter("detached? ", "for detached\r");
    ASSERT_TRUE(pumpUntil([&] { return onlyRun(detached) && onlyRun(detached)->ended; }));
    EXPECT_EQ(onlyRun(detached)->lineRead, "for detached");
}

TEST_F(DetachedConsole, AHiddenProgramGetsNoConsole) {
    EnvironmentGuard print("ZV_TOOL_PRINT", "unseen");
    // false starts it hidden: its input is "null" and nothing reaches the console.
    processes.shellOpen("tool", "", work, false);
    ASSERT_TRUE(pumpUntil([&] { return !runs().empty() && runs()[0].ended; }));
    pumpAWhile();
    EXPECT_EQ(runs()[0].input, "null");
    EXPECT_EQ(console.shown, "");
}

TEST_F(DetachedConsole, ConsolesAreBoundedAndAnEndedProgramFreesItsPlace) {
    using posix::DetachedConsoles;
    // A 60 second sleep keeps every program running, so each holds its console for the whole test.
    EnvironmentGuard sleep("ZV_TOOL_SLEEP_MS", "60000");
    const std::size_t most = DetachedConsoles::kMostConsoles;
    // i <= most starts one more program than kMostConsoles, and that last one must get "null"
    // input.
    for (std::size_t i = 0; i <= most; ++i) {
        startLogged("tool" + std::to_string(i) + ".log");
    }
    const auto started = [&](std::size_t i) {
        return onlyRun(root / ("tool" + std::to_string(i) + ".log"));
    };
    ASSERT_TRUE(pumpUntil([&] {
        for (std::size_t i = 0; i <= most; ++i) {
            if (!started(i)) {
                return false;
            }
        }
        return true;
    }));
    for (std::size_t i = 0; i < most; ++i) {
        EXPECT_EQ(started(i)->input, "tty") << i;
    }
    EXPECT_EQ(started(most)->input, "null") << "one console too many";

    // Terminating the first program and waiting until it is reaped should free a console, which
    // the start just after then takes ("tty").
    ASSERT_TRUE(processes.terminate(started(0)->pid));
    ASSERT_TRUE(pumpUntil([&] { return processGone(started(0)->pid); }));
    startLogged("again.log");
    ASSERT_TRUE(pumpUntil([&] { return onlyRun(root / "again.log").has_value(); }));
    EXPECT_EQ(onlyRun(root / "again.log")->input, "tty");

    // Ends the programs that are still sleeping so none outlives the test.
    for (std::size_t i = 1; i <= most; ++i) {
        processes.terminate(started(i)->pid);
    }
    processes.terminate(onlyRun(root / "again.log")->pid);
}

TEST_F(DetachedConsole, LeavingTheEditorHangsUpTheConsolesAndReapsTheirPrograms) {
    EnvironmentGuard sleep("ZV_TOOL_SLEEP_MS", "60000");
    std::uint32_t pid = 0;
    {
        // This PosixProcesses is destroyed at the end of the block. Its program must then be gone
        // within the wait, and run.ended false shows the program was cut short instead of
        // finishing its sleep.
        PosixProcesses leaving(console, {ZV_CMD_PATH, root / "own", std::chrono::seconds(5)});
        leaving.shellOpen("tool", "", work, true);
        ASSERT_TRUE(eventually([&] { return !runs().empty(); }));
        pid = runs()[0].pid;
    }
    EXPECT_TRUE(eventually([&] { return processGone(pid); }));
    EXPECT_FALSE(runs()[0].ended);
}

}  // namespace
}  // namespace zv::test
