// Starting a short program captured and reading its output, as the settings probe does.
#include <benchmark/benchmark.h>

#include <chrono>

#include "outside/posix/PosixProcesses.h"
#include "support/SilentConsole.h"

namespace {

using zv::test::SilentConsole;

// Each iteration starts the program with its output captured and reads the output in pieces of up
// to 512 bytes. A missing or empty piece counts as the end of the output.
void CapturedShortProgram(benchmark::State& state) {
    SilentConsole console;
    zv::PosixProcesses processes(console, {ZV_CMD_PATH, {}, std::chrono::seconds(5)});
    for (auto _ : state) {
        zv::CaptureStart start = processes.startCaptured("echo kpathsea version 6.3.5");
        std::string output;
        // If the start yields no process, the loop does not run and the output stays empty.
        while (start.process) {
            const auto piece = start.process->read(512);
            if (!piece || piece->empty()) {
                break;
            }
            output += *piece;
        }
        benchmark::DoNotOptimize(output);
    }
}
BENCHMARK(CapturedShortProgram)->Unit(benchmark::kMillisecond);

}  // namespace
