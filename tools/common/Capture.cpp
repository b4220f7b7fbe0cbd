/*
 * Runs a helper with its standard output, and optionally its standard error, on a pipe, reads the
 * pipe to its end, and then waits for the exit. The write end is closed here right after the
 * spawn, so the read loop meets end of file once the child side closes its copies.
 */
#include "tools/common/Capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "outside/posix/Spawn.h"

namespace zv::tools {

Captured capture(const std::vector<std::string>& arguments, CapturedErrors errors) {
    Captured captured;
    int ends[2];
    // O_CLOEXEC keeps the pipe ends out of other programs started later; with an empty command or
    // a failed pipe, status stays -1.
    if (arguments.empty() || pipe2(ends, O_CLOEXEC) != 0) {
        return captured;
    }
    zv::posix::SpawnRequest request;
    request.program = arguments.front();
    request.arguments = arguments;
    request.output = zv::posix::StreamSource::descriptorOf(ends[1]);
    request.errors = errors == CapturedErrors::WithOutput
                         ? zv::posix::StreamSource::descriptorOf(ends[1])
                         : zv::posix::StreamSource::inherit();
    request.newSession = false;
    const zv::posix::Spawned spawned = zv::posix::spawnProcess(request);
    close(ends[1]);
    char buffer[4096];
    ssize_t got = 0;
    // Interrupted reads are retried; any other read error stops reading, and the exit is still
    // waited for.
    while (spawned.pid >= 0 && (got = read(ends[0], buffer, sizeof buffer)) != 0) {
        if (got > 0) {
            captured.output.append(buffer, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(ends[0]);
    if (spawned.pid >= 0) {
        captured.status = zv::posix::waitForExit(spawned.pid);
    }
    return captured;
}

}  // namespace zv::tools
