/*
 * Draws one menu option by hand from its caption, its submenu flag, the palette and the focus. The
 * setters store a value and queue a repaint, and paintEvent then rebuilds the whole picture.
 * Colours and position go through ControlBase, which writes them to the widget.
 */
#include "platform/controls/butonnavigare.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

namespace platform::controls {

ButonNavigare::ButonNavigare(QWidget *parent) : QWidget(parent), ControlEvents<ButonNavigare>(this) {
    // Options are reached with the arrow keys and the mouse; the menu decides where the focus goes.
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent must fill the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackColor(0x000000);
    setForeColor(0x00C000);
    Move(0, 0, 2085, InaltimeOptiune);
}

void ButonNavigare::setCaption(const QString &caption) {
    caption_ = caption;
    update();
}

void ButonNavigare::setAreSubMeniu(bool on) {
    areSubMeniu_ = on;
    update();
}

void ButonNavigare::copyFrom(const forms::Control &model) {
    ControlBase::copyFrom(model);
    // A model of another class passes on just the common properties.
    if (const auto *m = dynamic_cast<const ButonNavigare *>(&model)) {
        caption_ = m->caption_;
        areSubMeniu_ = m->areSubMeniu_;
    }
}

// ControlBase's event filter sees the mouse before these handlers, so accepting here does not
// silence its mouse reports.
void ButonNavigare::mousePressEvent(QMouseEvent *event) { event->accept(); }
void ButonNavigare::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
void ButonNavigare::mouseDoubleClickEvent(QMouseEvent *event) { event->accept(); }

void ButonNavigare::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().color(backgroundRole()));
    const QColor ink = palette().color(foregroundRole());
    p.setPen(ink);
    const int margine = 6;
    // At 24 pixels high the arrow is 8 wide and the text stops 6 + 8 + 4 = 18 pixels from the
    // right edge.
    const int sageata = areSubMeniu_ ? r.height() / 3 : 0;
    p.drawText(r.adjusted(margine, 0, -(margine + sageata + 4), 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               caption_);
    if (areSubMeniu_) {
        // A small arrow pointing right: this option opens another column.
        const int x = r.right() - margine - sageata;
        const int y = r.center().y();
        QPainterPath triunghi;
        triunghi.moveTo(x, y - sageata / 2);
        triunghi.lineTo(x + sageata, y);
        triunghi.lineTo(x, y + sageata / 2);
        triunghi.closeSubpath();
        p.fillPath(triunghi, ink);
    }
    if (hasFocus()) {
        QPen pen(ink, 1, Qt::DotLine);
        p.setPen(pen);
        // drawRect covers one pixel more than the given size, so -2 leaves the same one-pixel gap
        // as on the left.
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
}

}  // namespace platform::controls
