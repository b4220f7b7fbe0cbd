// Recovery copies of a 20 MB, 400,000-line text in the window: how long taking a copy holds the
// window's thread (the copy is written on the writer's thread), and a keystroke at the end of
// the text while copies of it are being written.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "TeXCorpus.h"
#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/recovery/CopyWriter.h"
#include "app/recovery/RecoveryStore.h"
#include "app/window/Editor_U.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"

namespace zv::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The main window on the fake platform, its recovery copies in a folder of its own, holding the
// big text with the caret at its end.
struct RecoveringWindow {
    RecoveringWindow()
        : folder(fs::temp_directory_path() / ("zvrecovery." + std::to_string(getpid()))),
          fake(PathStyle::Posix),
          context(fake.platform(), dialogs, console) {
        context.recoveryFolder = folder.string();
        window = std::make_unique<TEditor_F>(context);
        window->resize(1280, 900);
        window->show();
        editor().replaceText(bigTeXSource());
        editor().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        editor().setFocus();
        QCoreApplication::processEvents();
    }
    ~RecoveringWindow() {
        window.reset();
        fs::remove_all(folder);
    }

    EditorControl& editor() { return *window->SynEditFile; }

    void typeKey(Qt::Key key = Qt::Key_A, const QString& text = "a") {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&editor(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&editor(), &release);
        editor().repaint();
        QCoreApplication::processEvents();
    }

    fs::path folder;
    test::FakePlatform fake;
    test::ScriptedDialogs dialogs;
    ConsolePane console;
    EditorContext context;
    std::unique_ptr<TEditor_F> window;
};

// Lines typed in the benchmark break where a user's would.
constexpr int kTypedLineLength = 70;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What taking a copy costs the window's thread, as the keeper takes it: the text copied out of
// the editor into the buffer the writer prepared and hands back after each write, and handed to
// the writer's thread. Untimed: the write, until the writer hands the buffer back.
void BM_RecoveryCopyHoldsTheWindow(benchmark::State& state) {
    RecoveringWindow w;
    RecoveryStore store((w.folder / "alone").string());
    std::mutex mutex;
    std::condition_variable handedBack;
    std::optional<std::string> returned;
    CopyWriter writer(store, [&](std::string text, std::string) {
        const std::scoped_lock lock(mutex);
        returned = std::move(text);
        handedBack.notify_one();
    });
    const auto handBack = [&] {
        std::unique_lock lock(mutex);
        handedBack.wait(lock, [&] { return returned.has_value(); });
        return *std::exchange(returned, std::nullopt);
    };
    writer.prepare(bigTeXSource().size() + bigTeXSource().size() / 8);
    std::string buffer = handBack();
    double longest = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        w.editor().copyText(buffer);
        writer.write({"/w/big.tex", "UTF-8", LineBreakStyle::Lf, kBigTeXLines, 0, 0},
                     std::move(buffer));
        const double held = msSince(start);
        state.SetIterationTime(held / 1000);
        longest = std::max(longest, held);
        buffer = handBack();
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_RecoveryCopyHoldsTheWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3);

// Keystrokes at the end of the text while another thread writes 20 MB copies one after the other
// and the window's keeper takes its own copies (at least every 1.5 s of typing).
void BM_KeystrokeWhileCopiesAreWritten(benchmark::State& state) {
    RecoveringWindow w;
    std::atomic<bool> typing = true;
    std::atomic<int> written = 0;
    std::thread disk([&] {
        RecoveryStore store(w.folder.string());
        while (typing) {
            store.write({"", "", LineBreakStyle::Lf, 1, 0, 0}, bigTeXSource());
            ++written;
        }
        store.removeOwn();
    });
    double longest = 0;
    int column = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        w.typeKey();
        const double took = msSince(start);
        state.SetIterationTime(took / 1000);
        longest = std::max(longest, took);
        if (++column == kTypedLineLength) {
            w.typeKey(Qt::Key_Return, "\r");
            column = 0;
        }
    }
    typing = false;
    disk.join();
    state.counters["longest_ms"] = longest;
    state.counters["copies_written"] = written.load();
}
BENCHMARK(BM_KeystrokeWhileCopiesAreWritten)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(3);

}  // namespace
}  // namespace zv::bench
