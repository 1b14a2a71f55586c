/*
 * Converts lengths and rectangles between twips and pixels, each axis by its own ratio, and
 * colours between QColor and packed numbers.
 */
#include "platform/forms/twips.h"

#include "platform/os/screen.h"

#include <cmath>

namespace platform::forms {

int twipsToPixelsX(double twips) { return int(std::lround(twips / os::twipsPerPixelX())); }
int twipsToPixelsY(double twips) { return int(std::lround(twips / os::twipsPerPixelY())); }
double pixelsToTwipsX(int pixels) { return pixels * os::twipsPerPixelX(); }
double pixelsToTwipsY(int pixels) { return pixels * os::twipsPerPixelY(); }

QRect twipsToPixels(double left, double top, double width, double height) {
    const int x = twipsToPixelsX(left);
    const int y = twipsToPixelsY(top);
    // The size is the difference of rounded edges: at 15 twips per pixel, left 20 and width 20
    // give edges 1 and 3, so 2 pixels. A negative size becomes 0.
    return QRect(x, y, std::max(0, twipsToPixelsX(left + width) - x), std::max(0, twipsToPixelsY(top + height) - y));
}

QColor fromVbColor(quint32 bbggrr) {
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

quint32 toVbColor(const QColor &color) { return RGB(color.red(), color.green(), color.blue()); }

}  // namespace platform::forms
