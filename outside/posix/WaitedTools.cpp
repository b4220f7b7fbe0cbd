#include "outside/posix/WaitedTools.h"

#include <utility>

namespace zv::posix {

namespace {

class TrackedProcess : public ChildProcess {
  public:
    TrackedProcess(std::unique_ptr<WaitedProcess> process,
                   std::shared_ptr<std::set<WaitedProcess*>> running)
        : process_(std::move(process)), running_(std::move(running)) {
        running_->insert(process_.get());
    }
    ~TrackedProcess() override { running_->erase(process_.get()); }
    TrackedProcess(const TrackedProcess&) = delete;
    TrackedProcess& operator=(const TrackedProcess&) = delete;

    bool waitFor(std::chrono::milliseconds timeout) override { return process_->waitFor(timeout); }

  private:
    std::unique_ptr<WaitedProcess> process_;
    std::shared_ptr<std::set<WaitedProcess*>> running_;
};

}  // namespace

std::unique_ptr<ChildProcess> WaitedTools::adopt(std::unique_ptr<WaitedProcess> process) {
    return std::make_unique<TrackedProcess>(std::move(process), running_);
}

void WaitedTools::stopAll() {
    for (WaitedProcess* process : *running_) {
        process->stop();
    }
}

}  // namespace zv::posix
