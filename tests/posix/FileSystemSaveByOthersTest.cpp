// Saves by users other than the file's owner, on the real file system. Each save runs in a child
// process that gives up root for a scratch user and groups (numbers no account needs to have),
// so the test runs wherever the tests run as root.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestScratch.h"
#include "outside/Failure.h"
#include "outside/posix/PosixFileSystem.h"

namespace zv {
namespace {

using test::ScratchDirectory;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr uid_t kOwner = 47101;
constexpr uid_t kOther = 47102;
constexpr gid_t kTeam = 47201;
constexpr gid_t kOthersGroup = 47202;

struct Saver {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;  // supplementary
};

// In a child that has become `saver`, with `temporary` as its temporary folder and at most
// `sizeLimit` bytes per file written: writes `bytes` to `path`. What the save threw, empty when
// it saved.
std::string saveAs(const Saver& saver, const std::string& path, const std::string& bytes,
                   const std::string& temporary, rlim_t sizeLimit = RLIM_INFINITY) {
    int channel[2];
    if (pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        setenv("TMPDIR", temporary.c_str(), 1);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{sizeLimit, sizeLimit};
        std::string outcome;
        if (setgroups(saver.groups.size(), saver.groups.data()) != 0 || setgid(saver.gid) != 0 ||
            setuid(saver.uid) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            outcome = "cannot become the saver";
        } else {
            try {
                PosixFileSystem().writeFile(path, bytes);
            } catch (const Failure& failure) {
                outcome = failure.what();
            }
        }
        const ssize_t ignored = write(channel[1], outcome.data(), outcome.size());
        static_cast<void>(ignored);
        _exit(0);
    }
    close(channel[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        outcome.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return child < 0 ? "no child" : outcome;
}

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

struct stat statOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

// A scratch folder that the savers may enter: "shared/main.tex", owned by kOwner and the group
// kTeam, writable by everyone, in a folder of the given mode; and an empty temporary folder.
class SaveByOthersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "only root can act as other users";
        }
        chmod(scratch.path().c_str(), 0755);
        std::filesystem::create_directory(shared);
        std::filesystem::create_directory(temporary);
        chmod(temporary.c_str(), 0777);
    }

    std::string putFile(mode_t folderMode) {
        const std::string path = scratch.put("shared/main.tex", "old contents");
        chown(path.c_str(), kOwner, kTeam);
        chmod(path.c_str(), 0666);
        chmod(shared.c_str(), folderMode);
        return path;
    }

    ScratchDirectory scratch;
    std::string shared = scratch / "shared";
    std::string temporary = scratch / "tmp";
};

// A member of the file's group saves a new file that keeps the group; where the group cannot be
// kept, or no file can be made beside it, the file is written in place and keeps owner, group and
// inode. Either way nothing else stays behind.
TEST_F(SaveByOthersTest, TheFileKeepsItsGroupOrIsWrittenInPlace) {
    struct Case {
        const char* what;
        Saver saver;
        mode_t folderMode;
        uid_t owner;
        bool inPlace;
    };
    const std::vector<Case> cases = {
        {"a member of the group", {kOther, kOthersGroup, {kTeam}}, 0777, kOther, false},
        {"not a member", {kOther, kOthersGroup, {}}, 0777, kOwner, true},
        {"the owner, not a member", {kOwner, kOthersGroup, {}}, 0777, kOwner, true},
        {"a read-only folder", {kOther, kOthersGroup, {kTeam}}, 0555, kOwner, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = putFile(c.folderMode);
        const ino_t before = statOf(path).st_ino;

        EXPECT_EQ(saveAs(c.saver, path, "new contents", temporary), "");

        const struct stat after = statOf(path);
        EXPECT_EQ(test::readFile(path), "new contents");
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, kTeam);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        EXPECT_EQ(after.st_ino == before, c.inPlace);
        EXPECT_THAT(namesIn(shared), ElementsAre("main.tex"));
        EXPECT_THAT(namesIn(temporary), IsEmpty());
        chmod(shared.c_str(), 0755);
    }
}

// A write in place that fails half-way (here: the file may not grow that far) puts the old
// contents back and removes the backup.
TEST_F(SaveByOthersTest, AFailedWriteInPlaceLeavesTheOldContents) {
    const std::string path = putFile(0555);
    const std::string outcome =
        saveAs({kOther, kOthersGroup, {}}, path, std::string(8192, 'x'), temporary, 1024);
    EXPECT_EQ(outcome, "Unable to write to " + path);
    EXPECT_EQ(test::readFile(path), "old contents");
    EXPECT_THAT(namesIn(temporary), IsEmpty());
    chmod(shared.c_str(), 0755);
}

}  // namespace
}  // namespace zv
