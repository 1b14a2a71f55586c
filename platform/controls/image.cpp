/*
 * Shows a picture at the top left of a label and raises Click itself. A press records its button
 * in pressed_, and the matching release clears it and counts as a click only inside the label.
 */
#include "platform/controls/image.h"

#include <QMouseEvent>

namespace platform::controls {

Image::Image(QWidget *parent) : QLabel(parent), ControlEvents<Image>(this, ClickSource::Own) {
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Image::setPicture(const QPixmap &picture) {
    picture_ = picture;
    setPixmap(picture);
}

void Image::mousePressEvent(QMouseEvent *event) {
    pressed_ |= event->button();
    QLabel::mousePressEvent(event);
}

void Image::mouseReleaseEvent(QMouseEvent *event) {
    // Read before the bit is cleared; a release without a recorded press raises nothing.
    const bool wasPressed = pressed_ & event->button();
    pressed_ &= ~event->button();
    QLabel::mouseReleaseEvent(event);
    if (wasPressed && rect().contains(event->position().toPoint()))
        Q_EMIT Click();
}

}  // namespace platform::controls
