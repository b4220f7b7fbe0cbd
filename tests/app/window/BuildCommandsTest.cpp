// F5 to F8: what the session is asked to do, the refusal of unsaved text, and what happens when
// the user acts while a build command waits for its tool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTabWidget>

#include "support/SessionFixture.h"
#include "support/WindowFixture.h"

namespace zv::test {
namespace {

using testing::HasSubstr;

// Drives the F5 to F8 menu actions of a window on the fake platform and checks what each one
// starts, by reading the fake's recorded launches and the commands the SUMATRA control endpoint
// received. BuildWindow prepares one document and clears those records after start-up, so each
// test sees only what its own command caused. The waiting tests set waitsUntilExit and hook the
// fake's onPump, which lets them act while the first command still waits for its tool; they check
// what happened once the outer command returned.
constexpr const char* kSumatra = "/opt/sumatra/SumatraPDF";

// A document /w/a.tex of 50 lines with its PDF, SumatraPDF as the viewer (so the caret line
// reaches the forward search), and the viewer answering.
struct BuildWindow : WindowFixture {
    BuildWindow() {
        // Canned answers for the kpsewhich queries about the fontconfig path and file name. They
        // are captured launches, which started() leaves out.
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_PATH"] = "/etc/fonts";
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_FILE"] = "fonts.conf";
        // The settings are added again before start(), now naming kSumatra as the viewer, so the
        // window is created with it.
        fake.addFile(kSettings, std::string("[TeXSystem]\nuserDefinedPDFViewer=") + kSumatra +
                                    "\nPDFCloseWhenMakePDF=0\n");
        fake.addFile(kSumatra);
        std::string lines;
        for (int i = 1; i <= 50; ++i) {
            lines += "line\n";
        }
        fake.addFile("/w/a.tex", lines);
        fake.addFile("/w/a.pdf");
        fake.ddeEndpoint("SUMATRA", "control").running = true;
        start({"/w/a.tex"});
        editor().setCaret({42, 7});
        // Cleared after start() so that whatever the window launched or sent while starting does
        // not count for the test's command.
        fake.launches.clear();
        fake.hostMessages.clear();
    }

    std::vector<std::string> forwardSearches() {
        return fake.ddeEndpoint("SUMATRA", "control").received;
    }
    // Lists every launch except captured ones. A shell open is shown as program plus parameters;
    // any other launch is shown as its command line.
    std::vector<std::string> started() {
        std::vector<std::string> out;
        for (const Launch& launch : fake.launches) {
            if (launch.kind != Launch::Kind::Captured) {
                out.push_back(launch.kind == Launch::Kind::ShellOpen
                                  ? launch.program + " " + launch.parameters
                                  : launch.commandLine);
            }
        }
        return out;
    }
};

TEST(BuildCommands, UnsavedTextIsRefusedForEveryKey) {
    // Each item gets a fresh window with the modified flag set, and each must stop at one warning
    // box before launching anything or sending any message.
    for (const char* item : {"MenuZadiredeQuickView", "MenuZadiredeCompileOnce",
                             "MenuZadiredeViewPDF", "menuZadiredeFin"}) {
        BuildWindow f;
        f.editor().setModifiedFlag(true);
        f.choose(item);
        EXPECT_EQ(f.dialogs.boxTexts(), std::vector<std::string>{"Save file before compiling"});
        EXPECT_EQ(f.dialogs.boxes[0].type, BoxType::Warning);
        EXPECT_TRUE(f.fake.launches.empty()) << item;
        EXPECT_TRUE(f.fake.hostMessages.empty()) << item;
    }
}

TEST(BuildCommands, QuickViewBuildsThenShowsTheCaretsLine) {
    BuildWindow f;
    f.choose("MenuZadiredeQuickView");
    ASSERT_FALSE(f.started().empty());
    EXPECT_THAT(f.started()[0], HasSubstr("xelatex"));
    EXPECT_THAT(f.started()[0], HasSubstr("-synctex=-1"));
    ASSERT_EQ(f.forwardSearches().size(), 1u);
    EXPECT_THAT(f.forwardSearches()[0], HasSubstr("\"a.tex\",42,0,0,1)]"));
}

TEST(BuildCommands, CompileOnceRunsXelatexOnTheDocument) {
    BuildWindow f;
    f.choose("MenuZadiredeCompileOnce");
    ASSERT_EQ(f.started().size(), 1u);
    EXPECT_THAT(f.started()[0], HasSubstr("xelatex"));
    EXPECT_THAT(f.started()[0], HasSubstr("a.tex"));
    EXPECT_TRUE(f.forwardSearches().empty());
}

TEST(BuildCommands, ViewPdfShowsTheCaretsLineWithoutBuilding) {
    BuildWindow f;
    f.choose("MenuZadiredeViewPDF");
    EXPECT_TRUE(f.started().empty());
    ASSERT_EQ(f.forwardSearches().size(), 1u);
    EXPECT_THAT(f.forwardSearches()[0], HasSubstr(",42,0,0,1)]"));
}

TEST(BuildCommands, FinalizeRunsTheFinalBuild) {
    BuildWindow f;
    f.choose("menuZadiredeFin");
    ASSERT_FALSE(f.started().empty());
    EXPECT_THAT(f.started()[0], HasSubstr("vozarevov"));
}

TEST(BuildCommands, TheFunctionKeysReachTheCommands) {
    BuildWindow f;
    // The window is shown and made active, and the editor focused, so that the key press reaches
    // the window's shortcuts through the editor.
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    f.editor().setFocus();
    QTest::keyClick(f.window->SynEditFile, Qt::Key_F6);
    EXPECT_EQ(f.started().size(), 1u);
}

TEST(BuildCommands, ABuildCommandWhileOneWaitsIsRefused) {
    BuildWindow f;
    f.fake.waitsUntilExit = 3;
    int inner = 0;
    // The first pump while Quick View waits chooses Compile Once; the counter makes sure this
    // happens only once.
    f.fake.onPump = [&] {
        if (inner++ == 0) {
            f.choose("MenuZadiredeCompileOnce");
        }
    };
    f.choose("MenuZadiredeQuickView");
    EXPECT_EQ(inner > 0, true);
    EXPECT_THAT(f.window->StatusBarMain->currentMessage().toStdString(),
                HasSubstr("still running"));
    const std::vector<std::string> started = f.started();
    // Only the xelatex from Quick View was started; the inner Compile Once was turned away with
    // the status bar message.
    EXPECT_EQ(std::count_if(started.begin(), started.end(),
                            [](const std::string& s) { return s.find("xelatex") != s.npos; }),
              1);
}

TEST(BuildCommands, ASaveWhileACommandWaitsMovesTheSessionOnlyAfterIt) {
    BuildWindow f;
    f.fake.waitsUntilExit = 3;
    std::string documentDuringSave;
    bool saved = false;
    f.fake.onPump = [&] {
        if (!saved) {
            saved = true;
            f.dialogs.fileChoices = {"/w/b.tex"};
            f.choose("menuSaveUTF8");
            // Read right after the inner save returns, while Quick View still waits: the session
            // must still name /w/a.tex here.
            documentDuringSave = f.session().FileName;
        }
    };
    f.choose("MenuZadiredeQuickView");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(f.fake.hasFile("/w/b.tex"));
    EXPECT_EQ(documentDuringSave, "/w/a.tex");
    // Only after Quick View has returned do the session and the tab name the saved /w/b.tex.
    EXPECT_EQ(f.session().FileName, "/w/b.tex");
    EXPECT_EQ(f.window->PageControl_Editor->tabText(0), "/w/b.tex");
}

}  // namespace
}  // namespace zv::test
