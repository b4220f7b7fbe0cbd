// The shown file on disk: a save asks before it replaces another file or writes over another
// program's change, and a change or removal by another program is told when the window is next
// activated (the file read again when no edit would be lost), once.
#include <gtest/gtest.h>

#include <QStatusBar>

#include "support/WindowFixture.h"

namespace zv::test {
namespace {

const std::string kMark = "\xEF\xBB\xBF";

// /w/a.tex shown in the editor, /w/b.tex beside it.
struct DiskWindow : WindowFixture {
    DiskWindow() {
        fake.addFile("/w/a.tex", "first");
        fake.addFile("/w/b.tex", "other");
        start({"/w/a.tex"});
        window->show();
    }
    void activate() { window->FormActivate(nullptr); }
    void type(const QString& text) { QTest::keyClicks(window->SynEditFile, text); }
};

// Open A, save it, open B, then Ctrl+S and Enter: the dialog offers A's name.
TEST(SaveOverAnotherFile, IsConfirmedFirst) {
    for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
        DiskWindow f;
        f.dialogs.fileChoices = {"/w/a.tex", "/w/b.tex", "/w/a.tex"};
        f.choose("menuSaveUTF8");
        f.choose("Open2");
        EXPECT_TRUE(f.dialogs.boxes.empty()) << "saving the file shown asks nothing";
        f.dialogs.answers = {answer};
        f.choose("menuSaveUTF8");
        ASSERT_EQ(f.dialogs.saveSetups.back().fileName, "/w/a.tex");
        EXPECT_EQ(f.dialogs.boxTexts(),
                  std::vector<std::string>{
                      "/w/a.tex exists and is not the file you are editing. Replace it?"});
        const bool replaced = answer == BoxAnswer::Yes;
        EXPECT_EQ(f.fake.contents("/w/a.tex"), kMark + (replaced ? "other" : "first"));
        EXPECT_EQ(f.window->shownFile(), replaced ? "/w/a.tex" : "/w/b.tex");
        EXPECT_EQ(f.session().FileName, replaced ? "/w/a.tex" : "/w/b.tex");
    }
}

TEST(SaveOverAnotherFile, AfterNewEveryExistingFileIsAnother) {
    DiskWindow f;
    f.choose("menuNew");
    f.dialogs.fileChoices = {"/w/a.tex", "/w/new.tex"};
    f.choose("menuSaveEucKR");
    f.choose("menuSaveEucKR");
    EXPECT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.fake.contents("/w/a.tex"), "first");
    EXPECT_EQ(f.fake.contents("/w/new.tex"), "");
}

TEST(ChangedOnDisk, WithoutEditsTheFileIsReadAgainAndSaidSo) {
    DiskWindow f;
    f.editor().setCaret({1, 3});
    f.fake.addFile("/w/a.tex", "changed by another program");
    f.activate();
    EXPECT_EQ(f.text(), "changed by another program");
    EXPECT_EQ(f.editor().caret(), (TextPoint{1, 3}));
    EXPECT_TRUE(f.dialogs.boxes.empty());
    EXPECT_EQ(f.window->StatusBarMain->currentMessage(),
              "/w/a.tex was changed by another program and has been loaded again.");
    f.dialogs.fileChoices = {"/w/a.tex"};
    f.choose("menuSaveUTF8");
    EXPECT_TRUE(f.dialogs.boxes.empty()) << "the change read is no change to write over";
}

TEST(ChangedOnDisk, WithEditsTheUserDecidesOnce) {
    for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
        DiskWindow f;
        f.type("typed ");
        f.fake.addFile("/w/a.tex", "changed");
        f.dialogs.answers = {answer};
        f.activate();
        f.activate();
        ASSERT_EQ(f.dialogs.boxes.size(), 1u);
        EXPECT_EQ(f.dialogs.boxes[0].buttons, BoxButtons::YesNo);
        const bool reloaded = answer == BoxAnswer::Yes;
        EXPECT_EQ(f.text(), reloaded ? "changed" : "typed first");
        EXPECT_EQ(f.window->hasUnwrittenEdits(), !reloaded);
        f.dialogs.fileChoices = {"/w/a.tex"};
        f.choose("menuSaveUTF8");
        EXPECT_EQ(f.dialogs.boxes.size(), 1u) << "the same change is not asked about again";
    }
}

TEST(ChangedOnDisk, ASaveAsksBeforeWritingOverTheChange) {
    for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
        DiskWindow f;
        f.type("typed ");
        f.fake.addFile("/w/a.tex", "changed");
        f.dialogs.fileChoices = {"/w/a.tex"};
        f.dialogs.answers = {answer};
        f.choose("menuSaveUTF8");
        EXPECT_EQ(f.dialogs.boxTexts(),
                  std::vector<std::string>{"/w/a.tex has been changed by another program since "
                                           "it was opened or saved.\nSave over it?"});
        const bool saved = answer == BoxAnswer::Yes;
        EXPECT_EQ(f.fake.contents("/w/a.tex"), saved ? kMark + "typed first" : "changed");
        EXPECT_EQ(f.window->hasUnwrittenEdits(), !saved);
        f.activate();
        EXPECT_EQ(f.dialogs.boxes.size(), 1u) << "told already";
    }
}

TEST(ChangedOnDisk, ARemovedFileIsToldAndItsTextCountsAsUnwritten) {
    DiskWindow f;
    f.fake.deleteFile("/w/a.tex");
    f.activate();
    f.activate();
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_NE(f.dialogs.boxes[0].text.find("/w/a.tex has been removed"), std::string::npos);
    EXPECT_EQ(f.text(), "first");
    EXPECT_TRUE(f.window->hasUnwrittenEdits());
    f.choose("menuNew");
    EXPECT_EQ(f.dialogs.boxes.size(), 2u) << "New asks before the text goes";
}

// A file reached by a place from outside is watched as well, and read again as such a place is
// read: as UTF-8 when the whole file is, although its first 16 KiB are ASCII.
TEST(ChangedOnDisk, AFileReachedByAPlaceIsReadAgainAsAPlace) {
    DiskWindow f;
    f.window->goToSource("/w/b.tex", 1);
    ASSERT_EQ(f.text(), "other");
    const std::string utf8 = std::string(20000, 'x') + "\\section{\xEA\xB0\x80}";
    f.fake.addFile("/w/b.tex", utf8);
    f.activate();
    EXPECT_EQ(f.text(), utf8);
    EXPECT_TRUE(f.dialogs.boxes.empty());
}

TEST(ChangedOnDisk, NothingIsToldWithoutAChange) {
    DiskWindow f;
    f.type("typed");
    f.dialogs.fileChoices = {"/w/a.tex"};
    f.choose("menuSaveEucKR");
    f.activate();
    f.choose("menuNew");
    f.activate();
    EXPECT_TRUE(f.dialogs.boxes.empty());
    EXPECT_EQ(f.text(), "");
}

}  // namespace
}  // namespace zv::test
