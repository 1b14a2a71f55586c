#pragma once
// The clock every part of the client reads, so tests can fix "now" (working dates, lock times,
// periods) instead of depending on the day they run.
#include <QDate>
#include <QDateTime>
#include <functional>

namespace platform::os {

QDateTime now();
QDate today();

// Test seam: the function that answers now(); an empty function puts the system clock back.
// Returns the previous one.
using ClockSource = std::function<QDateTime()>;
ClockSource setClockSource(ClockSource source);

}  // namespace platform::os
