#include "outside/posix/DetachedConsoles.h"

#include <algorithm>
#include <iterator>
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
        if (!tool.exit) {
            reapInBackground(tool.pid);
        }
    }
}

std::unique_ptr<PtyRelay> DetachedConsoles::openTerminal() const {
    const auto consoles = std::count_if(tools_.begin(), tools_.end(),
                                        [](const Tool& tool) { return tool.relay != nullptr; });
    return static_cast<std::size_t>(consoles) < kMostConsoles ? PtyRelay::open() : nullptr;
}

void DetachedConsoles::adopt(pid_t pid, std::unique_ptr<PtyRelay> relay, WatchedTool tool) {
    tools_.push_back({pid, std::move(relay), std::move(tool), std::nullopt, {}});
    console_.toolStarted(tools_.back().watched);
}

void DetachedConsoles::relay() {
    reapEnded();
    deliverInput();
    for (Tool& tool : tools_) {
        if (tool.relay) {
            tool.relay->relayOutput(console_);
        }
    }
    reportFinished();
}

void DetachedConsoles::reapEnded() {
    const auto now = std::chrono::steady_clock::now();
    for (Tool& tool : tools_) {
        if (!tool.exit && (tool.exit = reapIfEnded(tool.pid))) {
            tool.endedAt = now;
        }
    }
}

// The finished tools leave the list before the console hears of them, so that what it does then
// (even pumping again) finds the list as it is.
void DetachedConsoles::reportFinished() {
    const auto done = std::stable_partition(tools_.begin(), tools_.end(),
                                            [](const Tool& tool) { return !finished(tool); });
    std::vector<Tool> ended(std::make_move_iterator(done), std::make_move_iterator(tools_.end()));
    tools_.erase(done, tools_.end());
    for (const Tool& tool : ended) {
        console_.toolEnded(tool.watched, *tool.exit);
    }
}

void DetachedConsoles::deliverInput() {
    const bool held = inputToken_.use_count() > 1;
    std::string typed = held ? std::string() : console_.takeInput();
    for (auto tool = tools_.rbegin(); tool != tools_.rend(); ++tool) {
        if (!tool->exit && tool->relay) {
            // The newest running tool takes what was typed; the others write what they still owe.
            tool->relay->sendInput(std::exchange(typed, {}));
        }
    }
}

bool DetachedConsoles::finished(const Tool& tool) {
    return tool.exit && (!tool.relay || tool.relay->descriptor() < 0 ||
                         std::chrono::steady_clock::now() > tool.endedAt + kAfterEnd);
}

}  // namespace zv::posix
