/*
 * Prints start-up timings only when the variable is set, through an event filter on the text
 * widget. The first paint of that widget prints its time. Unless the variable is "shown", the
 * filter then waits for the event loop's next aboutToBlock, prints the idle time and peak memory,
 * and ends the application with code 0.
 */
#include "app/window/StartupReport.h"

#include <sys/resource.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace zv {

namespace {

// system_clock is the realtime clock, so these numbers compare with timestamps taken outside the
// process.
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class FirstPaint : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // painted_ limits the report to the first paint; later paints pass straight through.
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            std::fprintf(stderr, "shown %lld\n", nowNs());
            std::fflush(stderr);
            if (qEnvironmentVariable("ZUVEVARADERI_STARTUP_REPORT") == QLatin1String("shown")) {
                return QObject::eventFilter(watched, event);
            }
            // aboutToBlock comes once the dispatcher has no events left to handle after that
            // paint.
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                    this, &FirstPaint::idle);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void idle() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // On Linux getrusage gives ru_maxrss in kilobytes.
        std::fprintf(stderr, "idle %lld %ld\n", nowNs(), usage.ru_maxrss);
        // Disconnecting first makes sure idle runs only once while exit unwinds the loop.
        disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
        QCoreApplication::exit(0);
    }

    bool painted_ = false;
};

}  // namespace

void reportStartupWhenAsked(QWidget& text) {
    if (qEnvironmentVariableIsEmpty("ZUVEVARADERI_STARTUP_REPORT")) {
        return;
    }
    // The filter is the widget's child, so it goes with it.
    text.installEventFilter(new FirstPaint(&text));
}

}  // namespace zv
