#include "server/depozite.h"

#include "platform/os/eroare.h"
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server {

bool depozitValid(int depozit)
{
    return depozit >= DepozitMinim && depozit <= DepozitMaxim;
}

QString numeTabelStocDepozit(int depozit)
{
    if (!depozitValid(depozit))
        throw platform::Eroare(platform::err::ArgumentGresit,
                               QStringLiteral("Depozit invalid: %1 (se admit numere intre %2 si %3)")
                                   .arg(depozit).arg(DepozitMinim).arg(DepozitMaxim),
                               QStringLiteral("server"));
    return QStringLiteral("[%1]").arg(depozit);
}

void creeazaTabelStocDepozit(const QSqlDatabase &db, int depozit)
{
    // Stock may go negative (book stock is signed), so Stoc has no lower bound. R is reserved
    // stock that a take never touches; C is the quantity on order.
    executa(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                               " COD TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ").arg(numeTabelStocDepozit(depozit)) +
                    schema::checkCod(QStringLiteral("COD")) +
                    QStringLiteral(","
                                   " Stoc REAL NOT NULL DEFAULT 0,"
                                   " R REAL NOT NULL DEFAULT 0,"
                                   " C REAL NOT NULL DEFAULT 0"
                                   ")"));
}

void adaugaDepozit(const QSqlDatabase &db, int depozit, const QString &denumire, bool custodie)
{
    // Checked before the insert so a bad number gives the same answer as for the table.
    numeTabelStocDepozit(depozit);
    executa(db,
            QStringLiteral("INSERT INTO Depozite (Depozit, [Denumire Depozit], Custodie) VALUES (?, ?, ?)"),
            {depozit, denumire, custodie ? 1 : 0});
    creeazaTabelStocDepozit(db, depozit);
    // The per-depot triggers of the groups that move a depot's stock from the server.
    executaToate(db, schema::triggeriDepozitProductie(depozit));
}

}  // namespace server
