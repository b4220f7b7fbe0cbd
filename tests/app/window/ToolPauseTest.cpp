// The window's pause between two waits for a tool, on real processes: window events are handled
// as they come, a shown tool's output and the user's answer pass during the pause, the pause ends
// with the tool, and a command waiting inside the pause keeps the typed input for its own tool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "../../posix/TestScratch.h"
#include "app/window/ToolPause.h"
#include "outside/posix/PosixProcesses.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// The console pane: keeps what it shows, and types each reply once its cue has been shown.
class AnsweringConsole : public Console {
  public:
    void write(std::string_view bytes) override { shown += bytes; }
    std::string takeInput() override {
        for (auto& [cue, reply, typed] : answers_) {
            if (!typed && shown.find(cue) != std::string::npos) {
                typed = true;
                return reply;
            }
        }
        return {};
    }
    void answer(std::string cue, std::string reply) {
        answers_.emplace_back(std::move(cue), std::move(reply), false);
    }

    std::string shown;

  private:
    std::vector<std::tuple<std::string, std::string, bool>> answers_;
};

// Long enough that a pause running to its end would stand out; the test's timeout catches a hang.
constexpr std::chrono::milliseconds kLongPause = 60s;

class ToolPauseTest : public ::testing::Test {
  protected:
    std::unique_ptr<ChildProcess> start(const std::string& commandLine, bool shown) {
        auto tool = processes.createProcess(commandLine, scratch.path(), shown);
        EXPECT_NE(tool, nullptr) << commandLine;
        return tool;
    }

    ScratchDirectory scratch;
    AnsweringConsole console;
    PosixProcesses processes{console};
};

TEST_F(ToolPauseTest, EndsAsSoonAsTheToolEnds) {
    const auto tool = start("sleep 0.2", false);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ToolPause(*tool).run(kLongPause));
    EXPECT_LT(clock.elapsed(), 30'000);
    EXPECT_TRUE(tool->waitFor(0ms));
}

TEST_F(ToolPauseTest, HandlesTheWindowsEventsWhileTheToolRuns) {
    const auto tool = start("sleep 30", false);
    bool handled = false;
    QTimer::singleShot(10ms, [&] { handled = true; });
    EXPECT_TRUE(ToolPause(*tool).run(300ms));
    EXPECT_TRUE(handled);
    EXPECT_FALSE(tool->waitFor(0ms));
}

TEST_F(ToolPauseTest, AShownToolsQuestionAndTheUsersAnswerPassDuringThePause) {
    console.answer("name? ", "abc\n");
    const auto tool = start("sh -c \"printf 'name? '; read x; printf 'got %s' $x\"", true);
    EXPECT_TRUE(ToolPause(*tool).run(kLongPause));
    EXPECT_TRUE(tool->waitFor(0ms));
    EXPECT_THAT(console.shown, HasSubstr("got abc"));
}

TEST_F(ToolPauseTest, ACommandWaitingInsideThePauseGetsWhatTheUserTypes) {
    const auto outer = start("sh -c \"read y; printf 'outer got %s' $y\"", true);
    console.answer("inner? ", "A\n");
    console.answer("[inner ended]", "B\n");
    bool innerEnded = false;
    QTimer::singleShot(10ms, [&] {
        const auto inner =
            start("sh -c \"printf 'inner? '; read x; printf 'inner got %s' $x\"", true);
        ToolPause(*inner).run(kLongPause);
        innerEnded = inner->waitFor(0ms);
        console.shown += "[inner ended]";
    });
    EXPECT_TRUE(ToolPause(*outer).run(kLongPause));
    EXPECT_TRUE(innerEnded);
    EXPECT_TRUE(outer->waitFor(0ms));
    EXPECT_THAT(console.shown, HasSubstr("inner got A"));
    EXPECT_THAT(console.shown, HasSubstr("outer got B"));
}

}  // namespace
}  // namespace zv::test
