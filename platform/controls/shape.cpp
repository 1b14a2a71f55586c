/*
 * Draws one of six outlines, with an optional border and fill. The setters bring a value into
 * range, store it and ask for a repaint; paintEvent alone turns the stored fields and the palette
 * into pixels, so several changes in a row need no set order.
 */
#include "platform/controls/shape.h"

#include "platform/forms/twips.h"

#include <QPainter>
#include <algorithm>

namespace platform::controls {

Shape::Shape(QWidget *parent) : QWidget(parent), ControlEvents<Shape>(this) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTabStop(false);
}

void Shape::setShape(int shape) {
    // Out-of-range numbers go to the nearest kind: -1 becomes 0, 9 becomes 5.
    shape_ = std::clamp(shape, 0, 5);
    update();
}

void Shape::setBackStyle(int style) {
    backStyle_ = style != 0 ? 1 : 0;
    update();
}

void Shape::setBorderColor(quint32 bbggrr) {
    borderColor_ = bbggrr;
    update();
}

void Shape::setBorderWidth(int width) {
    borderWidth_ = std::max(0, width);
    update();
}

void Shape::applyBackColor(quint32 bbggrr) {
    ControlBase::applyBackColor(bbggrr);
    update();
}

void Shape::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Width 0 needs NoPen, since a QPen of width 0 still draws a one-pixel line.
    if (borderWidth_ > 0)
        painter.setPen(QPen(forms::fromVbColor(borderColor_), borderWidth_));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(backStyle_ ? QBrush(palette().color(backgroundRole())) : QBrush(Qt::NoBrush));

    // Square and circle kinds take the shorter side, centred.
    QRectF r = QRectF(rect()).adjusted(borderWidth_ / 2.0, borderWidth_ / 2.0, -borderWidth_ / 2.0 - 0.5,
                                      -borderWidth_ / 2.0 - 0.5);
    // r is inset by half the pen, which straddles the outline. A 100x60 widget with border 2 gives
    // 97.5x57.5, so a square has side 57.5 and starts at x 21.
    if (shape_ == Patrat || shape_ == Cerc || shape_ == PatratRotunjit) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    switch (shape_) {
    case Oval:
    case Cerc:
        painter.drawEllipse(r);
        break;
    case DreptunghiRotunjit:
    case PatratRotunjit: {
        const double radius = std::min(r.width(), r.height()) / 6.0;
        painter.drawRoundedRect(r, radius, radius);
        break;
    }
    default:
        painter.drawRect(r);
        break;
    }
}

}  // namespace platform::controls
