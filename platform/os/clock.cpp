/*
 * Answers the current time from one replaceable function shared by the whole process, or from the
 * system clock while that is empty.
 */
#include "platform/os/clock.h"

namespace platform::os {

namespace {
ClockSource &source() {
    static ClockSource s;
    return s;
}
}  // namespace

QDateTime now() { return source() ? source()() : QDateTime::currentDateTime(); }

QDate today() { return now().date(); }

ClockSource setClockSource(ClockSource s) { return std::exchange(source(), std::move(s)); }

}  // namespace platform::os
