#include "treasury/interogare.h"

#include "shell/filtru.h"

#include <QDate>

namespace treasury {

namespace {

// Per mode: the select list and table, the partner and number columns, the date column and the
// order (its last term the row's key, so rows equal in the rest come in one order on every
// engine). Column order is the list row's, read by position elsewhere.
struct Sablon {
    QString select;
    QString coloanaDenumire;
    QString coloanaNumar;
    QString coloanaData;
    QString ordine;
};

// The instrument's name from the class. One expression per table serves both its modes (a
// forecast's class is its instrument's plus 5; instalments are "RATE"), since each mode lists
// only its own classes; the table's sort index on the instrument is made on this same text,
// so a header click on the column reads the rows in order instead of sorting them all.
QString tipDinClasa(const QString &tabel)
{
    const bool plati = tabel == QLatin1String("CapPlati");
    const int prima = plati ? 101 : 111;
    QString s = QStringLiteral(" CASE");
    const char *const texte[] = {"Cash", "OP", "CEC", "BO", "OC"};
    for (int i = 0; i < 5; ++i)
        s += QStringLiteral(" WHEN %1.EC IN (%2, %3) THEN '%4'").arg(tabel).arg(prima + i).arg(prima + 5 + i).arg(QLatin1String(texte[i]));
    return s + QStringLiteral(" WHEN %1.EC = %2 THEN 'RATE' END AS Tip").arg(tabel).arg(plati ? 121 : 122);
}

Sablon sablon(int tipGrid)
{
    switch (tipGrid) {
    case 1:
    case 2:
    case 3:
    case 4: {
        const QString t = tipGrid <= 2 ? QStringLiteral("CapPlati") : QStringLiteral("CapIncasari");
        const bool previziune = tipGrid == 1 || tipGrid == 3;
        const QString data = t + (previziune ? QStringLiteral(".DataPreviziune") : QStringLiteral(".DataDoc"));
        return {QStringLiteral("SELECT %2, %1.DocumentTert, %1.Tert, %1.DenumireTert, %1.ValIni AS ValoareDoc,"
                               " %1.ValutaIni,%3, %1.Validat, %1.Document, %1.CursValutar FROM %1")
                    .arg(t, data, tipDinClasa(t)),
                t + QStringLiteral(".DenumireTert"), t + QStringLiteral(".DocumentTert"), data,
                QStringLiteral(" ORDER BY %1, %2.Tert, %2.Document").arg(data, t)};
    }
    case 5:
    case 6:
        return {QStringLiteral("SELECT LiniiCorectii.Data, LiniiCorectii.Document, LiniiCorectii.[Cod Tert],"
                               " LiniiCorectii.DenumireTert, LiniiCorectii.Valoare / LiniiCorectii.[Curs Valutar]%1,"
                               " LiniiCorectii.[Tip Valuta],"
                               " CASE WHEN LiniiCorectii.EC IN (200, 202) THEN 'D' WHEN LiniiCorectii.EC IN (201, 203) THEN 'C' END AS [C/D],"
                               " LiniiCorectii.Validat AS V, LiniiCorectii.[Curs Valutar] FROM LiniiCorectii"
                               " WHERE +LiniiCorectii.EC IN (%2) AND")
                    .arg(tipGrid == 5 ? QStringLiteral(" AS ValoareDoc") : QStringLiteral(" AS Valoare"),
                         tipGrid == 5 ? QStringLiteral("202, 203") : QStringLiteral("200, 201")),
                QStringLiteral("LiniiCorectii.DenumireTert"), QStringLiteral("LiniiCorectii.Document"),
                QStringLiteral("LiniiCorectii.Data"),
                QStringLiteral(" ORDER BY LiniiCorectii.Data, LiniiCorectii.[Cod Tert], LiniiCorectii.Id")};
    case 7:
    case 8:
        return {QStringLiteral("SELECT CapApi.DataDoc, CapApi.Banca, CapApi.DocumentTert, CapApi.Tert,"
                               " CapApi.Valoare / CapApi.CursValutar AS ValoareDoc, CapApi.DinCAreTVA / CapApi.CursValutar AS TVA,"
                               " CapApi.TipValuta,"
                               " CASE WHEN CapApi.EC IN (101, 111) THEN 'Cash' WHEN CapApi.EC IN (102, 112) THEN 'OP'"
                               " WHEN CapApi.EC IN (103, 113) THEN 'CEC' WHEN CapApi.EC IN (104, 114) THEN 'BO'"
                               " WHEN CapApi.EC IN (105, 115) THEN 'OC' END AS Tip,"
                               " CapApi.ContOp, CapApi.Validat, CapApi.Document, CapApi.CursValutar FROM CapApi"),
                QStringLiteral("CapApi.Tert"), QStringLiteral("CapApi.DocumentTert"), QStringLiteral("CapApi.DataDoc"),
                QStringLiteral(" ORDER BY CapApi.DataDoc, CapApi.DenumireBanca, CapApi.Document")};
    default:
        return {};
    }
}

// The instrument's position 0..4 among "Cash", "Op", "CEC", "BO", "OC"; -1 for none.
int pozitieInstrument(const QString &text)
{
    static const QStringList texte{QStringLiteral("Cash"), QStringLiteral("Op"), QStringLiteral("CEC"),
                                   QStringLiteral("BO"), QStringLiteral("OC")};
    return int(texte.indexOf(text));
}

}  // namespace

Interogare interogareLista(const Filtre &f)
{
    const Sablon s = sablon(f.tipGrid);
    if (s.select.isEmpty())
        return {};
    Interogare q;
    const bool areWhere = f.tipGrid == 5 || f.tipGrid == 6;
    // A blank box still binds "%" here (a pattern, not "IS NOT NULL" as the other lists): on
    // PostgreSQL the planner reads the generic LIKE as selective enough to stream the list from
    // its sort index, and the plainer condition made it sort the date index's rows again.
    q.sql = s.select + (areWhere ? QStringLiteral(" ") : QStringLiteral(" WHERE ")) + s.coloanaDenumire +
            QStringLiteral(" LIKE ? AND ") + s.coloanaNumar + QStringLiteral(" LIKE ?");
    q.valori << shell::TiparFiltru(f.denumire) << shell::TiparFiltru(f.numar);

    // The period as a range of ISO dates, so the date index serves it. The classes of a mode are
    // nearly every row: their conditions below carry a unary "+", which keeps SQLite from
    // reading the list through the class index and sorting it all before the first row, where
    // the index of the list's own order streams the rows in that order.
    QDate inceput;
    QDate sfarsit;
    if (f.luna >= 1 && f.luna <= 12) {
        inceput = QDate(f.anLucru, f.luna, 1);
        sfarsit = inceput.addMonths(1);
    } else if (f.luna == 13) {
        inceput = QDate(f.anLucru + 1, 1, 1);
        sfarsit = inceput.addYears(1);
    }
    if (inceput.isValid()) {
        q.sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(s.coloanaData);
        q.valori << inceput.toString(Qt::ISODate) << sfarsit.toString(Qt::ISODate);
    }
    // Day bounds apply within every month listed; they are not compared with each other.
    if (!f.ziDeLa.isEmpty()) {
        q.sql += QStringLiteral(" AND CAST(substr(%1, 9, 2) AS INTEGER) >= ?").arg(s.coloanaData);
        q.valori << f.ziDeLa.toInt();
    }
    if (!f.ziPinaLa.isEmpty()) {
        q.sql += QStringLiteral(" AND CAST(substr(%1, 9, 2) AS INTEGER) <= ?").arg(s.coloanaData);
        q.valori << f.ziPinaLa.toInt();
    }

    const int poz = pozitieInstrument(f.instrument);
    switch (f.tipGrid) {
    case 1:
    case 2:
    case 3:
    case 4: {
        const QString t = f.tipGrid <= 2 ? QStringLiteral("CapPlati") : QStringLiteral("CapIncasari");
        const int prima = f.tipGrid == 1 ? 106 : f.tipGrid == 2 ? 101 : f.tipGrid == 3 ? 116 : 111;
        if (poz >= 0) {
            q.sql += QStringLiteral(" AND %1.EC = ?").arg(t);
            q.valori << prima + poz;
        } else if (f.tipGrid == 1 || f.tipGrid == 3) {
            // Instalment forecasts have no instrument: listed only with the empty instrument.
            q.sql += QStringLiteral(" AND +%1.EC IN (%2, %3, %4, %5, %6, %7)")
                         .arg(t).arg(prima).arg(prima + 1).arg(prima + 2).arg(prima + 3).arg(prima + 4)
                         .arg(f.tipGrid == 1 ? 121 : 122);
        } else {
            q.sql += QStringLiteral(" AND +%1.EC BETWEEN %2 AND %3").arg(t).arg(prima).arg(prima + 4);
        }
        break;
    }
    case 7:
    case 8: {
        const int prima = f.tipGrid == 7 ? 101 : 111;
        if (poz >= 0) {
            q.sql += QStringLiteral(" AND CapApi.EC = ?");
            q.valori << prima + poz;
        }
        q.sql += QStringLiteral(" AND +CapApi.EC BETWEEN %1 AND %2").arg(prima).arg(prima + 4);
        break;
    }
    default:
        break;
    }
    // The column goes by its number in the select list, so nothing typed reaches the statement.
    if (f.coloanaSortare > 0) {
        const QString tabel = f.tipGrid <= 2   ? QStringLiteral("CapPlati")
                              : f.tipGrid <= 4 ? QStringLiteral("CapIncasari")
                              : f.tipGrid <= 6 ? QStringLiteral("LiniiCorectii")
                                               : QStringLiteral("CapApi");
        // A correction's lines share its document: their own key orders them within it.
        q.sql += QStringLiteral(" ORDER BY %1 %2, %3.Document")
                     .arg(f.coloanaSortare)
                     .arg(f.ordineSortare < 0 ? QStringLiteral("DESC") : QStringLiteral("ASC"), tabel);
        if (tabel == QLatin1String("LiniiCorectii"))
            q.sql += QStringLiteral(", LiniiCorectii.Id");
    } else {
        q.sql += s.ordine;
    }
    return q;
}

}  // namespace treasury
