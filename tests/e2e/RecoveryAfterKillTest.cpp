// The program as a user meets it after a crash: text typed into the real program (keys through
// the X server), the program killed with SIGKILL and started again; the question comes, Yes
// brings the text back, and a save through the save dialog writes it. Typing needs a display
// and xdotool; the test target zv_e2e_recovery gives the tests a virtual X server of their own,
// elsewhere they are skipped.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QProcess>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "ShellCommands.h"
#include "app/recovery/CopyHeader.h"
#include "posix/TestScratch.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

const std::string kMark = "\xEF\xBB\xBF";

constexpr const char* kEditor = "ZuveVaraderi for Brisola";
constexpr const char* kBox = "Zadirede for Brisola";

// Tries `done` every 100 ms until `limit` (a safety net, not a measurement).
bool eventually(const std::function<bool()>& done,
                std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

class RecoveryAfterKill : public testing::Test {
  protected:
    void SetUp() override {
        // Keys typed through the X server reach whatever has the focus: never a user's desktop.
        if (std::getenv("ZV_PRIVATE_DISPLAY") == nullptr || std::getenv("DISPLAY") == nullptr ||
            !onPath("xdotool")) {
            GTEST_SKIP() << "typing into the program needs a display of its own and xdotool: run "
                            "zv_e2e_recovery";
        }
        for (const char* folder : {"runtime", "config", "state", "work"}) {
            fs::create_directories(scratch / folder);
        }
        chmod((scratch / "runtime").c_str(), 0700);
    }

    void TearDown() override {
        if (program) {
            program->kill();
            program->waitForFinished();
        }
    }

    void start(const QStringList& arguments) {
        program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(scratch / "runtime"));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(scratch / "config"));
        environment.insert("XDG_STATE_HOME", QString::fromStdString(scratch / "state"));
        program->setProcessEnvironment(environment);
        program->setWorkingDirectory(QString::fromStdString(scratch / "work"));
        program->start(ZV_PROGRAM_PATH, arguments);
        ASSERT_TRUE(program->waitForStarted());
    }

    void killProgram() {
        program->kill();  // SIGKILL
        ASSERT_TRUE(program->waitForFinished());
        EXPECT_EQ(program->exitStatus(), QProcess::CrashExit);
    }

    // The program's shown windows.
    std::vector<std::string> windows() const {
        std::vector<std::string> found;
        std::istringstream listed(commandOutput("xdotool search --onlyvisible --pid " +
                                                std::to_string(program->processId()) +
                                                " 2>/dev/null"));
        for (std::string window; std::getline(listed, window);) {
            found.push_back(window);
        }
        return found;
    }

    // The first shown window of the program named `title` (ASCII only) and not in `besides`.
    std::string waitForWindow(const std::string& title,
                              const std::vector<std::string>& besides = {},
                              std::chrono::seconds limit = std::chrono::seconds(30)) const {
        std::string found;
        eventually(
            [&] {
                for (const std::string& window : windows()) {
                    if (std::ranges::find(besides, window) == besides.end() &&
                        (title.empty() ||
                         commandOutput("xdotool getwindowname " + window) == title + "\n")) {
                        found = window;
                        return true;
                    }
                }
                return false;
            },
            limit);
        return found;
    }

    static void keys(const std::string& xdotoolArguments) {
        commandOutput("xdotool " + xdotoolArguments + " 2>&1");
    }

    // The window gets the X focus, then a click into its text: Qt gives the editor the keys
    // only once it has handled both, and handles events in their order.
    static void focusEditor(const std::string& window) {
        keys("windowfocus --sync " + window + " mousemove --window " + window +
             " 200 200 click 1 key ctrl+Home");
    }

    // The texts of the recovery copies in the state folder.
    std::vector<std::string> copiedTexts() const {
        std::vector<std::string> texts;
        const fs::path folder = scratch / "state/zuvevaraderi/recovery";
        for (const auto& entry :
             fs::directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
            if (entry.path().extension() == ".copy") {
                const std::string bytes = readFile(entry.path());
                if (const auto parsed = parseCopyHeader(bytes)) {
                    texts.push_back(bytes.substr(parsed->textOffset));
                }
            }
        }
        return texts;
    }

    bool waitForCopy(const std::string& text) {
        return eventually([&] { return copiedTexts() == std::vector<std::string>{text}; });
    }

    // Types into the editor, kills the program once the copy holds the text, starts it again as
    // before and answers Yes to its question; then saves the text through the save dialog.
    std::string typeKillAndRecover(const QStringList& arguments, const std::string& typed,
                                   const std::string& text) {
        start(arguments);
        focusEditor(waitForWindow(kEditor));
        keys("type --delay 20 '" + typed + "'");
        EXPECT_TRUE(waitForCopy(text)) << testing::PrintToString(copiedTexts());
        killProgram();

        start(arguments);
        const std::string box = waitForWindow(kBox);
        EXPECT_FALSE(box.empty()) << "no question";
        keys("windowfocus --sync " + box + " key y");
        const std::string editor = waitForWindow(kEditor, {box});
        std::string dialog;
        for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
            focusEditor(editor);
            keys("key ctrl+s");
            dialog = waitForWindow("", {editor, box}, std::chrono::seconds(10));
        }
        EXPECT_FALSE(dialog.empty()) << "no save dialog";
        const std::string saved = scratch / "work/saved.tex";
        keys("windowfocus --sync " + dialog + " type --delay 10 '" + saved + "'");
        keys("key Return");
        eventually([&] { return fs::exists(saved) && !readFile(saved).empty(); });
        return fs::exists(saved) ? readFile(saved) : std::string();
    }

    ScratchDirectory scratch;
    std::unique_ptr<QProcess> program;
};

TEST_F(RecoveryAfterKill, TextTypedIntoAFileIsOfferedBack) {
    const std::string chapter = scratch.put("work/chapter.tex", "\\section{One}\n");
    const std::string typed = "Typed before the crash. ";
    const std::string saved =
        typeKillAndRecover({QString::fromStdString(chapter)}, typed, typed + "\\section{One}\n");
    EXPECT_EQ(saved, kMark + typed + "\\section{One}\n");
    EXPECT_TRUE(eventually([&] { return copiedTexts().empty(); }));
}

TEST_F(RecoveryAfterKill, TextNeverSavedIsOfferedBack) {
    const std::string typed = "Never saved, typed before the crash.";
    const std::string saved = typeKillAndRecover({}, typed, typed);
    EXPECT_EQ(saved, kMark + typed);
    EXPECT_TRUE(eventually([&] { return copiedTexts().empty(); }));
}

}  // namespace
}  // namespace zv::test
