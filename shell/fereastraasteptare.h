#pragma once
// The hidden "Asteptati Va Rog !!" frame a window shows while it loads, reads or saves.
#include <QRectF>
#include <QString>

class QWidget;

namespace platform::controls {
class CommandButton;
class Frame;
class Label;
}  // namespace platform::controls

namespace shell {

// The frame (named frmAsteapta), its caption and, on a list window, the button that cancels
// the list query; all hidden with the frame.
struct FereastraAsteptare {
    platform::controls::Frame *cadru = nullptr;
    platform::controls::Label *eticheta = nullptr;
    platform::controls::CommandButton *renunta = nullptr;   // none on a document screen
};

// The wait frame of a list query: its red caption and the cancel button. Two placements are in
// use: in the middle of the list, opaque (the browser and the treasury), and at the top left, to
// be moved at load (the master-data list and the journals).
enum class AsezareAsteptare { InMijloc, Sus };
FereastraAsteptare FaAsteptarea(QWidget *host, AsezareAsteptare asezare, const QString &textRenunta);

// The wait frame of a document screen at `loc` in `host`, its caption at `text` inside it, both
// in twips, with no cancel button; the screen colours the caption.
FereastraAsteptare FaAsteptarea(QWidget *host, const QRectF &loc, const QRectF &text);

}  // namespace shell
