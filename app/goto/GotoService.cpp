/*
 * Registers take as the handler of the goto service and passes each accepted request on to the
 * receiver through this object's event loop.
 */
#include "app/goto/GotoService.h"

#include "app/goto/GotoPlace.h"

namespace zv {

GotoService::GotoService(Receiver receiver, DdeServing& serving)
    : receiver_(std::move(receiver)),
      service_(serving.serve(kGotoService, kGotoTopic,
                             [this](const std::string& command) { return take(command); })) {}

bool GotoService::take(const std::string& command) {
    std::optional<GotoRequest> request = parseGotoCommand(command);
    if (!request || !placeRefusal(request->file).empty()) {
        return false;
    }
    // The request is moved into the queued lambda, so it outlives this call on the serving thread.
    QMetaObject::invokeMethod(
        this, [this, request = std::move(*request)] { receiver_(request); }, Qt::QueuedConnection);
    return true;
}

}  // namespace zv
