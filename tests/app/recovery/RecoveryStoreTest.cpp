// The store of recovery copies on the real file system: private files, atomic replacement, and
// the locks that keep a running editor's copy from every other editor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "../../posix/TestScratch.h"
#include "app/recovery/RecoveryFolder.h"
#include "app/recovery/RecoveryStore.h"
#include "outside/Failure.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Returns the permission bits of path, without the file-type bits. A failed stat fails the check
// and returns 0 from the zeroed struct.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Returns the file names in folder in directory order, for unordered or single-name checks.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// An empty source also gets an empty encoding; takenNs can be set for ordering and age cases.
CopyHeader headerOf(const std::string& source, std::int64_t takenNs = 1) {
    return {source, source.empty() ? "" : "UTF-8", LineBreakStyle::CrLf, 2, takenNs, 0};
}

// A copy left by an editor that ended without removing it, as after a crash: its lock is free.
void leaveCopy(const std::string& folder, const std::string& source, const std::string& text,
               std::int64_t takenNs = 1) {
    // The store ends without removeOwn, so its copy stays behind with its lock free.
    RecoveryStore gone(folder);
    gone.write(headerOf(source, takenNs), text);
}

struct RecoveryStoreTest : testing::Test {
    ScratchDirectory scratch;
    // The folder is two levels deeper than anything in scratch, so the store must create the
    // missing parents itself.
    std::string folder = scratch / "state/zuvevaraderi/recovery";
};

// The store makes the folder and its parent 0700, and its copy and lock 0600. An existing folder
// at 0755 is narrowed to 0700 when a store opens it.
TEST_F(RecoveryStoreTest, FolderAndCopiesAreTheUsersAlone) {
    RecoveryStore store(folder);
    store.write(headerOf("/w/a.tex"), "text");
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(scratch / "state/zuvevaraderi"), 0700u);
    EXPECT_EQ(modeOf(folder + "/" + store.id() + ".copy"), 0600u);
    EXPECT_EQ(modeOf(folder + "/" + store.id() + ".lock"), 0600u);

    fs::create_directories(scratch / "open");
    chmod((scratch / "open").c_str(), 0755);
    RecoveryStore widened(scratch / "open");
    EXPECT_EQ(modeOf(scratch / "open"), 0700u);
}

// An absolute XDG_STATE_HOME is used as it stands; a relative or unset one falls back to
// HOME/.local/state.
TEST_F(RecoveryStoreTest, FolderIsFoundInTheStateHome) {
    struct Case {
        std::optional<std::string> state;
        std::optional<std::string> home;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"/s", "/h", "/s/zuvevaraderi/recovery"},
        {"relative", "/h", "/h/.local/state/zuvevaraderi/recovery"},
        {std::nullopt, "/h", "/h/.local/state/zuvevaraderi/recovery"},
    };
    for (const Case& c : cases) {
        EnvironmentGuard state("XDG_STATE_HOME", c.state);
        EnvironmentGuard home("HOME", c.home);
        EXPECT_EQ(recoveryFolderPath(), c.folder);
    }
}

// Both a regular file and a symbolic link to a folder are refused with Failure.
TEST_F(RecoveryStoreTest, AFolderThatIsNoFolderIsRefused) {
    fs::create_directories(scratch / "state");
    scratch.put("state/file");
    fs::create_symlink(scratch / "state", scratch / "link");
    EXPECT_THROW(RecoveryStore(scratch / "state/file"), Failure);
    EXPECT_THROW(RecoveryStore(scratch / "link"), Failure);
}

// The second write replaces the copy whole, and no .tmp is left. textSize 14 is the length of
// "second, longer". removeOwn removes the copy but keeps the lock.
TEST_F(RecoveryStoreTest, AWriteReplacesTheCopyWhole) {
    RecoveryStore store(folder);
    store.write(headerOf("/w/a.tex"), "first");
    store.write(headerOf("/w/a.tex"), "second, longer");
    EXPECT_THAT(namesIn(folder), UnorderedElementsAre(store.id() + ".copy", store.id() + ".lock"));
    const std::string bytes = readFile(folder + "/" + store.id() + ".copy");
    const auto parsed = parseCopyHeader(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->header.textSize, 14u);
    EXPECT_EQ(bytes.substr(parsed->textOffset), "second, longer");
    store.removeOwn();
    EXPECT_THAT(namesIn(folder), ElementsAre(store.id() + ".lock"));
}

// While the first store lives, its lock keeps its copy out of a second store's claims, and the
// copy stays on disk.
TEST_F(RecoveryStoreTest, ALiveEditorsCopyIsNobodyElses) {
    RecoveryStore running(folder);
    running.write(headerOf("/w/a.tex"), "typed");
    RecoveryStore other(folder);
    EXPECT_THAT(other.claimOrphans(), IsEmpty());
    EXPECT_THAT(namesIn(folder), testing::Contains(running.id() + ".copy"));
}

// While first holds the claim, second gets nothing. Clearing the vector releases the claim without
// removing the copy, so second can claim it. discard then removes it, and only the two stores'
// locks remain.
TEST_F(RecoveryStoreTest, AGoneEditorsCopyIsClaimedByOneEditorAtATime) {
    leaveCopy(folder, "/w/a.tex", "lost text");
    RecoveryStore first(folder);
    RecoveryStore second(folder);
    std::vector<CopyClaim> claims = first.claimOrphans();
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].header().source, "/w/a.tex");
    EXPECT_EQ(claims[0].readText(), "lost text");
    EXPECT_THAT(second.claimOrphans(), IsEmpty());

    claims.clear();  // released, not removed: offered again later
    claims = second.claimOrphans();
    ASSERT_EQ(claims.size(), 1u);
    claims[0].discard();
    EXPECT_THAT(first.claimOrphans(), IsEmpty());
    EXPECT_THAT(namesIn(folder), UnorderedElementsAre(first.id() + ".lock", second.id() + ".lock"));
}

// The claims are sorted by taken time, newest first: 300, 200, 100. The empty source sorts like
// any other.
TEST_F(RecoveryStoreTest, ClaimsComeNewestFirst) {
    leaveCopy(folder, "/w/old.tex", "o", 100);
    leaveCopy(folder, "", "n", 300);
    leaveCopy(folder, "/w/mid.tex", "m", 200);
    RecoveryStore store(folder);
    std::vector<std::string> sources;
    for (const CopyClaim& claim : store.claimOrphans()) {
        sources.push_back(claim.header().source);
    }
    EXPECT_THAT(sources, ElementsAre("", "/w/mid.tex", "/w/old.tex"));
}

// When a store opens and claims, the lock and .tmp of an owner that is gone are removed. A copy
// that does not parse is kept but never offered as a claim.
TEST_F(RecoveryStoreTest, LeftoversOfGoneEditorsGoButDamagedCopiesStay) {
    fs::create_directories(folder);
    scratch.put("state/zuvevaraderi/recovery/1-dead.lock");
    scratch.put("state/zuvevaraderi/recovery/1-dead.tmp", "half a copy");
    scratch.put("state/zuvevaraderi/recovery/2-damaged.copy", "not a copy");
    RecoveryStore store(folder);
    EXPECT_THAT(store.claimOrphans(), IsEmpty());
    const std::vector<std::string> names = namesIn(folder);
    EXPECT_THAT(names, testing::Contains("2-damaged.copy"));
    EXPECT_THAT(names, testing::Not(testing::Contains("1-dead.lock")));
    EXPECT_THAT(names, testing::Not(testing::Contains("1-dead.tmp")));
}

// The claim is made while the copy is whole. Cutting one byte afterwards leaves the text short of
// the size in its header, and readText throws Failure.
TEST_F(RecoveryStoreTest, ACopyCutShortCannotBeRead) {
    leaveCopy(folder, "/w/a.tex", "0123456789");
    RecoveryStore store(folder);
    std::vector<CopyClaim> claims = store.claimOrphans();
    ASSERT_EQ(claims.size(), 1u);
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".copy") {
            fs::resize_file(entry.path(), fs::file_size(entry.path()) - 1);
        }
    }
    EXPECT_THROW(claims[0].readText(), Failure);
}

TEST_F(RecoveryStoreTest, ACopyIsNewerThanItsSourceWhenTakenAfterItsLastChange) {
    const std::string source = scratch.put("a.tex", "on disk");
    struct stat info {};
    ASSERT_EQ(stat(source.c_str(), &info), 0);
    // The source's change time in nanoseconds. A copy taken one nanosecond later is newer; one
    // taken at the same nanosecond or earlier is not. A missing source or an empty one counts as
    // newer.
    const std::int64_t changed = info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec;
    EXPECT_TRUE(newerThanSource(headerOf(source, changed + 1)));
    EXPECT_FALSE(newerThanSource(headerOf(source, changed)));
    EXPECT_FALSE(newerThanSource(headerOf(source, changed - 1'000'000'000)));
    EXPECT_TRUE(newerThanSource(headerOf(scratch / "gone.tex", 0)));
    EXPECT_TRUE(newerThanSource(headerOf("", 0)));
}

}  // namespace
}  // namespace zv::test
