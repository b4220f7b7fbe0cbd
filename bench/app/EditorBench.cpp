// The editor control with a 20 MB, 400,000-line TeX source, shown at a window's size: the time
// from the bulk load to the text on screen (and the peak resident memory after it), one
// keystroke at the end of the text, and going to the end of a text just loaded or after idle time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QString>

#include <sys/resource.h>

#include "TeXCorpus.h"
#include "app/editor/EditorControl.h"

namespace zv::bench {
namespace {

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void showAtWindowSize(EditorControl& editor) {
    editor.resize(1280, 900);
    editor.show();
    QCoreApplication::processEvents();
}

void BM_ShowLoadedText(benchmark::State& state) {
    const std::string& source = bigTeXSource();
    EditorControl editor;
    showAtWindowSize(editor);
    for (auto _ : state) {
        editor.replaceText(source);
        editor.repaint();
        state.PauseTiming();
        state.counters["peak_rss_MB"] = peakResidentMegabytes();
        editor.clearAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["text_MB"] = static_cast<double>(source.size()) / 1e6;
}
BENCHMARK(BM_ShowLoadedText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// One key typed as the user types it, then the control painted and its queued work done.
void typeKey(EditorControl& editor, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&editor, &release);
    editor.repaint();
    QCoreApplication::processEvents();
}

// Lines typed in the benchmark break where a user's would.
constexpr int kTypedLineLength = 70;

void BM_KeystrokeAtEnd(benchmark::State& state) {
    EditorControl editor;
    showAtWindowSize(editor);
    editor.replaceText(bigTeXSource());
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    editor.setFocus();
    editor.repaint();
    int column = 0;
    for (auto _ : state) {
        typeKey(editor, Qt::Key_A, QStringLiteral("a"));
        if (++column == kTypedLineLength) {
            state.PauseTiming();
            typeKey(editor, Qt::Key_Return, QStringLiteral("\r"));
            column = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_KeystrokeAtEnd)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(3);

// Going to the end of a text loaded `idleMilliseconds` before, the window idle meanwhile. With
// word wrap on, Scintilla first wraps every line above that its idle wrapping has not reached.
void BM_GoToEnd(benchmark::State& state) {
    const auto idleMilliseconds = state.range(0);
    EditorControl editor;
    showAtWindowSize(editor);
    for (auto _ : state) {
        state.PauseTiming();
        editor.replaceText(bigTeXSource());
        editor.repaint();
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < idleMilliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        state.ResumeTiming();
        editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        editor.repaint();
    }
}
BENCHMARK(BM_GoToEnd)
    ->Arg(0)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
}  // namespace zv::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
