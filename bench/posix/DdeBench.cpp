// One forward search as the editor sends it: a conversation connects to a running server,
// executes one command and waits for its acknowledgement, then closes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "outside/posix/dde/DdeServer.h"
#include "outside/posix/dde/PosixDde.h"

namespace {

void BM_DdeConnectAndExecute(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "zvbench.XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no scratch directory");
        return;
    }
    {
        zv::DdeServer server(
            "SUMATRA", "control", [](const std::string&) { return true; }, dir);
        server.start();
        zv::PosixDde dde(nullptr, dir);
        const std::string command = "[ForwardSearch(\"/w/main.pdf\",\"chap/intro.tex\",42,0,0,1)]";
        for (auto _ : state) {
            auto conversation = dde.createConversation();
            bool done = conversation->connect("SUMATRA", "control") && conversation->openLink() &&
                        conversation->execute(command);
            conversation->closeLink();
            if (!done) {
                state.SkipWithError("the round trip failed");
                break;
            }
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DdeConnectAndExecute)->Unit(benchmark::kMicrosecond);

}  // namespace
