#include "StandInFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "outside/posix/ProgramSearch.h"
#include "outside/posix/Spawn.h"

namespace zv::test {

namespace fs = std::filesystem;

std::vector<Recorded> readRecords(const std::string& logFile) {
    std::vector<Recorded> records;
    std::istringstream lines(readFile(logFile));
    // A line with no '=' gives npos, so the key is the whole line and npos + 1 wraps to 0, making
    // the value the whole line too. Keys that are not known are ignored.
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "name") {
            records.emplace_back().name = value;
        } else if (records.empty()) {
            ADD_FAILURE() << "record line before a name: " << line;
        } else if (key == "holder") {
            // std::stoi throws when the holder value is not a number.
            records.back().holder = std::stoi(value);
        } else if (key == "cwd") {
            records.back().cwd = value;
        } else if (key == "path") {
            records.back().path = value;
        } else if (key == "arg") {
            records.back().arguments.push_back(value);
        }
    }
    return records;
}

bool hasEnded(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // "pid (command) state ...": the command may hold ')' itself.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) {
        // A stat file that cannot be read, or one too short to hold a state, counts as a process
        // that has ended.
        return true;
    }
    const char state = stat[close + 2];
    return state == 'Z' || state == 'X';
}

bool eventually(const std::function<bool()>& predicate, std::chrono::milliseconds cap) {
    const auto deadline = std::chrono::steady_clock::now() + cap;
    // The predicate is polled every 10 ms, and false is returned only once the cap has passed with
    // the predicate still false.
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string programDirectory() {
    return ZV_PROGRAM_DIR;
}

StandInFixture::StandInFixture() : path("PATH", bin + ":" + zv::posix::pathVariable()) {
    fs::create_directory(bin);
    fs::create_directory(work);
    // 0700 leaves the run folder open to its owner only.
    mkdir((root / "run").c_str(), 0700);
}

void StandInFixture::TearDown() {
    endViewers();
}

void StandInFixture::linkRecorder(const std::string& name) const {
    fs::create_symlink(ZV_RECORDER, bin + "/" + name);
}

Finished StandInFixture::run(const std::string& program,
                             const std::vector<std::string>& arguments) const {
    const std::string outputFile = root / "stdout";
    const std::string errorsFile = root / "stderr";
    // O_TRUNC empties the files on every call, so each Finished holds only this run's output.
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    zv::posix::SpawnRequest request;
    request.program = programDirectory() + "/" + program;
    // The first argument is the program's bare name, which the command sees as its own name.
    request.arguments = {program};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.workDir = work;
    request.output = zv::posix::StreamSource::descriptorOf(out);
    request.errors = zv::posix::StreamSource::descriptorOf(err);
    const zv::posix::Spawned started = zv::posix::spawnProcess(request);
    // The parent closes its copies of both descriptors once the spawn is done; the files are read
    // back after the child exits.
    close(out);
    close(err);
    EXPECT_EQ(started.error, 0) << "cannot start " << request.program;
    Finished finished;
    // A start that fails leaves no process to wait for and is reported as status -1.
    finished.status = started.pid < 0 ? -1 : zv::posix::waitForExit(started.pid);
    finished.output = readFile(outputFile);
    finished.errors = readFile(errorsFile);
    return finished;
}

void StandInFixture::endViewers() const {
    std::error_code ignored;
    // holdFile is removed first, before the wait starts, and a file that is already gone is not an
    // error.
    fs::remove(holdFile, ignored);
    for (const Recorded& record : records()) {
        EXPECT_TRUE(eventually([&] { return hasEnded(record.holder); }))
            << record.name << " (process " << record.holder << ") is still running";
    }
}

}  // namespace zv::test
