// Closing the window while F5 waits for its tool: the user stops the build (the tool is stopped,
// the rest of the command starts nothing and shows nothing) or keeps waiting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/WindowFixture.h"

namespace zv::test {
namespace {

using testing::HasSubstr;

constexpr const char* kViewer = "/opt/viewer/view";

// /w/a.tex with its PDF; the viewer is a program the session starts.
struct BuildingWindow : WindowFixture {
    BuildingWindow() {
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_PATH"] = "/etc/fonts";
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_FILE"] = "fonts.conf";
        fake.addFile(kSettings, std::string("[TeXSystem]\nuserDefinedPDFViewer=") + kViewer +
                                    "\nPDFCloseWhenMakePDF=0\n");
        fake.addFile(kViewer);
        fake.addFile("/w/a.tex", "text");
        fake.addFile("/w/a.pdf");
        start({"/w/a.tex"});
        window->show();
        fake.waitsUntilExit = 3;
    }

    // F5, and the window's close button pressed while it waits for xelatex.
    void closeWhileBuilding(BoxAnswer answer) {
        bool closed = false;
        fake.onPump = [this, answer, &closed] {
            if (!std::exchange(closed, true)) {
                dialogs.answers = {answer};
                window->close();
            }
        };
        choose("MenuZadiredeQuickView");
        fake.onPump = nullptr;
    }

    bool viewerStarted() const {
        return std::any_of(fake.launches.begin(), fake.launches.end(), [](const Launch& launch) {
            return (launch.program + launch.commandLine).find(kViewer) != std::string::npos;
        });
    }
};

TEST(CloseDuringABuild, StopsTheToolAndStartsNothingMore) {
    BuildingWindow f;
    f.closeWhileBuilding(BoxAnswer::Yes);
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_THAT(f.dialogs.boxes[0].text, HasSubstr("A build is still running"));
    EXPECT_EQ(f.dialogs.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_TRUE(f.fake.stoppedForExit);
    EXPECT_FALSE(f.viewerStarted());
}

TEST(CloseDuringABuild, KeepsWaitingWhenTheUserSaysSo) {
    BuildingWindow f;
    f.closeWhileBuilding(BoxAnswer::No);
    EXPECT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_FALSE(f.fake.stoppedForExit);
    EXPECT_TRUE(f.viewerStarted());
}

// Unwritten text is asked about too, before anything is stopped: Cancel keeps the build going.
TEST(CloseDuringABuild, ACancelledTextQuestionStopsNothing) {
    BuildingWindow f;
    QTest::keyClicks(f.window->SynEditFile, "typed");
    f.editor().setModifiedFlag(false);  // typed after the build began
    bool closed = false;
    f.fake.onPump = [&] {
        if (!std::exchange(closed, true)) {
            f.dialogs.answers = {BoxAnswer::Yes, BoxAnswer::Cancel};
            f.window->close();
        }
    };
    f.choose("MenuZadiredeQuickView");
    EXPECT_EQ(f.dialogs.boxes.size(), 2u);
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_FALSE(f.fake.stoppedForExit);
    EXPECT_TRUE(f.viewerStarted());
}

TEST(CloseWithoutABuild, StopsNothing) {
    BuildingWindow f;
    f.window->close();
    EXPECT_TRUE(f.dialogs.boxes.empty());
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_FALSE(f.fake.stoppedForExit);
}

}  // namespace
}  // namespace zv::test
