/*
 * Tests the maintenance commands of a session. Each kind passed to RunMaintenance becomes one "cmd
 * /c" command. The host sees it as a "10 12:34 >" line without the "cmd /c" prefix, and the launch
 * is shown with the document's folder as working directory. The font-cache kind prefers the
 * distribution's fontrake.bat, looked for under VELT_BIN or else at the drive root; without it,
 * the fonts.conf <dir> is checked against the registry's fonts folder before fc-cache runs.
 * OpenViewer kinds 7 and 5 run the index batch and extractbb over the folder's images, and the
 * BoundingBoxes fixture records each launch with whether its window was shown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "outside/Failure.h"
#include "support/ViewerFixture.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Every test starts with VELT_BIN at C:\velt\bin, so the distribution batches are looked for there
// unless a test changes or erases it.
class Maintenance : public ViewerFixture, public testing::Test {
  protected:
    Maintenance() { fake.env["VELT_BIN"] = "C:\\velt\\bin"; }
};

TEST_F(Maintenance, KindsRunTheirCommandThroughTheInterpreter) {
    // Kinds 0, 1 and 3 give the three commands in that order; 4 and 200 give none, which
    // ElementsAre proves by allowing exactly three entries. Kind 2 is left out because its command
    // depends on which files exist.
    for (int kind : {0, 1, 3, 4, 200}) {
        tex().RunMaintenance(static_cast<std::uint8_t>(kind));
    }
    EXPECT_THAT(fixture.commands(), ElementsAre("cmd /c mktexlsr & pause", "cmd /c updmap & pause",
                                                "cmd /c fmtutil --all & pause"));
    EXPECT_THAT(hostLines(), ElementsAre("10 12:34 > mktexlsr & pause", "10 12:34 > updmap & pause",
                                         "10 12:34 > fmtutil --all & pause"));
    // Only the first launch is checked for a shown window and for the document's folder as working
    // directory.
    EXPECT_TRUE(fake.launches[0].show);
    EXPECT_EQ(fake.launches[0].workDir, "C:\\work\\book");
}

// With fontrake.bat present the batch runs by itself, without "& pause", and no fc-cache command
// follows.
TEST_F(Maintenance, FontCacheUsesTheDistributionsBatchWhenThere) {
    fake.addFile("C:\\velt\\bin\\fontrake.bat");
    tex().RunMaintenance(2);
    EXPECT_THAT(fixture.commands(), ElementsAre("cmd /c C:\\velt\\bin\\fontrake.bat"));
    EXPECT_THAT(hostLines(), ElementsAre("10 12:34 > C:\\velt\\bin\\fontrake.bat"));
}

// With VELT_BIN erased the lookup falls back to C:\fontrake.bat, and RebuildFontCache picks the
// batch just as RunMaintenance(2) does above.
TEST_F(Maintenance, WithoutVeltBinTheBatchIsLookedForAtTheDriveRoot) {
    fake.env.erase("VELT_BIN");
    fake.addFile("C:\\fontrake.bat");
    tex().RebuildFontCache();
    EXPECT_THAT(fixture.commands(), ElementsAre("cmd /c C:\\fontrake.bat"));
}

// A blank in VELT_BIN quotes both batch paths; only the path goes inside the quotes, while the
// argument main and the chained dir and pause stay outside.
TEST_F(Maintenance, DistributionBatchesInAFolderWithABlankAreQuoted) {
    fake.env["VELT_BIN"] = "C:\\Program Files\\velt";
    fake.addFile("C:\\Program Files\\velt\\fontrake.bat");
    tex().RunMaintenance(2);
    tex().OpenViewer(7);
    EXPECT_THAT(fixture.commands(),
                ElementsAre("cmd /c \"C:\\Program Files\\velt\\fontrake.bat\"",
                            "cmd /c \"C:\\Program Files\\velt\\idxrun.bat\" main & dir main.ind "
                            "& pause"));
}

// Registers C:\WINDOWS\Fonts as the current user's Shell Folders "fonts" value; this is the folder
// every fonts.conf <dir> element is compared with.
class FontConfig : public Maintenance {
  protected:
    static constexpr const char* kConf = "C:/texlive/conf/fonts.conf";
    FontConfig() {
        fake.registryStrings[FakePlatform::registryKey(
            Hive::CurrentUser,
            "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "fonts")] =
            "C:\\WINDOWS\\Fonts";
    }
};

// The lower-case, forward-slash form passes with no box, while the backslash form in the next test
// is refused, so the match ignores case but not the separator.
TEST_F(FontConfig, RightFontsFolderPassesSilently) {
    fake.addFile(kConf, "<fontconfig>\n<dir>c:/windows/fonts</dir>\n</fontconfig>\n");
    tex().RebuildFontCache();
    EXPECT_THAT(hostLines(), ElementsAre(std::string("10 verify ") + kConf,
                                         "10 12:34 > fc-cache -f -v & pause"));
    EXPECT_THAT(fake.boxes, IsEmpty());
    EXPECT_THAT(fixture.commands(), ElementsAre("cmd /c fc-cache -f -v & pause"));
}

// The event order is the contract: verify line, editor opens fonts.conf, warning box, editor save
// writes the file, editor closes, and only then does fc-cache launch and the window come to the
// front. The file ends up holding fake.configCorrection, so what the save writes is what stays.
TEST_F(FontConfig, WrongFontsFolderIsCorrectedByTheUserThenCached) {
    fake.addFile(kConf, "<fontconfig>\n<dir>c:\\windows\\fonts</dir>\n</fontconfig>\n");
    tex().RebuildFontCache();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].kind, BoxKind::Plain);
    EXPECT_EQ(fake.boxes[0].type, BoxType::Warning);
    EXPECT_EQ(fake.boxes[0].caption, "notice");
    EXPECT_EQ(fake.boxes[0].text,
              "fonts.conf 에 windows의 font 디렉토리가 틀리게 설정되어 있습니다.\r\r"
              "아래의 fonts.conf 에서\r<dir>c:\\windows\\font</dir>를 맞게 고치신 후\r"
              "OK를 눌러주세요.");
    EXPECT_THAT(
        fake.events,
        ElementsAre(std::string("host 10 verify ") + kConf, std::string("editor open ") + kConf,
                    "box " + fake.boxes[0].text, std::string("editor save ") + kConf,
                    std::string("write ") + kConf, "editor closed",
                    "open cmd | /c fc-cache -f -v & pause | C:\\work\\book | shown",
                    "host 10 12:34 > fc-cache -f -v & pause", "front"));
    EXPECT_EQ(fake.contents(kConf), fake.configCorrection);
}

// With no fonts.conf added, CheckFontConfig throws Failure right after the verify line, and
// nothing is launched.
TEST_F(FontConfig, UnreadableConfigurationStopsBeforeTheCache) {
    EXPECT_THROW(tex().CheckFontConfig(kConf), Failure);
    EXPECT_THAT(hostLines(), ElementsAre(std::string("10 verify ") + kConf));
    EXPECT_THAT(fake.launches, IsEmpty());
}

// With no registry value there is nothing to compare with, so any <dir> passes, even one without a
// <fontconfig> wrapper.
TEST_F(FontConfig, UnknownFontsFolderAcceptsAnyDirElement) {
    fake.registryStrings.clear();
    fake.addFile(kConf, "<dir>/usr/share/fonts</dir>");
    tex().CheckFontConfig(kConf);
    EXPECT_THAT(fake.boxes, IsEmpty());
    EXPECT_THAT(fixture.commands(), ElementsAre("cmd /c fc-cache -f -v & pause"));
}

// Kind 7 runs idxrun.bat on the base name, then lists main.ind. It is started as a Process launch
// rather than opened.
TEST_F(Maintenance, KoreanIndexRunsTheDistributionsBatchAndWaits) {
    tex().OpenViewer(7);
    EXPECT_THAT(fixture.commands(),
                ElementsAre("cmd /c C:\\velt\\bin\\idxrun.bat main & dir main.ind & pause"));
    EXPECT_EQ(fake.launches[0].kind, Launch::Kind::Process);
}

// Deleting main.pdf leaves only the images each test adds, and forget() drops the records of
// setup. image() creates an empty file with the given DOS time, 100 by default.
class BoundingBoxes : public Maintenance {
  protected:
    BoundingBoxes() {
        fake.deleteFile("C:\\work\\book\\main.pdf");  // only the images of each test
        fixture.forget();
    }
    void image(const std::string& name, std::int32_t time = 100) {
        fake.addFile("C:\\work\\book\\" + name, "", time);
    }
    // Tags each command line with its visibility, so order and shown state are checked in one
    // comparison.
    std::vector<std::string> batches() const {
        std::vector<std::string> out;
        for (const Launch& launch : fake.launches) {
            out.push_back(launch.commandLine + (launch.show ? " [shown]" : " [hidden]"));
        }
        return out;
    }
};

// 45 images split into 20, 20 and 5; the first two calls are hidden and only the last is shown.
// Each name is followed by one blank, so every expected command ends with a blank before its tag.
TEST_F(BoundingBoxes, ImagesGoToExtractbbInBatchesOfTwentyTheLastOneShown) {
    std::string first, second, third;
    for (int i = 0; i < 45; ++i) {
        std::string name = "f" + std::to_string(100 + i) + ".png";
        image(name);
        (i < 20 ? first : i < 40 ? second : third) += name + " ";
    }
    tex().OpenViewer(5);
    EXPECT_THAT(batches(),
                ElementsAre("extractbb " + first + " [hidden]", "extractbb " + second + " [hidden]",
                            "extractbb " + third + " [shown]"));
}

// Forty images fill exactly two batches; no empty third call follows, so the second full batch is
// the last one, yet it stays hidden.
TEST_F(BoundingBoxes, ExactlyFortyImagesMakeTwoHiddenCalls) {
    for (int i = 0; i < 40; ++i) {
        image("f" + std::to_string(i) + ".jpg");
    }
    tex().OpenViewer(5);
    ASSERT_EQ(fake.launches.size(), 2u);
    EXPECT_FALSE(fake.launches[1].show);
}

// A .bb at the same time or newer skips its image: same.png (100 vs 100), new.png (100 vs 102) and
// fig.final.jpg, whose box replaces only the last extension. older.png (.bb at 98) is redone, and
// so are a.jpg and "b fig.pdf", which have no .bb. Here each extension gets its own shown call, in
// the order jpg, png, pdf, and the name with a blank is quoted.
TEST_F(BoundingBoxes, UpToDateBoxesAreSkippedAndNamesKeepTheirOrder) {
    image("b fig.pdf", 100);
    image("same.png", 100);
    image("same.bb", 100);
    image("older.png", 100);
    image("older.bb", 98);
    image("a.jpg", 100);
    image("new.png", 100);
    image("new.bb", 102);
    image("fig.final.jpg", 100);
    image("fig.final.bb", 100);
    tex().OpenViewer(5);
    EXPECT_THAT(batches(), ElementsAre("extractbb a.jpg  [shown]", "extractbb older.png  [shown]",
                                       "extractbb \"b fig.pdf\"  [shown]"));
}

// A double quote would close the quotes around the name and hand extractbb options of its own.
TEST_F(BoundingBoxes, NamesWithADoubleQuoteAreSkippedWithAWarning) {
    // The name with double quotes is left out of the batch and reported in a box, while "b c.png"
    // is quoted as usual in the same call.
    const std::string hostile = "x\" --output=evil -m \".png";
    image("a.png");
    image(hostile);
    image("b c.png");
    tex().OpenViewer(5);
    EXPECT_THAT(batches(), ElementsAre("extractbb a.png \"b c.png\"  [shown]"));
    EXPECT_THAT(
        boxTexts(),
        ElementsAre("A file name with a double quote (\") gets no bounding box: " + hostile));
}

// DOS times from 2044 on have the top bit set; compared unsigned they still come after older ones.
TEST_F(BoundingBoxes, BoxesDatedFrom2044AreNewerThanOlderImages) {
    // The year minus 1980 goes into the top seven bits, so 2044 gives 64 << 25 = 0x80000000, which
    // is negative as an int32. Compared unsigned, old.bb (2044) is newer than old.png (2030), so
    // old.png is skipped; new.bb (2044) is older than new.png (2045), so new.png is redone.
    const auto dosTime = [](int year) { return static_cast<std::int32_t>((year - 1980u) << 25); };
    image("old.png", dosTime(2030));
    image("old.bb", dosTime(2044));
    image("new.png", dosTime(2045));
    image("new.bb", dosTime(2044));
    tex().OpenViewer(5);
    EXPECT_THAT(batches(), ElementsAre("extractbb new.png  [shown]"));
}

// A subfolder makes the run ask a Yes/No question first. Yes replaces the list with one recursive
// for /r loop running extractbb -p on the full path of every jpg, pdf and png. No keeps the plain
// call on the folder's own images. forget() separates the two runs' records.
TEST_F(BoundingBoxes, SubDirectoriesAskForTheRecursiveRun) {
    image("a.png");
    fake.addDirectory("C:\\work\\book\\figs");
    fake.answers = {BoxAnswer::Yes};
    tex().OpenViewer(5);
    EXPECT_THAT(boxTexts(), ElementsAre("하위 디렉토리의 그림화일에도 xbb를 실행할까요?"));
    EXPECT_EQ(fake.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_THAT(fixture.commands(),
                ElementsAre("cmd /c for /r .\\ %I in (*.jpg *.pdf *.png) do extractbb "
                            "-p \"%~fI\" "));
    fixture.forget();
    fake.answers = {BoxAnswer::No};
    tex().OpenViewer(5);
    EXPECT_THAT(fixture.commands(), ElementsAre("extractbb a.png "));
}

}  // namespace
}  // namespace zv::test
