// Captured runs: standard output and standard error through one pipe, read in pieces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProcessTestSupport.h"
#include "outside/Paths.h"

namespace zv::test {
namespace {

using ::testing::ElementsAre;

// Runs go through the ToolFixture's processes and its record of tool runs.
class CapturedRun : public ToolFixture {};

// Standard error arrives first in the expected text, and all 2000 printed bytes follow intact. A
// captured run gets null input and the fixture's working directory.
TEST_F(CapturedRun, BothStreamsArriveIntactInPiecesWithTheZeroByteKept) {
    CurrentDirectoryGuard here(work);
    EnvironmentGuard errors("ZV_TOOL_STDERR", "warning\n");
    EnvironmentGuard bytes("ZV_TOOL_BYTES", "2000");
    EXPECT_EQ(capture("tool --version"), "warning\n" + toolBytes(2000));

    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].input, "null");
    EXPECT_EQ(runs()[0].cwd, work);
    EXPECT_THAT(runs()[0].arguments, ElementsAre("--version"));
}

// nullopt or an empty piece ends the draining loop. A read after the end must still give an
// engaged empty string, not nullopt.
TEST_F(CapturedRun, ReadingPastTheEndAnswersEmpty) {
    CaptureStart start = processes.startCaptured("tool");
    ASSERT_EQ(start.status, CaptureStart::Status::Started);
    while (!start.process->read(512).value_or("").empty()) {
    }
    EXPECT_EQ(start.process->read(512), std::string());
}

// The errors follow Windows numbering: 2 for a program not found, 5 for a file that exists but
// cannot be run. On a failed start there is no process object.
TEST_F(CapturedRun, AFailedStartGivesTheWindowsErrorNumber) {
    const CaptureStart missing = processes.startCaptured("nosuch --version");
    EXPECT_EQ(missing.status, CaptureStart::Status::StartFailed);
    EXPECT_EQ(missing.error, 2);
    EXPECT_EQ(missing.process, nullptr);

    writeFile(work + "/plain", "not a program");
    const CaptureStart denied =
        processes.startCaptured(quotePath(PathStyle::Posix, work + "/plain"));
    EXPECT_EQ(denied.status, CaptureStart::Status::StartFailed);
    EXPECT_EQ(denied.error, 5);
}

// Both tools' output, joined in order, comes back through one capture.
TEST_F(CapturedRun, TheInterpreterCanBeCaptured) {
    EnvironmentGuard print("ZV_TOOL_PRINT", "kpathsea 6.3\n");
    EXPECT_EQ(capture("cmd /c tool & tool"), "kpathsea 6.3\nkpathsea 6.3\n");
}

}  // namespace
}  // namespace zv::test
