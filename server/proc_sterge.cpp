/*
 * Turns one call into the removal of one record, after checking that nothing else in the database
 * still holds its key. Sterge reads the parameters, compares the database name, opens a savepoint
 * and picks a helper by kind. Most helpers look the record up first, then pass folosit a list of
 * table and column pairs, and delete only if no pair matches. A refusal is an exception, so it
 * leaves Sterge before the savepoint is released. The sheet and employee helpers delete without
 * looking for uses.
 */
#include "server/proc_sterge.h"
#include "platform/db/structura.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/depozite.h"

namespace server {

namespace {

using platform::db::Legatura;

// A place where a record may be used: a table, the column holding the code, and an optional
// extra condition on fixed values (document classes).
struct Folosire {
    const char *tabel;
    const char *coloana;
    // Pasted into the SQL as written, so it has to be a constant; nullptr makes a row of any class
    // count as a use.
    const char *conditie = nullptr;
};

using platform::db::coloanaExista;
using platform::db::tabelExista;

// The statement must hold exactly one placeholder, which takes the key; only the presence of a
// first row matters, not its content.
bool existaRand(Legatura &l, const QString &sql, const QVariant &cheie)
{
    return !l.Execute(sql, {cheie})->Eof();
}

// Whether any of the places holds the key. Table and column names come from the lists below,
// never from data; the key is bound.
bool folosit(Legatura &l, std::initializer_list<Folosire> locuri, const QVariant &cheie)
{
    for (const Folosire &f : locuri) {
        const QString tabel = QString::fromLatin1(f.tabel);
        const QString coloana = QString::fromLatin1(f.coloana);
        // A missing table or column counts as no use. Without this test the query would fail on a
        // database that lacks one of the listed tables.
        if (!tabelExista(l, tabel) || !coloanaExista(l, tabel, coloana))
            continue;
        QString sql = QStringLiteral("SELECT 1 FROM [%1] WHERE [%2] = ?").arg(tabel, coloana);
        // For {"CC", "Tert", "EC = 160"} the statement becomes SELECT 1 FROM [CC] WHERE [Tert] = ?
        // AND EC = 160, then LIMIT 1.
        if (f.conditie)
            sql += QStringLiteral(" AND ") + QString::fromLatin1(f.conditie);
        if (existaRand(l, sql + QStringLiteral(" LIMIT 1"), cheie))
            return true;
    }
    return false;
}

// Being noreturn, it ends the helper that calls it, so the DELETE written after each use check is
// reached only when no use was found.
[[noreturn]] void refuza(const char *text)
{
    throw platform::Eroare(EroareInFolosinta, QString::fromLatin1(text), QStringLiteral("Sterge"));
}

void stergeAgent(Legatura &l, int agent)
{
    // Tested before the uses: a code with no record ends in success even if documents still
    // mention it.
    if (!existaRand(l, QStringLiteral("SELECT 1 FROM Agenti WHERE Agent = ?"), agent))
        return;
    if (folosit(l,
                {{"Magazine", "Agent"}, {"Furnizori", "Agent"}, {"CAP_IESIRI", "Agent"}, {"CapDocInt", "Agent"},
                 {"CapDocIntE", "Agent"}, {"CC", "Agent"}, {"CapPlati", "Agent"}, {"CapIncasari", "Agent"}},
                agent))
        refuza("Agentul este folosit in documente sau la terti si nu poate fi sters!");
    l.Execute(QStringLiteral("DELETE FROM Agenti WHERE Agent = ?"), {agent});
}

void stergeFurnizor(Legatura &l, const QString &cod)
{
    if (!existaRand(l, QStringLiteral("SELECT 1 FROM Furnizori WHERE Furnizor = ?"), cod))
        return;
    // CapDocIntE, CC and LiniiCorectii hold supplier and client rows in the same column, told
    // apart by class. Without the conditions, a client with the same code would block the
    // supplier's deletion.
    if (folosit(l,
                {{"CapDocInt", "Furnizor"}, {"CapDocIntE", "Furnizor", "EC IN (63, 87, 88, 89)"}, {"Cap INTRARI", "Furnizor"},
                 {"CapPlati", "Tert"}, {"PlatiDefalcate", "Furnizor"}, {"CC", "Tert", "EC = 160"},
                 {"LiniiCorectii", "Cod Tert", "Ec IN (202, 203)"}},
                cod))
        refuza("Furnizorul are documente si nu poate fi sters!");
    l.Execute(QStringLiteral("DELETE FROM Furnizori WHERE Furnizor = ?"), {cod});
}

void stergeClient(Legatura &l, const QString &cod)
{
    if (!existaRand(l, QStringLiteral("SELECT 1 FROM Magazine WHERE Magazin = ?"), cod))
        return;
    // The same shared tables as for suppliers, with the client classes: 161 instead of 160 in CC,
    // 200 and 201 instead of 202 and 203 in LiniiCorectii.
    if (folosit(l,
                {{"CAP_IESIRI", "Client"}, {"CapDocIntE", "Furnizor", "EC IN (13, 77, 78, 79)"}, {"CapIncasari", "Tert"},
                 {"IncasariDefalcate", "Magazin"}, {"CC", "Tert", "EC = 161"},
                 {"LiniiCorectii", "Cod Tert", "Ec IN (200, 201)"}},
                cod))
        refuza("Clientul are documente si nu poate fi sters!");
    l.Execute(QStringLiteral("DELETE FROM Magazine WHERE Magazin = ?"), {cod});
}

void stergeProdus(Legatura &l, const QString &cod)
{
    if (!existaRand(l, QStringLiteral("SELECT 1 FROM CoduriProdus WHERE [Cod Produs] = ?"), cod))
        return;
    // pFT is matched on Cod, the column stergeFisa deletes by, so a product with its own technical
    // sheet is refused until that sheet is deleted. pLFT is matched on Cod, not on CodP, which
    // ties a line to its sheet.
    if (folosit(l,
                {{"Linii_IESIRI", "Cod Produs"}, {"Linii DocInt", "Cod Produs"}, {"Linii DocIntE", "Cod Produs"},
                 {"Linii Intrari", "Cod Produs"}, {"LiniiBonC", "Cod Produs"}, {"LiniiTransfer", "Cod Produs"},
                 {"LiniiInv", "Cod Produs"}, {"pNpL", "Cod"}, {"pLFT", "Cod"}, {"CL", "Cod"},
                 {"LPL", "Cod"}, {"pFT", "Cod"}, {"pNp", "Cod"}},
                cod))
        refuza("Produsul este folosit in documente sau are stoc si nu poate fi sters!");

    // The depots' stock tables: stock anywhere refuses; zero rows go with the product.
    QList<int> depozite;
    if (tabelExista(l, QStringLiteral("Depozite"))) {
        auto rs = l.Execute(QStringLiteral("SELECT Depozit FROM Depozite ORDER BY Depozit"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const int d = rs->Fields(0).Value().toInt();
            // Depots without a stock table are left out here, because both loops below query the
            // table of every depot in the list.
            if (depozitValid(d) && tabelExista(l, QString::number(d)))
                depozite << d;
        }
    }
    // All depots are checked before the first stock row is deleted, so stock in the last one still
    // refuses with nothing removed.
    for (int d : depozite) {
        // The test is <> 0, so negative stock refuses as well: -2 blocks the deletion just as 5
        // does.
        if (existaRand(l, QStringLiteral("SELECT 1 FROM %1 WHERE COD = ? AND Stoc <> 0").arg(numeTabelStocDepozit(d)),
                       cod))
            refuza("Produsul este folosit in documente sau are stoc si nu poate fi sters!");
    }
    for (int d : depozite)
        l.Execute(QStringLiteral("DELETE FROM %1 WHERE COD = ?").arg(numeTabelStocDepozit(d)), {cod});
    l.Execute(QStringLiteral("DELETE FROM StatisticaProduse WHERE [Cod Produs] = ?"), {cod});
    l.Execute(QStringLiteral("DELETE FROM CoduriProdus WHERE [Cod Produs] = ?"), {cod});
}

void stergeCont(Legatura &l, const QString &cont)
{
    if (!existaRand(l, QStringLiteral("SELECT 1 FROM zConta_Plan WHERE Cont = ?"), cont))
        return;
    // One table may appear several times, once for each column that can hold an account; a match
    // in a single column is enough to refuse.
    if (folosit(l,
                {{"zContaLinii_I", "Cont"}, {"YCR", "Cont"}, {"yC3", "Cont"}, {"TipuriProduse", "Cont"},
                 {"TipuriProduse", "Cont Cheltuiala"}, {"TipuriProduse", "Cont Venit"}, {"Categorie Client", "Cont"},
                 {"Categorie Furnizor", "Cont"}, {"TipuriBonConsum", "Cont"}, {"mf_Coduri", "ContA"},
                 {"mf_Coduri", "ContAm"}, {"mf_Coduri", "ContC"}, {"mf_Coduri", "ContR"}, {"sal_sal", "ContR"}, {"sal_sal", "ContG"}},
                cont))
        refuza("Contul este folosit si nu poate fi sters!");
    l.Execute(QStringLiteral("DELETE FROM zConta_Plan WHERE Cont = ?"), {cont});
}

void stergeFisa(Legatura &l, const QString &cod)
{
    // The lines go by the cascade; deleted here as well so that a file made without foreign
    // keys switched on keeps no orphan lines.
    l.Execute(QStringLiteral("DELETE FROM pLFT WHERE CodP = ?"), {cod});
    l.Execute(QStringLiteral("DELETE FROM pFT WHERE Cod = ?"), {cod});
}

void stergeMijlocFix(Legatura &l, const QString &cod)
{
    // The table test must come first: || stops there when mf_Coduri is missing, and the lookup
    // would otherwise fail.
    if (!tabelExista(l, QStringLiteral("mf_Coduri")) ||
        !existaRand(l, QStringLiteral("SELECT 1 FROM mf_Coduri WHERE Cod = ?"), cod))
        return;
    // Either sign is enough: a filled LastClose on the asset's own row, or a row in mf_tranzactii.
    if (existaRand(l, QStringLiteral("SELECT 1 FROM mf_Coduri WHERE Cod = ? AND LastClose IS NOT NULL"), cod) ||
        folosit(l, {{"mf_tranzactii", "Cod"}}, cod))
        refuza("Mijlocul fix are operatii inregistrate si nu poate fi sters!");
    l.Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod = ?"), {cod});
}

void stergeAngajat(Legatura &l, const QString &cod)
{
    // An unknown code simply deletes no rows, so no lookup is needed; a database without this
    // table counts as success.
    if (tabelExista(l, QStringLiteral("sal_pers")))
        l.Execute(QStringLiteral("DELETE FROM sal_pers WHERE Cod = ?"), {cod});
}

}  // namespace

void Sterge(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("Sterge"),
                       {
                           {QStringLiteral("NumeSoc"), TipParametru::Text, 50},
                           {QStringLiteral("what"), TipParametru::Intreg},
                           {QStringLiteral("varInt"), TipParametru::Intreg},
                           {QStringLiteral("varString"), TipParametru::Text, 50},
                       },
                       parametri);

    // The connection's database is "<Societate>_<Exercitiu>" (a folder's file, a server's
    // schema): a client pointed at another company-year must not delete here.
    const QString baza = legatura.DefaultDatabase();
    // Checked before the savepoint and before any deletion; only letter case may differ, so
    // "Firma_2024" matches "FIRMA_2024" but not "Firma_2025".
    if (baza.compare(apel.cheie(QStringLiteral("NumeSoc")), Qt::CaseInsensitive) != 0)
        throw platform::Eroare(EroareBazaGresita, QStringLiteral("Baza de date nu corespunde societatii curente!"),
                               QStringLiteral("Sterge"));

    PunctSalvare unitate(legatura);
    const QString cod = apel.cheie(QStringLiteral("varString"));
    // Only the agent branch reads varInt; the others use the text code, and the field a kind does
    // not use is ignored.
    switch (apel.intreg(QStringLiteral("what"))) {
    case TipStergere::Agent: stergeAgent(legatura, apel.intreg(QStringLiteral("varInt"))); break;
    case TipStergere::Furnizor: stergeFurnizor(legatura, cod); break;
    case TipStergere::Client: stergeClient(legatura, cod); break;
    case TipStergere::Produs: stergeProdus(legatura, cod); break;
    case TipStergere::Cont: stergeCont(legatura, cod); break;
    case TipStergere::FisaTehnologica: stergeFisa(legatura, cod); break;
    case TipStergere::MijlocFix: stergeMijlocFix(legatura, cod); break;
    case TipStergere::Angajat: stergeAngajat(legatura, cod); break;
    // Kinds are not contiguous: 5, 6, 7 and 9 end here too, as an error rather than a silent
    // success.
    default:
        throw platform::Eroare(EroareTipStergere, QStringLiteral("Tip de stergere necunoscut"), QStringLiteral("Sterge"));
    }
    // Reached only when the chosen helper returns normally, which includes the case of a record
    // that was not found.
    unitate.elibereaza();
}

}  // namespace server
