/*
 * Builds a demo company from nothing: addCompany, addUser and grantRight work on the server folder
 * first, then the company-year database is opened and filled by the PasiDemo functions. The
 * company must come first, since its id is needed for the user and the connection refuses a
 * missing database. All the demo rows are committed together.
 */
#include "server/demo.h"
#include "server/schema.h"

#include "server/conexiune.h"
#include "server/executie.h"
#include "server/provisioning.h"

namespace server {

namespace {

// The demo's rows per subsystem group, in build order.
using PasDemo = void (*)(const QSqlDatabase &db, int an);
// Order matters: accounting, for one, records piece-work on the order 'OP 1' that browser inserts.
constexpr PasDemo PasiDemo[] = {
    demo::shell,
    demo::masterdata,
    demo::browser,
    demo::setari,
    demo::tradedocs,
    demo::treasury,
    demo::fixedassets,
    demo::salarii,
    demo::stock,
    demo::accounting,
    demo::orders,
    demo::production,
    demo::currencydocs,
    demo::printing,
};

DateSocietate dateSocietateDemo()
{
    DateSocietate d;
    d.DenumireS = QStringLiteral("Demo Comert SRL");
    d.Adresa = QStringLiteral("Str. Exemplu 1");
    d.Orasul = QStringLiteral("Brasov");
    d.Judetul = QStringLiteral("Brasov");
    d.CodFiscal = QStringLiteral("RO1234567");
    d.J = QStringLiteral("J08/1/2000");
    d.Banca = QStringLiteral("Banca Demo");
    d.ContBanca = QStringLiteral("RO00DEMO0000000000000001");
    return d;
}

}  // namespace

DemoCreat createDemo(const QString &dir, int an)
{
    DemoCreat creat;
    creat.IdSocietate = addCompany(dir, QStringLiteral("DEMO"), an, QStringLiteral("CUMP"), dateSocietateDemo());
    // Takes the same name and year as addCompany, so the path leads to the database just created.
    creat.caleBaza = caleBazaSocietate(dir, QStringLiteral("DEMO"), an);

    // The one password built into the program, and only for the demo (the README says so).
    QByteArray parola("demo");
    creat.IdUtilizator = addUser(dir, creat.IdSocietate, QStringLiteral("demo"), parola, QStringLiteral("Admin"),
                                 QStringLiteral("Demo"), QStringLiteral("0000000000000"), true);
    grantRight(dir, creat.IdUtilizator, QStringLiteral("*"), QStringLiteral("*"), true);

    ConexiuneFisier soc(creat.caleBaza);
    // Declared after the connection, so it is destroyed before it, also when a step throws.
    TranzactieScriere t(soc.db());
    for (PasDemo pas : PasiDemo)
        pas(soc.db(), an);
    t.commit();
    optimizeaza(soc.db());
    return creat;
}

}  // namespace server
