#include "platform/db/scriere.h"

#include "platform/db/actiune.h"
#include "platform/db/dialect.h"
#include "platform/db/legatura.h"

#include <QRandomGenerator>
#include <QThread>

namespace platform::db {

namespace {
constexpr int kIncercari = 5;
}

bool sePoateRepeta(FelScriere fel) {
    return fel != FelScriere::Administrare;
}

bool esteConflictDeBlocare(const Eroare &e) {
    // The server's SQLSTATE leads the detail of a busy error (erori::ocupat): 40P01 a deadlock,
    // 40001 a serialization failure.
    return e.Numar == err::TimpExpirat &&
           (e.Detaliu.startsWith(QLatin1String("40P01")) || e.Detaliu.startsWith(QLatin1String("40001")));
}

void blocheazaNumele(Legatura &legatura, const QString &nume) {
    legatura.dialect().blocheazaNumele(legatura, nume);
}

void blocheazaNumerotarea(Legatura &legatura, const QString &numerotare) {
    blocheazaNumele(legatura, QStringLiteral("numerotare:") + numerotare.toLower());
}

void repetaScrierea(Legatura &legatura, FelScriere fel, const std::function<void()> &scriere) {
    // Inside a transaction someone else opened, the rerun would be theirs to make.
    const bool repetabila = sePoateRepeta(fel) && !legatura.inTransaction();
    // Every run waits for other computers within what the first one left.
    const detail::Actiune actiune(legatura);
    for (int incercare = 1;; ++incercare) {
        try {
            scriere();
            return;
        } catch (const Eroare &e) {
            if (!repetabila || incercare >= kIncercari || !esteConflictDeBlocare(e) || legatura.inTransaction())
                throw;
        }
        // Apart, so that the two that met do not meet again at once.
        QThread::msleep(ulong(QRandomGenerator::global()->bounded(2, 10 + 20 * incercare)));
    }
}

}  // namespace platform::db
