// The running processes, from /proc, and ending one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "outside/Platform.h"

namespace zv::posix {

// Each process with the file name of its executable (the target of /proc/PID/exe, or its
// command name from /proc/PID/comm where that link cannot be read); nullopt without /proc.
std::optional<std::vector<ProcessEntry>> runningProcesses();

// Sends the terminate signal; false when the process does not exist or may not be signalled.
// Identifiers that are no single process (0, or too large for a process id) are refused.
bool terminateProcess(std::uint32_t processId);

}  // namespace zv::posix
