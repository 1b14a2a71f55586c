/*
 * Reports the primary screen's size in twips, moves the mouse pointer and shows a wait cursor for
 * the life of an object. Metrics come from the override if set, otherwise they are measured afresh
 * at each call. Without a GUI application the measured values stay at their defaults and the real
 * cursor is left alone.
 */
#include "platform/os/screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace platform::os {

namespace {
constexpr double TwipsPerInch = 1440;

std::optional<ScreenMetrics> &metricsOverride() {
    static std::optional<ScreenMetrics> metrics;
    return metrics;
}
CursorHook &cursorHook() {
    static CursorHook hook;
    return hook;
}

ScreenMetrics measured() {
    ScreenMetrics m;
    // The cast gives null both for no application and for a plain QCoreApplication, where there is
    // no screen to ask.
    QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    if (!screen)
        return m;
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips. A reading of zero keeps the default
    // instead of dividing by it.
    if (screen->logicalDotsPerInchX() > 0)
        m.twipsPerPixelX = TwipsPerInch / screen->logicalDotsPerInchX();
    if (screen->logicalDotsPerInchY() > 0)
        m.twipsPerPixelY = TwipsPerInch / screen->logicalDotsPerInchY();
    // The available area leaves out taskbars and the like; 1920 pixels at 15 twips make 28800.
    const QRect area = screen->availableGeometry();
    m.widthTwips = area.width() * m.twipsPerPixelX;
    m.heightTwips = area.height() * m.twipsPerPixelY;
    return m;
}

ScreenMetrics metrics() { return metricsOverride() ? *metricsOverride() : measured(); }
}  // namespace

double screenWidthTwips() { return metrics().widthTwips; }
double screenHeightTwips() { return metrics().heightTwips; }
double twipsPerPixelX() { return metrics().twipsPerPixelX; }
double twipsPerPixelY() { return metrics().twipsPerPixelY; }

std::optional<ScreenMetrics> setScreenMetricsOverride(std::optional<ScreenMetrics> m) {
    return std::exchange(metricsOverride(), m);
}

void setCursorPos(int x, int y) {
    if (cursorHook()) {
        cursorHook()(x, y);
        return;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen, x, y);   // silently ignored where the platform does not allow it
}

CursorHook setCursorHook(CursorHook hook) { return std::exchange(cursorHook(), std::move(hook)); }

WaitCursor::WaitCursor() {
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        active_ = true;
    }
}

WaitCursor::~WaitCursor() {
    // Qt stacks override cursors, so restoring without having set one could remove somebody
    // else's.
    if (active_)
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace platform::os
