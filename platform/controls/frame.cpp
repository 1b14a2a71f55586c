/*
 * Draws a container's border with its caption set into the top edge. Both setters store their
 * value and ask for a repaint, and paintEvent works everything out from the stored caption, style
 * and current font.
 */
#include "platform/controls/frame.h"

#include <QPainter>

namespace platform::controls {

Frame::Frame(QWidget *parent) : Frame(QString(), parent) {}

Frame::Frame(const QString &caption, QWidget *parent)
    : QFrame(parent), ControlEvents<Frame>(this), caption_(caption) {
    setFrameShape(QFrame::NoFrame);   // the border is drawn below, around the caption
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void Frame::setCaption(const QString &caption) {
    caption_ = caption;
    update();
}

void Frame::setBorderStyle(int style) {
    borderStyle_ = style;
    update();
}

void Frame::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    if (borderStyle_ == 0)
        return;
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The top edge runs through the middle of the caption: a text 16 high puts it at y 8.
    const int top = caption_.isEmpty() ? 0 : metrics.height() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence the
    // -1.
    painter.drawRect(rect().adjusted(0, top, -1, -1));
    if (caption_.isEmpty())
        return;
    const int textWidth = metrics.horizontalAdvance(caption_);
    const QRect textRect(8, 0, textWidth + 4, metrics.height());
    // Covers the border behind the caption, so it must come between the border and the text.
    painter.fillRect(textRect, palette().color(backgroundRole()));
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(textRect, Qt::AlignCenter, caption_);
}

}  // namespace platform::controls
