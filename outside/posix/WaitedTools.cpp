/*
 * Keeps a shared set of the waited tools behind each adopted process: the wrapper adds its tool
 * when made, removes it when destroyed and passes waits straight through, so stopAll reaches just
 * the tools whose wrappers the session still holds.
 */
#include "outside/posix/WaitedTools.h"

#include <utility>
#include <vector>

namespace zv::posix {

namespace {

class TrackedProcess : public ChildProcess {
  public:
    TrackedProcess(std::unique_ptr<ChildProcess> process, WaitedProcess& tool,
                   std::shared_ptr<std::set<WaitedProcess*>> running)
        : process_(std::move(process)), tool_(tool), running_(std::move(running)) {
        running_->insert(&tool_);
    }
    // The body runs before process_, which holds the tool, is destroyed, so the set never names a
    // freed tool.
    ~TrackedProcess() override { running_->erase(&tool_); }
    TrackedProcess(const TrackedProcess&) = delete;
    TrackedProcess& operator=(const TrackedProcess&) = delete;

    bool waitFor(std::chrono::milliseconds timeout) override { return process_->waitFor(timeout); }
    std::vector<int> readinessDescriptors() const override {
        return process_->readinessDescriptors();
    }

  private:
    std::unique_ptr<ChildProcess> process_;
    WaitedProcess& tool_;
    std::shared_ptr<std::set<WaitedProcess*>> running_;
};

}  // namespace

std::unique_ptr<ChildProcess> WaitedTools::adopt(std::unique_ptr<ChildProcess> process,
                                                 WaitedProcess& tool) {
    return std::make_unique<TrackedProcess>(std::move(process), tool, running_);
}

void WaitedTools::stopAll() {
    for (WaitedProcess* process : *running_) {
        process->stop();
    }
}

}  // namespace zv::posix
