/*
 * Plugs test doubles into the process-wide hooks of the os library and takes them out on
 * destruction. FakeOs resets its hooks to empty, while the clock and timer doubles put back what
 * they replaced, so nested ones must end in reverse order of construction. The hooks hold a
 * pointer to the double, which must therefore outlive their use.
 */
#include "platform/os/fakes/fakeos.h"

#include "platform/os/computer.h"
#include "platform/os/program.h"

namespace platform::os {

FakeOs::FakeOs() {
    // A variable that is set but empty is remembered as set, so the destructor knows whether to
    // restore it or remove it.
    if (qEnvironmentVariableIsSet("VELMORA_COMPUTER"))
        savedComputer_ = qgetenv("VELMORA_COMPUTER");
    setInstanceCheck([this] { return anotherInstance_; });
    setEndProgramHook([this] {
        ++endCalls_;
        // Throwing keeps control from coming back to the caller, just as the real end never
        // returns.
        throw ProgramEnded{};
    });
    setStartProgramHook([this](const QString &program, const QString &folder) {
        started_.append({program, folder});
    });
    setCursorHook([this](int x, int y) { cursor_.append(QPoint(x, y)); });
}

FakeOs::~FakeOs() {
    if (savedComputer_)
        qputenv("VELMORA_COMPUTER", *savedComputer_);
    else
        qunsetenv("VELMORA_COMPUTER");
    os::setProgramFolder({});
    setScreenMetricsOverride(std::nullopt);
    setInstanceCheck({});
    setEndProgramHook({});
    setStartProgramHook({});
    setCursorHook({});
}

void FakeOs::setComputerName(const QString &name) { qputenv("VELMORA_COMPUTER", name.toUtf8()); }

void FakeOs::setProgramFolder(const QString &folder) { os::setProgramFolder(folder); }

void FakeOs::setScreenMetrics(const ScreenMetrics &metrics) { setScreenMetricsOverride(metrics); }

FakeClock::FakeClock(const QDateTime &start) : now_(start) {
    previous_ = setClockSource([this] { return now_; });
}

FakeClock::~FakeClock() { setClockSource(std::move(previous_)); }

FakeWindowTimers::FakeWindowTimers() { previous_ = WindowTimer::setBackend(this); }

FakeWindowTimers::~FakeWindowTimers() { WindowTimer::setBackend(previous_); }

void FakeWindowTimers::start(QObject *owner, int id, int ms, WindowTimer::Callback fn) {
    ++starts_;
    // Inserting under an existing key replaces the entry, so a restart changes interval and
    // callback and still counts in starts_.
    timers_.insert({owner, id}, Timer{ms, std::move(fn)});
}

void FakeWindowTimers::stop(QObject *owner, int id) { timers_.remove({owner, id}); }

bool FakeWindowTimers::isActive(QObject *owner, int id) const { return timers_.contains({owner, id}); }

// The timer stays in the table after firing unless its callback stops it, so a test can fire it
// repeatedly.
bool FakeWindowTimers::fire(QObject *owner, int id) {
    auto it = timers_.constFind({owner, id});
    if (it == timers_.constEnd())
        return false;
    const WindowTimer::Callback fn = it->fn;   // a copy: the callback may stop its own timer
    fn();
    return true;
}

int FakeWindowTimers::interval(QObject *owner, int id) const {
    auto it = timers_.constFind({owner, id});
    return it == timers_.constEnd() ? 0 : it->ms;
}

}  // namespace platform::os
