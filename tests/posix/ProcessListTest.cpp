// The process list from /proc and terminating a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include <unistd.h>

#include "ProcessTestSupport.h"

namespace zv::test {
namespace {

class ProcessList : public ToolFixture {};

TEST_F(ProcessList, AStartedToolIsListedByItsExecutableNameAndCanBeTerminated) {
    EnvironmentGuard sleep("ZV_TOOL_SLEEP_MS", "30000");
    linkHelper(bin, "FoxitReader");
    const auto child = processes.createProcess("FoxitReader x.pdf", work, false);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(eventually([&] { return !runs().empty(); }));
    const std::uint32_t id = runs()[0].pid;

    const auto listed = processes.listProcesses();
    ASSERT_TRUE(listed.has_value());
    const auto entry = std::find_if(listed->begin(), listed->end(),
                                    [&](const ProcessEntry& e) { return e.id == id; });
    ASSERT_NE(entry, listed->end());
    EXPECT_EQ(entry->exeName, "tool");  // the executable file, not the name it was started by

    EXPECT_TRUE(processes.terminate(id));
    EXPECT_TRUE(waitToEnd(*child));
    EXPECT_FALSE(runs()[0].ended);
}

TEST_F(ProcessList, IdentifiersThatNameNoSingleProcessAreRefused) {
    EXPECT_FALSE(processes.terminate(0));
    EXPECT_FALSE(processes.terminate(static_cast<std::uint32_t>(INT_MAX)));
    EXPECT_FALSE(processes.terminate(0xFFFFFFFFu));  // would be -1: every process
}

TEST_F(ProcessList, ListsTheTestItself) {
    const auto listed = processes.listProcesses();
    ASSERT_TRUE(listed.has_value());
    const auto self = std::find_if(listed->begin(), listed->end(), [](const ProcessEntry& e) {
        return e.id == static_cast<std::uint32_t>(getpid());
    });
    ASSERT_NE(self, listed->end());
    EXPECT_EQ(self->exeName, "zv_posix_tests");
}

}  // namespace
}  // namespace zv::test
