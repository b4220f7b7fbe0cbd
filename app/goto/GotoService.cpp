#include "app/goto/GotoService.h"

#include "app/goto/GotoPlace.h"
#include "outside/Failure.h"

namespace zv {

GotoService::GotoService(Receiver receiver, const std::string& directory)
    : receiver_(std::move(receiver)) {
    try {
        server_ = std::make_unique<DdeServer>(
            kGotoService, kGotoTopic, [this](const std::string& command) { return take(command); },
            directory);
        server_->start();
    } catch (const Failure&) {
        server_.reset();
    }
}

bool GotoService::take(const std::string& command) {
    std::optional<GotoRequest> request = parseGotoCommand(command);
    if (!request || !placeRefusal(request->file).empty()) {
        return false;
    }
    QMetaObject::invokeMethod(
        this, [this, request = std::move(*request)] { receiver_(request); }, Qt::QueuedConnection);
    return true;
}

}  // namespace zv
