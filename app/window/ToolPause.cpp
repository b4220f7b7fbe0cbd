#include "app/window/ToolPause.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QTimer>

namespace zv {

namespace {

ToolPause* innermost = nullptr;

}  // namespace

ToolPause::ToolPause(ChildProcess& tool) : tool_(tool), enclosing_(innermost) {
    if (enclosing_ != nullptr) {
        enclosing_->setServing(false);
    }
    innermost = this;
}

ToolPause::~ToolPause() {
    innermost = enclosing_;
    if (enclosing_ != nullptr) {
        enclosing_->setServing(true);
    }
}

bool ToolPause::run(std::chrono::milliseconds pause) {
    const std::vector<int> descriptors = tool_.readinessDescriptors();
    if (descriptors.empty()) {
        return false;
    }
    watch(descriptors);
    setServing(true);
    QTimer::singleShot(pause, &loop_, &QEventLoop::quit);
    loop_.exec();
    return true;
}

// Hands on the tool's output and the typed input, and notices the tool's end. A descriptor the
// tool has closed meanwhile is dropped before the event loop can look at it again.
void ToolPause::serve() {
    if (ended_) {
        return;
    }
    if (tool_.waitFor(std::chrono::milliseconds(0))) {
        ended_ = true;
        watch({});
        loop_.quit();
        return;
    }
    const std::vector<int> descriptors = tool_.readinessDescriptors();
    if (descriptors != watched_) {
        watch(descriptors);
    }
}

// The notifiers being replaced may be the one whose signal is being handled: they are switched off
// at once and deleted later.
void ToolPause::watch(const std::vector<int>& descriptors) {
    for (QSocketNotifier* notifier : notifiers_) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    notifiers_.clear();
    watched_ = descriptors;
    for (const int descriptor : descriptors) {
        auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &ToolPause::serve);
        notifiers_.push_back(notifier);
    }
}

// While serving, the tool is looked at whenever one of its descriptors is ready and before the
// event loop waits (the user may have typed for it).
void ToolPause::setServing(bool serving) {
    for (QSocketNotifier* notifier : notifiers_) {
        notifier->setEnabled(serving && !ended_);
    }
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (serving) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ToolPause::serve,
                Qt::UniqueConnection);
    } else {
        disconnect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ToolPause::serve);
    }
}

}  // namespace zv
