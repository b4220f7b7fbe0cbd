// The console hears when a tool starts and how it ends: every waited tool, and every tool started
// shown that nobody waits for. Every tool finds TeX's log settings in its environment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "ProcessTestSupport.h"
#include "outside/posix/DetachedConsoles.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;
using Event = RecordingConsole::ToolEvent;

class WatchedTools : public ToolFixture {
  protected:
    // Wraps eventually so that relayDetached runs before every check of done; the tests of shown
    // tools nobody waits for poll through this, not plain eventually.
    bool pumpUntil(const std::function<bool()>& done) {
        return eventually([&] {
            processes.relayDetached();
            return done();
        });
    }

    // Keeps only end events, in recorded order; start events stay in console.toolEvents alongside
    // them.
    std::vector<Event> ends() const {
        std::vector<Event> found;
        for (const Event& event : console.toolEvents) {
            if (event.ended) {
                found.push_back(event);
            }
        }
        return found;
    }
};

TEST_F(WatchedTools, AWaitedToolIsToldOnceWithItsExitStatusAfterItsLastOutput) {
    EnvironmentGuard print("ZV_TOOL_PRINT", "last line\n");
    EnvironmentGuard status("ZV_TOOL_EXIT", "3");
    // The third argument asks for a waited tool; its start event must already be recorded when
    // createProcess returns, as the next assertion expects exactly one event.
    const auto child = processes.createProcess("tool \"my doc.tex\"", work, true);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(console.toolEvents.size(), 1u);
    const WatchedTool started = console.toolEvents[0].tool;
    EXPECT_EQ(started.program, "tool");
    EXPECT_EQ(started.commandLine, "tool \"my doc.tex\"");
    EXPECT_EQ(started.workDir, work);
    EXPECT_TRUE(started.waited);

    ASSERT_TRUE(waitToEnd(*child));
    EXPECT_TRUE(child->waitFor(0ms));
    ASSERT_EQ(ends().size(), 1u);
    EXPECT_EQ(ends()[0].tool.id, started.id);
    EXPECT_EQ(ends()[0].exit, (ToolExit{ToolExit::Way::Exited, 3}));
    // shownBefore equal to the whole shown length means the end was reported only after all
    // output, including "last line", had reached the console.
    EXPECT_EQ(ends()[0].shownBefore, console.shown.size());
    EXPECT_THAT(console.shown, testing::HasSubstr("last line"));
}

TEST_F(WatchedTools, AToolEndedByASignalIsStopped) {
    EnvironmentGuard sleep("ZV_TOOL_SLEEP_MS", "60000");
    const auto child = processes.createProcess("tool", work, false);
    ASSERT_NE(child, nullptr);
    // The pid comes from the tool's own log record, so the test waits for that record before
    // terminating it.
    ASSERT_TRUE(eventually([&] { return !runs().empty(); }));
    ASSERT_TRUE(processes.terminate(runs()[0].pid));

    ASSERT_TRUE(waitToEnd(*child));
    ASSERT_EQ(ends().size(), 1u);
    // A signalled end reports the signal number, here SIGTERM, in place of an exit status.
    EXPECT_EQ(ends()[0].exit, (ToolExit{ToolExit::Way::Stopped, SIGTERM}));
}

TEST_F(WatchedTools, AShownToolNobodyWaitsForIsToldAfterItsLastWords) {
    EnvironmentGuard afterword("ZV_TOOL_AFTERWORD", "last words\n");
    EnvironmentGuard status("ZV_TOOL_EXIT", "2");
    // Even without waiting, the start is reported at once, marked not waited, and the command line
    // is program and parameters joined by one blank.
    processes.shellOpen("tool", "B.tex", work, true);
    ASSERT_EQ(console.toolEvents.size(), 1u);
    EXPECT_FALSE(console.toolEvents[0].tool.waited);
    EXPECT_EQ(console.toolEvents[0].tool.commandLine, "tool B.tex");

    ASSERT_TRUE(pumpUntil([&] { return !ends().empty(); }));
    EXPECT_EQ(ends()[0].tool.id, console.toolEvents[0].tool.id);
    EXPECT_EQ(ends()[0].exit, (ToolExit{ToolExit::Way::Exited, 2}));
    // The afterword is printed 50 ms after the tool ends, by a process it leaves behind; it must
    // fall within the text shown before the end event.
    EXPECT_NE(console.shown.substr(0, ends()[0].shownBefore).find("last words"), std::string::npos);
}

TEST_F(WatchedTools, AShownToolIsWatchedAlsoWhenNoConsoleIsLeftForIt) {
    // Fills every detached console with a tool that sleeps a minute; the sleep guard ends with the
    // block, so the extra tool below runs without sleeping and ends at once.
    const std::size_t most = posix::DetachedConsoles::kMostConsoles;
    {
        EnvironmentGuard sleep("ZV_TOOL_SLEEP_MS", "60000");
        for (std::size_t i = 0; i < most; ++i) {
            processes.shellOpen("tool", "", work, true);
        }
    }
    processes.shellOpen("tool", "", work, true);
    const std::uint64_t last = console.toolEvents.back().tool.id;
    ASSERT_TRUE(pumpUntil([&] { return !ends().empty(); }));
    EXPECT_EQ(ends()[0].tool.id, last);

    // most + 1 runs: the extra tool still ran and logged even though no console was free for it.
    ASSERT_TRUE(eventually([&] { return runs().size() == most + 1; }));
    for (const ToolRun& run : runs()) {
        processes.terminate(run.pid);
    }
    // Every terminated tool, including those holding consoles, must still be reported as ended.
    EXPECT_TRUE(pumpUntil([&] { return ends().size() == most + 1; }));
}

TEST_F(WatchedTools, AHiddenToolNobodyWaitsForIsNotWatched) {
    processes.shellOpen("tool", "", work, false);
    // Waits for the tool's own "end" record, so any end event would already exist before the relay
    // below.
    ASSERT_TRUE(eventually([&] { return !runs().empty() && runs()[0].ended; }));
    processes.relayDetached();
    EXPECT_TRUE(console.toolEvents.empty());
}

// Read by TeX before texmf.cnf: log lines unbroken, errors as FILE:LINE:.
TEST_F(WatchedTools, ToolsFindTeXsLogSettingsUnlessTheUserMadeTheirOwn) {
    // The shell expands both variables from the environment the tool got and writes them to a file
    // in work, so the test reads what the tool saw.
    const auto settingsSeen = [&] {
        const auto child = processes.createProcess(
            "sh -c \"echo $max_print_line $file_line_error_style > settings.txt\"", work, false);
        EXPECT_TRUE(child && waitToEnd(*child));
        return readFile(work + "/settings.txt");
    };
    EnvironmentGuard unsetWidth("max_print_line", std::nullopt);
    EnvironmentGuard unsetStyle("file_line_error_style", std::nullopt);
    // With both unset by the user, the tool gets 1000000 and t.
    EXPECT_EQ(settingsSeen(), "1000000 t\n");

    // A value the user set is passed on unchanged while the other setting is still supplied.
    EnvironmentGuard own("max_print_line", "200");
    EXPECT_EQ(settingsSeen(), "200 t\n");
}

}  // namespace
}  // namespace zv::test
