#include "server/fisatdetaliat.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace server {

namespace {

constexpr int AdancimeMaxima = 20;

struct Linie {
    QString cod;
    QString tip;
    double cantitate = 0;
    QVariant pret;
};

// The sheet's quantity (0 when there is no sheet) and its lines in line order.
double citesteFisa(QSqlDatabase &db, const QString &cod, QList<Linie> &linii, bool doarActiva)
{
    QSqlQuery q(db);
    q.prepare(doarActiva ? QStringLiteral("SELECT Cantitate FROM pFT WHERE Cod = ? AND Inactiv = 0")
                         : QStringLiteral("SELECT Cantitate FROM pFT WHERE Cod = ?"));
    q.addBindValue(cod);
    if (!q.exec() || !q.next())
        return 0;
    const double cantitate = q.value(0).toDouble();
    QSqlQuery l(db);
    l.prepare(QStringLiteral("SELECT Cod, Tip, Cantitate, Pret FROM pLFT WHERE CodP = ? ORDER BY Crt"));
    l.addBindValue(cod);
    if (l.exec()) {
        while (l.next())
            linii.append({l.value(0).toString(), l.value(1).toString().toUpper(), l.value(2).toDouble(), l.value(3)});
    }
    return cantitate;
}

void exploda(QSqlDatabase &db, const QString &radacina, const QString &cod, double multiplicator, QStringList &drum,
             QList<QVariantList> &randuri, bool doarActiva)
{
    QList<Linie> linii;
    const double cantitateFisa = citesteFisa(db, cod, linii, doarActiva);
    if (cantitateFisa == 0)
        return;
    drum.append(cod.toUpper());
    for (const Linie &linie : linii) {
        const double q = linie.cantitate / cantitateFisa * multiplicator;
        if (linie.tip == QLatin1String("P") && !drum.contains(linie.cod.toUpper()) && drum.size() <= AdancimeMaxima) {
            QList<Linie> sub;
            if (citesteFisa(db, linie.cod, sub, true) != 0) {
                exploda(db, radacina, linie.cod, q, drum, randuri, true);
                continue;
            }
        }
        randuri.append({radacina, linie.cod, linie.tip, q, linie.pret});
    }
    drum.removeLast();
}

}  // namespace

QList<QVariantList> fisatdetaliat(QSqlDatabase &db, const QVariantList &argumente)
{
    QList<QVariantList> randuri;
    if (argumente.isEmpty() || argumente.first().isNull())
        return randuri;
    const QString cod = argumente.first().toString().trimmed();
    QStringList drum;
    // The asked sheet is exploded whether it is active or not; sub-sheets only when active.
    exploda(db, cod, cod, 1.0, drum, randuri, false);
    return randuri;
}

}  // namespace server
