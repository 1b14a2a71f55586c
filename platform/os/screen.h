#pragma once
// The screen as the system measures it (twips), the mouse pointer, and the hourglass.
#include <QPoint>
#include <functional>
#include <optional>

namespace platform::os {

// Screen.Width / Screen.Height: the primary screen's available area in twips; TwipsPerPixelX/Y:
// 1440 / logical DPI (15 at 96 DPI). Without a screen (a headless tool) the values of a 96 DPI
// 1920 x 1080 screen are given.
double screenWidthTwips();
double screenHeightTwips();
double twipsPerPixelX();
double twipsPerPixelY();

// Test seam: fixed metrics, so layout formulas are checked in twips on any machine.
struct ScreenMetrics {
    double widthTwips = 28800;
    double heightTwips = 16200;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};
std::optional<ScreenMetrics> setScreenMetricsOverride(std::optional<ScreenMetrics> metrics);

// Moves the mouse pointer (pixels, primary screen). Best effort: where the windowing system
// refuses (Wayland, headless) nothing happens.
void setCursorPos(int x, int y);
using CursorHook = std::function<void(int x, int y)>;
CursorHook setCursorHook(CursorHook hook);   // test seam; empty = the real call

// The hourglass for the life of the guard (Screen.MousePointer = vbHourglass ... vbDefault).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool active_ = false;
};

}  // namespace platform::os
