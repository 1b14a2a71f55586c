#pragma once
// Rounded window corners: a mask with a
// rounded rectangle whose corner ellipse is ellipseW x ellipseH pixels. Cosmetic; callers apply
// it again at every activation. Kept inline so the os library itself needs
// no widgets: only the windows that call it do.
#include <QRegion>
#include <QWidget>

namespace platform::os {

inline QRegion roundedRegion(int widthPx, int heightPx, int ellipseW = 20, int ellipseH = 20) {
    const int rx = ellipseW / 2;
    const int ry = ellipseH / 2;
    QRegion region(rx, 0, widthPx - 2 * rx, heightPx);
    region += QRegion(0, ry, widthPx, heightPx - 2 * ry);
    region += QRegion(0, 0, ellipseW, ellipseH, QRegion::Ellipse);
    region += QRegion(widthPx - ellipseW, 0, ellipseW, ellipseH, QRegion::Ellipse);
    region += QRegion(0, heightPx - ellipseH, ellipseW, ellipseH, QRegion::Ellipse);
    region += QRegion(widthPx - ellipseW, heightPx - ellipseH, ellipseW, ellipseH, QRegion::Ellipse);
    return region;
}

inline void setRoundedRegion(QWidget *window, int widthPx, int heightPx, int ellipseW = 20, int ellipseH = 20) {
    if (window)
        window->setMask(roundedRegion(widthPx, heightPx, ellipseW, ellipseH));
}

}  // namespace platform::os
