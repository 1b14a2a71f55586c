/*
 * Adds and removes depots, keeping three things in step: the Depozite row, the stock table named
 * after the depot's number, and the triggers that belong to it. Both procedures turn the number
 * into a table name through numeTabelStocDepozit before any SQL uses it. Adding builds row, table,
 * then triggers; removing first looks for uses of the depot, then takes triggers, table,
 * statistics and finally the row away. Neither opens a savepoint, so both lean on the caller's
 * transaction to undo a half-done call.
 */
#include "server/proc_depozit.h"
#include "platform/db/structura.h"

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/depozite.h"
#include "server/schema.h"
#include "server/schema_pg.h"

namespace server {

namespace {

using platform::db::tabelExista;

// Tells only whether the query gives a row; the selected values don't matter, which is why callers
// select a constant 1.
bool existaRand(platform::db::Legatura &legatura, const QString &sql, const QVariantList &valori)
{
    return !legatura.Execute(sql, valori)->Eof();
}

// Where a depot number is used: (table, column). Tables that do not exist yet hold nothing.
const std::pair<const char *, const char *> Folosiri[] = {
    {"CAP_IESIRI", "Depozit"},  {"CapDocInt", "Depozit"},     {"CapDocIntE", "Depozit"},
    {"CapBonConsum", "Depozit"}, {"CapTransF", "Depozit"},     {"CapTransF", "CatreDepozit"},
    {"Lockup", "Depozit"},       {"CC", "Depozit"},            {"CapInventar", "Depozit"},
};

}  // namespace

void AdaugaDepozit(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("AdaugaDepozit"),
                       {{QStringLiteral("Depozit"), TipParametru::Intreg},
                        {QStringLiteral("Denumire"), TipParametru::Text, 50},
                        {QStringLiteral("Custodie"), TipParametru::Intreg}},
                       parametri);
    const int depozit = apel.intreg(QStringLiteral("Depozit"));
    // Trimmed before the test, so a name made of spaces is refused as empty and a good one is
    // stored without outer spaces.
    const QString denumire = apel.text(QStringLiteral("Denumire")).trimmed();
    // Checked first: the number becomes a table name.
    const QString stoc = numeTabelStocDepozit(depozit);
    if (denumire.isEmpty())
        refuzaParametri(QStringLiteral("AdaugaDepozit"), QStringLiteral("Denumire"),
                        QStringLiteral("Depozitul nu are denumire. Scrieti denumirea si incercati din nou."));
    // Asked before the insert, so that a number in use is answered with its own error code and
    // message rather than a database error.
    if (existaRand(legatura, QStringLiteral("SELECT 1 FROM Depozite WHERE Depozit = ?"), {depozit}))
        throw platform::Eroare(EroareDepozitExistent, QStringLiteral("Depozitul exista deja!"),
                               QStringLiteral("AdaugaDepozit"));
    // Custodie is stored as 0 or 1; any non-zero value from the caller becomes 1.
    legatura.Execute(QStringLiteral("INSERT INTO Depozite (Depozit, [Denumire Depozit], Custodie) VALUES (?, ?, ?)"),
                     {depozit, denumire, apel.intreg(QStringLiteral("Custodie")) != 0 ? 1 : 0});
    // The same columns as creeazaTabelStocDepozit (server/depozite.cpp) makes on a server file.
    legatura.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                                    " COD TEXT NOT NULL PRIMARY KEY COLLATE NOCASE CHECK (COD = trim(COD)),"
                                    " Stoc REAL NOT NULL DEFAULT 0,"
                                    " R REAL NOT NULL DEFAULT 0,"
                                    " C REAL NOT NULL DEFAULT 0)")
                         .arg(stoc));
    // Runs after CREATE TABLE, so the callback, which looks tables up in the database itself,
    // already finds the new depot's table.
    schema::executaDefinitii(legatura, declansatoareDepozit(depozit, [&legatura](const QString &tabel) {
                            return tabelExista(legatura, tabel);
                        }));
}

// Refuses a depot in use, otherwise removes all that belongs to it. The statistics test comes
// after the triggers and the stock table are dropped, so on an error the caller must roll back its
// transaction; carrying on would leave a Depozite row without its table.
void StergeDepozit(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("StergeDepozit"), {{QStringLiteral("Depozit"), TipParametru::Intreg}},
                       parametri);
    const int depozit = apel.intreg(QStringLiteral("Depozit"));
    const QString stoc = numeTabelStocDepozit(depozit);
    if (!existaRand(legatura, QStringLiteral("SELECT 1 FROM Depozite WHERE Depozit = ?"), {depozit}))
        return;
    // Built once because three different tests below refuse with the same answer.
    const platform::Eroare folosit(EroareDepozitFolosit, QStringLiteral("Depozitul este folosit si nu poate fi sters!"),
                                   QStringLiteral("StergeDepozit"));
    // The table is looked up first since a query on a missing one would fail. CapTransF is listed
    // with two columns, so a depot counts as used whether goods left it or came to it.
    for (const auto &[tabel, coloana] : Folosiri) {
        if (tabelExista(legatura, QLatin1String(tabel)) &&
            existaRand(legatura, QStringLiteral("SELECT 1 FROM [%1] WHERE [%2] = ? LIMIT 1").arg(QLatin1String(tabel), QLatin1String(coloana)),
                       {depozit}))
            throw folosit;
    }
    // The lookup takes the bare number, such as 7, while stoc is the form written into SQL. The
    // answer is kept because both the stock test and the drop need it.
    const bool areTabel = tabelExista(legatura, QString::number(depozit));
    // Product rows standing at 0 don't hold the depot back; a negative stock does, just like a
    // positive one.
    if (areTabel && existaRand(legatura, QStringLiteral("SELECT 1 FROM %1 WHERE Stoc <> 0 LIMIT 1").arg(stoc), {}))
        throw folosit;
    // Before the table goes: the depot's product trigger would otherwise fail every new product.
    schema::executaDefinitii(legatura, stergeDeclansatoareDepozit(depozit));
    if (areTabel)
        legatura.Execute(QStringLiteral("DROP TABLE %1").arg(stoc));
    // Statistics rows with figures are history; empty ones only describe the depot and go.
    if (tabelExista(legatura, QStringLiteral("StatisticaProduse"))) {
        // A NULL figure counts as 0: a row with NULL and 0 is deleted below, while one with 0 and
        // -2 stops the removal.
        if (existaRand(legatura,
                       QStringLiteral("SELECT 1 FROM StatisticaProduse WHERE IdDepozit = ? AND"
                                      " (coalesce([SI Luna Cantitativ], 0) <> 0 OR coalesce([Stoc Cantitativ], 0) <> 0) LIMIT 1"),
                       {depozit}))
            throw folosit;
        legatura.Execute(QStringLiteral("DELETE FROM StatisticaProduse WHERE IdDepozit = ?"), {depozit});
    }
    schema::executaDefinitii(legatura, schema::stergeTriggeriDepozitProductie(depozit));
    // The row goes last. It is what the test at the top looks for, so a repeated call finds
    // nothing and returns without an error.
    legatura.Execute(QStringLiteral("DELETE FROM Depozite WHERE Depozit = ?"), {depozit});
}

}  // namespace server
