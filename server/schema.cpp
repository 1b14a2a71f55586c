#include "server/schema.h"

#include "platform/os/eroare.h"
#include "server/depozite.h"
#include "server/executie.h"

namespace server {

namespace {

void puneVersiunea(const QSqlDatabase &db, int versiune)
{
    // PRAGMA takes no bound value; the number is a compile-time constant.
    executa(db, QStringLiteral("PRAGMA user_version = %1").arg(versiune));
}

bool coloanaExista(const QSqlDatabase &db, const QString &tabel, const QString &coloana)
{
    return valoareScalara(db, QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"),
                          {tabel, coloana})
               .toInt() > 0;
}

// The order lines take the order form's columns. SQLite cannot rename several
// columns and add defaults in place, so the table is built anew beside the old one, the rows are
// copied (an old line has no C flag: 0), and the new table takes the old one's name.
void migreazaLaLiniiComanda(const QSqlDatabase &db)
{
    if (!coloanaExista(db, QStringLiteral("CL"), QStringLiteral("Cod Produs")))
        return;
    executaToate(db, {
        QStringLiteral("DROP TABLE IF EXISTS CL_nou"),
        schema::tabelCL(QStringLiteral("CL_nou")),
        QStringLiteral("INSERT INTO CL_nou (Document, Crt, Cod, Denumire, Pret, Cantitate, C)"
                       " SELECT Document, Crt, [Cod Produs], [Denumire Produs], coalesce(Pret, 0), coalesce(Cantitatea, 0), 0"
                       " FROM CL"),
        QStringLiteral("DROP TABLE CL"),
        QStringLiteral("ALTER TABLE CL_nou RENAME TO CL"),
    });
}

}  // namespace

void creeazaSchemaCatalog(const QSqlDatabase &db)
{
    TranzactieScriere t(db);
    schema::catalog(db);
    puneVersiunea(db, VersiuneSchemaCatalog);
    t.commit();
}

void creeazaSchemaSocietate(const QSqlDatabase &db)
{
    TranzactieScriere t(db);
    const int versiune = valoareScalara(db, QStringLiteral("PRAGMA user_version")).toInt();
    if (versiune > VersiuneSchemaSocietate)
        throw platform::Eroare(platform::err::EroareConectare,
                               QStringLiteral("Baza de date a fost creata de o versiune mai noua a programului"),
                               QStringLiteral("server"));
    migreazaLaLiniiComanda(db);
    // Group order matters: a later group's tables and triggers may refer to earlier ones.
    schema::shell(db);
    schema::meniu(db);
    schema::masterdata(db);
    schema::browser(db);
    schema::setari(db);
    schema::tradedocs(db);
    schema::treasury(db);
    schema::fixedassets(db);
    schema::salarii(db);
    schema::stock(db);
    schema::accounting(db);
    schema::printing(db);
    creeazaTriggereDepozite(db);
    puneVersiunea(db, VersiuneSchemaSocietate);
    t.commit();
}

void optimizeaza(const QSqlDatabase &db)
{
    // A bounded sample per index keeps this quick on a large file.
    executa(db, QStringLiteral("PRAGMA analysis_limit = 1000"));
    // Only the connection's own file: an attached catalogue is read-only there.
    executa(db, QStringLiteral("ANALYZE main"));
    executa(db, QStringLiteral("PRAGMA main.optimize"));
}

}  // namespace server
