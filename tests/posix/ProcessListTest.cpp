// The process list from /proc and terminating a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProcessTestSupport.h"

namespace zv::test {
namespace {

class ProcessList : public ToolFixture {};

std::optional<uid_t> ownerOf(pid_t pid) {
    struct stat info {};
    if (stat(("/proc/" + std::to_string(pid)).c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_uid;
}

// Neither ended nor waiting to be reaped.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto state = line.rfind(") ");
    return state != std::string::npos && line.size() > state + 2 && line[state + 2] != 'Z';
}

// A process of another user for as long as the object lives: for root a child that has become
// nobody, otherwise process 1 when it is not the user's.
class ForeignProcess {
  public:
    ForeignProcess() {
        if (geteuid() != 0) {
            pid_ = ownerOf(1) != getuid() ? 1 : 0;
            return;
        }
        constexpr uid_t kNobody = 65534;
        pid_ = child_ = fork();
        if (child_ == 0) {
            if (setgid(kNobody) == 0 && setuid(kNobody) == 0) {
                execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        eventually([&] { return ownerOf(child_) == kNobody; });
    }
    ~ForeignProcess() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }
    ForeignProcess(const ForeignProcess&) = delete;
    ForeignProcess& operator=(const ForeignProcess&) = delete;

    // 0 when there is none to be had.
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = 0;
    pid_t child_ = 0;
};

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

// Closing a viewer by its name must not reach other users' viewers, nor warn about each of them
// that may not be signalled.
TEST_F(ProcessList, OtherUsersProcessesAreNeitherListedNorTerminated) {
    ForeignProcess foreign;
    if (foreign.pid() == 0) {
        GTEST_SKIP() << "no process of another user to be had";
    }
    ASSERT_NE(ownerOf(foreign.pid()), getuid());
    const auto listed = processes.listProcesses();
    ASSERT_TRUE(listed.has_value());
    EXPECT_TRUE(std::none_of(listed->begin(), listed->end(), [&](const ProcessEntry& e) {
        return e.id == static_cast<std::uint32_t>(foreign.pid());
    }));
    EXPECT_FALSE(processes.terminate(static_cast<std::uint32_t>(foreign.pid())));
    pauseBriefly();
    EXPECT_TRUE(running(foreign.pid()));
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
