/*
 * Gives every depot its own stock table and the SQL triggers that keep that table in step with
 * documents. Work on a depot runs in a fixed order: the number is checked, the table is created,
 * then the trigger statements run, because some of them insert into the table straight away. The
 * statement list is built as text from the depot number and from which document tables exist. It
 * begins by dropping the depot's earlier triggers, so the same list serves a new depot and a
 * repeated pass over old ones.
 */
#include "server/depozite.h"

#include "platform/os/eroare.h"
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"
#include "server/triggere_stoc.h"

#include <QSqlQuery>

namespace server {

bool depozitValid(int depozit)
{
    // Both ends are included: 1 and 255 pass, 0 and 256 do not.
    return depozit >= DepozitMinim && depozit <= DepozitMaxim;
}

QString numeTabelStocDepozit(int depozit)
{
    if (!depozitValid(depozit))
        throw platform::Eroare(platform::err::ArgumentGresit,
                               QStringLiteral("Depozit invalid: %1 (se admit numere intre %2 si %3)")
                                   .arg(depozit).arg(DepozitMinim).arg(DepozitMaxim),
                               QStringLiteral("server"));
    // A name made only of digits is not a plain SQL identifier, so the brackets are part of the
    // result: depot 3 gives [3].
    return QStringLiteral("[%1]").arg(depozit);
}

// An existing table is left as it is, with its figures. COD is unique without regard to ASCII
// letter case, so "ab1" and "AB1" share one stock row, and the ON CONFLICT DO NOTHING inserts in
// the triggers rely on that key.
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
    // Must follow the table's creation, since the list also holds plain inserts that fill the new
    // table with the products already there.
    executaToate(db, declansatoareDepozit(depozit, [&db](const QString &tabel) { return tabelExista(db, tabel); }));
}

namespace {

// The kinds a custody note moves; a product without a row counts as moved, as in the book
// stock's recalculation.
QString felCustodie(const QString &cod)
{
    // The test is a double negative on purpose: the subquery lists products whose kind is known
    // and not movable. A product of Fel 2 is listed and stays put, while one with no product row,
    // no type row or a NULL Fel is not listed and so moves.
    return QStringLiteral("%1 NOT IN (SELECT p.[Cod Produs] FROM CoduriProdus p"
                          " INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
                          " WHERE t.Fel NOT IN (0, 1, 3, 4, 7, 8))")
        .arg(cod);
}

}  // namespace

QStringList declansatoareDepozit(int depozit, const std::function<bool(const QString &tabel)> &tabelExista)
{
    // Throws for an invalid number before any statement is built, so n below is known to be in
    // range when it is pasted into trigger names and conditions.
    const QString t = numeTabelStocDepozit(depozit);
    const QString n = QString::number(depozit);
    // The drops come first because the CREATE TRIGGER statements below have no IF NOT EXISTS and
    // would fail on a second run.
    QStringList sql = stergeDeclansatoareDepozit(depozit);
    // The "WHERE true" in the INSERT ... SELECT statements is needed: without it SQLite's parser
    // takes the ON of ON CONFLICT for a join condition.
    if (tabelExista(QStringLiteral("CoduriProdus"))) {
        // A product always has a stock row in every depot: one added later gets it from the
        // trigger, the products already there (the depot is new, or the file older than the
        // trigger) get theirs here. Rows already there, with their figures, are kept.
        sql << QStringLiteral("CREATE TRIGGER trg_stoc_%1_prod AFTER INSERT ON CoduriProdus BEGIN"
                              " INSERT INTO %2 (COD) VALUES (new.[Cod Produs]) ON CONFLICT DO NOTHING; END")
                   .arg(n, t)
            << QStringLiteral("INSERT INTO %1 (COD) SELECT [Cod Produs] FROM CoduriProdus WHERE true ON CONFLICT DO NOTHING").arg(t);
        // Likewise the depot's statistics rows, one per product and period (trg_CoduriProdus_ai
        // makes them for a product added later).
        if (tabelExista(QStringLiteral("StatisticaProduse")))
            sql << QStringLiteral("INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit,"
                                  " [SI Luna Cantitativ], [Stoc Cantitativ], PretDescarcare, Pump)"
                                  " SELECT p.[Cod Produs], l.column1, %1, 0, 0, 0, 0 FROM CoduriProdus p CROSS JOIN (%2) l"
                                  " WHERE true ON CONFLICT DO NOTHING")
                       .arg(n, schema::perioadeStatistica());
    }
    if (tabelExista(QStringLiteral("Cap INTRARI")) && tabelExista(QStringLiteral("Linii Intrari"))) {
        // The depot is read from the header, so the header must exist when a line is inserted or
        // deleted. Without it the subquery is NULL, the comparison is not true and the stock does
        // not move.
        const QString cond = QStringLiteral("(SELECT h.Depozit FROM [Cap INTRARI] h WHERE h.IdDocument = %1.IdDocument) = ") + n;
        // A line of 10 adds 10 when inserted and takes 10 away when deleted. A NULL quantity
        // counts as 0, as otherwise the sum would be NULL and break Stoc's NOT NULL.
        sql << QStringLiteral("CREATE TRIGGER trg_nir_%1_ai AFTER INSERT ON [Linii Intrari] WHEN %2 BEGIN"
                              " INSERT INTO %3 (COD) VALUES (new.[Cod Produs]) ON CONFLICT DO NOTHING;"
                              " UPDATE %3 SET Stoc = Stoc + coalesce(new.Cantitatea, 0) WHERE COD = new.[Cod Produs];"
                              " END")
                   .arg(n, cond.arg(QStringLiteral("new")), t)
            << QStringLiteral("CREATE TRIGGER trg_nir_%1_ad AFTER DELETE ON [Linii Intrari] WHEN %2 BEGIN"
                              " INSERT INTO %3 (COD) VALUES (old.[Cod Produs]) ON CONFLICT DO NOTHING;"
                              " UPDATE %3 SET Stoc = Stoc - coalesce(old.Cantitatea, 0) WHERE COD = old.[Cod Produs];"
                              " END")
                   .arg(n, cond.arg(QStringLiteral("old")), t);
    }
    if (tabelExista(QStringLiteral("CAP_IESIRI")) && tabelExista(QStringLiteral("Linii_IESIRI")) &&
        tabelExista(QStringLiteral("CoduriProdus")) && tabelExista(QStringLiteral("TipuriProduse"))) {
        // +1 for a custody note (70), -1 for its return (71), 0 for a header of another depot.
        const QString semn = QStringLiteral("(SELECT CASE WHEN h.DepCust = %1 AND h.EC = 70 THEN 1"
                                            " WHEN h.DepCust = %1 AND h.EC = 71 THEN -1 ELSE 0 END"
                                            " FROM CAP_IESIRI h WHERE h.Document = %2.Document)");
        // Deleting applies the same sign with a minus: removing a line of 4 from a return (71)
        // gives Stoc - (-1 * 4), which puts the 4 back.
        sql << QStringLiteral("CREATE TRIGGER trg_cust_%1_ai AFTER INSERT ON Linii_IESIRI"
                              " WHEN %2 <> 0 AND %4 BEGIN"
                              " INSERT INTO %3 (COD) VALUES (new.[Cod Produs]) ON CONFLICT DO NOTHING;"
                              " UPDATE %3 SET Stoc = Stoc + %2 * coalesce(new.Cantitatea, 0) WHERE COD = new.[Cod Produs];"
                              " END")
                   .arg(n, semn.arg(n, QStringLiteral("new")), t, felCustodie(QStringLiteral("new.[Cod Produs]")))
            << QStringLiteral("CREATE TRIGGER trg_cust_%1_ad AFTER DELETE ON Linii_IESIRI"
                              " WHEN %2 <> 0 AND %4 BEGIN"
                              " INSERT INTO %3 (COD) VALUES (old.[Cod Produs]) ON CONFLICT DO NOTHING;"
                              " UPDATE %3 SET Stoc = Stoc - %2 * coalesce(old.Cantitatea, 0) WHERE COD = old.[Cod Produs];"
                              " END")
                   .arg(n, semn.arg(n, QStringLiteral("old")), t, felCustodie(QStringLiteral("old.[Cod Produs]")));
        // The save writes the lines before the header, so a custody depot chosen (or changed)
        // with the header moves the lines already there: out of the old one, into the new one.
        const QString linii = QStringLiteral("(SELECT coalesce(sum(l.Cantitatea), 0) FROM Linii_IESIRI l"
                                             " WHERE l.Document = %1.Document AND l.[Cod Produs] = %2.COD AND %3)");
        const QString semnH = QStringLiteral("CASE %1.EC WHEN 70 THEN 1 WHEN 71 THEN -1 ELSE 0 END");
        const QString inDepozit = QStringLiteral("%1.DepCust = %2 AND %1.EC IN (70, 71)");
        // Each depot's trigger handles only its own side. For a note 70 with 5 pieces moved from
        // depot 2 to depot 3, depot 2's trigger subtracts 5 and depot 3's adds 5. If the class
        // goes from 70 to 71 within depot 3, both updates run there: minus 5, then minus 5 again.
        // The sum covers a product found on several lines, and IS NOT DISTINCT FROM treats two
        // NULL depots as equal, so a save that changes neither column is skipped.
        sql << QStringLiteral("CREATE TRIGGER trg_cust_%1_au AFTER UPDATE OF DepCust, EC ON CAP_IESIRI"
                              " WHEN (%2 OR %3) AND NOT (old.DepCust IS NOT DISTINCT FROM new.DepCust AND old.EC IS NOT DISTINCT FROM new.EC) BEGIN"
                              " UPDATE %4 SET Stoc = Stoc - (%5) * %6"
                              "  WHERE %2 AND COD IN (SELECT [Cod Produs] FROM Linii_IESIRI WHERE Document = old.Document);"
                              " INSERT INTO %4 (COD) SELECT [Cod Produs] FROM Linii_IESIRI"
                              "  WHERE Document = new.Document AND %3 ON CONFLICT DO NOTHING;"
                              " UPDATE %4 SET Stoc = Stoc + (%7) * %8"
                              "  WHERE %3 AND COD IN (SELECT [Cod Produs] FROM Linii_IESIRI WHERE Document = new.Document);"
                              " END")
                   .arg(n, inDepozit.arg(QStringLiteral("old"), n), inDepozit.arg(QStringLiteral("new"), n), t,
                        semnH.arg(QStringLiteral("old")),
                        linii.arg(QStringLiteral("old"), t, felCustodie(QStringLiteral("l.[Cod Produs]"))),
                        semnH.arg(QStringLiteral("new")),
                        linii.arg(QStringLiteral("new"), t, felCustodie(QStringLiteral("l.[Cod Produs]"))));
    }
    if (tabelExista(QStringLiteral("LiniiTransfer")) && tabelExista(QStringLiteral("LiniiInv")))
        sql << triggereStocDepozit(depozit);
    if (tabelExista(QStringLiteral("pNp")) && tabelExista(QStringLiteral("pNpL")))
        sql << schema::triggeriDepozitProductie(depozit);
    return sql;
}

QStringList stergeDeclansatoareDepozit(int depozit)
{
    QStringList sql;
    // Any trigger added to declansatoareDepozit under a new name must be listed here too, or the
    // next pass fails because it already exists.
    for (const char *nume : {"trg_stoc_%1_prod", "trg_nir_%1_ai", "trg_nir_%1_ad", "trg_cust_%1_ai", "trg_cust_%1_ad", "trg_cust_%1_au"})
        sql << QStringLiteral("DROP TRIGGER IF EXISTS ") + QString::fromLatin1(nume).arg(depozit);
    sql << stergeTriggereStocDepozit(depozit) << schema::stergeTriggeriDepozitProductie(depozit);
    return sql;
}

void creeazaDeclansatoareDepozite(const QSqlDatabase &db)
{
    if (!tabelExista(db, QStringLiteral("Depozite")))
        return;
    QList<int> depozite;
    // The numbers are all read before any depot is worked on, so the query is not still being
    // stepped through while tables and triggers change.
    QSqlQuery q = executa(db, QStringLiteral("SELECT Depozit FROM Depozite"));
    while (q.next())
        depozite << q.value(0).toInt();
    const auto exista = [&db](const QString &tabel) { return tabelExista(db, tabel); };
    for (int d : depozite) {
        // A NULL or non-numeric Depozit reads as 0 and is skipped here. Without this test the
        // table name would throw and the depots after it would be left undone.
        if (!depozitValid(d))
            continue;
        creeazaTabelStocDepozit(db, d);
        executaToate(db, declansatoareDepozit(d, exista));
    }
}

}  // namespace server
