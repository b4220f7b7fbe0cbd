/*
 * Tells the console of the tool's start when made, and of its end on the first wait that sees it;
 * later waits answer true without telling again.
 */
#include "outside/posix/WatchedProcess.h"

#include <utility>

namespace zv::posix {

WatchedProcess::WatchedProcess(std::unique_ptr<WaitedProcess> process, WatchedTool tool,
                               Console& console)
    : process_(std::move(process)), tool_(std::move(tool)), console_(console) {
    console_.toolStarted(tool_);
}

bool WatchedProcess::waitFor(std::chrono::milliseconds timeout) {
    if (!process_->waitFor(timeout)) {
        return false;
    }
    if (!std::exchange(told_, true)) {
        console_.toolEnded(tool_, process_->exit().value_or(ToolExit{}));
    }
    return true;
}

}  // namespace zv::posix
