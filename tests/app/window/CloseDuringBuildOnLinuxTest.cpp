// Closing the window while F5 waits for xelatex, on the real Linux backend: after Yes the
// stand-in and the process it started are gone, and the viewer is not started afterwards.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <QAction>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/console/ConsolePane.h"
#include "app/window/Editor_U.h"
#include "app/window/WindowUserInterface.h"
#include "outside/posix/PosixPlatform.h"
#include "posix/TestScratch.h"
#include "support/LinuxWindowTest.h"
#include "support/ScriptedDialogs.h"

namespace zv::test {
namespace {

// Still running: its /proc entry is there and it is not a zombie.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) {
        return false;
    }
    const std::size_t state = text.rfind(") ");
    return state != std::string::npos && text.at(state + 2) != 'Z';
}

// A process sent SIGKILL is gone a moment later.
bool endsSoon(pid_t pid) {
    for (int look = 0; look < 500 && running(pid); ++look) {
        QTest::qWait(10);
    }
    return !running(pid);
}

class CloseDuringBuildOnLinux : public LinuxWindowTest {
  protected:
    CloseDuringBuildOnLinux()
        : posix(
              ui, console,
              PosixProcessesOptions{.interpreter = ZV_CMD_PATH, .ownDirectory = scratch / "bin"}) {
        std::filesystem::create_directories(scratch / "bin");
        std::filesystem::create_directories(scratch / "config/zuvevaraderi");
        std::filesystem::create_directories(scratch / "work");
        // xelatex: leaves the PDF, starts a long sleep, writes both process ids, and waits.
        program("bin/xelatex", ": > paper.pdf\nsleep 300 &\necho $! $$ > \"" + pids + ".part\"\n" +
                                   "mv \"" + pids + ".part\" \"" + pids + "\"\nwait\n");
        program("bin/viewer", ": > \"" + viewerOpened + "\"\n");
        std::filesystem::create_symlink(ZV_ASSOCIATE_PATH, scratch / "bin/associate");
        scratch.put("config/zuvevaraderi/Zadirede.ini",
                    "[TeXSystem]\nInstalledSystem=TeXLive\nuserDefinedPDFViewer=" +
                        (scratch / "bin/viewer") + "\nPDFCloseWhenMakePDF=0\n");
        scratch.put("work/paper.tex", "\\documentclass{article}\n");
    }

    void program(const std::string& name, const std::string& body) {
        const std::string path = scratch.put(name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    std::string pids = scratch / "pids";
    std::string viewerOpened = scratch / "viewer-opened";
    PosixPlatform posix;
};

TEST_F(CloseDuringBuildOnLinux, StoppingEndsTheToolAndWhatItStartedAndOpensNoViewer) {
    EditorContext context(posix.platform(), dialogs, console);
    TEditor_F window(context);
    ui.attach(context, window);
    window.show();
    dialogs.fileChoices = {QString::fromStdString(scratch / "work/paper.tex")};
    window.findChild<QAction*>("Open2")->trigger();

    // Once xelatex runs, the window's close button, and Yes to stopping the build.
    pid_t child = 0;
    pid_t tool = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!std::filesystem::exists(pids)) {
            return;
        }
        closer.stop();
        std::istringstream(readFile(pids)) >> child >> tool;
        dialogs.answers = {BoxAnswer::Yes};
        window.close();
    });
    closer.start(20);
    window.findChild<QAction*>("MenuZadiredeQuickView")->trigger();

    ASSERT_NE(tool, 0) << "the window was closed while xelatex ran";
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(endsSoon(tool));
    EXPECT_TRUE(endsSoon(child));
    EXPECT_FALSE(std::filesystem::exists(viewerOpened));
    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.boxTexts().front();
    EXPECT_EQ(dialogs.boxes[0].buttons, BoxButtons::YesNo);
}

}  // namespace
}  // namespace zv::test
