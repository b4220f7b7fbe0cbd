// F5 and F6 on the editor's template in the window, on the real Linux backend with the machine's
// xelatex, against the same xelatex command run directly: what the editor adds to TeX's own
// time. The PDF viewer of the shipped settings, zathura, is a stand-in that notes the forward
// search it is asked for; F5 ends when it has been asked for the caret's line.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"
#include "app/window/Template.h"
#include "app/window/WindowUserInterface.h"
#include "outside/posix/PosixPlatform.h"
#include "support/ScriptedDialogs.h"

namespace zv::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kXeLaTeX =
    "xelatex  -shell --shell-escape  -file-line-error  -synctex=-1 paper.tex";

// The stand-in viewer: one line with its arguments per call, in zathura.calls.
constexpr const char* kViewer =
    "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/../zathura.calls\"\n";

// A folder with the template as paper.tex, a recording zathura and settings of its own.
struct BuildFolder {
    BuildFolder() : root(fs::temp_directory_path() / ("zvbench." + std::to_string(getpid()))) {
        fs::create_directories(root / "bin");
        fs::create_directories(root / "config/zuvevaraderi");
        std::ofstream tex(root / "paper.tex", std::ios::binary);
        for (const char* line : xoblivoirTemplate()) {
            tex << line << '\n';
        }
        std::ofstream(root / "bin/zathura") << kViewer;
        fs::permissions(root / "bin/zathura", fs::perms::owner_all);
        fs::copy_file(ZV_SHIPPED_SETTINGS, root / "config/zuvevaraderi/Zadirede.ini");
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        unsetenv("VELT_BIN");
        unsetenv("velt_bin");
    }
    ~BuildFolder() { fs::remove_all(root); }

    fs::path root;
};

BuildFolder& folder() {
    static BuildFolder built;
    return built;
}

// The window on the template, as the user has it after opening paper.tex.
struct WindowOnTemplate {
    WindowOnTemplate()
        : posix(ui, console,
                PosixProcessesOptions{.interpreter = ZV_CMD_PATH,
                                      .ownDirectory = (folder().root / "bin").string()}),
          context(posix.platform(), dialogs, console) {
        context.relayConsoles = [this] { posix.relayDetachedConsoles(); };
        window = std::make_unique<TEditor_F>(context);
        ui.attach(context, *window);
        dialogs.fileChoices = {QString::fromStdString((folder().root / "paper.tex").string())};
        choose("Open2");
    }

    void choose(const char* component) { window->findChild<QAction*>(component)->trigger(); }

    test::ScriptedDialogs dialogs;
    ConsolePane console;
    WindowUserInterface ui{dialogs};
    PosixPlatform posix;
    EditorContext context;
    std::unique_ptr<TEditor_F> window;
};

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void runXeLaTeXDirectly() {
    const std::string command =
        "cd '" + folder().root.string() + "' && " + kXeLaTeX + " </dev/null >/dev/null 2>&1";
    benchmark::DoNotOptimize(std::system(command.c_str()));
}

// The lines the stand-in viewer has noted.
std::vector<std::string> viewerCalls() {
    std::ifstream calls(folder().root / "zathura.calls");
    std::vector<std::string> lines;
    for (std::string line; std::getline(calls, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The template's first section heading, where the caret stands for F5.
int sectionLine() {
    const auto lines = xoblivoirTemplate();
    return static_cast<int>(std::distance(
               lines.begin(),
               std::find(lines.begin(), lines.end(), std::string_view("\\section{장}")))) +
           1;
}

// F5: xelatex waited for, then the viewer started and not waited for; done when the viewer has
// been asked for the caret's line. False when it was asked for another place.
bool pressQuickView(WindowOnTemplate& editor) {
    const std::size_t before = viewerCalls().size();
    editor.choose("MenuZadiredeQuickView");
    std::vector<std::string> calls;
    while ((calls = viewerCalls()).size() == before) {
        QTest::qWait(1);
    }
    const std::string wanted = "--synctex-forward " + std::to_string(sectionLine()) + ":0:";
    return calls.back().find(wanted) != std::string::npos;
}

// F6: xelatex started on a console of its own; done when its last line has reached the
// console pane (which the window's timer relays every 50 ms).
void pressCompileOnce(WindowOnTemplate& editor) {
    editor.console.clear();
    editor.choose("MenuZadiredeCompileOnce");
    while (!editor.console.toPlainText().contains("Transcript written on paper.log")) {
        editor.posix.relayDetachedConsoles();
        QTest::qWait(5);
    }
}

// Each iteration runs xelatex directly, then F5, then F6, so that the machine's load falls on
// all three alike; the counters give the extra time of each key in percent of xelatex's own.
void BM_BuildKeysAgainstXeLaTeX(benchmark::State& state) {
    WindowOnTemplate editor;
    editor.window->SynEditFile->setCaret({sectionLine(), 1});
    double direct = 0;
    double quickView = 0;
    double compileOnce = 0;
    for (auto _ : state) {
        direct += secondsOf(runXeLaTeXDirectly);
        bool rightLine = false;
        quickView += secondsOf([&] { rightLine = pressQuickView(editor); });
        if (!rightLine) {
            state.SkipWithError("the viewer was asked for another line than the caret's");
            break;
        }
        compileOnce += secondsOf([&] { pressCompileOnce(editor); });
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["xelatex_ms"] = direct / runs * 1e3;
    state.counters["F5_ms"] = quickView / runs * 1e3;
    state.counters["F6_ms"] = compileOnce / runs * 1e3;
    state.counters["F5_extra_pct"] = (quickView / direct - 1) * 100;
    state.counters["F5_over_xelatex"] = quickView / direct;
    state.counters["F6_extra_pct"] = (compileOnce / direct - 1) * 100;
}
BENCHMARK(BM_BuildKeysAgainstXeLaTeX)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace zv::bench
