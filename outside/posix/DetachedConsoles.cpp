#include "outside/posix/DetachedConsoles.h"

#include <sys/wait.h>

#include <string>
#include <utility>

#include "outside/posix/Spawn.h"

namespace zv::posix {

namespace {

// How long an ended tool's terminal stays open for a process it left behind that still writes.
constexpr std::chrono::seconds kAfterEnd{2};

}  // namespace

DetachedConsoles::DetachedConsoles(Console& console) : console_(console) {}

DetachedConsoles::~DetachedConsoles() {
    for (Tool& tool : tools_) {
        tool.relay.reset();
        if (!tool.endedAt) {
            reapInBackground(tool.pid);
        }
    }
}

std::unique_ptr<PtyRelay> DetachedConsoles::openTerminal() const {
    return tools_.size() < kMostConsoles ? PtyRelay::open() : nullptr;
}

void DetachedConsoles::adopt(pid_t pid, std::unique_ptr<PtyRelay> relay) {
    tools_.push_back({pid, std::move(relay), std::nullopt});
}

void DetachedConsoles::relay() {
    reapEnded();
    deliverInput();
    for (Tool& tool : tools_) {
        tool.relay->relayOutput(console_);
    }
    std::erase_if(tools_, [this](const Tool& tool) { return finished(tool); });
}

void DetachedConsoles::reapEnded() {
    const auto now = std::chrono::steady_clock::now();
    for (Tool& tool : tools_) {
        if (!tool.endedAt && waitpid(tool.pid, nullptr, WNOHANG) != 0) {
            tool.endedAt = now;  // reaped now, or not a child of ours any more
        }
    }
}

void DetachedConsoles::deliverInput() {
    const bool held = inputToken_.use_count() > 1;
    std::string typed = held ? std::string() : console_.takeInput();
    for (auto tool = tools_.rbegin(); tool != tools_.rend(); ++tool) {
        if (!tool->endedAt) {
            // The newest running tool takes what was typed; the others write what they still owe.
            tool->relay->sendInput(std::exchange(typed, {}));
        }
    }
}

bool DetachedConsoles::finished(const Tool& tool) {
    return tool.endedAt && (tool.relay->descriptor() < 0 ||
                            std::chrono::steady_clock::now() > *tool.endedAt + kAfterEnd);
}

}  // namespace zv::posix
