/*
 * Paints a straight segment in a widget whose geometry follows the two ends. setEnds stores them
 * in twips and moves the widget to their bounding box; paintEvent turns them back into pixels
 * relative to that box. The pen width is part of the box, so a new width goes through setEnds
 * again.
 */
#include "platform/controls/line.h"

#include "platform/forms/twips.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform::controls {

Line::Line(QWidget *parent) : QWidget(parent), ControlEvents<Line>(this) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTabStop(false);
}

void Line::setEnds(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // The box around the line, widened to the pen so a horizontal or vertical line shows.
    const double penX = forms::pixelsToTwipsX(std::max(1, borderWidth_));
    const double penY = forms::pixelsToTwipsY(std::max(1, borderWidth_));
    Move(std::min(x1, x2), std::min(y1, y2), std::max(std::abs(x2 - x1), penX), std::max(std::abs(y2 - y1), penY));
    update();
}

void Line::setBorderColor(quint32 bbggrr) {
    borderColor_ = bbggrr;
    update();
}

void Line::setBorderWidth(int width) {
    borderWidth_ = std::max(1, width);
    setEnds(x1_, y1_, x2_, y2_);
}

void Line::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(QPen(forms::fromVbColor(borderColor_), borderWidth_));
    // The ends relative to the box, which starts at the smaller coordinates.
    const double left = std::min(x1_, x2_);
    const double top = std::min(y1_, y2_);
    const QPointF a(forms::twipsToPixelsX(x1_ - left), forms::twipsToPixelsY(y1_ - top));
    const QPointF b(forms::twipsToPixelsX(x2_ - left), forms::twipsToPixelsY(y2_ - top));
    // Half the pen lies on each side of the line, so the ends are pulled in by that much: a 4
    // pixel pen in a box 4 pixels high clamps both to y = 2. The inner max keeps the upper bound
    // from falling below the lower, which std::clamp requires.
    const double half = borderWidth_ / 2.0;
    auto inside = [&](QPointF p) {
        return QPointF(std::clamp(p.x(), half, std::max(half, width() - half)),
                       std::clamp(p.y(), half, std::max(half, height() - half)));
    };
    painter.drawLine(inside(a), inside(b));
}

}  // namespace platform::controls
