#pragma once
// Geometry in twips and colours as &HBBGGRR, as the system writes them. Positions and sizes stay
// in twips in the model and become pixels only at the widget (pixels = twips / TwipsPerPixel).
#include <QColor>
#include <QRect>

namespace platform::forms {

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);
// The pixel rectangle of a twips rectangle; edges are rounded, so neighbours never overlap or gap.
QRect twipsToPixels(double left, double top, double width, double height);

// &HBBGGRR: red is the low byte.
QColor fromVbColor(quint32 bbggrr);
quint32 toVbColor(const QColor &color);
// The system's RGB(r, g, b).
constexpr quint32 RGB(int r, int g, int b) {
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}

}  // namespace platform::forms
