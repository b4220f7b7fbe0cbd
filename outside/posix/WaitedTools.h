// The tools the session is waiting for right now, so that they can be stopped when the program
// ends in the middle of a wait.
#pragma once

#include <memory>
#include <set>

#include "outside/Platform.h"
#include "outside/posix/WaitedProcess.h"

namespace zv::posix {

class WaitedTools {
  public:
    WaitedTools() : running_(std::make_shared<std::set<WaitedProcess*>>()) {}

    // The process as the session gets it (`tool` is the waited tool inside it): known here until
    // the session lets go of it.
    std::unique_ptr<ChildProcess> adopt(std::unique_ptr<ChildProcess> process, WaitedProcess& tool);
    // Stops each tool still waited for, with the processes it started.
    void stopAll();

  private:
    // Shared with the adopted processes, which may outlive this object.
    std::shared_ptr<std::set<WaitedProcess*>> running_;
};

}  // namespace zv::posix
