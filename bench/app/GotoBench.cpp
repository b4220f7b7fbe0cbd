// `--goto` to a running window: from the request sent over the editor's service to the caret on
// the line, in a 20 MB source already shown and in another file the window has to open.
#include <benchmark/benchmark.h>

#include <QTest>
#include <unistd.h>

#include <filesystem>

#include "TeXCorpus.h"
#include "app/goto/GotoService.h"
#include "outside/posix/dde/PosixDde.h"
#include "support/WindowFixture.h"

namespace zv::bench {
namespace {

namespace fs = std::filesystem;

// The window of the window tests on a 20 MB source, serving in a folder of its own.
struct ServingWindow {
    ServingWindow()
        : sockets(fs::temp_directory_path() / ("zvgoto." + std::to_string(getpid()))) {
        fs::create_directories(sockets);
        fs::permissions(sockets, fs::perms::owner_all);
        std::string small;
        for (int i = 1; i <= 300; ++i) {
            small += "\\section{장 " + std::to_string(i) + "} 한국어 line\n";
        }
        f.fake.addFile("/w/big.tex", bigTeXSource());
        f.fake.addFile("/w/one.tex", small);
        f.fake.addFile("/w/two.tex", small);
        f.start({"/w/big.tex"});
        f.window->resize(1280, 900);
        f.window->show();
        service = std::make_unique<GotoService>(
            [this](const GotoRequest& place) {
                f.window->goToSource(place.file, place.line);
                ++handled;
            },
            sockets.string());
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
        return f.editor().caretLine() == line;
    }

    test::WindowFixture f;
    fs::path sockets;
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
BENCHMARK(BM_GotoInTheShownFile)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK(BM_GotoInAnotherFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zv::bench
