// F6 on the real Linux backend, with a stand-in for xelatex beside the editor's own programs: its
// output appears live in the console pane, and what the user types there answers its prompt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <filesystem>

#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"
#include "app/window/WindowUserInterface.h"
#include "outside/posix/PosixPlatform.h"
#include "posix/TestScratch.h"
#include "support/LinuxWindowTest.h"
#include "support/PumpUntil.h"
#include "support/ScriptedDialogs.h"

namespace zv::test {
namespace {

using testing::HasSubstr;

// Runs Compile Once on the real POSIX backend, using a shell script installed as bin/xelatex in
// the backend's own directory, then reads and types into the console pane. The script prints its
// arguments, writes a prompt and reads one line. That lets the test see output while the process
// still runs, and see that input typed into the pane reaches the process. waitForConsole pumps the
// event loop and relays the detached consoles until the pane shows the given text.
constexpr const char* kStandIn =
    "#!/bin/sh\n"
    "echo \"This is the XeTeX stand-in, on $*\"\n"
    "printf '? '\n"
    "read answer\n"
    "echo \"answered: $answer\"\n";

class CompileOnLinux : public LinuxWindowTest {
  protected:
    CompileOnLinux()
        : posix(
              ui, console,
              PosixProcessesOptions{.interpreter = ZV_CMD_PATH, .ownDirectory = scratch / "bin"}) {
        std::filesystem::create_directories(scratch / "bin");
        std::filesystem::create_directories(scratch / "config/zuvevaraderi");
        std::filesystem::create_directories(scratch / "work");
        const std::string xelatex = scratch.put("bin/xelatex", kStandIn);
        // Without the owner's execute bit the script could not be run as xelatex.
        std::filesystem::permissions(xelatex, std::filesystem::perms::owner_all);
        std::filesystem::create_symlink(ZV_ASSOCIATE_PATH, scratch / "bin/associate");
        // No user-defined viewer; the settings go under the scratch XDG_CONFIG_HOME that
        // LinuxWindowTest sets.
        scratch.put("config/zuvevaraderi/Zadirede.ini",
                    "[TeXSystem]\nInstalledSystem=TeXLive\nuserDefinedPDFViewer=\n"
                    "PDFCloseWhenMakePDF=0\n");
        scratch.put("work/paper.tex", "\\documentclass{article}\n");
    }

    // Pumps the window and the consoles until the pane shows `text`, or gives up after 20 s.
    bool waitForConsole(const QString& text) {
        return pumpUntil(
            posix, [&] { return console.toPlainText().contains(text); }, std::chrono::seconds(20));
    }

    PosixPlatform posix;
};

TEST_F(CompileOnLinux, CompileOnceShowsTheToolsOutputAndTakesTheAnswer) {
    EditorContext context(posix.platform(), dialogs, console);
    TEditor_F window(context);
    ui.attach(context, window);

    dialogs.fileChoices = {QString::fromStdString(scratch / "work/paper.tex")};
    window.findChild<QAction*>("Open2")->trigger();
    // Checks that the open took effect before the compile, so the compile has a saved document to
    // work on.
    ASSERT_EQ(window.SynEditFile->utf8Text(), "\\documentclass{article}\n");
    window.findChild<QAction*>("MenuZadiredeCompileOnce")->trigger();

    ASSERT_TRUE(waitForConsole("This is the XeTeX stand-in"))
        << console.toPlainText().toStdString();
    // The script echoes its arguments, so the document's name must show up in its output.
    EXPECT_THAT(console.toPlainText().toStdString(), HasSubstr("paper.tex"));
    // Typing x and Return in the pane answers the script's read; its echo of the answer proves the
    // line reached the process.
    QTest::keyClicks(&console, "x");
    QTest::keyClick(&console, Qt::Key_Return);
    EXPECT_TRUE(waitForConsole("answered: x")) << console.toPlainText().toStdString();
    // The whole run, open and compile included, must show no message box.
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zv::test
