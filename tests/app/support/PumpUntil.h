// Waiting in a window test on the real backend: the event loop turns and the output of the
// detached consoles reaches the console pane while the test waits for something to happen.
#pragma once

#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <functional>

#include "outside/posix/PosixPlatform.h"

namespace zv {

// Pumps until `done` holds, or gives up after `limit`; returns whether `done` holds.
inline bool pumpUntil(PosixPlatform& backend, const std::function<bool()>& done,
                      std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limit.count()) {
        backend.relayDetachedConsoles();
        QTest::qWait(20);
    }
    return done();
}

}  // namespace zv
