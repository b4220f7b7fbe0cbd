// What the built-in command interpreter adds to running programs: `cmd /c true & true` against
// starting the two programs directly, both as waited hidden launches.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "outside/posix/PosixProcesses.h"
#include "support/SilentConsole.h"

namespace {

using zv::test::SilentConsole;

void runToEnd(zv::Processes& processes, const std::string& commandLine) {
    const auto child =
        processes.createProcess(commandLine, std::filesystem::current_path().string(), false);
    while (child && !child->waitFor(std::chrono::seconds(1))) {
    }
}

void InterpreterTrueAndTrue(benchmark::State& state) {
    SilentConsole console;
    zv::PosixProcesses processes(console, {ZV_CMD_PATH, {}, std::chrono::seconds(5)});
    for (auto _ : state) {
        runToEnd(processes, "cmd /c true & true");
    }
}
BENCHMARK(InterpreterTrueAndTrue)->Unit(benchmark::kMillisecond);

void DirectTrueTwice(benchmark::State& state) {
    SilentConsole console;
    zv::PosixProcesses processes(console, {ZV_CMD_PATH, {}, std::chrono::seconds(5)});
    for (auto _ : state) {
        runToEnd(processes, "true");
        runToEnd(processes, "true");
    }
}
BENCHMARK(DirectTrueTwice)->Unit(benchmark::kMillisecond);

}  // namespace
