// Forward search in a desktop viewer on the real Linux backend: stand-ins named xelatex,
// zathura, okular and evince-sync (in the editor's own folder) record what they were started
// with, in a document folder whose name has a blank and Korean letters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ProcessTestSupport.h"
#include "outside/posix/PosixPlatform.h"
#include "session/TTeX_U.h"
#include "support/FakePlatform.h"

namespace zv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

class SyncViewerOnLinux : public testing::Test {
  protected:
    SyncViewerOnLinux() {
        for (const char* tool : {"xelatex", "zathura", "okular"}) {
            linkHelper(bin, tool);
        }
        linkHelper(root / "own", "evince-sync");
        std::filesystem::create_directories(root / "config/zuvevaraderi");
        useViewer("zathura");
        std::filesystem::create_directories(work);
        writeFile(work + "/main.tex", "\\documentclass{article}\n");
        writeFile(work + "/main.pdf", "");
        tex.SetDocument(work + "/main.tex");
    }

    void useViewer(const std::string& program) {
        writeFile(root / "config/zuvevaraderi/Zadirede.ini",
                  "[TeXSystem]\nInstalledSystem=TeXLive\nuserDefinedPDFViewer=" + program +
                      "\nPDFCloseWhenMakePDF=0\n");
    }

    std::vector<ToolRun> runsOf(const std::string& name) const {
        std::vector<ToolRun> found;
        for (const ToolRun& run : readToolLog(log)) {
            if (std::filesystem::path(run.name).filename() == name) {
                found.push_back(run);
            }
        }
        return found;
    }

    // How many stand-ins have logged their end (runs at the same time share the log).
    int endsLogged() const {
        std::istringstream lines(readFile(log));
        int ends = 0;
        for (std::string line; std::getline(lines, line);) {
            ends += line == "end" ? 1 : 0;
        }
        return ends;
    }

    // The editor command zathura runs on a click in the page: this program, called back.
    static std::string clickCommand() {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        return "\"" + self + "\" --goto \"%{input}:%{line}\"";
    }

    ScratchDirectory root;
    std::string bin = root / "bin";
    std::string work = root / "my 책";
    std::string log = root / "tool.log";
    EnvironmentGuard logTo{"ZV_TOOL_LOG", log};
    EnvironmentGuard config{"XDG_CONFIG_HOME", root / "config"};
    EnvironmentGuard runtime{"XDG_RUNTIME_DIR", root.path()};
    EnvironmentGuard veltBin{"VELT_BIN", std::nullopt};
    EnvironmentGuard path{"PATH", bin + ":/usr/bin:/bin"};
    CurrentDirectoryGuard here{root.path()};
    FakePlatform window{PathStyle::Posix};
    RecordingConsole console;
    PosixPlatform backend{window, console, {ZV_CMD_PATH, root / "own", std::chrono::seconds(1)}};
    TTeX tex{backend.platform()};
};

TEST_F(SyncViewerOnLinux, QuickViewBuildsWithSyncTeXThenAsksZathuraForTheLine) {
    tex.QuickView(4, 12, 0);
    ASSERT_TRUE(eventually([&] { return runsOf("zathura").size() == 1; }));
    EXPECT_THAT(runsOf("xelatex").at(0).arguments, Contains("-synctex=-1"));
    const ToolRun viewer = runsOf("zathura")[0];
    EXPECT_THAT(viewer.arguments, ElementsAre("-x", clickCommand(), "--synctex-forward",
                                              "12:0:" + work + "/main.tex", work + "/main.pdf"));
    EXPECT_EQ(viewer.cwd, work);
    EXPECT_EQ(viewer.input, "null");
    EXPECT_THAT(window.boxes, testing::IsEmpty());
}

// Within a build sequence every program started is waited for, but not the viewer: zathura
// stays open with the document, and F5 must come back at once.
TEST_F(SyncViewerOnLinux, TheViewerIsNotWaitedForEvenDuringABuild) {
    EnvironmentGuard slow{"ZV_TOOL_SLEEP_MS", "3000"};
    for (const std::string& program :
         {std::string("zathura"), bin + "/okular", std::string("/usr/bin/evince")}) {
        useViewer(program);
        tex.Busy = true;
        tex.ViewPdf(2, 3, 0);
        tex.Busy = false;
    }
    EXPECT_EQ(endsLogged(), 0);
    ASSERT_TRUE(eventually([&] { return readToolLog(log).size() == 3; }));
    EXPECT_THAT(runsOf("okular").at(0).arguments,
                ElementsAre("--unique", work + "/main.pdf#src:3 " + work + "/main.tex"));
    EXPECT_TRUE(eventually([&] { return endsLogged() == 3; }));
}

struct EvinceSetting {
    std::string setting;
    std::vector<std::string> option;  // what evince-sync is told of the evince to fall back on
};

// evince-sync, found beside the editor, asks evince over D-Bus for the line.
TEST_F(SyncViewerOnLinux, EvinceIsAskedThroughEvinceSyncBesideTheEditor) {
    const EvinceSetting settings[] = {
        {"evince", {}},
        {root / "my viewers/evince", {"--evince", root / "my viewers/evince"}},
    };
    for (const EvinceSetting& evince : settings) {
        SCOPED_TRACE(evince.setting);
        std::filesystem::remove(log);
        useViewer(evince.setting);
        tex.ViewPdf(2, 12, 4);
        ASSERT_TRUE(eventually([&] { return endsLogged() == 1; }));
        const ToolRun run = runsOf("evince-sync").at(0);
        std::vector<std::string> expected = evince.option;
        expected.insert(expected.end(), {work + "/main.pdf", "12", "4", work + "/main.tex"});
        EXPECT_EQ(run.arguments, expected);
        EXPECT_EQ(run.cwd, work);
        EXPECT_THAT(window.boxes, testing::IsEmpty());
    }
}

}  // namespace
}  // namespace zv::test
