// The writer's thread: jobs in the order given, the buffer handed back, and a failed write that
// leaves the copies it was to replace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "../../posix/TestScratch.h"
#include "app/recovery/CopyWriter.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// One report from the writer: the text the job carried, and a failure message that is empty when
// the write worked.
struct Outcome {
    std::string text;
    std::string failure;
};

// The callback runs on the writer's thread, so seen is guarded by mutex, and outcomes returns a
// copy taken under the lock.
struct CopyWriterTest : testing::Test {
    // The outcome of every write, in order.
    std::vector<Outcome> outcomes() {
        const std::scoped_lock lock(mutex);
        return seen;
    }
    CopyWriter::Written record() {
        return [this](std::string text, std::string failure) {
            const std::scoped_lock lock(mutex);
            seen.push_back({std::move(text), std::move(failure)});
        };
    }
    // The store's copy file is named by its id plus ".copy", inside folder.
    std::string copyOf(const RecoveryStore& store) { return folder + "/" + store.id() + ".copy"; }

    ScratchDirectory scratch;
    std::string folder = scratch / "recovery";
    std::mutex mutex;
    std::vector<Outcome> seen;
};

CopyHeader header() {
    return {"/w/a.tex", "UTF-8", LineBreakStyle::Lf, 1, 1, 0};
}

// Destroying the writer finishes its queued jobs in order. The two writes and prepare(1000) each
// report, with prepare reporting a 1000-byte text, while remove reports nothing. The file ends
// with the later write. A second writer's remove after its write leaves no copy at all.
TEST_F(CopyWriterTest, JobsRunInTheirOrder) {
    RecoveryStore store(folder);
    {
        CopyWriter writer(store, record());
        writer.write(header(), "one");
        writer.remove();
        writer.write(header(), "two");
        writer.prepare(1000);
    }  // finishes every job
    ASSERT_EQ(outcomes().size(), 3u);
    EXPECT_EQ(outcomes()[0].text, "one");
    EXPECT_EQ(outcomes()[1].text, "two");
    EXPECT_EQ(outcomes()[2].text.size(), 1000u);
    EXPECT_THAT(readFile(copyOf(store)), testing::EndsWith("\ntwo"));
    {
        CopyWriter writer(store, record());
        writer.write(header(), "three");
        writer.remove();
    }
    EXPECT_FALSE(fs::exists(copyOf(store)));
}

// A copy left by a store that is gone is claimed. A directory at the path of the store's .tmp file
// then makes the write fail, and the claimed copy must survive to be claimed again. Once the
// directory is removed, the same write succeeds, and the replaced copy is gone.
TEST_F(CopyWriterTest, ReplacedCopiesGoOnlyOnceTheCopyIsWritten) {
    {
        RecoveryStore gone(folder);
        gone.write(header(), "lost");
    }
    RecoveryStore store(folder);
    std::vector<CopyClaim> claims = store.claimOrphans();
    ASSERT_EQ(claims.size(), 1u);
    fs::create_directory(folder + "/" + store.id() + ".tmp");  // no copy can be written
    {
        CopyWriter writer(store, record());
        writer.write(header(), "taken back", std::move(claims));
    }
    ASSERT_EQ(outcomes().size(), 1u);
    // A failed job still hands back its text, with a message about the recovery copy.
    EXPECT_THAT(outcomes()[0].failure, testing::HasSubstr("Cannot write the recovery copy"));
    EXPECT_EQ(outcomes()[0].text, "taken back");
    claims = store.claimOrphans();
    ASSERT_EQ(claims.size(), 1u);

    fs::remove(folder + "/" + store.id() + ".tmp");
    {
        CopyWriter writer(store, record());
        writer.write(header(), "taken back", std::move(claims));
    }
    EXPECT_EQ(outcomes()[1].failure, "");
    EXPECT_TRUE(store.claimOrphans().empty());
    EXPECT_THAT(readFile(copyOf(store)), testing::EndsWith("\ntaken back"));
}

}  // namespace
}  // namespace zv::test
