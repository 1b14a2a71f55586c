#pragma once
// Test doubles of the operating-system calls. Each double installs itself on construction and
// puts the real call back when it goes out of scope, so a test never leaks a seam into the next.
#include "platform/os/clock.h"
#include "platform/os/screen.h"
#include "platform/os/windowtimer.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace platform::os {

// Thrown by the test hook of endProgram(), so a scenario can assert that the program would end.
struct ProgramEnded {};

// Computer name, program folder, screen metrics, the single-instance answer, and records of
// the calls that would act on the machine (end, start a program, move the mouse).
class FakeOs {
public:
    FakeOs();
    ~FakeOs();
    FakeOs(const FakeOs &) = delete;
    FakeOs &operator=(const FakeOs &) = delete;

    void setComputerName(const QString &name);   // through VELMORA_COMPUTER, as a second process would
    void setProgramFolder(const QString &folder);
    void setScreenMetrics(const ScreenMetrics &metrics);
    void setAnotherInstanceRunning(bool running) { anotherInstance_ = running; }

    int endProgramCalls() const { return endCalls_; }
    struct StartedProgram { QString program; QString workingFolder; };
    const QList<StartedProgram> &startedPrograms() const { return started_; }
    const QList<QPoint> &cursorPositions() const { return cursor_; }

private:
    std::optional<QByteArray> savedComputer_;
    bool anotherInstance_ = false;
    int endCalls_ = 0;
    QList<StartedProgram> started_;
    QList<QPoint> cursor_;
};

// A clock the test sets and moves.
class FakeClock {
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2024, 1, 15), QTime(10, 0)));
    ~FakeClock();
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    void set(const QDateTime &moment) { now_ = moment; }
    void advanceSeconds(qint64 seconds) { now_ = now_.addSecs(seconds); }
    QDateTime current() const { return now_; }

private:
    QDateTime now_;
    ClockSource previous_;
};

// Window timers that never run by themselves: the test fires them.
class FakeWindowTimers : public WindowTimer::Backend {
public:
    FakeWindowTimers();
    ~FakeWindowTimers() override;
    FakeWindowTimers(const FakeWindowTimers &) = delete;
    FakeWindowTimers &operator=(const FakeWindowTimers &) = delete;

    void start(QObject *owner, int id, int ms, WindowTimer::Callback fn) override;
    void stop(QObject *owner, int id) override;
    bool isActive(QObject *owner, int id) const override;

    // Runs the timer's callback once, as if its interval had passed; false when none runs.
    bool fire(QObject *owner, int id);
    int interval(QObject *owner, int id) const;
    int activeCount() const { return int(timers_.size()); }
    int startCount() const { return starts_; }

private:
    struct Timer { int ms; WindowTimer::Callback fn; };
    QHash<QPair<QObject *, int>, Timer> timers_;
    int starts_ = 0;
    WindowTimer::Backend *previous_ = nullptr;
};

}  // namespace platform::os
