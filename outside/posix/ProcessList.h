// The running processes, from /proc, and ending one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "outside/Platform.h"

namespace zv::posix {

// Each process of the user running the program (its /proc entry belongs to the user's id) with
// the file name of its executable (the target of /proc/PID/exe, or its command name from
// /proc/PID/comm where that link cannot be read); nullopt without /proc. Other users' processes
// are none of ours to close, also for root.
std::optional<std::vector<ProcessEntry>> runningProcesses();

// Sends the terminate signal to a process of the user; false when the process does not exist,
// belongs to another user or may not be signalled. Identifiers that are no single process (0, or
// too large for a process id) are refused.
bool terminateProcess(std::uint32_t processId);

}  // namespace zv::posix
