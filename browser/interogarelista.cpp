#include "browser/interogarelista.h"

#include "shell/filtru.h"

#include <QDate>

namespace browser {

namespace {

// One family of statements: the select list with its tables, the two filtered columns, the
// date column of the period, and what follows the WHERE clause.
struct Familie {
    QString cap;           // SELECT ... FROM ...
    QString coloana0;      // filtered by txt(0)
    QString coloana1;      // filtered by txt(1)
    QString conditii;      // class and state conditions, starting with " AND"; may hold "?"
    QVariantList valoriConditii;
    QString coloanaData;
    QString grupare;       // " GROUP BY ..." or ""
    QString ordine;        // " ORDER BY ..."
    QString cheie;         // the key column, which orders ties
};

// The unary "+" keeps SQLite from reading the list through the class index: the classes of a
// family are nearly every row, and the index of the list's own order (date first) streams the
// rows in that order instead of sorting them all before the first one. Same rows, same order.
QString inLista(const QString &coloana, const char *clase)
{
    return QStringLiteral(" AND +%1 IN (%2)").arg(coloana, QLatin1String(clase));
}

// Classes 5, 55 and 59 list their invoiced notes (or invoices made from notes) or not, by the
// invoice toggle.
QString conditieFactura(const QString &coloana, const QString &stare, const char *toate, const char *transferate,
                        const char *netransferate)
{
    if (stare == FacturaTransferate)
        return inLista(coloana, transferate);
    if (stare == FacturaNetransferate)
        return inLista(coloana, netransferate);
    return inLista(coloana, toate);
}

Familie familieFurnizori(const FiltreLista &f)
{
    Familie fam;
    const bool grupata = f.ec != 55 && f.ec != 80;
    fam.cap = QStringLiteral("SELECT CapDocInt.[Data Documentului], CapDocInt.Document, CapDocInt.EC, CapDocInt.Furnizor,"
                             " CapDocInt.[Denumire Furnizor], CapDocInt.Depozit, ") +
              (grupata ? QStringLiteral("CapDocInt.[Valoare Neta] + CapDocInt.[Valoare TVA] AS [Valoare Document]")
                       : QStringLiteral("CapDocInt.[Valoare Neta]")) +
              QStringLiteral(", CapDocInt.Validat, CapDocInt.Transferat FROM CapDocInt");
    fam.coloana0 = QStringLiteral("CapDocInt.Document");
    fam.coloana1 = QStringLiteral("CapDocInt.[Denumire Furnizor]");
    if (f.ec != 80) {
        fam.conditii = QStringLiteral(" AND CapDocInt.Transferat LIKE ?");
        fam.valoriConditii << f.stareTransfer;
    }
    const QString ec = QStringLiteral("CapDocInt.EC");
    switch (f.ec) {
    case 55: fam.conditii += conditieFactura(ec, f.stareFactura, "55,56,57,58", "57,58", "55,56"); break;
    case 59: fam.conditii += conditieFactura(ec, f.stareFactura, "59,60,61,62", "61,62", "59,60"); break;
    case 80: fam.conditii += inLista(ec, "80,81"); break;
    case 82: fam.conditii += inLista(ec, "82,83"); break;
    case 84: fam.conditii += inLista(ec, "84"); break;
    case 85: fam.conditii += inLista(ec, "85,86"); break;
    }
    fam.coloanaData = QStringLiteral("CapDocInt.[Data Documentului]");
    fam.ordine = QStringLiteral(" ORDER BY CapDocInt.[Data Documentului], CapDocInt.Furnizor");
    fam.cheie = QStringLiteral("CapDocInt.Document");
    return fam;
}

Familie familieValuta(const FiltreLista &f)
{
    Familie fam;
    const bool cuTva = f.ec == 77 || f.ec == 87;
    fam.cap = QStringLiteral("SELECT CapDocIntE.[Data Documentului], CapDocIntE.Document, CapDocIntE.EC, CapDocIntE.Furnizor,"
                             " CapDocIntE.[Denumire Furnizor], CapDocIntE.Depozit, ") +
              (cuTva ? QStringLiteral("(CapDocIntE.[Valoare TVA] + CapDocIntE.[Valoare Neta]) / CapDocIntE.[Curs Valutar]")
                     : QStringLiteral("CapDocIntE.[Valoare Neta] / CapDocIntE.[Curs Valutar]")) +
              QStringLiteral(" AS [Valoare Document], CapDocIntE.[Tip Valuta], CapDocIntE.Validat, CapDocIntE.Transferat,"
                             " CapDocIntE.[Curs Valutar] FROM CapDocIntE");
    fam.coloana0 = QStringLiteral("CapDocIntE.Document");
    fam.coloana1 = QStringLiteral("CapDocIntE.[Denumire Furnizor]");
    if (f.ec == 63 || f.ec == 87 || f.ec == 89) {
        fam.conditii = QStringLiteral(" AND CapDocIntE.Transferat LIKE ?");
        fam.valoriConditii << f.stareTransfer;
    }
    const QString ec = QStringLiteral("CapDocIntE.EC");
    switch (f.ec) {
    case 13: fam.conditii += inLista(ec, "13"); break;
    case 63: fam.conditii += inLista(ec, "63"); break;
    case 77: fam.conditii += inLista(ec, "77,78"); break;
    case 87: fam.conditii += inLista(ec, "87,88"); break;
    case 79: fam.conditii += inLista(ec, "79"); break;
    case 89: fam.conditii += inLista(ec, "89"); break;
    }
    fam.coloanaData = QStringLiteral("CapDocIntE.[Data Documentului]");
    fam.ordine = QStringLiteral(" ORDER BY CapDocIntE.[Data Documentului], CapDocIntE.Furnizor");
    fam.cheie = QStringLiteral("CapDocIntE.Document");
    return fam;
}

Familie familieClienti(const FiltreLista &f)
{
    Familie fam;
    const bool grupata = f.ec != 5 && f.ec != 70;
    fam.cap = grupata
                  ? QStringLiteral("SELECT CAP_IESIRI.[Data Documentului], CAP_IESIRI.Document, CAP_IESIRI.EC, CAP_IESIRI.Client,"
                                   " CAP_IESIRI.[Denumire Client], CAP_IESIRI.Depozit AS Dep,"
                                   " CAP_IESIRI.[Valoare Neta] + CAP_IESIRI.[Valoare TVA] AS [Valoare Neta],"
                                   " CAP_IESIRI.Validat AS V, CAP_IESIRI.Printat AS P FROM CAP_IESIRI")
                  : QStringLiteral("SELECT CAP_IESIRI.[Data Documentului], CAP_IESIRI.Document, CAP_IESIRI.EC, CAP_IESIRI.Client,"
                                   " CAP_IESIRI.[Denumire Client], CAP_IESIRI.Depozit, CAP_IESIRI.[Valoare Neta],"
                                   " CAP_IESIRI.Validat, CAP_IESIRI.Printat FROM CAP_IESIRI");
    fam.coloana0 = QStringLiteral("CAP_IESIRI.Document");
    fam.coloana1 = QStringLiteral("CAP_IESIRI.[Denumire Client]");
    const QString ec = QStringLiteral("CAP_IESIRI.EC");
    switch (f.ec) {
    case 5: fam.conditii = conditieFactura(ec, f.stareFactura, "5,6,7,8", "7,8", "5,6"); break;
    case 70: fam.conditii = inLista(ec, "70,71"); break;
    case 9: fam.conditii = inLista(ec, "9,10,11,12"); break;
    case 72: fam.conditii = inLista(ec, "72,73"); break;
    case 74: fam.conditii = inLista(ec, "74"); break;
    case 75: fam.conditii = inLista(ec, "75,76"); break;
    }
    fam.coloanaData = QStringLiteral("CAP_IESIRI.[Data Documentului]");
    fam.ordine = QStringLiteral(" ORDER BY CAP_IESIRI.[Data Documentului], CAP_IESIRI.Client");
    fam.cheie = QStringLiteral("CAP_IESIRI.Document");
    return fam;
}

Familie familie(const FiltreLista &f, bool &gasita)
{
    gasita = true;
    Familie fam;
    switch (f.ec) {
    case 55: case 80: case 59: case 82: case 84: case 85:
        return familieFurnizori(f);
    case 13: case 63: case 79: case 89: case 77: case 87:
        return familieValuta(f);
    case 5: case 70: case 9: case 72: case 74: case 75:
        return familieClienti(f);
    case 64:
        // The first box filters the number of the document the note was made from.
        fam.cap = QStringLiteral("SELECT [Cap INTRARI].[Data Intrare Gestiune], [Cap INTRARI].Document,"
                                 " [Cap INTRARI].[Tip Document], [Cap INTRARI].IdDocument, [Cap INTRARI].EC,"
                                 " [Cap INTRARI].Furnizor, [Cap INTRARI].[Denumire Furnizor], [Cap INTRARI].Depozit,"
                                 " [Cap INTRARI].[Valoare Neta], [Cap INTRARI].Printat, [Cap INTRARI].Validat"
                                 " FROM [Cap INTRARI]");
        fam.coloana0 = QStringLiteral("[Cap INTRARI].IdDocument");
        fam.coloana1 = QStringLiteral("[Cap INTRARI].[Denumire Furnizor]");
        fam.coloanaData = QStringLiteral("[Cap INTRARI].[Data Intrare Gestiune]");
        fam.ordine = QStringLiteral(" ORDER BY [Cap INTRARI].[Data Intrare Gestiune], [Cap INTRARI].Furnizor");
        fam.cheie = QStringLiteral("[Cap INTRARI].IdDocument");
        return fam;
    case 1:
        fam.cap = QStringLiteral("SELECT CapInventar.[Data Inventar], CapInventar.IdInventar, CapInventar.Depozit,"
                                 " CapInventar.[Denumire Depozit], CapInventar.Gestionar, CapInventar.[Total Stoc],"
                                 " CapInventar.Validat, CapInventar.Printat FROM CapInventar");
        fam.coloana0 = QStringLiteral("CapInventar.Gestionar");
        fam.coloana1 = QStringLiteral("CapInventar.[Denumire Depozit]");
        fam.coloanaData = QStringLiteral("CapInventar.[Data Inventar]");
        fam.ordine = QStringLiteral(" ORDER BY CapInventar.[Data Inventar], CapInventar.Depozit");
        fam.cheie = QStringLiteral("CapInventar.IdInventar");
        return fam;
    case 2: case 3:
        // The joins leave out a voucher whose depot or type has no row.
        fam.cap = QStringLiteral("SELECT CapBonConsum.Data, CapBonConsum.IdBonConsum, CapBonConsum.Depozit,"
                                 " CapBonConsum.[Descriere Depozit], CapBonConsum.[Tip Bon Consum], CapBonConsum.Primitor,"
                                 " CapBonConsum.Valoare, CapBonConsum.Printat, CapBonConsum.Validat"
                                 " FROM CapBonConsum"
                                 " INNER JOIN Depozite ON Depozite.Depozit = CapBonConsum.Depozit"
                                 " INNER JOIN TipuriBonConsum ON TipuriBonConsum.NumarBonConsum = CapBonConsum.[Tip Bon Consum]");
        fam.coloana0 = QStringLiteral("CapBonConsum.[Descriere Depozit]");
        fam.coloana1 = QStringLiteral("CapBonConsum.Primitor");
        fam.conditii = QStringLiteral(" AND CapBonConsum.Ec = ?");
        fam.valoriConditii << f.ec;
        fam.coloanaData = QStringLiteral("CapBonConsum.Data");
        fam.ordine = QStringLiteral(" ORDER BY CapBonConsum.Data, CapBonConsum.Depozit");
        fam.cheie = QStringLiteral("CapBonConsum.IdBonConsum");
        return fam;
    case 4:
        fam.cap = QStringLiteral("SELECT CapTransF.Data, CapTransF.IdTransfer, CapTransF.Depozit, CapTransF.[Descriere Depozit],"
                                 " CapTransF.CatreDepozit, CapTransF.DesDepozitPrimit, CapTransF.Valoare, CapTransF.Printat,"
                                 " CapTransF.Validat FROM CapTransF"
                                 " INNER JOIN Depozite ON Depozite.Depozit = CapTransF.Depozit"
                                 " INNER JOIN TipuriBonConsum ON TipuriBonConsum.NumarBonConsum = CapTransF.TipTransfer");
        fam.coloana0 = QStringLiteral("CapTransF.[Descriere Depozit]");
        fam.coloana1 = QStringLiteral("CapTransF.DesDepozitPrimit");
        fam.coloanaData = QStringLiteral("CapTransF.Data");
        fam.ordine = QStringLiteral(" ORDER BY CapTransF.Data, CapTransF.Depozit");
        fam.cheie = QStringLiteral("CapTransF.IdTransfer");
        return fam;
    case 160: case 161:
        fam.cap = QStringLiteral("SELECT Data, Data2, Document, Depozit, Tert, Denumire, DenumireA, Valoare, Valuta FROM CC");
        // The class index (CC_Ec_Ordine) holds the list's order after the class, so it both
        // filters and streams. The partner's code is matched as text: PostgreSQL cannot estimate
        // a pattern on a case-blind code column, takes it for a handful of rows and would sort
        // them all before the first.
        fam.coloana0 = QStringLiteral("CAST(Tert AS TEXT)");
        fam.coloana1 = QStringLiteral("Denumire");
        // A header click's order comes from that column's sort index instead: there the class
        // index would make SQLite sort every order of the class, so "+" keeps it off.
        fam.conditii = f.coloanaSortare > 0 ? QStringLiteral(" AND +Ec = ?") : QStringLiteral(" AND Ec = ?");
        fam.valoriConditii << f.ec;
        fam.coloanaData = QStringLiteral("Data");
        fam.ordine = QStringLiteral(" ORDER BY Data, Depozit");
        fam.cheie = QStringLiteral("Document");
        return fam;
    case 90:
        fam.cap = QStringLiteral("SELECT Data, Id, Cod, Denumire, Dep, Cantitate, Intocmit, pc, V FROM pNp");
        fam.coloana0 = QStringLiteral("Cod");
        fam.coloana1 = QStringLiteral("Intocmit");
        fam.coloanaData = QStringLiteral("Data");
        fam.ordine = QStringLiteral(" ORDER BY Data, Cod");
        fam.cheie = QStringLiteral("Id");
        return fam;
    case 91:
        fam.cap = QStringLiteral("SELECT DataDoc, DataLimita, Id, Cod, Denumire, Cantitate, Intocmit FROM pC");
        fam.coloana0 = QStringLiteral("Cod");
        fam.coloana1 = QStringLiteral("Intocmit");
        fam.coloanaData = QStringLiteral("DataDoc");
        fam.ordine = QStringLiteral(" ORDER BY DataDoc, Cod");
        fam.cheie = QStringLiteral("Id");
        return fam;
    }
    gasita = false;
    return fam;
}

QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace


InterogareLista construiesteInterogarea(const FiltreLista &f)
{
    bool gasita = false;
    const Familie fam = familie(f, gasita);
    if (!gasita)
        return {};

    InterogareLista i;
    // One condition after the other: each adds its pattern to the values in the statement's order.
    const QString conditie0 = shell::ConditieFiltru(fam.coloana0, f.txt0, i.valori);
    const QString conditie1 = shell::ConditieFiltru(fam.coloana1, f.txt1, i.valori);
    i.sql = fam.cap + QStringLiteral(" WHERE (") + conditie0 + QStringLiteral(" AND ") + conditie1 + fam.conditii;
    i.valori << fam.valoriConditii;

    // The period as a range of dates, so an index on the date serves a large list.
    QDate de, panaLa;
    if (shell::IntervalLuna(f.luna, f.anLucru, de, panaLa)) {
        i.sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(fam.coloanaData);
        i.valori << iso(de) << iso(panaLa);
    }
    i.sql += QStringLiteral(")") + fam.grupare;
    // A header click's order is asked of SQL (the rows never sort on the window's thread); the
    // column goes by its number in the select list, so no text of the user reaches the statement.
    // Empty values go last ascending and first descending on either engine: PostgreSQL's own
    // order, which its indexes give as made; SQLite reads the same order from the same index
    // (the values, then the empty ones).
    if (f.coloanaSortare > 0)
        i.sql += QStringLiteral(" ORDER BY %1 %2, %3")
                     .arg(f.coloanaSortare)
                     .arg(f.ordineSortare < 0 ? QStringLiteral("DESC NULLS FIRST") : QStringLiteral("ASC NULLS LAST"),
                          fam.cheie);
    else
        i.sql += fam.ordine + QStringLiteral(", ") + fam.cheie;
    return i;
}

}  // namespace browser
