/*
 * Finds the program the desktop opens a file with: xdg-mime gives the file's MIME type, then that
 * type's default desktop entry, whose file names the program. queryOutput runs each query with its
 * output on a pipe that readAll drains under a deadline. A late child is killed, and every spawned
 * child is waited for.
 */
#include "outside/posix/DesktopAssociation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "outside/Text.h"
#include "outside/posix/DesktopEntry.h"
#include "outside/posix/Spawn.h"

namespace zv::posix {

namespace {

using Clock = std::chrono::steady_clock;

// Reads until the writers close the pipe; false when the deadline passes first.
bool readAll(int fd, Clock::time_point deadline, std::string& out) {
    char buffer[1024];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The remaining time is recomputed on every pass, so interruptions and poll timeouts
        // cannot stretch the wait past the deadline.
        if (left.count() <= 0) {
            return false;
        }
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, static_cast<int>(left.count())) <= 0) {
            continue;  // interrupted or timed out: the deadline decides
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            // End of file means complete output. EINTR retries, and any other read error ends the
            // read as incomplete.
            return n == 0;
        }
    }
}

std::string firstLine(const std::string& text) {
    return trimmed(text.substr(0, text.find('\n')));
}

}  // namespace

std::optional<std::string> queryOutput(const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds timeout) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    SpawnRequest request;
    request.program = arguments.front();
    request.arguments = arguments;
    request.output = StreamSource::descriptorOf(ends[1]);
    const Spawned spawned = spawnProcess(request);
    // The parent's write end is closed at once; otherwise the pipe keeps a writer, readAll never
    // sees end of file and runs to the deadline.
    close(ends[1]);
    if (spawned.pid < 0) {
        close(ends[0]);
        return std::nullopt;
    }
    std::string output;
    const bool complete = readAll(ends[0], Clock::now() + timeout, output);
    close(ends[0]);
    if (!complete) {
        // Killing a child still running at the deadline keeps waitForExit from blocking. Output is
        // returned only when it was read in full and the exit status is 0.
        kill(spawned.pid, SIGKILL);
    }
    const int status = waitForExit(spawned.pid);
    return complete && status == 0 ? std::optional<std::string>(output) : std::nullopt;
}

std::string associatedProgram(const std::string& file, const ProgramSearch& search,
                              std::chrono::milliseconds timeout) {
    const std::string xdgMime = search.find("xdg-mime", {}).path;
    if (xdgMime.empty()) {
        return {};
    }
    std::error_code ignored;
    const std::string document = std::filesystem::absolute(file, ignored).string();
    // Each query gets the full timeout, so the two together may take about twice that long.
    const auto type = queryOutput({xdgMime, "query", "filetype", document}, timeout);
    if (!type || firstLine(*type).empty()) {
        return {};
    }
    const auto entries = queryOutput({xdgMime, "query", "default", firstLine(*type)}, timeout);
    const std::string entryId = entries ? firstLine(*entries) : std::string();
    // Only the part before the first ';' is used, so from "a.desktop;b.desktop" just a.desktop is
    // looked up.
    const std::string entryFile = findDesktopEntry(trimmed(entryId.substr(0, entryId.find(';'))));
    if (entryFile.empty()) {
        return {};
    }
    std::ifstream in(entryFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string program = desktopEntryProgram(text.str());
    if (program.empty() || program.find('/') != std::string::npos) {
        return program;
    }
    // A bare name is searched in PATH through a new ProgramSearch, not through `search`. When it
    // is not found, the bare name is returned.
    const std::string found = ProgramSearch({}, pathVariable()).find(program, {}).path;
    return found.empty() ? program : found;
}

}  // namespace zv::posix
