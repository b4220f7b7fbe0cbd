// How long a waited launch takes to notice that its tool has ended. The tool runner polls: it
// waits at most 10 ms, lets the window handle its messages, pauses 100 ms and waits again, so a
// tool that outlives the first 10 ms is noticed up to about 110 ms late. The benchmark runs a
// tool that sleeps for a given time and reports the extra time beyond that sleep.
#include <benchmark/benchmark.h>

#include <chrono>

#include "outside/posix/PosixPlatform.h"
#include "session/TTeX_U.h"
#include "support/FakePlatform.h"
#include "support/SilentConsole.h"

namespace {

using zv::test::SilentConsole;

void WaitedLaunchNoticesTheEnd(benchmark::State& state) {
    const auto toolTime = std::chrono::milliseconds(state.range(0));
    zv::test::FakePlatform window(zv::PathStyle::Posix);
    SilentConsole console;
    zv::PosixPlatform backend(window, console, {ZV_CMD_PATH, {}, std::chrono::seconds(5)});
    zv::TTeX tex(backend.platform());
    const std::string seconds = std::to_string(toolTime.count() / 1000.0);
    double lateness = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tex.RunTool("", "sleep", seconds, true, false, false);
        const auto took = std::chrono::steady_clock::now() - start;
        lateness += std::chrono::duration<double, std::milli>(took - toolTime).count();
    }
    state.counters["late_ms"] = benchmark::Counter(lateness, benchmark::Counter::kAvgIterations);
}
BENCHMARK(WaitedLaunchNoticesTheEnd)
    ->Arg(0)
    ->Arg(50)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

}  // namespace
