// Search, replace and printing in the editor window with the 20 MB, 400,000-line TeX source
// (TeXCorpus.h): Find Next from the top to a match at the end, Replace All of 100,000 matches and
// the one undo step that takes it back, and a printout to a PDF file (the window held until the
// first page, and the whole printout). The commands run through the window's own handlers, with
// dialogs that answer from a script. The program's main() is in EditorBench.cpp.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <stdexcept>

#include "TeXCorpus.h"
#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/print/PrintJob.h"
#include "app/search/SearchOptions.h"
#include "app/search/TextSearch.h"
#include "app/window/Editor_U.h"
#include "app/window/WindowUserInterface.h"
#include "outside/posix/PosixPlatform.h"
#include "tests/app/support/ScriptedDialogs.h"

namespace zv::bench {
namespace {

// The corpus with one line more at its end, holding the only "needle" of the text.
const std::string& sourceWithNeedle() {
    static const std::string text = bigTeXSource() + "\nthe needle at the end";
    return text;
}

// "=" stands four times in every ten lines of the corpus: from line 150,001 on, 100,000 times.
constexpr int kReplaceFromLine = 150001;
constexpr int kMatchesAfterIt = 100000;

void processEventsFor(int milliseconds) {
    QElapsedTimer idle;
    idle.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (idle.elapsed() < milliseconds);
}

// The editor window at a window's size with the text loaded, after `idleMs` of idle time in which
// Scintilla wraps in the background.
struct BenchWindow {
    explicit BenchWindow(const std::string& text, int idleMs) {
        window = std::make_unique<TEditor_F>(context);
        ui.attach(context, *window);
        window->resize(1280, 900);
        window->show();
        editor().replaceText(text);
        editor().repaint();
        processEventsFor(idleMs);
    }
    EditorControl& editor() { return *window->SynEditFile; }
    test::ScriptedSearchDialog& find() {
        return static_cast<test::ScriptedSearchDialog&>(*window->FindDialog);
    }
    test::ScriptedSearchDialog& replace() {
        return static_cast<test::ScriptedSearchDialog&>(*window->ReplaceDialog);
    }

    test::ScriptedDialogs dialogs;
    ConsolePane console;
    WindowUserInterface ui{dialogs};
    PosixPlatform posix{ui, console};
    EditorContext context{posix.platform(), dialogs, console};
    std::unique_ptr<TEditor_F> window;
};

// The search operation alone, as the handler calls it: from the top to the match at the end.
void BM_SearchOperationTopToEnd(benchmark::State& state) {
    const std::string& text = sourceWithNeedle();
    const auto engine = static_cast<SearchEngine>(state.range(0));
    const char* pattern = engine == SearchEngine::Plain ? "needle" : "ne+dle";
    for (auto _ : state) {
        const SearchResult result = searchReplace({text, {}, {}, pattern, "", 0, engine});
        if (result.count != 1) {
            throw std::logic_error("no needle");
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SearchOperationTopToEnd)
    ->Arg(static_cast<int>(SearchEngine::Plain))
    ->Arg(static_cast<int>(SearchEngine::Regex))
    ->ArgNames({"regex"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

// Find Next pressed with the caret at the top: the search, the match selected, the view scrolled
// to it and painted. Argument: idle seconds after the load (0: at once, before Scintilla has
// wrapped and coloured the text in the background).
void BM_FindNextTopToEnd(benchmark::State& state) {
    BenchWindow bench(sourceWithNeedle(), static_cast<int>(state.range(0)) * 1000);
    bench.find().find = "needle";
    double handlerMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.editor().setCaret({1, 1});
        bench.editor().repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer handler;
        handler.start();
        bench.find().press(frFindNext);
        handlerMs += static_cast<double>(handler.nsecsElapsed()) / 1e6;
        bench.editor().repaint();
        state.PauseTiming();
        if (bench.editor().selectionText() != "needle") {
            throw std::logic_error("the needle was not selected");
        }
        state.ResumeTiming();
    }
    // The handler alone: search, selection and scrolling, before the paint.
    state.counters["handler_ms"] = handlerMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindNextTopToEnd)
    ->Arg(0)
    ->Arg(5)
    ->ArgNames({"idle_s"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// Replace All of "=" by ":=" after the caret at line 150,001: 100,000 matches, then the window's
// queued work and a paint. Then the one undo step that restores the text.
void BM_ReplaceAllThenUndo(benchmark::State& state) {
    BenchWindow bench(bigTeXSource(), 5000);
    bench.replace().find = "=";
    bench.replace().replace = ":=";
    double undoMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.editor().setCaret({kReplaceFromLine, 1});
        bench.editor().repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        bench.replace().press(frReplaceAll);
        bench.editor().repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (bench.editor().utf8Text().size() != bigTeXSource().size() + kMatchesAfterIt) {
            throw std::logic_error("not 100,000 replacements");
        }
        QElapsedTimer undo;
        undo.start();
        bench.window->undo1Click(nullptr);
        bench.editor().repaint();
        QCoreApplication::processEvents();
        undoMs += static_cast<double>(undo.nsecsElapsed()) / 1e6;
        if (bench.editor().utf8Text() != bigTeXSource()) {
            throw std::logic_error("one undo did not restore the text");
        }
        state.ResumeTiming();
    }
    state.counters["undo_ms"] =
        benchmark::Counter(undoMs / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReplaceAllThenUndo)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Replace All over the whole text from the top: "\mathbf" by "\symbf", 120,000 matches.
void BM_ReplaceAllWholeText(benchmark::State& state) {
    BenchWindow bench(bigTeXSource(), 5000);
    bench.replace().find = "\\mathbf";
    bench.replace().replace = "\\symbf";
    for (auto _ : state) {
        state.PauseTiming();
        bench.editor().replaceText(bigTeXSource());
        bench.editor().repaint();
        processEventsFor(2000);
        state.ResumeTiming();
        bench.replace().press(frReplaceAll);
        bench.editor().repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ReplaceAllWholeText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Print to a PDF file: the time the window is held (the handler returns after the first page);
// then, while the other pages print from the event loop, the longest wait of a 1 ms timer (how long
// the window is held at most meanwhile) and the pages printed per second. The shorter text is
// printed to its end (whole_ms); the whole file for 5 seconds, then the printout is dropped.
void BM_PrintToPdf(benchmark::State& state) {
    BenchWindow bench(bigTeXSource(), 0);
    const int lines = static_cast<int>(state.range(0));
    if (lines < kBigTeXLines) {
        const std::string& text = bigTeXSource();
        std::size_t end = 0;
        for (int line = 0; line < lines; ++line) {
            end = text.find('\n', end) + 1;
        }
        bench.editor().replaceText(text.substr(0, end));
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        const QString pdf = dir.filePath("out.pdf");
        bench.dialogs.printChoices.push_back({pdf, QPrinter::AllPages, 1});
        QElapsedTimer whole;
        whole.start();
        bench.window->MenuPrintClick(nullptr);
        state.PauseTiming();
        const QList<PrintJob*> jobs = bench.window->findChildren<PrintJob*>();
        PrintJob* job = jobs.isEmpty() ? nullptr : jobs.back();
        QElapsedTimer background;
        background.start();
        qint64 longest = 0;
        qint64 last = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = background.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        probe.start(1);
        bool done = job == nullptr;
        if (job != nullptr) {
            QObject::connect(job, &PrintJob::finished, [&] { done = true; });
        }
        int pages = job != nullptr ? job->pagesPrinted() : 0;
        while (!done && background.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!done) {
                pages = job->pagesPrinted();
            }
        }
        const double seconds = static_cast<double>(background.nsecsElapsed()) / 1e9;
        if (done) {
            state.counters["whole_ms"] = static_cast<double>(whole.nsecsElapsed()) / 1e6;
        } else {
            delete job;
        }
        state.counters["longest_wait_ms"] = static_cast<double>(longest) / 1e6;
        state.counters["pages_per_s"] = (pages - 1) / seconds;
        state.counters["pages"] = pages;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintToPdf)
    ->Arg(4000)
    ->Arg(kBigTeXLines)
    ->ArgNames({"lines"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

}  // namespace
}  // namespace zv::bench
