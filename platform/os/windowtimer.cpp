#include "platform/os/windowtimer.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace platform::os {

namespace {

// Real timers: one QTimer per (owner, id), parented to the owner so it dies with it.
class QtTimers final : public WindowTimer::Backend {
public:
    void start(QObject *owner, int id, int ms, WindowTimer::Callback fn) override {
        stop(owner, id);
        auto *timer = new QTimer(owner);
        timer->setInterval(ms);
        QObject::connect(timer, &QTimer::timeout, timer, [fn = std::move(fn)] { fn(); });
        timers_.insert({owner, id}, timer);
        timer->start();
    }
    void stop(QObject *owner, int id) override {
        if (QPointer<QTimer> timer = timers_.take({owner, id})) {
            // Stopped at once: a replaced or stopped timer must not fire again before the
            // deferred delete (which waits, since this may run in the timer's own callback).
            timer->stop();
            timer->deleteLater();
        }
    }
    bool isActive(QObject *owner, int id) const override {
        const QPointer<QTimer> timer = timers_.value({owner, id});
        return timer && timer->isActive();
    }

private:
    QHash<QPair<QObject *, int>, QPointer<QTimer>> timers_;
};

QtTimers &qtTimers() {
    static QtTimers timers;
    return timers;
}

WindowTimer::Backend *&current() {
    static WindowTimer::Backend *backend = nullptr;
    return backend;
}

WindowTimer::Backend &backend() { return current() ? *current() : qtTimers(); }

}  // namespace

void WindowTimer::start(QObject *owner, int id, int ms, Callback fn) { backend().start(owner, id, ms, std::move(fn)); }

void WindowTimer::stop(QObject *owner, int id) { backend().stop(owner, id); }

bool WindowTimer::isActive(QObject *owner, int id) { return backend().isActive(owner, id); }

WindowTimer::Backend *WindowTimer::setBackend(Backend *b) { return std::exchange(current(), b); }

}  // namespace platform::os
