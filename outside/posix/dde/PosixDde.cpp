/*
 * Implements the client side of a DDE conversation over the local socket of a (service, topic)
 * pair. PosixDde hands each new conversation copies of its launcher, socket directory, timeouts
 * and pump, and a conversation holds at most one connected socket. connect has to succeed before
 * execute does anything. A failed exchange drops the socket, so every later execute fails until
 * connect is called again.
 */
#include "outside/posix/dde/PosixDde.h"

#include <thread>

namespace zv {

PosixDdeConversation::PosixDdeConversation(DdeLauncher launcher, std::string directory,
                                           DdeTimeouts timeouts, DdePump pump)
    : launcher_(std::move(launcher)),
      directory_(std::move(directory)),
      timeouts_(timeouts),
      pump_(std::move(pump)) {}

void PosixDdeConversation::setServiceApplication(const std::string& program) {
    serviceApplication_ = program;
}

bool PosixDdeConversation::connect(const std::string& service, const std::string& topic) {
    closeLink();
    std::string path = ddeSocketPath(directory_, service, topic);
    link_ = connectDdeSocket(path);
    // The service application is started only when the first try finds nobody, the path could be
    // formed, an application was named and a launcher exists; otherwise the first try's result
    // stands.
    if (link_ || path.empty() || serviceApplication_.empty() || !launcher_) {
        return static_cast<bool>(link_);
    }
    if (!launcher_(serviceApplication_)) {
        return false;
    }
    auto deadline = DdeClock::now() + timeouts_.serverStart;
    // The deadline is checked before each pause, so the last try can come up to one `retryEvery`
    // after it.
    while (!link_ && DdeClock::now() < deadline) {
        if (pump_) {
            pump_();
        }
        std::this_thread::sleep_for(timeouts_.retryEvery);
        link_ = connectDdeSocket(path);
    }
    return static_cast<bool>(link_);
}

bool PosixDdeConversation::openLink() {
    return static_cast<bool>(link_);
}

bool PosixDdeConversation::execute(const std::string& command) {
    if (!link_) {
        return false;
    }
    // One deadline covers both sending the frame and waiting for its acknowledgement.
    auto deadline = DdeClock::now() + timeouts_.answer;
    std::optional<bool> accepted;
    if (sendDdeFrame(link_.get(), command, deadline)) {
        accepted = receiveDdeAck(link_.get(), deadline);
    }
    // A failed send, a lost answer and a late answer all leave `accepted` empty.
    if (!accepted) {
        closeLink();
    }
    return accepted.value_or(false);
}

void PosixDdeConversation::closeLink() {
    link_.reset();
}

PosixDde::PosixDde(DdeLauncher launcher, std::string directory, DdeTimeouts timeouts, DdePump pump)
    : launcher_(std::move(launcher)),
      directory_(std::move(directory)),
      timeouts_(timeouts),
      pump_(std::move(pump)) {}

std::unique_ptr<DdeConversation> PosixDde::createConversation() {
    return std::make_unique<PosixDdeConversation>(launcher_, directory_, timeouts_, pump_);
}

}  // namespace zv
