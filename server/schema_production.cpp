// Group 9, production: the phase rows of technical-sheet lines (sal_liniiFT), the columns the
// production-note lines carry (name, price, planned quantity and price), the line kind "T" that
// stored sheets may hold, and the triggers that keep the live stock of a depot equal to the book
// stock of its production notes when a note is deleted.
//
// pFT, pLFT (group 3) and pNp, pNpL (group 4) are older than this group; a file made before
// them gains the new columns here, rows kept.
#include "server/conexiune.h"
#include "server/depozite.h"
#include "server/executie.h"
#include "server/schema.h"

#include <QSqlQuery>

namespace server::schema {

namespace {

// A pLFT made before kind "T" was admitted is built anew with the wider check. No phase row
// refers to it yet (they come with this group), so the rows move as they are.
void migreazaLiniiFisa(const QSqlDatabase &db)
{
    // A PostgreSQL server's databases were all made in today's shape.
    if (estePostgres(db))
        return;
    const QString sql = valoareScalara(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'pLFT'"))
                            .toString();
    if (sql.isEmpty() || sql.contains(QStringLiteral("'T'")))
        return;
    executaToate(db, {
        QStringLiteral("DROP TABLE IF EXISTS pLFT_nou"),
        tabelLiniiFisa(QStringLiteral("pLFT_nou")),
        QStringLiteral("INSERT INTO pLFT_nou (IdL, CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip)"
                       " SELECT IdL, CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip FROM pLFT"),
        QStringLiteral("DROP TABLE pLFT"),
        QStringLiteral("ALTER TABLE pLFT_nou RENAME TO pLFT"),
    });
}

}  // namespace

QString tabelLiniiFisa(const QString &nume)
{
    // Kind "T" is only ever read back: a stored line may carry it, no screen writes it.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                          " IdL INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " CodP TEXT NOT NULL COLLATE NOCASE REFERENCES pFT (Cod) ON DELETE CASCADE,"
                          " Crt INTEGER NOT NULL,"
                          " Cod TEXT COLLATE NOCASE,"
                          " Denumire TEXT,"
                          " Cantitate REAL,"
                          " Pret REAL,"
                          " Faza INTEGER,"
                          " Tip TEXT COLLATE NOCASE CHECK (Tip IN ('P','R','O','T')),"
                          " UNIQUE (CodP, Crt))")
        .arg(nume);
}

QStringList triggeriDepozitProductie(int depozit)
{
    const QString stoc = numeTabelStocDepozit(depozit);
    const QString n = QString::number(depozit);
    return {
        // A note being deleted (Ec 255) gives its materials back and takes its residues again,
        // the reverse of what its start and its line changes moved.
        QStringLiteral("DROP TRIGGER IF EXISTS trg_np_%1_ad").arg(n),
        QStringLiteral("CREATE TRIGGER trg_np_%1_ad AFTER DELETE ON pNpL"
                       " WHEN (SELECT Ec FROM pNp WHERE Id = old.Id) = 255 AND (SELECT Dep FROM pNp WHERE Id = old.Id) = %1"
                       " BEGIN UPDATE %2 SET Stoc = Stoc + CASE upper(old.Tip) WHEN 'P' THEN coalesce(old.Cantitate, 0)"
                       " WHEN 'R' THEN -coalesce(old.Cantitate, 0) ELSE 0 END WHERE COD = old.Cod; END")
            .arg(n, stoc),
        // The product made entered the depot when the note was started.
        QStringLiteral("DROP TRIGGER IF EXISTS trg_nph_%1_ad").arg(n),
        QStringLiteral("CREATE TRIGGER trg_nph_%1_ad AFTER DELETE ON pNp WHEN old.Dep = %1"
                       " BEGIN UPDATE %2 SET Stoc = Stoc - coalesce(old.Cantitate, 0) WHERE COD = old.Cod; END")
            .arg(n, stoc),
    };
}

QStringList stergeTriggeriDepozitProductie(int depozit)
{
    numeTabelStocDepozit(depozit);   // only a valid depot number names a trigger
    const QString n = QString::number(depozit);
    return {QStringLiteral("DROP TRIGGER IF EXISTS trg_np_%1_ad").arg(n),
            QStringLiteral("DROP TRIGGER IF EXISTS trg_nph_%1_ad").arg(n)};
}

void production(const QSqlDatabase &db)
{
    migreazaLiniiFisa(db);
    for (const char *coloana : {"Denumire TEXT", "Pret REAL", "Scriptic REAL", "PretScriptic REAL"}) {
        const QString definitie = QString::fromLatin1(coloana);
        if (!coloanaExista(db, QStringLiteral("pNpL"), definitie.section(u' ', 0, 0)))
            executa(db, QStringLiteral("ALTER TABLE pNpL ADD COLUMN ") + definitie);
    }
    executaToate(db, {
        // The phases of a sheet line go with it, so a re-save that rewrites the lines leaves
        // no phase row behind.
        QStringLiteral("CREATE TABLE IF NOT EXISTS sal_liniiFT ("
                       " IdL INTEGER NOT NULL REFERENCES pLFT (IdL) ON DELETE CASCADE,"
                       " Cod TEXT COLLATE NOCASE,"
                       " Minu REAL,"
                       " Faza INTEGER,"
                       " Crt INTEGER,"
                       " CrtL INTEGER)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS sal_liniiFT_IdL ON sal_liniiFT (IdL, Crt)"),
        // A product's notes are found through the browser's sort index on the code (code, key).
        QStringLiteral("DROP INDEX IF EXISTS pNp_Cod"),
        // A deleted note takes its cost-centre row with it.
        QStringLiteral("DROP TRIGGER IF EXISTS trg_pNp_ad"),
        QStringLiteral("CREATE TRIGGER trg_pNp_ad AFTER DELETE ON pNp BEGIN DELETE FROM yC3 WHERE Document = old.Id; END"),
    });
    // Depots that exist already get their note triggers in the schema's last pass over the depots
    // (creeazaDeclansatoareDepozite), with every other subsystem's.
}

}  // namespace server::schema
