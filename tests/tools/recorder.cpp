// Stands in for the programs the stand-ins start (xdg-open, latexmk, xdvi, tlmgr, updmap,
// fmtutil). Appends one record of how it was started to the file named by ZV_RECORD_LOG, a line
// each:
//   name=<file name of argv[0]>  holder=<id>  cwd=<directory>  path=<PATH>  arg=<each argument>
// then prints "<name> ran" on its standard output, or the contents of the file named by
// ZV_RECORD_REPLY, and creates the file named by ZV_RECORD_CREATE (with its folders). While the
// file named by ZV_RECORD_HOLD exists, the holder keeps running (at most a minute): the recorder
// itself, or with ZV_RECORD_HOLD_IN_CHILD set a child of it while it ends at once, as a launcher
// does that starts the viewer and leaves. It ends with the status in ZV_RECORD_STATUS (0 when
// unset).
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <thread>
#include "RunRecord.h"

namespace {

using zv::test::variable;

void hold() {
    const std::string file = variable("ZV_RECORD_HOLD");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!file.empty() && std::filesystem::exists(file) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void reply(const std::string& name) {
    std::ifstream answer(variable("ZV_RECORD_REPLY"));
    if (answer) {
        std::cout << answer.rdbuf();
    } else {
        std::cout << name << " ran\n";
    }
    std::cout.flush();
}

void create() {
    const std::filesystem::path file = variable("ZV_RECORD_CREATE");
    if (!file.empty()) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream{file};
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    const bool inChild = !variable("ZV_RECORD_HOLD_IN_CHILD").empty();
    const pid_t holder = inChild ? fork() : getpid();
    if (holder == 0) {
        hold();
        _exit(0);
    }
    zv::test::recordRun(name, holder, argc, argv);
    reply(name);
    create();
    if (!inChild) {
        hold();
    }
    return std::atoi(variable("ZV_RECORD_STATUS").c_str());
}
