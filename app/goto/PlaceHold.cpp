#include "app/goto/PlaceHold.h"

namespace zv {

PlaceHold::Scope::Scope(PlaceHold& hold) : hold_(hold) {
    ++hold_.depth_;
}

PlaceHold::Scope::~Scope() {
    hold_.release();
}

// From the event loop, not from inside the command or dialog that is ending.
void PlaceHold::release() {
    if (--depth_ == 0 && waiting_) {
        QMetaObject::invokeMethod(
            this, [this] { goToWaitingPlace(); }, Qt::QueuedConnection);
    }
}

// Another command or dialog may have begun meanwhile; its end goes to the place then.
void PlaceHold::goToWaitingPlace() {
    if (holding() || !go_) {
        return;
    }
    if (const std::optional<GotoRequest> place = take()) {
        go_(*place);
    }
}

}  // namespace zv
