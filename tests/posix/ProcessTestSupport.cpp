#include "ProcessTestSupport.h"

#include <stdlib.h>

#include <sstream>
#include <thread>

namespace zv::test {

namespace fs = std::filesystem;

std::string helperPath(const std::string& name) {
    return std::string(ZV_HELPER_DIR) + "/" + name;
}

// Creating the directory first lets tests link into folders that do not exist yet; create_symlink
// throws if the link name is already taken.
std::string linkHelper(const fs::path& directory, const std::string& name,
                       const std::string& helper) {
    fs::create_directories(directory);
    const fs::path link = directory / name;
    fs::create_symlink(helperPath(helper), link);
    return link.string();
}

// The log is a series of key=value lines. A name line opens a new run, and every later line up to
// the next name fills that run. Lines before the first name are skipped, a line without '=' is
// taken whole as its key with an empty value, and unknown keys are ignored. For example,
// name=/b/tool, pid=42, arg=x, end gives one run with pid 42, arguments {x} and ended true.
std::vector<ToolRun> readToolLog(const std::string& logFile) {
    std::vector<ToolRun> runs;
    std::istringstream lines(readFile(logFile));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (key == "name") {
            runs.push_back({});
            runs.back().name = value;
        } else if (runs.empty()) {
            continue;
        } else if (key == "pid") {
            runs.back().pid = static_cast<std::uint32_t>(std::stoul(value));
        } else if (key == "cwd") {
            runs.back().cwd = value;
        } else if (key == "stdin") {
            runs.back().input = value;
        } else if (key == "arg") {
            runs.back().arguments.push_back(value);
        } else if (key == "input") {
            runs.back().lineRead = value;
        } else if (key == "end") {
            runs.back().ended = true;
        }
    }
    return runs;
}

// Each waitFor call blocks for up to 20 ms, and the deadline is checked only after a slice fails,
// so a process that ends within the last slice still counts as ended.
bool waitToEnd(ChildProcess& process, std::chrono::milliseconds cap) {
    const auto deadline = std::chrono::steady_clock::now() + cap;
    while (!process.waitFor(std::chrono::milliseconds(20))) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
    }
    return true;
}

// The reply is handed out only once the cue appears anywhere in everything shown so far; then cue
// and reply are both cleared, so later calls return nothing until typeAfter is called again.
std::string RecordingConsole::takeInput() {
    if (cue_.empty() || shown.find(cue_) == std::string::npos) {
        return {};
    }
    cue_.clear();
    return std::exchange(reply_, {});
}

void RecordingConsole::typeAfter(std::string cue, std::string reply) {
    cue_ = std::move(cue);
    reply_ = std::move(reply);
}

void pauseBriefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Bytes cycle through the lowercase alphabet, with a NUL in place of the letter at index 100 once
// count exceeds 100; count 3 gives abc.
std::string toolBytes(std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += i == 100 ? '\0' : static_cast<char>('a' + i % 26);
    }
    return out;
}

namespace {

std::string searchPathWith(const std::string& directory) {
    const char* old = getenv("PATH");
    return old == nullptr ? directory : directory + ":" + old;
}

}  // namespace

// Members are initialised in declaration order, so bin, work, log and console are already set when
// the path guard and processes use them.
ToolFixture::ToolFixture()
    : path("PATH", searchPathWith(bin)),
      processes(console, {ZV_CMD_PATH, root / "own", std::chrono::seconds(5)}) {
    fs::create_directories(work);
    linkHelper(bin, "tool");
}

void ToolFixture::runToEnd(const std::string& commandLine, bool show) {
    const std::unique_ptr<ChildProcess> child = processes.createProcess(commandLine, work, show);
    ASSERT_NE(child, nullptr) << commandLine;
    ASSERT_TRUE(waitToEnd(*child)) << commandLine;
}

// Reading stops at the first absent or empty piece, which counts as the end of output; the loop
// runs only while start.process is set, so a failed start records the mismatch and returns an
// empty string.
std::string ToolFixture::capture(const std::string& commandLine) {
    CaptureStart start = processes.startCaptured(commandLine);
    EXPECT_EQ(start.status, CaptureStart::Status::Started) << commandLine;
    std::string all;
    while (start.process) {
        const std::optional<std::string> piece = start.process->read(512);
        if (!piece || piece->empty()) {
            break;
        }
        EXPECT_LE(piece->size(), 512u);
        all += *piece;
    }
    return all;
}

}  // namespace zv::test
