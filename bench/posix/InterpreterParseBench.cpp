// Parsing the built-in command interpreter's lines as they grow: many commands joined by '&'
// without blanks, and loops nested in loops. Both should grow linearly with the line.
#include <benchmark/benchmark.h>

#include <string>

#include "outside/posix/interpreter/InterpreterParser.h"

namespace {

void ParseCommandsWithoutBlanks(benchmark::State& state) {
    std::string line = "a";
    for (int64_t i = 1; i < state.range(0); ++i) {
        line += "&a";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(zv::posix::parseCommandLine(line));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ParseCommandsWithoutBlanks)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void ParseNestedLoops(benchmark::State& state) {
    std::string line;
    for (int64_t i = 0; i < state.range(0); ++i) {
        line += "for /r . %a in (x) do ";
    }
    line += "del %a";
    for (auto _ : state) {
        benchmark::DoNotOptimize(zv::posix::parseCommandLine(line));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ParseNestedLoops)->RangeMultiplier(4)->Range(1 << 6, 1 << 12)->Complexity();

}  // namespace
