// F5 with the shipped settings on the real Linux backend, the machine's xelatex and a real
// zathura: the page zathura shows for the caret's line is the page SyncTeX names for it. zathura
// needs a display and a session bus; the test target zv_e2e_zathura gives it both (a virtual X
// server and a private bus), elsewhere the test is skipped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <thread>

#include "outside/posix/PosixPlatform.h"
#include "ShellCommands.h"
#include "posix/TestScratch.h"
#include "session/TTeX_U.h"
#include "support/FakePlatform.h"
#include "support/SilentConsole.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// A text for a shell command line, in single quotes.
std::string shellWord(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The process ids of the zathura instances on the session bus.
std::set<pid_t> zathuraInstances() {
    const std::string names = commandOutput(
        "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
        "--method org.freedesktop.DBus.ListNames 2>/dev/null");
    const std::regex instance(R"(org\.pwmt\.zathura\.PID-(\d+))");
    std::set<pid_t> found;
    for (std::sregex_iterator it(names.begin(), names.end(), instance), end; it != end; ++it) {
        found.insert(static_cast<pid_t>(std::stol((*it)[1])));
    }
    return found;
}

// The page (from 1) that the zathura instance shows, if it answers.
std::optional<int> shownPage(pid_t instance) {
    const std::string reply = commandOutput(
        "gdbus call --session --dest org.pwmt.zathura.PID-" + std::to_string(instance) +
        " --object-path /org/pwmt/zathura --method org.freedesktop.DBus.Properties.Get "
        "org.pwmt.zathura pagenumber 2>/dev/null");
    std::smatch number;
    if (!std::regex_search(reply, number, std::regex(R"(uint32 (\d+))"))) {
        return std::nullopt;
    }
    return std::stoi(number[1]) + 1;  // zathura counts its pages from 0
}

// The page SyncTeX names for a source line.
int syncTeXPage(const std::string& source, int line, const std::string& pdf) {
    const std::string answer =
        commandOutput("synctex view -i " + shellWord(std::to_string(line) + ":0:" + source) +
                      " -o " + shellWord(pdf) + " 2>/dev/null");
    std::smatch page;
    return std::regex_search(answer, page, std::regex(R"(Page:(\d+))")) ? std::stoi(page[1]) : 0;
}

constexpr const char* kDocument =
    "\\documentclass{article}\n"  // 1
    "\\begin{document}\n"         // 2
    "\\section{하나}\n"           // 3
    "First page.\n"               // 4
    "\\newpage\n"                 // 5
    "\\section{Two}\n"            // 6
    "Second page.\n"              // 7
    "\\newpage\n"                 // 8
    "\\section{셋}\n"             // 9
    "Third page.\n"               // 10
    "\\end{document}\n";          // 11

class ZathuraForwardSearch : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* program : {"xelatex", "zathura", "synctex", "gdbus"}) {
            if (!onPath(program)) {
                GTEST_SKIP() << program << " is missing (scripts/deps installs it)";
            }
        }
        if (std::getenv("DISPLAY") == nullptr ||
            std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
            GTEST_SKIP() << "zathura needs a display and a session bus: run zv_e2e_zathura";
        }
        fs::create_directories(scratch / "config/zuvevaraderi");
        fs::copy_file(ZV_SHIPPED_SETTINGS, scratch / "config/zuvevaraderi/Zadirede.ini");
        fs::create_directories(work);
        writeFile(source, kDocument);
        tex.SetDocument(source);
        before = zathuraInstances();
    }

    void TearDown() override {
        for (pid_t instance : zathuraInstances()) {
            if (!before.count(instance)) {
                kill(instance, SIGTERM);
            }
        }
    }

    // The one zathura instance this test started, once it is on the bus.
    std::optional<pid_t> startedInstance() {
        std::optional<pid_t> found;
        eventually([&] {
            for (pid_t instance : zathuraInstances()) {
                if (!before.count(instance)) {
                    found = instance;
                }
            }
            return found.has_value();
        });
        return found;
    }

    // Waits until `instance` shows `page`; answers the last page it showed.
    std::optional<int> waitForPage(pid_t instance, int page) {
        std::optional<int> shown;
        eventually([&] { return (shown = shownPage(instance)) == page; });
        return shown;
    }

    // Tries `done` every 100 ms for at most a minute (a safety net, not a measurement).
    static bool eventually(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    ScratchDirectory scratch;
    std::string work = scratch / "책 work";
    std::string source = work + "/forward.tex";
    std::string pdf = work + "/forward.pdf";
    EnvironmentGuard config{"XDG_CONFIG_HOME", scratch / "config"};
    EnvironmentGuard veltUpper{"VELT_BIN", std::nullopt};
    EnvironmentGuard veltLower{"velt_bin", std::nullopt};
    CurrentDirectoryGuard directory;
    FakePlatform window{PathStyle::Posix};
    SilentConsole console;
    PosixPlatform backend{
        window, console,
        PosixProcessesOptions{.interpreter = ZV_CMD_PATH, .ownDirectory = scratch / "bin"}};
    TTeX tex{backend.platform()};
    std::set<pid_t> before;
};

TEST_F(ZathuraForwardSearch, QuickViewShowsThePageOfTheCaretLineAndReusesTheWindow) {
    tex.QuickView(4, 9, 0);
    ASSERT_TRUE(fs::exists(pdf));
    const int third = syncTeXPage(source, 9, pdf);
    ASSERT_EQ(third, 3) << "SyncTeX places the third section elsewhere";
    const std::optional<pid_t> instance = startedInstance();
    ASSERT_TRUE(instance) << "no zathura appeared on the session bus";
    EXPECT_EQ(waitForPage(*instance, third), third);

    tex.ViewPdf(2, 3, 0);  // F7 on the first section
    const int first = syncTeXPage(source, 3, pdf);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(waitForPage(*instance, first), first);
    std::set<pid_t> started;
    for (pid_t running : zathuraInstances()) {
        if (!before.count(running)) {
            started.insert(running);
        }
    }
    EXPECT_THAT(started, testing::ElementsAre(*instance));
    EXPECT_THAT(window.boxes, testing::IsEmpty());
}

// F8 after F5: the zathura that shows the PDF follows the final build's preview (to the first
// line), no other one opens, and F7 still finds the caret's page, as the SyncTeX data stays.
TEST_F(ZathuraForwardSearch, FinalBuildKeepsTheWindowAndTheDataForF7) {
    fs::create_directories(scratch / "bin");
    fs::create_symlink(std::string(ZV_STAND_INS) + "/vozarevov", scratch / "bin/vozarevov");
    tex.QuickView(4, 9, 0);
    const std::optional<pid_t> instance = startedInstance();
    ASSERT_TRUE(instance) << "no zathura appeared on the session bus";
    ASSERT_EQ(waitForPage(*instance, 3), 3);

    tex.FinalBuild(4);  // its console is relayed while the test waits, as the window's timer does
    const auto shows = [&](int page) {
        return eventually([&] {
            backend.relayDetachedConsoles();
            return shownPage(*instance) == page;
        });
    };
    EXPECT_TRUE(shows(1)) << "the preview did not reach the zathura that shows the PDF";
    EXPECT_TRUE(fs::exists(work + "/forward.fdb_latexmk")) << "latexmk made the PDF";
    EXPECT_TRUE(fs::exists(work + "/forward.synctex"));

    tex.ViewPdf(2, 6, 0);  // F7 on the second section
    EXPECT_TRUE(shows(syncTeXPage(source, 6, pdf)));
    EXPECT_EQ(syncTeXPage(source, 6, pdf), 2);
    std::set<pid_t> started;
    for (pid_t running : zathuraInstances()) {
        if (!before.count(running)) {
            started.insert(running);
        }
    }
    EXPECT_THAT(started, testing::ElementsAre(*instance));
    EXPECT_THAT(window.boxes, testing::IsEmpty());
}

}  // namespace
}  // namespace zv::test
