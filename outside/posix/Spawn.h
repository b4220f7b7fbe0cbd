// Starting a child process with posix_spawn (safe in a program with threads: nothing runs in the
// child between the clone and the exec but the spawn's own file actions), and reaping it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "outside/Platform.h"

namespace zv::posix {

// What a standard stream of the child is connected to.
struct StreamSource {
    enum class Kind { Inherit, Null, Descriptor };
    Kind kind = Kind::Null;
    int descriptor = -1;

    static StreamSource inherit() { return {Kind::Inherit, -1}; }
    static StreamSource null() { return {Kind::Null, -1}; }
    static StreamSource descriptorOf(int fd) { return {Kind::Descriptor, fd}; }
};

struct SpawnRequest {
    std::string program;                 // the file to execute
    std::vector<std::string> arguments;  // argv, program name first
    std::string workDir;                 // empty: the current directory
    StreamSource input = StreamSource::null();
    StreamSource output = StreamSource::null();
    StreamSource errors = StreamSource::null();
    // When set, the child runs on this terminal (opened as its standard streams and made its
    // controlling terminal); the three sources above are then ignored.
    std::string terminal;
    // A session of its own: detached from the editor's terminal and its signals.
    bool newSession = true;
    // "NAME=value" settings the child finds in its environment besides the editor's own; one
    // whose NAME the editor's environment holds already is left out.
    std::vector<std::string> environmentDefaults;
};

struct Spawned {
    pid_t pid = -1;
    int error = 0;  // errno when the start failed
};

// Every other descriptor is closed in the child; signal dispositions and mask are reset.
Spawned spawnProcess(const SpawnRequest& request);

// The Windows error number for a failed start: 2 for a missing program, 5 for a denied one.
int windowsErrorFor(int error);

// Reaps `pid` now when it has ended, otherwise from a background thread once it ends, so that no
// child is left as a zombie.
void reapInBackground(pid_t pid);

// Waits for `pid` and answers its exit status (128 + signal number when killed by a signal).
int waitForExit(pid_t pid);

// Reaps `pid` when it has ended and answers how; nullopt while it runs. A process that is no
// child of ours (any more) counts as ended, in an unknown way.
std::optional<ToolExit> reapIfEnded(pid_t pid);

}  // namespace zv::posix
