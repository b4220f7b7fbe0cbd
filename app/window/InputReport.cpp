/*
 * Only when ZUVEVARADERI_INPUT_REPORT is non-empty, an application-wide event filter records
 * spontaneous non-modifier key presses to the focused widget. It marks a paint of the text widget
 * while presses wait, then prints them once the event loop is about to block. The filter is a
 * child of the text widget and goes away with it.
 */
#include "app/window/InputReport.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <vector>

namespace zv {

namespace {

// One clock for both the received and the painted times, so the two compare directly.
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool isModifier(int key) {
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

struct PressedKey {
    int key;
    unsigned long timestamp;
    long long received;
};

class KeyLatency : public QObject {
  public:
    explicit KeyLatency(QWidget& text) : QObject(&text), text_(text) {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &KeyLatency::idle);
    }

    // Only observes: the event always goes on. A paint counts only while presses wait, so idle
    // repaints print nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && event->spontaneous() &&
            watched == QApplication::focusWidget()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!isModifier(key->key())) {
                pressed_.push_back({key->key(), key->timestamp(), nowNs()});
            }
        } else if (event->type() == QEvent::Paint && watched == &text_ && !pressed_.empty()) {
            painted_ = true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    // aboutToBlock comes each time the loop runs out of work; after a paint, every waiting press
    // gets the same done time, then the list and flag reset.
    void idle() {
        if (!painted_) {
            return;
        }
        const long long done = nowNs();
        for (const PressedKey& key : pressed_) {
            std::fprintf(stderr, "key %d %lu %lld %lld\n", key.key, key.timestamp, key.received,
                         done);
        }
        std::fflush(stderr);
        pressed_.clear();
        painted_ = false;
    }

    QWidget& text_;
    std::vector<PressedKey> pressed_;
    bool painted_ = false;
};

}  // namespace

void reportInputWhenAsked(QWidget& text) {
    if (qEnvironmentVariableIsEmpty("ZUVEVARADERI_INPUT_REPORT")) {
        return;
    }
    qApp->installEventFilter(new KeyLatency(text));
}

}  // namespace zv
