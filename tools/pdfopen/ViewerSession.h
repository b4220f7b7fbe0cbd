// The processes a viewer start left running. pdfopen starts xdg-open in a session of its own;
// xdg-open either runs the viewer itself or starts it and ends, and in both cases the viewer
// stays in that session. So "the viewer still runs" is "a process of that session still runs".
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace zv::pdfopen {

struct ViewerSession {
    pid_t leader = 0;              // the process started, whose id is the session's
    std::uint64_t startTicks = 0;  // when it started, in clock ticks since boot
};

// The session led by `leader`, which must be running (or not yet reaped); nullopt when /proc
// does not know it.
std::optional<ViewerSession> sessionLedBy(pid_t leader);

// Whether a process of the session runs (ended ones not yet reaped do not count). Processes
// that started before the leader belong to an older session with the same number.
bool stillRuns(const ViewerSession& session);

}  // namespace zv::pdfopen
