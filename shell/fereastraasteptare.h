#pragma once
// The hidden "Asteptati Va Rog !!" frame a screen shows while it loads or saves.
#include <QRectF>

class QWidget;

namespace platform::controls {
class Frame;
class Label;
}  // namespace platform::controls

namespace shell {

// The frame (named frmAsteapta) at `loc` in `host`, its caption at `text` inside it, both in
// twips, hidden; the caption is given back for a screen that colours it or keeps it in an array.
platform::controls::Frame *FereastraAsteptare(QWidget *host, const QRectF &loc, const QRectF &text,
                                              platform::controls::Label **eticheta = nullptr);

}  // namespace shell
