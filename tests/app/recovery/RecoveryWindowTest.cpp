// The main window keeps a recovery copy of its unsaved text and offers the copies of editors
// that are gone: at start, and when a file is opened. The window reads its files from the fake
// platform; the copies and the files' times are real.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStatusBar>
#include <filesystem>

#include "../../posix/TestScratch.h"
#include "app/recovery/RecoveryKeeper.h"
#include "app/recovery/RecoveryStore.h"
#include "support/WindowFixture.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

// The longest any wait for the copies or the status bar may take, in milliseconds, before the test
// gives up.
constexpr int kWaitMs = 10000;
// Copy times are kept in nanoseconds since the epoch, so a time in milliseconds is scaled by this;
// 1,000 ms becomes 1,000,000,000 ns.
constexpr std::int64_t kNsPerMs = 1'000'000;

// One recovery copy as read back from the folder: its parsed header and the text that follows it.
struct Copy {
    CopyHeader header;
    std::string text;
};

// Only milliseconds survive the conversion, so the last six digits of the result are always zero.
std::int64_t nsAt(const QDateTime& time) {
    return time.toMSecsSinceEpoch() * kNsPerMs;
}

// Each test calls start itself, so it can first put files and leave copies for the window to find
// while it is being built.
class RecoveryWindow : public testing::Test {
  protected:
    // The recovery folder is set on the context before the window is built, because the tests
    // check the offered copies as soon as start returns.
    TEditor_F& start(QStringList arguments = {}) {
        f.context = std::make_unique<EditorContext>(f.fake.platform(), f.dialogs, f.console,
                                                    std::move(arguments));
        f.context->recoveryFolder = folder;
        f.window = std::make_unique<TEditor_F>(*f.context);
        return *f.window;
    }

    // A file the window reads (from the fake platform) that also stands on the disk, last
    // changed in 2020, so that copies taken since are newer.
    std::string put(const std::string& name, const std::string& bytes) {
        // The scratch file gives the real modification time that the window compares a copy's time
        // against.
        const std::string path = scratch.put(name, bytes);
        // The time is set to four years of hours before now, so a copy stamped with the current
        // time is newer than the file.
        fs::last_write_time(path,
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 4));
        f.fake.addFile(path, bytes);
        return path;
    }

    // A copy left by an editor that is gone.
    void leaveCopy(const std::string& source, const std::string& text, std::int64_t takenNs,
                   int caretLine = 1) {
        // This is a second store on the same folder that writes one copy and ends. An empty source
        // stands for text that was never saved, and such a copy also gets an empty encoding. The
        // header holds the source, encoding, line break, caret line and time, with zero in its
        // last field.
        RecoveryStore gone(folder);
        gone.write(
            {source, source.empty() ? "" : "CP949", LineBreakStyle::Lf, caretLine, takenNs, 0},
            text);
    }

    // A missing folder gives no copies. Files with other extensions are skipped. A ".copy" file
    // whose header does not parse is flagged as a test failure and left out of the result.
    std::vector<Copy> copies() const {
        std::vector<Copy> found;
        if (!fs::exists(folder)) {
            return found;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".copy") {
                const std::string bytes = readFile(entry.path());
                const auto parsed = parseCopyHeader(bytes);
                EXPECT_TRUE(parsed) << entry.path();
                if (parsed) {
                    // The copy's text starts at the parsed textOffset, right after the header.
                    found.push_back({parsed->header, bytes.substr(parsed->textOffset)});
                }
            }
        }
        return found;
    }

    // The texts come in directory order, so callers compare them without regard to order.
    std::vector<std::string> copiedTexts() const {
        std::vector<std::string> texts;
        for (const Copy& copy : copies()) {
            texts.push_back(copy.text);
        }
        return texts;
    }

    // The folder is polled while Qt events run, so the window's timed writes can happen. It
    // returns true once the folder holds exactly these texts in any order, and false after
    // kWaitMs. An empty list waits until no copy is left.
    bool waitForCopies(const std::vector<std::string>& texts) const {
        return QTest::qWaitFor(
            [&] {
                return testing::Matches(testing::UnorderedElementsAreArray(texts))(copiedTexts());
            },
            kWaitMs);
    }

    // The keys go to the window's editor control, so the text is inserted at the caret as typing
    // would insert it.
    void type(const char* text) { QTest::keyClicks(f.window->SynEditFile, text); }

    // Members are initialized in declaration order, so scratch must come before folder, which is
    // derived from it.
    ScratchDirectory scratch;
    std::string folder = scratch / "recovery";
    WindowFixture f;
};

// The caret starts at the file's beginning, so the typed text comes before the file's own text.
// Saving to the same path removes the copy.
TEST_F(RecoveryWindow, TypingKeepsACopyThatASaveRemoves) {
    const std::string path = put("a.tex", "\\section{장}\n");
    start({QString::fromStdString(path)});
    type("typed ");
    ASSERT_TRUE(waitForCopies({"typed \\section{장}\n"})) << testing::PrintToString(copiedTexts());
    const CopyHeader header = copies()[0].header;
    EXPECT_EQ(header.source, path);
    EXPECT_EQ(header.encoding, "UTF-8");
    EXPECT_EQ(header.lineBreak, LineBreakStyle::Lf);

    // The save dialog's answer is queued before the menu is chosen, and choosing the menu uses it
    // up.
    f.dialogs.fileChoices = {QString::fromStdString(path)};
    f.choose("menuSaveUTF8");
    EXPECT_TRUE(waitForCopies({}));
}

// The second wait expects a single text, so the copy is rewritten rather than a second copy being
// added. An untitled text has an empty source and an empty encoding.
TEST_F(RecoveryWindow, TypingOnKeepsTheCopyUpToDate) {
    start();
    type("first");
    ASSERT_TRUE(waitForCopies({"first"}));
    type(" second");
    ASSERT_TRUE(waitForCopies({"first second"}));
    EXPECT_EQ(copies()[0].header.source, "");
    EXPECT_EQ(copies()[0].header.encoding, "");
}

// Answering No to the discard question keeps both the text and its copy. Answering Yes discards
// the text, and the copy goes with it.
TEST_F(RecoveryWindow, AnAnsweredDiscardRemovesTheCopy) {
    start();
    type("never saved");
    ASSERT_TRUE(waitForCopies({"never saved"}));
    f.dialogs.answers = {BoxAnswer::No};
    f.choose("menuNew");
    // This is a fixed wait of two keeper pauses, long enough for the keeper to act, after which
    // the copy must still be there.
    QTest::qWait(2 * RecoveryKeeper::kPause.count());
    EXPECT_THAT(copiedTexts(), ElementsAre("never saved"));
    f.dialogs.answers = {BoxAnswer::Yes};
    f.choose("menuNew");
    EXPECT_TRUE(waitForCopies({}));
}

TEST_F(RecoveryWindow, ACopyOfAGoneEditorIsOfferedAtStart) {
    const std::string path = put("a.tex", "on disk\n");
    const QDateTime taken(QDate(2024, 3, 5), QTime(14, 7, 9));
    leaveCopy(path, "line 1\nline 2 typed\nline 3", nsAt(taken), 2);
    f.dialogs.answers = {BoxAnswer::Yes};
    TEditor_F& window = start({QString::fromStdString(path)});

    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].text,
              "Recover the unsaved text of " + path + " from 2024-03-05 14:07:09?");
    EXPECT_EQ(f.dialogs.boxes[0].type, BoxType::Confirmation);
    EXPECT_EQ(f.dialogs.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(f.text(), "line 1\nline 2 typed\nline 3");
    EXPECT_TRUE(window.hasUnwrittenEdits());
    EXPECT_TRUE(f.editor().modifiedFlag());
    EXPECT_EQ(window.lineBreak(), LineBreakStyle::Lf);
    EXPECT_EQ(window.shownFile(), path);
    EXPECT_EQ(f.editor().caretLine(), 2);
    // The window's own copy replaces the gone editor's.
    ASSERT_TRUE(waitForCopies({"line 1\nline 2 typed\nline 3"}));
    EXPECT_EQ(copies()[0].header.encoding, "CP949");
    RecoveryStore other(folder);
    EXPECT_THAT(other.claimOrphans(), IsEmpty());
}

TEST_F(RecoveryWindow, ADeclinedCopyStaysUntilItsFileIsSavedOrDiscarded) {
    // The same steps run twice, ending once in a save and once in a discard. The fixture is
    // shared, so each round resets the window at its end.
    for (const char* end : {"save", "discard"}) {
        SCOPED_TRACE(end);
        const std::string path = put("a.tex", "on disk");
        leaveCopy(path, "lost", nsAt(QDateTime::currentDateTime()));
        f.dialogs.answers = {BoxAnswer::No};
        start({QString::fromStdString(path)});
        EXPECT_EQ(f.text(), "on disk");
        EXPECT_FALSE(f.window->hasUnwrittenEdits());
        // A declined copy stays on disk while the window is idle.
        QTest::qWait(2 * RecoveryKeeper::kPause.count());
        EXPECT_THAT(copiedTexts(), ElementsAre("lost"));

        // Typing makes the text unsaved, so that the save or the discard has something to act on.
        type("x");
        if (std::string(end) == "save") {
            f.dialogs.fileChoices = {QString::fromStdString(path)};
            f.choose("menuSaveUTF8");
        } else {
            f.dialogs.answers = {BoxAnswer::Yes};
            f.choose("menuNew");
        }
        EXPECT_TRUE(waitForCopies({}));
        f.window.reset();
    }
}

TEST_F(RecoveryWindow, ACopyOlderThanItsFileIsNotOffered) {
    const std::string path = put("a.tex", "changed since");
    // The copy is stamped 2019-01-01, which is older than the time put gave the file, so no
    // question is asked.
    leaveCopy(path, "old", nsAt(QDateTime(QDate(2019, 1, 1), QTime(0, 0))));
    start({QString::fromStdString(path)});
    EXPECT_THAT(f.dialogs.boxes, IsEmpty());
    EXPECT_EQ(f.text(), "changed since");
}

TEST_F(RecoveryWindow, NeverSavedTextIsOfferedAtStartAfterTheStartupFile) {
    const std::string path = put("a.tex", "on disk");
    const auto now = nsAt(QDateTime::currentDateTime());
    leaveCopy(path, "file's", now);
    // This copy is one nanosecond newer than the file's copy.
    leaveCopy("", "never saved", now + 1);
    // The answers are used in the order the questions come: No to the startup file's copy, then
    // Yes to the never-saved text.
    f.dialogs.answers = {BoxAnswer::No, BoxAnswer::Yes};
    TEditor_F& window = start({QString::fromStdString(path)});

    ASSERT_EQ(f.dialogs.boxes.size(), 2u);
    EXPECT_THAT(f.dialogs.boxes[0].text,
                testing::StartsWith("Recover the unsaved text of " + path));
    EXPECT_THAT(f.dialogs.boxes[1].text,
                testing::StartsWith("Recover the unsaved text of a text never saved from "));
    EXPECT_EQ(f.text(), "never saved");
    EXPECT_EQ(window.shownFile(), "");
    EXPECT_TRUE(window.hasUnwrittenEdits());
    // The shown file becomes empty, but the session still names the startup file.
    EXPECT_EQ(f.session().FileName, path);
}

TEST_F(RecoveryWindow, WithoutAStartupFileEveryCopyIsOfferedUntilOneIsTaken) {
    const std::string path = put("b.tex", "on disk");
    const auto now = nsAt(QDateTime::currentDateTime());
    // There are three copies, stamped now, now+1 and now-1. The questions begin with the newest
    // (now+1, b.tex), which is answered No. The next one (now) is answered Yes, and that ends the
    // offers, so the now-1 copy is never asked about.
    leaveCopy("", "never saved", now);
    leaveCopy(path, "b typed", now + 1);
    leaveCopy("", "older, never saved", now - 1);
    f.dialogs.answers = {BoxAnswer::No, BoxAnswer::Yes};
    TEditor_F& window = start();

    ASSERT_EQ(f.dialogs.boxes.size(), 2u);
    EXPECT_THAT(f.dialogs.boxes[0].text, testing::HasSubstr(path));
    EXPECT_EQ(f.text(), "never saved");
    EXPECT_EQ(window.shownFile(), "");
}

// Taking a file's copy opens that file: the shown file, the session and the open dialog all get
// its path.
TEST_F(RecoveryWindow, ACopyTakenAtStartWithoutAFileOpensItsFile) {
    const std::string path = put("b.tex", "on disk");
    leaveCopy(path, "b typed", nsAt(QDateTime::currentDateTime()));
    f.dialogs.answers = {BoxAnswer::Yes};
    TEditor_F& window = start();
    EXPECT_EQ(f.text(), "b typed");
    EXPECT_EQ(window.shownFile(), path);
    EXPECT_EQ(f.session().FileName, path);
    EXPECT_EQ(window.OpenDialog1.fileName.toStdString(), path);
}

TEST_F(RecoveryWindow, OpeningAFileOffersItsCopy) {
    const std::string path = put("b.tex", "on disk");
    start();
    // The copy is left after the window has started, so it is offered only when the file is opened
    // from the menu.
    leaveCopy(path, "b typed", nsAt(QDateTime::currentDateTime()));
    f.dialogs.fileChoices = {QString::fromStdString(path)};
    f.dialogs.answers = {BoxAnswer::Yes};
    f.choose("menuOpenEUCKR");
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.text(), "b typed");
    EXPECT_TRUE(f.window->hasUnwrittenEdits());
    EXPECT_EQ(f.session().FileName, path);
}

// The second window has its own fixture but the same folder. It asks nothing about the first
// window's copy, and the two copies exist side by side.
TEST_F(RecoveryWindow, TwoEditorsNeverTakeEachOthersCopies) {
    start();
    type("first editor");
    ASSERT_TRUE(waitForCopies({"first editor"}));

    WindowFixture second;
    EditorContext context(second.fake.platform(), second.dialogs, second.console);
    context.recoveryFolder = folder;
    TEditor_F window(context);
    EXPECT_THAT(second.dialogs.boxes, IsEmpty());
    QTest::keyClicks(window.SynEditFile, "second editor");
    EXPECT_TRUE(waitForCopies({"first editor", "second editor"}));
}

TEST_F(RecoveryWindow, ACopyThatCannotBeWrittenIsReportedInTheStatusBar) {
    start();
    std::string id;
    // The id is the stem of the folder's one file.
    for (const auto& entry : fs::directory_iterator(folder)) {
        id = entry.path().stem().string();  // the window's lock file is the folder's only file
    }
    // A directory now stands where the copy's ".tmp" file would go, and the test expects the write
    // to be reported as failed.
    fs::create_directory(folder + "/" + id + ".tmp");
    type("x");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return f.window->StatusBarMain->currentMessage().startsWith(
                "Cannot write the recovery copy in " + QString::fromStdString(folder));
        },
        kWaitMs));
}

TEST_F(RecoveryWindow, AFolderThatCannotBeMadeIsReportedInTheStatusBar) {
    // A plain file stands at the folder's path, so the folder cannot be made. The message is there
    // right after start, without any wait.
    folder = scratch.put("not a folder");
    start();
    EXPECT_TRUE(f.window->StatusBarMain->currentMessage().startsWith(
        "Cannot keep recovery copies in " + QString::fromStdString(folder)));
}

}  // namespace
}  // namespace zv::test
