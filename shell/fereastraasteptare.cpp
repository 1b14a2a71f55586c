/*
 * Builds the wait frame in two forms, one for list windows and one for document screens. Both
 * start from the same hidden frame and caption; the list form adds a cancel button and fixed
 * positions, while the other takes its rectangles from the caller. The caller gets plain pointers
 * and shows the frame when a wait begins.
 */
#include "shell/fereastraasteptare.h"

#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "shell/fereastralista.h"

using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Label;

namespace shell {

namespace {
FereastraAsteptare cadruAscuns(QWidget *host)
{
    FereastraAsteptare f;
    f.cadru = new Frame(host);
    f.cadru->setObjectName(QStringLiteral("frmAsteapta"));
    f.eticheta = new Label(QStringLiteral("Asteptati Va Rog !!"), f.cadru);
    // Hidden explicitly, because Qt would otherwise show this child together with its host.
    f.cadru->hide();
    return f;
}
}  // namespace

FereastraAsteptare FaAsteptarea(QWidget *host, AsezareAsteptare asezare, const QString &textRenunta)
{
    FereastraAsteptare f = cadruAscuns(host);
    f.eticheta->setObjectName(QStringLiteral("Label5"));
    f.eticheta->setForeColor(CuloareLista::Rosu);
    // Made inside the hidden frame, the button appears when the frame is shown and needs no show
    // of its own.
    f.renunta = new CommandButton(textRenunta, f.cadru);
    f.renunta->setObjectName(QStringLiteral("cmdCAncelrs"));
    if (asezare == AsezareAsteptare::InMijloc) {
        f.cadru->setBackColor(CuloareLista::Negru);
        // The caption is centred across the frame: 180 + 4365 leaves 180 of the 4725 on the right.
        f.cadru->Move(3480, 3787, 4725, 1200);
        f.eticheta->setBackColor(CuloareLista::Negru);
        f.eticheta->setTextAlignment(2);
        f.eticheta->Move(180, 240, 4365, 330);
        f.renunta->Move(1530, 630, 1575, 405);
    } else {
        f.cadru->Move(0, 0, 4725, 1200);
        f.eticheta->Move(240, 240, 4200, 300);
        f.renunta->Move(1560, 660, 1500, 400);
    }
    return f;
}

FereastraAsteptare FaAsteptarea(QWidget *host, const QRectF &loc, const QRectF &text)
{
    FereastraAsteptare f = cadruAscuns(host);
    f.cadru->Move(loc.x(), loc.y(), loc.width(), loc.height());
    // Relative to the frame, not the host; `renunta` stays null here.
    f.eticheta->Move(text.x(), text.y(), text.width(), text.height());
    return f;
}

}  // namespace shell
