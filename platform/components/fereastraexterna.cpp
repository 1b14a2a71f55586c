#include "platform/components/fereastraexterna.h"

#include "platform/forms/fereastramdi.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform::components {

namespace {

QRect centratPeste(const QRect &peste, const QSize &marime, const QRect &ecran) {
    QRect loc(QPoint(), marime);
    loc.moveCenter(peste.center());
    // Whole on the screen; one larger than the screen shows its top left corner (title and
    // first fields) rather than its middle.
    loc.moveLeft(std::max(ecran.left(), std::min(loc.left(), ecran.right() + 1 - loc.width())));
    loc.moveTop(std::max(ecran.top(), std::min(loc.top(), ecran.bottom() + 1 - loc.height())));
    return loc;
}

}  // namespace

void arataFereastraExterna(QWidget &fereastra) {
    if (!fereastra.isVisible()) {
        // Measured as it will show: its layout settled, or at the size its contents ask.
        fereastra.ensurePolished();
        if (QLayout *layout = fereastra.layout())
            layout->activate();
        if (!fereastra.testAttribute(Qt::WA_Resized))
            fereastra.adjustSize();
        const forms::FereastraMdi *cadru = forms::FereastraMdi::current();
        const bool peCadru = cadru && cadru->isVisible();
        const QScreen *ecran = peCadru ? cadru->screen() : QGuiApplication::primaryScreen();
        if (ecran) {
            const QRect zona = ecran->availableGeometry();
            fereastra.move(centratPeste(peCadru ? cadru->frameGeometry() : zona, fereastra.size(), zona).topLeft());
        }
    }
    fereastra.show();
    fereastra.raise();
    fereastra.activateWindow();
}

}  // namespace platform::components
