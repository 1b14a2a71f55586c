#pragma once
// What stops the statement that is running on a connection, whatever the engine: a deadline
// (CommandTimeout), a cancel flag, and the wait for another computer's write lock with the hook
// that may end it. Private to platform/db.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform::db::detail {

class SemnalScriere;

// What stops the statement that is running: a deadline (CommandTimeout) and a cancel flag.
// The progress handler reads it; it records which of the two fired so the error says so.
struct RunLimits {
    bool hasDeadline = false;
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool> *cancel = nullptr;
    bool timedOut = false;
    bool cancelled = false;
    int busyTimeoutMs = 0;
    // When every wait of the statement for another connection's lock ends, whatever it waited
    // before: the end of its action's waits (RunOptions::actionStarted), or now for a statement
    // that may not wait at all. None: each wait may take busyTimeoutMs.
    std::optional<std::chrono::steady_clock::time_point> busyEnds;
    // The busy handler's state: when the current wait for a lock began, and who may end it.
    std::chrono::steady_clock::time_point busySince;
    // Told the milliseconds waited, and whether another session holds what the statement waits
    // for (see Legatura::setAsteptareBlocare); false gives the wait up.
    std::function<bool(int, bool)> waitHook;
    // The file's release signal (semnalscriere.h), when the connection writes to a file: the busy
    // handler sleeps on it, from the count of ended writes read before the lock was asked for.
    SemnalScriere *semnal = nullptr;
    std::uint32_t scrieriVazute = 0;
};

// Sets the deadline, cancel flag and lock wait of the statements run while it lives, and puts
// back the outer ones afterwards (statements nest: a procedure's own, a table function's reads).
// `lockWaitEnds`: see RunLimits::busyEnds.
class LimitScope {
public:
    LimitScope(RunLimits &limits, int timeoutSeconds, const std::atomic<bool> *cancel,
               std::optional<std::chrono::steady_clock::time_point> lockWaitEnds = std::nullopt);
    ~LimitScope();
    LimitScope(const LimitScope &) = delete;
    LimitScope &operator=(const LimitScope &) = delete;

private:
    RunLimits &limits_;
    int savedBusy_;
    std::optional<std::chrono::steady_clock::time_point> savedBusyEnds_;
    bool savedHasDeadline_;
    std::chrono::steady_clock::time_point savedDeadline_;
    const std::atomic<bool> *savedCancel_;
};

}  // namespace platform::db::detail
