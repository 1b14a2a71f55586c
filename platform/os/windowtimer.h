#pragma once
// Periodic timers tied to an owner window and a number, as the system's SetTimer/KillTimer:
// starting the same (owner, id) again replaces the running timer, so there is only ever one
// heartbeat; the callback runs on the GUI thread between events. A timer dies with its owner.
#include <functional>

class QObject;

namespace platform::os {

class WindowTimer {
public:
    using Callback = std::function<void()>;

    static void start(QObject *owner, int id, int ms, Callback fn);
    static void stop(QObject *owner, int id);
    static bool isActive(QObject *owner, int id);

    // Where the timers really run. Tests put a backend that fires timers by hand.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void start(QObject *owner, int id, int ms, Callback fn) = 0;
        virtual void stop(QObject *owner, int id) = 0;
        virtual bool isActive(QObject *owner, int id) const = 0;
    };
    // nullptr puts the real timers back; returns the previous backend (not owned).
    static Backend *setBackend(Backend *backend);
};

}  // namespace platform::os
