// Waited and detached launches of real stand-in programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "ProcessTestSupport.h"
#include "outside/Paths.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Launches waited for through createProcess; false as the last argument means hidden, true means
// shown on the console.
class WaitedLaunch : public ToolFixture {};

// The 1000 ms sleep makes the first waitFor(0ms) see the tool still running. After waitToEnd the
// same call reports it ended. A hidden run gets null input, and what it prints never reaches the
// console.
TEST_F(WaitedLaunch, AHiddenToolRunsInTheWorkingDirectoryWithNoInputAndIsWaitedFor) {
    EnvironmentGuard sleep("ZV_TOOL_SLEEP_MS", "1000");
    EnvironmentGuard print("ZV_TOOL_PRINT", "discarded");
    const auto child = processes.createProcess("tool -x \"my doc.tex\" ", work, false);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->waitFor(0ms));
    ASSERT_TRUE(waitToEnd(*child));
    EXPECT_TRUE(child->waitFor(0ms));

    ASSERT_EQ(runs().size(), 1u);
    const ToolRun run = runs()[0];
    EXPECT_EQ(run.name, "tool");
    EXPECT_EQ(run.cwd, work);
    EXPECT_EQ(run.input, "null");
    EXPECT_THAT(run.arguments, ElementsAre("-x", "my doc.tex"));
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(console.shown, "");
}

// Both a missing program and an empty command line give nullptr, and no tool is recorded.
TEST_F(WaitedLaunch, AProgramThatCannotBeStartedGivesNoProcess) {
    EXPECT_EQ(processes.createProcess("nosuch B.tex", work, false), nullptr);
    EXPECT_EQ(processes.createProcess("", work, true), nullptr);
    EXPECT_TRUE(runs().empty());
}

// typeAfter types the line once the prompt appears on the console. The shown tool reads it from
// the terminal, and the recorded line has no newline.
TEST_F(WaitedLaunch, AShownToolTalksWithTheUserThroughTheConsole) {
    EnvironmentGuard prompt("ZV_TOOL_PROMPT", "Enter file name: ");
    EnvironmentGuard read("ZV_TOOL_READ_LINE", "1");
    EnvironmentGuard print("ZV_TOOL_PRINT", "done\n");
    console.typeAfter("Enter file name: ", "missing.sty\n");
    runToEnd("tool B.tex", true);

    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].input, "tty");
    EXPECT_EQ(runs()[0].lineRead, "missing.sty");
    EXPECT_THAT(console.shown, HasSubstr("Enter file name: "));
    EXPECT_THAT(console.shown, HasSubstr("done"));
}

// The loop waits up to 3000 rounds of about 30 ms each. It stops as soon as the tool ends, and all
// 200000 bytes must then have reached the console.
TEST_F(WaitedLaunch, AShownToolsOutputArrivesWholeAtTheSessionsPace) {
    EnvironmentGuard bytes("ZV_TOOL_BYTES", "200000");
    const auto child = processes.createProcess("tool", work, true);
    ASSERT_NE(child, nullptr);
    for (int round = 0; round < 3000 && !child->waitFor(10ms); ++round) {
        std::this_thread::sleep_for(20ms);  // the session handles its messages meanwhile
    }
    ASSERT_TRUE(child->waitFor(0ms));
    EXPECT_EQ(console.shown, toolBytes(200000));
}

// Output that comes after the tool has ended must not be cut off.
TEST_F(WaitedLaunch, WhatTheConsoleReceivesRightAfterTheToolsEndIsStillShown) {
    EnvironmentGuard print("ZV_TOOL_PRINT", "first\n");
    EnvironmentGuard afterword("ZV_TOOL_AFTERWORD", "last words\n");
    runToEnd("tool", true);
    EXPECT_THAT(console.shown, HasSubstr("first"));
    EXPECT_THAT(console.shown, HasSubstr("last words"));
}

// Detached launches return before the tool runs, so firstRun polls for the first record. On
// timeout it returns an empty ToolRun, so checks fail instead of indexing an empty list.
class DetachedLaunch : public ToolFixture {
  protected:
    ToolRun firstRun() {
        EXPECT_TRUE(eventually([&] { return !runs().empty(); }));
        return runs().empty() ? ToolRun{} : runs()[0];
    }
};

// The 30 s sleep keeps the tool alive through the checks. The /proc entry vanishing after
// terminate shows the ended child was reaped.
TEST_F(DetachedLaunch, AProgramStartsInTheWorkingDirectoryAndTheCallReturnsAtOnce) {
    EnvironmentGuard sleep("ZV_TOOL_SLEEP_MS", "30000");
    processes.shellOpen("tool", "--file \"a b.pdf\"", work, false);
    const ToolRun run = firstRun();
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(run.cwd, work);
    EXPECT_EQ(run.input, "null");
    EXPECT_THAT(run.arguments, ElementsAre("--file", "a b.pdf"));

    ASSERT_TRUE(processes.terminate(run.pid));
    const std::string entry = "/proc/" + std::to_string(run.pid);
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(entry); }))
        << "the ended program is left as a zombie";
}

// A quoted document path goes to the xdg-open linked into bin, as one unquoted argument.
TEST_F(DetachedLaunch, ADocumentIsHandedToTheDesktopsOpener) {
    const std::string opener = linkHelper(bin, "xdg-open");
    writeFile(work + "/my doc.pdf", "%PDF");
    processes.shellOpen(quotePath(PathStyle::Posix, work + "/my doc.pdf"), "", work, true);
    const ToolRun run = firstRun();
    EXPECT_EQ(run.name, opener);
    EXPECT_THAT(run.arguments, ElementsAre(work + "/my doc.pdf"));
}

// The parameter is the file name of an executable planted in the work folder.
class ExecutableDocument : public DetachedLaunch,
                           public ::testing::WithParamInterface<std::string> {};

// An executable file planted in the document folder: one named like a document, and one without
// an extension, as a first line "%!PROJECTMAIN=payload" makes the main project file.
TEST_P(ExecutableDocument, IsOpenedNotRun) {
    // Although the file is executable, shellOpen hands it to xdg-open rather than running it.
    const std::string opener = linkHelper(bin, "xdg-open");
    const std::string planted = linkHelper(work, GetParam());
    processes.shellOpen(quotePath(PathStyle::Posix, planted), "", work, true);
    const ToolRun run = firstRun();
    EXPECT_EQ(run.name, opener);
    EXPECT_THAT(run.arguments, ElementsAre(planted));
}

// The same document named alone by a waited launch (a build sequence opening the main document)
// is not a program either; with parameters, as a tool's command line, it would be.
TEST_P(ExecutableDocument, IsNotStartedAsAWaitedProcess) {
    // Named alone, the planted file gives no process. With the B.tex argument it starts and
    // records that one argument.
    const std::string planted = linkHelper(work, GetParam());
    EXPECT_EQ(processes.createProcess(quotePath(PathStyle::Posix, planted), work, false), nullptr);
    const auto tool = processes.createProcess(quotePath(PathStyle::Posix, planted) + " B.tex",
                                              work, false);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(waitToEnd(*tool));
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_THAT(runs()[0].arguments, ElementsAre("B.tex"));
}

// One name looks like a document, the other has no extension.
INSTANTIATE_TEST_SUITE_P(Planted, ExecutableDocument, ::testing::Values("B.ps", "payload"));

// A program given by its path runs both times, including with bin as the working directory.
TEST_F(DetachedLaunch, AProgramNamedByItsPathStillRuns) {
    const std::string viewer = linkHelper(bin, "viewer");
    processes.shellOpen(viewer, "", work, false);
    processes.shellOpen(viewer, "B.pdf", bin, false);
    ASSERT_TRUE(eventually([&] { return runs().size() == 2; }));
    EXPECT_EQ(runs()[0].name, viewer);
    EXPECT_EQ(runs()[1].name, viewer);
}

// A relative name is resolved against the working directory and passed on as an absolute path.
TEST_F(DetachedLaunch, ARelativeDocumentIsTakenFromTheWorkingDirectory) {
    linkHelper(bin, "xdg-open");
    writeFile(work + "/B.ps", "%!PS");
    processes.shellOpen("B.ps", "", work, false);
    EXPECT_THAT(firstRun().arguments, ElementsAre(work + "/B.ps"));
}

// The wait holds until the second tool has ended, so both runs of the line are recorded.
TEST_F(DetachedLaunch, TheCommandInterpreterRunsItsWholeLine) {
    processes.shellOpen("cmd", "/c tool one & tool two", work, false);
    ASSERT_TRUE(eventually([&] { return runs().size() == 2 && runs()[1].ended; }));
    EXPECT_THAT(runs()[0].arguments, ElementsAre("one"));
    EXPECT_THAT(runs()[1].arguments, ElementsAre("two"));
}

// Neither call starts anything. The 300 ms pause lets any detached start show up before the empty
// record is checked.
TEST_F(DetachedLaunch, NothingHappensForAMissingProgramOrDocument) {
    linkHelper(bin, "xdg-open");
    processes.shellOpen("nosuch", "x", work, true);
    processes.shellOpen(quotePath(PathStyle::Posix, work + "/missing.pdf"), "", work, true);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(runs().empty());
}

}  // namespace
}  // namespace zv::test
