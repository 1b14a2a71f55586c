// Demo rows of the shell: the depots with their live stock tables.
#include "server/demo.h"
#include "server/depozite.h"
#include "server/executie.h"

namespace server::demo {

void shell(const QSqlDatabase &db, int /*an*/)
{
    adaugaDepozit(db, 1, QStringLiteral("Central"));
    adaugaDepozit(db, 2, QStringLiteral("Magazin"));
    adaugaDepozit(db, 3, QStringLiteral("Custodie Alfa"), true);

    // Every depot holds a row for every demo product, as a product added later gets one in
    // each depot. The quantities are the opening stock of depots 1 and 2; the receipts that
    // justify them come with the stock documents' demo rows, which then recompute the stock.
    struct Stoc {
        const char *cod;
        double depozit1;
        double depozit2;
    };
    const Stoc stocuri[] = {
        {"P1", 1000, 100}, {"P2", 1000, 0}, {"M1", 50, 0}, {"PF1", 0, 0}, {"S1", 0, 0}, {"K1", 0, 0},
        {"AB1", 40, 0}, {"AB2", 300, 0},
    };
    for (const Stoc &s : stocuri) {
        const double cantitati[] = {s.depozit1, s.depozit2, 0};
        for (int depozit = 1; depozit <= 3; ++depozit)
            executa(db, QStringLiteral("INSERT INTO %1 (COD, Stoc) VALUES (?, ?)").arg(numeTabelStocDepozit(depozit)),
                    {QString::fromLatin1(s.cod), cantitati[depozit - 1]});
    }
}

}  // namespace server::demo
