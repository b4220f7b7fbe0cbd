// `--goto` to a running window: from the request sent over the editor's service to the caret on
// the line, in a 20 MB source the window has shown for a while (idle for 5 s, so that Scintilla's
// background wrapping is done), and in a 300-line file the window has to open.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>

#include "TeXCorpus.h"
#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/goto/GotoService.h"
#include "app/window/Editor_U.h"
#include "outside/posix/dde/PosixDde.h"
#include "outside/posix/dde/PosixDdeServing.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"

namespace zv::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kIdleMilliseconds = 5000;

// A window on the fake platform with a 20 MB source, as in the window tests, serving in a folder
// of its own.
struct ServingWindow {
    ServingWindow()
        : fake(PathStyle::Posix),
          sockets(fs::temp_directory_path() / ("zvgoto." + std::to_string(getpid()))) {
        fs::create_directories(sockets);
        fs::permissions(sockets, fs::perms::owner_all);
        std::string small;
        for (int i = 1; i <= 300; ++i) {
            small += "\\section{장 " + std::to_string(i) + "} 한국어 line\n";
        }
        fake.programPath_ = "/opt/TeXLive/bin/zuvevaraderi";
        fake.setCurrentDirectory("/");
        fake.addFile("/w/big.tex", bigTeXSource());
        fake.addFile("/w/one.tex", small);
        fake.addFile("/w/two.tex", small);
        window = std::make_unique<TEditor_F>(context);
        window->resize(1280, 900);
        window->show();
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < kIdleMilliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        service = std::make_unique<GotoService>(
            [this](const GotoRequest& place) {
                window->goToSource(place.file, place.line);
                ++handled;
            },
            serving);
    }
    ~ServingWindow() {
        service.reset();
        fs::remove_all(sockets);
    }

    // Sends as `zuvevaraderi --goto` does, and waits until the caret is on the line.
    bool goTo(const std::string& file, int line) {
        PosixDde dde({}, sockets.string());
        const auto conversation = dde.createConversation();
        const int before = handled;
        if (!conversation->connect(kGotoService, kGotoTopic) ||
            !conversation->execute(formatGotoCommand({file, line}))) {
            return false;
        }
        while (handled == before) {
            QCoreApplication::processEvents();
        }
        return window->SynEditFile->caretLine() == line;
    }

    test::FakePlatform fake;
    test::ScriptedDialogs dialogs;
    ConsolePane console;
    EditorContext context{fake.platform(), dialogs, console, {"/w/big.tex"}};
    std::unique_ptr<TEditor_F> window;
    fs::path sockets;
    PosixDdeServing serving{sockets.string()};
    std::unique_ptr<GotoService> service;
    int handled = 0;
};

void BM_GotoInTheShownFile(benchmark::State& state) {
    ServingWindow window;
    int round = 0;
    for (auto _ : state) {
        const int line = ++round % 2 == 0 ? 12 : kBigTeXLines - 17;
        if (!window.goTo("/w/big.tex", line)) {
            state.SkipWithError("the caret is not on the line");
            break;
        }
    }
}
BENCHMARK(BM_GotoInTheShownFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_GotoInAnotherFile(benchmark::State& state) {
    ServingWindow window;
    int round = 0;
    for (auto _ : state) {
        const bool odd = ++round % 2 == 1;
        if (!window.goTo(odd ? "/w/one.tex" : "/w/two.tex", odd ? 250 : 40)) {
            state.SkipWithError("the caret is not on the line");
            break;
        }
    }
}
BENCHMARK(BM_GotoInAnotherFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

}  // namespace
}  // namespace zv::bench
