#include "platform/components/fereastraexterna.h"

#include "platform/forms/fereastramdi.h"
#include "platform/forms/forma.h"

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

// A screen is laid out for the smallest screen it serves: on a large one its fields and lines take
// the top left part, and a window centred on the whole main window opened away from the field
// that asked for it, over empty space.
QRect zonaDeLucru(const forms::FereastraMdi &cadru) {
    const QRect intreg = cadru.frameGeometry();
    const forms::Forma *fata = cadru.ActiveForm();
    const QWidget *gazda = fata ? fata->host() : nullptr;
    if (!gazda || !gazda->isVisible())
        return intreg;
    const QRect folosit = gazda->childrenRect();   // the controls shown
    if (folosit.isEmpty())
        return intreg;
    const QRect peCadru = QRect(gazda->mapToGlobal(folosit.topLeft()), folosit.size()).intersected(cadru.geometry());
    return peCadru.isEmpty() ? intreg : peCadru;
}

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
            fereastra.move(centratPeste(peCadru ? zonaDeLucru(*cadru) : zona, fereastra.size(), zona).topLeft());
        }
    }
    fereastra.show();
    fereastra.raise();
    fereastra.activateWindow();
}

}  // namespace platform::components
