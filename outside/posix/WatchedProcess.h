// A waited tool whose end the console hears of: once, when a wait first sees it, after the
// tool's last output has been relayed.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "outside/Platform.h"
#include "outside/posix/WaitedProcess.h"

namespace zv::posix {

class WatchedProcess : public ChildProcess {
  public:
    WatchedProcess(std::unique_ptr<WaitedProcess> process, WatchedTool tool, Console& console);

    bool waitFor(std::chrono::milliseconds timeout) override;
    std::vector<int> readinessDescriptors() const override {
        return process_->readinessDescriptors();
    }

  private:
    std::unique_ptr<WaitedProcess> process_;
    WatchedTool tool_;
    Console& console_;
    bool told_ = false;
};

}  // namespace zv::posix
