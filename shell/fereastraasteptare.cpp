#include "shell/fereastraasteptare.h"

#include "platform/controls/frame.h"
#include "platform/controls/label.h"

namespace shell {

platform::controls::Frame *FereastraAsteptare(QWidget *host, const QRectF &loc, const QRectF &text,
                                              platform::controls::Label **eticheta)
{
    auto *f = new platform::controls::Frame(host);
    f->setObjectName(QStringLiteral("frmAsteapta"));
    f->Move(loc.x(), loc.y(), loc.width(), loc.height());
    auto *l = new platform::controls::Label(QStringLiteral("Asteptati Va Rog !!"), f);
    l->Move(text.x(), text.y(), text.width(), text.height());
    f->hide();
    if (eticheta)
        *eticheta = l;
    return f;
}

}  // namespace shell
