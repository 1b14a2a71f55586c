// The marks of the headers Start numbered and no save wrote yet (AnteteNesalvate, read by
// server/blocare.h's antetNesalvat): one row per such key, with its header table. Start writes
// the mark before the header, each family's save deletes it, and the header's delete takes it
// along.
//
// A table of its own rather than a column of each header: the headers keep their columns (their
// readers take some by position), the mark is keyed as the lock rows are (one namespace of keys),
// and its rule is one trigger on both engines: no mark may be written for a key that is already a
// header. So a saved document, validated or not, cannot be made to look never saved, by the
// program or by a client role of a server writing the table by hand, and go with a purge or
// through a closed period's delete trigger; a mark may always be deleted (the document is then
// kept as saved).
//
// A file made before the marks holds its never-saved headers unmarked: when the table is made,
// the headers the rule of those versions called never saved (a key a lock row or open stock
// moves name, with no value, no line and no text line) are marked, and only those.
#include "server/blocare_antete.h"
#include "server/executie.h"
#include "server/schema.h"

namespace server::schema {

namespace {

// The rule of the versions before the marks: a header some computer holds, with nothing a save
// writes (no value, no line, no text line).
QString nesalvatDupaContinut(const AntetNumerotat &a)
{
    const QString cheie = QStringLiteral("h.[%1]").arg(QLatin1String(a.cheie));
    QString sql = QStringLiteral("(EXISTS (SELECT 1 FROM Lockup k WHERE k.Document = %1)"
                                 " OR EXISTS (SELECT 1 FROM MiscariDeschise m WHERE m.Document = %1))"
                                 " AND NOT EXISTS (SELECT 1 FROM [%2] l WHERE l.[%3] = %1)"
                                 " AND NOT EXISTS (SELECT 1 FROM [Linii_Text] t WHERE t.Document = %1)")
                      .arg(cheie, QLatin1String(a.linii), QLatin1String(a.cheieLinii));
    if (a.valoare)
        sql += QStringLiteral(" AND coalesce(h.[%1], 0) = 0").arg(QLatin1String(a.valoare));
    return sql;
}

}  // namespace

void anteteNesalvate(const QSqlDatabase &db)
{
    const bool noua = !tabelExista(db, QStringLiteral("AnteteNesalvate"));
    executa(db, QStringLiteral("CREATE TABLE IF NOT EXISTS AnteteNesalvate ("
                               " Document TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                               " Tabel TEXT NOT NULL COLLATE NOCASE)"));
    // Before the trigger below, which refuses a mark for an existing header.
    if (noua)
        for (const AntetNumerotat &a : AnteteNumerotate)
            executa(db, QStringLiteral("INSERT INTO AnteteNesalvate (Document, Tabel) SELECT h.[%1], '%2' FROM [%2] h WHERE %3"
                                       " ON CONFLICT DO NOTHING")
                            .arg(QLatin1String(a.cheie), QLatin1String(a.antet), nesalvatDupaContinut(a)));

    QStringList existente;
    QStringList sql;
    for (const AntetNumerotat &a : AnteteNumerotate) {
        const QString antet = QLatin1String(a.antet);
        const QString cheie = QLatin1String(a.cheie);
        existente << QStringLiteral("EXISTS (SELECT 1 FROM [%1] h WHERE h.[%2] = NEW.Document)").arg(antet, cheie);
        const QString nume = QStringLiteral("trg_%1_nesalvat_ad").arg(antet);
        sql << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nume)
            << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON [%2] BEGIN"
                              " DELETE FROM AnteteNesalvate WHERE Document = OLD.[%3] AND Tabel = '%2'; END")
                   .arg(nume, antet, cheie);
    }
    const QString cond = existente.join(QStringLiteral(" OR "));
    for (const char *eveniment : {"INSERT", "UPDATE"}) {
        const QString nume = QStringLiteral("trg_AnteteNesalvate_%1").arg(QString::fromLatin1(eveniment).left(1).toLower());
        sql << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nume)
            << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON AnteteNesalvate WHEN %3"
                              " BEGIN SELECT RAISE(ABORT, '%4'); END")
                   .arg(nume, QLatin1String(eveniment), cond, QLatin1String(MesajAntetSalvat));
    }
    executaToate(db, sql);
}

}  // namespace server::schema
