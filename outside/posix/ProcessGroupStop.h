// Stopping a tool together with every process it started: the tool leads a process group of its
// own (its own session), which its children share unless they leave it.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace zv::posix {

// Asks the group of `leader` to end (SIGTERM), waits up to `grace` for the leader to end, then
// kills what is left of the group (SIGKILL). The leader must be a child not reaped yet: until it
// is reaped, its process id and so its group's id cannot be taken by another process.
void stopProcessGroup(pid_t leader,
                      std::chrono::milliseconds grace = std::chrono::milliseconds(1000));

}  // namespace zv::posix
