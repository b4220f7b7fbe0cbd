// The pause between two waits for a tool the session waits for: a nested event loop that handles
// the window's events as they come, hands the tool's output on as it comes (and what the user
// types to it), and ends when the pause is over or as soon as the tool has ended.
//
// Pauses nest: a command run from inside a pause may wait for a tool of its own. Only the
// innermost pause serves its tool; an enclosing one looks at its tool again once the inner pause
// has returned, so what the user types goes to the tool the innermost command waits for.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <chrono>
#include <vector>

#include "outside/Platform.h"

class QSocketNotifier;

namespace zv {

class ToolPause : public QObject {
  public:
    explicit ToolPause(ChildProcess& tool);
    ~ToolPause() override;
    ToolPause(const ToolPause&) = delete;
    ToolPause& operator=(const ToolPause&) = delete;

    // False, at once, when the tool offers nothing to watch.
    bool run(std::chrono::milliseconds pause);

  private:
    void serve();
    void watch(const std::vector<int>& descriptors);
    void setServing(bool serving);

    ChildProcess& tool_;
    QEventLoop loop_;
    std::vector<QSocketNotifier*> notifiers_;  // children of the pause
    std::vector<int> watched_;
    ToolPause* enclosing_;
    bool ended_ = false;
};

}  // namespace zv
