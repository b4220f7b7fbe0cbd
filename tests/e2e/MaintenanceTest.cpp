// The maintenance commands on the real Linux backend with the machine's TeX Live and the
// stand-ins built beside the editor: each runs the real tool or its stand-in in a console and
// ends; the ones that end in "pause" wait for the key the user types in the console pane.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <functional>

#include <unistd.h>

#include "app/console/ConsolePane.h"
#include "outside/Failure.h"
#include "outside/posix/PosixPlatform.h"
#include "posix/TestScratch.h"
#include "session/TTeX_U.h"
#include "support/FakePlatform.h"
#include "support/PumpUntil.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace fs = std::filesystem;

constexpr const char* kPause = "Press any key to continue . . .";

class Maintenance : public testing::Test {
  protected:
    Maintenance() {
        fs::create_directories(scratch / "home");
        fs::create_directories(work);
        writeFile(work + "/paper.tex", "\\documentclass{article}\n");
        backend.host().setHandler([this](WindowHandle, const HostRecord& record) {
            if (record.code == kHostStatus) {
                hostLines.push_back(record.bytes.substr(0, record.bytes.find('\0')));
            }
        });
    }

    void SetUp() override {
        if (std::system("command -v mktexlsr updmap fmtutil extractbb >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "no TeX Live here (scripts/deps installs it)";
        }
        tex.SetDocument(work + "/paper.tex");
        hostLines.clear();
    }

    // Pumps the consoles until `done` holds, or gives up after `seconds`.
    bool waitUntil(const std::function<bool()>& done, int seconds = 60) {
        return pumpUntil(backend, done, std::chrono::seconds(seconds));
    }

    bool consoleShows(const QString& text) { return console.toPlainText().contains(text); }

    // Waits for the "pause" of a shown command and answers it as the user would.
    void answerPause(int seconds = 60) {
        ASSERT_TRUE(waitUntil([&] { return consoleShows(kPause); }, seconds))
            << console.toPlainText().toStdString();
        QTest::keyClick(&console, Qt::Key_Return);
    }

    std::string consoleText() { return console.toPlainText().toStdString(); }

    ScratchDirectory scratch;
    std::string work = scratch / "work";
    std::string texmfVar = scratch / "home/.texlive2022/texmf-var";
    EnvironmentGuard home{"HOME", scratch / "home"};
    EnvironmentGuard config{"XDG_CONFIG_HOME", scratch / "config"};
    EnvironmentGuard veltUpper{"VELT_BIN", std::nullopt};
    EnvironmentGuard veltLower{"velt_bin", std::nullopt};
    CurrentDirectoryGuard directory;
    FakePlatform window{PathStyle::Posix};  // message boxes and bringing the window to the front
    ConsolePane console;
    PosixPlatform backend{window, console, {ZV_CMD_PATH, ZV_STAND_INS, std::chrono::seconds(1)}};
    TTeX tex{backend.platform()};
    std::vector<std::string> hostLines;
};

TEST_F(Maintenance, FileNameDatabaseRefreshesWhatTheUserMayWrite) {
    tex.RunMaintenance(0);
    answerPause();
    EXPECT_THAT(hostLines, ElementsAre(HasSubstr("> mktexlsr & pause")));
    EXPECT_THAT(consoleText(), HasSubstr("mktexlsr: Done."));
    EXPECT_THAT(window.boxes, IsEmpty());
}

// As root the stand-in rebuilds the system's maps (updmap -sys), which a test must not do.
TEST_F(Maintenance, FontMapsAreMadeInTheUsersTree) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "run as a user: as root the font maps of the system would be rebuilt";
    }
    tex.RunMaintenance(1);
    answerPause();
    EXPECT_THAT(consoleText(), HasSubstr("-user"));
    EXPECT_TRUE(fs::exists(texmfVar + "/fonts/map/pdftex/updmap/pdftex.map")) << consoleText();
}

// Debian's TeX Live names a fontconfig folder that does not exist: the check says what it
// looked for and ends with the read failure; fc-cache is not started.
TEST_F(Maintenance, FontCacheCheckOfAMissingConfigurationFailsClearly) {
    try {
        tex.RunMaintenance(2);
        FAIL() << "the check of a missing configuration should fail";
    } catch (const Failure& failure) {
        EXPECT_THAT(failure.what(), HasSubstr("fonts.conf"));
    }
    ASSERT_THAT(hostLines, ElementsAre(HasSubstr("verify ")));
    EXPECT_THAT(hostLines[0], HasSubstr("/fonts.conf"));
}

// A one-pixel PNG.
constexpr unsigned char kPixel[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
    0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00,
    0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
    0x42, 0x60, 0x82};

// The extractbb stand-in writes the .xbb file that TeX Live's dvipdfmx reads and the .bb file
// whose date tells the next run that the image is done; with sub-folders the user is asked, and
// the images there are done too.
TEST_F(Maintenance, BoundingBoxesAreWrittenForTheImagesOfTheDocumentFolder) {
    const std::string pixel(std::begin(kPixel), std::end(kPixel));
    writeFile(work + "/fig.png", pixel);
    tex.OpenViewer(5);
    for (const char* box : {"/fig.xbb", "/fig.bb"}) {
        ASSERT_TRUE(fs::exists(work + box)) << box << consoleText();
        EXPECT_THAT(readFile(work + box), HasSubstr("%%BoundingBox: 0 0 1 1"));
    }
    EXPECT_THAT(window.boxes, IsEmpty());

    fs::create_directories(work + "/figs");
    writeFile(work + "/figs/sub fig.png", pixel);
    window.answers = {BoxAnswer::Yes};
    tex.OpenViewer(5);
    EXPECT_TRUE(waitUntil([&] { return fs::exists(work + "/figs/sub fig.bb"); }))
        << consoleText();
    EXPECT_TRUE(fs::exists(work + "/figs/sub fig.xbb"));
}

// Debian has no idxrun.bat: the interpreter says so, and the waited command still ends at its
// pause, answered by a key typed in the console pane.
TEST_F(Maintenance, KoreanIndexWithoutItsBatchFileSaysWhatIsMissing) {
    QTest::keyClick(&console, Qt::Key_Return);
    tex.OpenViewer(7);
    EXPECT_THAT(consoleText(), HasSubstr("idxrun.bat"));
    EXPECT_THAT(consoleText(), HasSubstr(kPause));
}

}  // namespace
}  // namespace zv::test
