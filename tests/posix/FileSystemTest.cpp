/*
 * Exercises PosixFileSystem against real files in a scratch directory. The tests cover reading a
 * file whole or in pieces, refusing anything but regular files of a document's size, and writing
 * by replacing the file. They check that a write keeps permissions, owner, links and hard links,
 * and leaves no temporary file, whether it succeeds or fails half-way. Further tests cover
 * deleting, DOS-packed modification times, wildcard listing, the current directory, private
 * directories and tree removal, and the environment and program path. The fixture restores the
 * working directory because several tests change it through setCurrentDirectory.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestScratch.h"
#include "outside/DocumentFiles.h"
#include "outside/Failure.h"
#include "outside/posix/PosixFileSystem.h"
#include "outside/posix/PosixFileSystemDosTime.h"
#include "outside/posix/PosixFileSystemWildcard.h"

namespace zv {
namespace {

using test::CurrentDirectoryGuard;
using test::EnvironmentGuard;
using test::ScratchDirectory;
using ::testing::UnorderedElementsAre;

// Masks out the file type and keeps the permission and special bits. A failed stat yields 0,
// because the struct is zero-initialised.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// directory_iterator skips "." and "..", and its order is unspecified, which is why the checks use
// UnorderedElementsAre.
std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Sets the file's modification time to the given local time.
void setLocalModificationTime(const std::string& path, int year, int month, int day, int hour,
                              int minute, int second) {
    std::tm local{};
    // struct tm counts years from 1900 and months from 0, so 2023-05 becomes tm_year 123 and
    // tm_mon 4.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide on daylight time, so the wall-clock time given is the one kept.
    local.tm_isdst = -1;
    // Sets both the access time and the modification time to the same instant.
    timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class FileSystemTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so cwd restores the working directory before dir is
    // removed.
    ScratchDirectory dir;
    CurrentDirectoryGuard cwd;
    PosixFileSystem files;
};

TEST_F(FileSystemTest, FileExistsOnlyForFiles) {
    dir.put("main.tex", "x");
    std::filesystem::create_directory(dir / "chap");
    std::filesystem::create_symlink(dir / "main.tex", dir / "link.tex");
    ASSERT_TRUE(files.setCurrentDirectory(dir.path()));

    EXPECT_TRUE(files.fileExists(dir / "main.tex"));
    EXPECT_TRUE(files.fileExists("main.tex"));  // against the current directory
    // A symbolic link to a file counts as a file, while a directory does not.
    EXPECT_TRUE(files.fileExists("link.tex"));
    EXPECT_FALSE(files.fileExists(dir / "chap"));
    EXPECT_FALSE(files.fileExists("missing.tex"));
    EXPECT_FALSE(files.fileExists(""));
}

TEST_F(FileSystemTest, ReadFileReturnsEveryByteOrNamesThePath) {
    // The length 8 is given explicitly because the bytes hold a NUL. The CR LF and BOM bytes must
    // come back unchanged.
    std::string bytes("a\0b\r\n\xEF\xBB\xBF", 8);
    EXPECT_EQ(files.readFile(dir.put("data.bin", bytes)), bytes);

    try {
        files.readFile(dir / "missing.tex");
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_THAT(failure.what(), ::testing::HasSubstr(dir / "missing.tex"));
        // The failure names both the path and the system's error text.
        EXPECT_THAT(failure.what(), ::testing::HasSubstr("No such file"));
    }
}

// The contents read whole: mapped for a regular file, streamed for an empty one or a file of
// the kernel whose size says nothing; the same bytes either way.
TEST_F(FileSystemTest, ReadContentsHoldsEveryByteOfAnyFile) {
    // 3 MiB + 17 is not a whole number of pages, so a mapped read must stop exactly at the end of
    // the file.
    const std::string large(3 * 1024 * 1024 + 17, 'x');
    for (const std::string& bytes :
         {std::string("a\0b\r\n\xEF\xBB\xBF", 8), std::string(), large}) {
        const std::string path = dir.put("data.bin", bytes);
        EXPECT_EQ(files.readContents(path)->bytes(), bytes) << bytes.size();
    }
    // A /proc file's stat size says nothing of its length, so readContents has to stream it and
    // still match readFile.
    EXPECT_EQ(files.readContents("/proc/self/comm")->bytes(), files.readFile("/proc/self/comm"));
    EXPECT_THROW(files.readContents(dir / "missing.tex"), Failure);
}

TEST_F(FileSystemTest, AReaderGivesAnyPieceOfAFile) {
    const std::string bytes("a\0bcdef", 7);
    const auto reader = files.openReader(dir.put("data.bin", bytes));
    EXPECT_EQ(reader->size(), 7u);
    EXPECT_EQ(reader->read(0, 3), bytes.substr(0, 3));
    // A read past the end is cut short: from offset 5 of 7 bytes only "ef" remains, and offset 9
    // gives "".
    EXPECT_EQ(reader->read(5, 100), "ef");
    EXPECT_EQ(reader->read(9, 1), "");
    const auto stream = files.openReader("/proc/self/comm");  // no size known beforehand
    // For a file with no size known beforehand, size() still gives the full length, since read(0,
    // size()) equals readFile.
    EXPECT_EQ(stream->read(0, stream->size()), files.readFile("/proc/self/comm"));
    EXPECT_THROW(files.openReader(dir / "missing.tex"), Failure);
}

// Reads `path` on a thread of its own, whole or as pieces are asked for: what the read threw (empty
// when it read the file), or nullopt when it has not ended within a few seconds. Such a read is
// left blocked, on a file system object of its own.
std::optional<std::string> readEndsAtOnce(const std::string& path, bool inPieces) {
    // The promise is shared with the detached thread, so it outlives this function even if the
    // read never returns.
    auto outcome = std::make_shared<std::promise<std::string>>();
    std::future<std::string> ended = outcome->get_future();
    // The thread is detached, so a blocked open or read cannot hold up the test; only the 5 second
    // wait below can.
    std::thread([path, inPieces, outcome] {
        try {
            if (inPieces) {
                PosixFileSystem().openReader(path);
            } else {
                PosixFileSystem().readContents(path);
            }
            outcome->set_value({});
        } catch (const Failure& refused) {
            outcome->set_value(refused.what());
        }
    }).detach();
    if (ended.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        return std::nullopt;
    }
    return ended.get();
}

// A FIFO, a device or a folder is refused at once, never waited for or read without end; so is
// a file beyond the largest document (sparse here, so the test takes no space).
TEST_F(FileSystemTest, ReadContentsTakesOnlyRegularFilesOfADocumentsSize) {
    const std::string fifo = dir / "fifo.tex";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, dir / "link to fifo.tex");
    std::filesystem::create_directory(dir / "folder.tex");
    const std::string huge = dir.put("huge.tex");
    // Making the file one byte beyond kLargestDocumentBytes creates a sparse file, which takes no
    // disk space.
    std::filesystem::resize_file(huge, kLargestDocumentBytes + 1);
    struct Case {
        std::string path;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {fifo, "it is not a regular file"},
        {dir / "link to fifo.tex", "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        {dir / "folder.tex", "it is not a regular file"},
        {huge, "it is larger than 512 MiB"},
    };
    for (const Case& c : cases) {
        for (const bool inPieces : {false, true}) {
            const std::optional<std::string> failure = readEndsAtOnce(c.path, inPieces);
            // A read that hung yields a message that fails the match, so a hang shows up as a
            // failure instead of stalling the test.
            EXPECT_THAT(failure.value_or(c.path + " is still being read"),
                        ::testing::HasSubstr("\"" + c.path + "\": " + c.reason))
                << (inPieces ? "in pieces" : "whole");
        }
    }
}

TEST_F(FileSystemTest, WriteReplacesTheFileAndKeepsItsPermissions) {
    // The old contents are longer than the new, so a leftover tail would show. A single name
    // afterwards shows no temporary file stayed behind.
    std::string target = dir.put("Zadirede.ini", "old contents that are longer");
    chmod(target.c_str(), 0604);

    files.writeFile(target, "new");

    EXPECT_EQ(files.readFile(target), "new");
    EXPECT_EQ(modeOf(target), 0604u);
    EXPECT_THAT(namesIn(dir.path()), UnorderedElementsAre("Zadirede.ini"));
}

TEST_F(FileSystemTest, LongestAllowedNameCanBeSaved) {
    std::string name;
    // The loop adds 3 bytes while size + 7 <= 255, stopping at 251 bytes, so "name.tex" is exactly
    // 255 bytes long.
    while (name.size() + 3 + 4 <= 255) {
        name += "한";  // three bytes each
    }
    const std::string path = dir / (name + ".tex");
    files.writeFile(path, "text");
    EXPECT_EQ(files.readFile(path), "text");
    EXPECT_EQ(namesIn(dir.path()).size(), 1u);
}

TEST_F(FileSystemTest, NewFileGetsTheUmaskMode) {
    mode_t saved = umask(027);
    files.writeFile(dir / "new.tex", "text");
    umask(saved);

    EXPECT_EQ(modeOf(dir / "new.tex"), 0640u);
}

TEST_F(FileSystemTest, WriteThroughALinkReplacesItsTarget) {
    std::string target = dir.put("real.tex", "old");
    std::filesystem::create_symlink(target, dir / "link.tex");

    files.writeFile(dir / "link.tex", "new");

    // The link itself stays a link; only the file it names gets the new contents.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.tex"));
    EXPECT_EQ(files.readFile(target), "new");
}

// A link is followed to the file it names, however it is spelt, even when that file does not
// exist yet; the file is replaced beside itself and every link stays a link.
TEST_F(FileSystemTest, WriteThroughLinksReplacesTheFileTheyName) {
    std::filesystem::create_directories(dir / "real/deeper");
    std::filesystem::create_directory(dir / "links");
    const std::string existing = dir.put("real/deeper/main.tex", "old");
    // The links come in three forms: relative to the links folder, a chain through another link,
    // and an absolute link to a file that does not exist yet.
    std::filesystem::create_symlink("../real/deeper/main.tex", dir / "links/relative.tex");
    std::filesystem::create_symlink("relative.tex", dir / "links/chained.tex");
    std::filesystem::create_symlink(dir / "real/new.tex", dir / "links/dangling.tex");

    files.writeFile(dir / "links/chained.tex", "new");
    files.writeFile(dir / "links/dangling.tex", "created");

    EXPECT_EQ(files.readFile(existing), "new");
    EXPECT_EQ(files.readFile(dir / "real/new.tex"), "created");
    EXPECT_THAT(namesIn(dir / "links"),
                UnorderedElementsAre("relative.tex", "chained.tex", "dangling.tex"));
    for (const std::string name : {"relative.tex", "chained.tex", "dangling.tex"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(dir / ("links/" + name))) << name;
    }
    // A new file is created where the dangling link points, and no temporary file is left in any
    // folder.
    EXPECT_THAT(namesIn(dir / "real"), UnorderedElementsAre("deeper", "new.tex"));
    EXPECT_THAT(namesIn(dir / "real/deeper"), UnorderedElementsAre("main.tex"));
}

TEST_F(FileSystemTest, WriteThroughALinkLoopFails) {
    std::filesystem::create_symlink("b.tex", dir / "a.tex");
    std::filesystem::create_symlink("a.tex", dir / "b.tex");

    // A link loop cannot be followed, so the write fails and both links are left as they were.
    EXPECT_THROW(files.writeFile(dir / "a.tex", "x"), Failure);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "a.tex"));
    EXPECT_THAT(namesIn(dir.path()), UnorderedElementsAre("a.tex", "b.tex"));
}

// Only a regular file that may be written is replaced; anything else is left as it was (the
// same inode) and never opened: a FIFO opened for writing would hold the save for ever.
TEST_F(FileSystemTest, WriteRefusesAnythingButAWritableRegularFile) {
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> make;
    };
    const Case cases[] = {
        {"read-only file",
         [](const std::string& path) {
             test::writeFile(path, "old");
             return chmod(path.c_str(), 0444) == 0;
         }},
        {"link to a read-only file",
         [](const std::string& path) {
             test::writeFile(path + ".real", "old");
             return chmod((path + ".real").c_str(), 0444) == 0 &&
                    symlink((path + ".real").c_str(), path.c_str()) == 0;
         }},
        {"FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0666) == 0; }},
        {"directory", [](const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }},
    };
    for (const Case& c : cases) {
        ScratchDirectory scratch;
        const std::string path = scratch / "main.tex";
        ASSERT_TRUE(c.make(path)) << c.what;
        // stat follows links, so the link case compares the inode of the read-only target.
        struct stat before {};
        stat(path.c_str(), &before);
        const auto namesBefore = namesIn(scratch.path());

        EXPECT_THROW(files.writeFile(path, "new"), Failure) << c.what;

        struct stat after {};
        stat(path.c_str(), &after);
        // An unchanged inode shows nothing was renamed over the path.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(namesIn(scratch.path()), namesBefore) << c.what;
    }
}

TEST_F(FileSystemTest, WriteRefusesADevice) {
    const std::string path = dir / "null";
    // mknod of a device needs privilege, so the test is skipped where it is refused.
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "no right to make a device here";
    }
    EXPECT_THROW(files.writeFile(path, "new"), Failure);
    struct stat after {};
    // lstat checks the node itself, which must still be a character device.
    lstat(path.c_str(), &after);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_THAT(namesIn(dir.path()), UnorderedElementsAre("null"));
}

TEST_F(FileSystemTest, WriteDropsSetuidAndSetgidButKeepsTheOtherBits) {
    const std::string target = dir.put("tool.sh", "old");
    // 07751 → 01751: setuid (04000) and setgid (02000) are dropped, while the sticky bit (01000)
    // and the permissions stay.
    ASSERT_EQ(chmod(target.c_str(), 07751), 0);

    files.writeFile(target, "new");

    EXPECT_EQ(modeOf(target), 01751u);
}

TEST_F(FileSystemTest, WriteByRootKeepsOwnerAndGroup) {
    // Only root can chown a file to other users, which is needed to set up the owner and group to
    // keep.
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to someone else";
    }
    const std::string target = dir.put("main.tex", "old");
    ASSERT_EQ(chown(target.c_str(), 4321, 8765), 0);

    files.writeFile(target, "new");

    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
    EXPECT_EQ(files.readFile(target), "new");
}

// Saves stay atomic for a file with other hard links: the saved name gets the new contents,
// the other names keep the old file whole.
TEST_F(FileSystemTest, WriteToAHardLinkLeavesTheOtherNamesTheOldFile) {
    const std::string target = dir.put("main.tex", "old");
    // The other name keeping "old" shows the save made a new file under the saved name instead of
    // writing into the shared inode.
    std::filesystem::create_hard_link(target, dir / "other.tex");

    files.writeFile(target, "new");

    EXPECT_EQ(files.readFile(target), "new");
    EXPECT_EQ(files.readFile(dir / "other.tex"), "old");
    EXPECT_THAT(namesIn(dir.path()), UnorderedElementsAre("main.tex", "other.tex"));
}

TEST_F(FileSystemTest, FailedWriteSaysUnableToWriteTo) {
    std::string path = dir / "no-such-dir/a.ini";
    try {
        files.writeFile(path, "x");
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        // The message is exactly this sentence and the path, with no system error text added,
        // unlike readFile's failure.
        EXPECT_EQ(std::string(failure.what()), "Unable to write to " + path);
    }
}

TEST_F(FileSystemTest, WriteFailingHalfWayLeavesTheOldFileAndNoTemporary) {
    std::string target = dir.put("main.tex", "the old text");
    // A file size limit makes the write itself fail after the temporary file was made.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 1024;
    // With SIGXFSZ ignored, going past the size limit makes the write return an error instead of
    // the signal killing the test process.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limited);

    // 4096 bytes exceed the 1024-byte limit, so the write fails half-way.
    EXPECT_THROW(files.writeFile(target, std::string(4096, 'x')), Failure);

    // Restores the limit and the signal handler before checking, so readFile and namesIn run
    // without the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(files.readFile(target), "the old text");
    EXPECT_THAT(namesIn(dir.path()), UnorderedElementsAre("main.tex"));
}

TEST_F(FileSystemTest, FailedRenameLeavesNoTemporary) {
    // A directory at the target path makes the final replacement fail, and the temporary file must
    // then be removed.
    std::filesystem::create_directory(dir / "main.tex");

    EXPECT_THROW(files.writeFile(dir / "main.tex", "x"), Failure);

    EXPECT_TRUE(std::filesystem::is_directory(dir / "main.tex"));
    EXPECT_THAT(namesIn(dir.path()), UnorderedElementsAre("main.tex"));
}

TEST_F(FileSystemTest, DeleteFileRemovesFilesOnly) {
    std::string file = dir.put("a.aux");
    std::filesystem::create_directory(dir / "sub");

    EXPECT_TRUE(files.deleteFile(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    // A second delete of the same file fails, and so does deleting a directory.
    EXPECT_FALSE(files.deleteFile(file));
    EXPECT_FALSE(files.deleteFile(dir / "sub"));
}

TEST_F(FileSystemTest, ModificationTimeIsPackedLocalTime) {
    std::string file = dir.put("fig.png");
    setLocalModificationTime(file, 2023, 5, 17, 13, 45, 31);

    // 2023 - 1980 = 43 fills the year field from bit 9, the month sits from bit 5 and the day in
    // the low bits. The time holds hour << 11, minute << 5 and 31 / 2 = 15, since seconds are
    // stored halved.
    std::int32_t date = (43 << 9) | (5 << 5) | 17;
    std::int32_t time = (13 << 11) | (45 << 5) | 15;
    // The date fills the high 16 bits and the time the low 16 bits.
    EXPECT_EQ(files.modificationTime(file), (date << 16) | time);
}

TEST_F(FileSystemTest, ModificationTimeHasTwoSecondResolution) {
    std::string image = dir.put("fig.png");
    std::string box = dir.put("fig.bb");
    setLocalModificationTime(image, 2024, 2, 29, 23, 59, 31);
    setLocalModificationTime(box, 2024, 2, 29, 23, 59, 30);

    // 31 and 30 seconds both halve to 15, so the two files compare as equally new.
    EXPECT_EQ(files.modificationTime(image), files.modificationTime(box));
}

TEST_F(FileSystemTest, ModificationTimeOfMissingFileOrDirectoryIsMinusOne) {
    std::filesystem::create_directory(dir / "sub");
    EXPECT_EQ(files.modificationTime(dir / "missing.bb"), -1);
    // A directory, like a missing file, gives -1.
    EXPECT_EQ(files.modificationTime(dir / "sub"), -1);
}

TEST(DosTimeTest, PacksTheYearsTheFormHolds) {
    struct Case {
        int year, month, day, hour, minute, second;
        std::int32_t packed;
    };
    // Trace of the first case: year 0, month 1 << 5 = 32 and day 1 give date 33, and 33 << 16 is
    // (1 << 21) | (1 << 16). The year field has 7 bits, so 1980 through 2107 fit and any other
    // year gives -1. From 2044 on, 64 << 25 sets bit 31, which makes the value negative.
    const Case cases[] = {
        {1980, 1, 1, 0, 0, 0, (1 << 21) | (1 << 16)},
        {1980, 1, 1, 0, 0, 59, (1 << 21) | (1 << 16) | 29},
        {2107, 12, 31, 23, 59, 58,
         static_cast<std::int32_t>(0xFF9FBF7Du)},  // beyond 2043 the value is negative
        {1979, 12, 31, 23, 59, 59, -1},
        {2108, 1, 1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        // packDosTime takes the fields directly, with no mktime and no time zone.
        EXPECT_EQ(packDosTime(local), c.packed) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(FileSystemTest, ListDirectoryMatchesTheWildcardAndFlagsDirectories) {
    // "B.PNG" must match "*.png" regardless of case, "c.pngx" must not, and the folder "pics.png"
    // is listed with its directory flag set.
    for (const char* name : {"a.png", "B.PNG", "c.pngx", "d.jpg"}) {
        dir.put(name);
    }
    std::filesystem::create_directory(dir / "pics.png");
    std::filesystem::create_directory(dir / "sub");
    ASSERT_TRUE(files.setCurrentDirectory(dir.path()));

    auto pngs = files.listDirectory("*.png");
    std::vector<std::pair<std::string, bool>> found;
    for (const DirEntry& entry : pngs) {
        found.emplace_back(entry.name, entry.isDirectory);
    }
    EXPECT_THAT(found, UnorderedElementsAre(std::pair{std::string("a.png"), false},
                                            std::pair{std::string("B.PNG"), false},
                                            std::pair{std::string("pics.png"), true}));

    found.clear();
    // Unlike namesIn, the listing includes "." and "..", both flagged as directories.
    for (const DirEntry& entry : files.listDirectory("*")) {
        found.emplace_back(entry.name, entry.isDirectory);
    }
    EXPECT_THAT(found,
                UnorderedElementsAre(
                    std::pair{std::string("."), true}, std::pair{std::string(".."), true},
                    std::pair{std::string("a.png"), false}, std::pair{std::string("B.PNG"), false},
                    std::pair{std::string("c.pngx"), false}, std::pair{std::string("d.jpg"), false},
                    std::pair{std::string("pics.png"), true}, std::pair{std::string("sub"), true}));
}

TEST(WildcardTest, MatchesLikeTheWindowsDirectorySearch) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // "*.*" matches a name with no dot, "?" stands for exactly one character, and an empty pattern
    // matches nothing.
    const Case cases[] = {
        {"*", "anything.tex", true},
        {"*", ".", true},
        {"*.png", "fig.png", true},
        {"*.png", "FIG.PNG", true},
        {"*.png", ".png", true},
        {"*.png", "fig.png.bak", false},
        {"*.png", "figpng", false},
        {"*.*", "Makefile", true},
        {"fig?.pdf", "fig1.pdf", true},
        {"fig?.pdf", "fig10.pdf", false},
        {"fig?.pdf", "fig.pdf", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*.jpg", "photo.jpeg", false},
        {"", "x", false},
        {"x", "X", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
}

TEST_F(FileSystemTest, CurrentDirectoryFollowsSetCurrentDirectory) {
    ASSERT_TRUE(files.setCurrentDirectory(dir.path()));
    // The stored directory is canonical, so a scratch path reached through links still compares
    // equal. A failed change keeps the previous directory.
    EXPECT_EQ(files.currentDirectory(), std::filesystem::canonical(dir.path()).string());
    EXPECT_FALSE(files.setCurrentDirectory(dir / "missing"));
    EXPECT_EQ(files.currentDirectory(), std::filesystem::canonical(dir.path()).string());
}

TEST_F(FileSystemTest, CreateDirectoriesMakesMissingParents) {
    EXPECT_TRUE(files.createDirectories(dir / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(files.createDirectories(dir / "a/b/c"));  // already there
    // A folder cannot be made below a regular file.
    EXPECT_FALSE(files.createDirectories(dir.put("file") + "/sub"));
}

TEST_F(FileSystemTest, PrivateDirectoryIsNewEachTimeAndOnlyForTheUser) {
    // Two calls give two different folders, each inside the given parent and with mode 0700. A
    // missing or empty parent gives "".
    const std::string first = files.createPrivateDirectory(dir.path());
    const std::string second = files.createPrivateDirectory(dir.path());
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(std::filesystem::path(first).parent_path(), dir.path());
    EXPECT_TRUE(std::filesystem::is_directory(first));
    EXPECT_EQ(modeOf(first), 0700u);
    EXPECT_EQ(files.createPrivateDirectory(dir / "missing"), "");
    EXPECT_EQ(files.createPrivateDirectory(""), "");
}

TEST_F(FileSystemTest, RemoveTreeTakesTheLinksInsideButNotWhatTheyName) {
    const std::string kept = dir.put("kept.log", "someone else's");
    const std::string tree = files.createPrivateDirectory(dir.path());
    std::filesystem::create_directory(tree + "/sub");
    dir.put(std::filesystem::path(tree).filename().string() + "/sub/a.tex", "x");
    // Removing the tree must delete the links and not follow them. Following "up" would descend
    // into the scratch directory itself, and following "a.log" would delete the kept file.
    std::filesystem::create_symlink(kept, tree + "/a.log");
    std::filesystem::create_directory_symlink(dir.path(), tree + "/up");
    EXPECT_TRUE(files.removeTree(tree));
    EXPECT_FALSE(std::filesystem::exists(tree));
    EXPECT_TRUE(std::filesystem::exists(kept));
    // Once the tree is gone, a second removal reports failure.
    EXPECT_FALSE(files.removeTree(tree));
}

TEST(ProgramPathTest, IsTheRunningProgramUnlessGiven) {
    // With no path given, programPath is the running test binary; a given path comes back as it
    // was given.
    EXPECT_EQ(std::filesystem::path(PosixFileSystem().programPath()).filename(), "zv_posix_tests");
    EXPECT_EQ(PosixFileSystem("/opt/TeXLive/ZuveVaraderi").programPath(),
              "/opt/TeXLive/ZuveVaraderi");
}

TEST(EnvironmentTest, NamesAreComparedWithoutCase) {
    EnvironmentGuard upper("ZV_TEST_BIN", "/upper");
    EnvironmentGuard lower("zv_test_bin", "/lower");
    EnvironmentGuard mixed("Zv_Test_Only", "/mixed");
    EnvironmentGuard absent("ZV_TEST_ABSENT", std::nullopt);
    PosixFileSystem files;

    // An exact-case match is preferred. Otherwise the name is matched regardless of case, and an
    // empty name finds nothing.
    EXPECT_EQ(files.environment("ZV_TEST_BIN"), "/upper");  // an exact match wins
    EXPECT_EQ(files.environment("zv_test_bin"), "/lower");
    EXPECT_EQ(files.environment("ZV_TEST_ONLY"), "/mixed");
    EXPECT_EQ(files.environment("zv_test_only"), "/mixed");
    EXPECT_EQ(files.environment("ZV_TEST_ABSENT"), std::nullopt);
    EXPECT_EQ(files.environment(""), std::nullopt);
}

TEST(EnvironmentTest, AccountHomeComesFromTheAccountNotFromHome) {
    // Even with HOME unset, accountHome still gives an absolute path to an existing directory.
    EnvironmentGuard unset("HOME", std::nullopt);
    std::string home = PosixFileSystem().accountHome();
    EXPECT_TRUE(home.starts_with('/')) << home;
    EXPECT_TRUE(std::filesystem::is_directory(home)) << home;
}

}  // namespace
}  // namespace zv
