#include "payroll/interogaresalarii.h"

#include "shell/filtru.h"

namespace payroll {

namespace {

const char *const ColoaneFiltrate[] = {"Cod",         "Nume",    "Prenume",     "TipContract", "Localitatea",
                                       "Functie",     "Meserie", "Departament", "GrupaMunca"};

const QString Brut = QStringLiteral("SalariuRealizat + SN + SOS + SV + AlteSporuri + Stimulente + IndCO + IndCMF + INDCMS");
const QString Net = Brut + QStringLiteral(" - SOM - CASS - PENS - P - Impozit + INDCIC");
const QString RestPlata = Net + QStringLiteral(" - AVANS - Retineri - Garantii");

// What a header click on a column orders by: the column itself, or for the note its first 500
// characters. The note's sort index holds that prefix (the same expression, in the company's
// schema): a whole note of up to 1,111 characters, up to 4 bytes each, would be over the size
// an index entry may have on PostgreSQL, and the note would be refused. Notes alike in their
// first 500 characters go by month, then IdSal, as other ties do.
QString valoriSortare(const QString &coloana)
{
    return coloana == QLatin1String("Obs") ? QStringLiteral("substr(Obs, 1, 500)") : coloana;
}

Instructiune conditie(const FiltruSalarii &filtru)
{
    Instructiune c;
    QStringList parti;
    for (int i = 0; i < 9; ++i) {
        // A box left blank (or "%") lets every row through: the nine columns are never NULL, so
        // its condition is left out. It would cost every row read a case-blind match on
        // PostgreSQL (nine of them: a year's first page 40-80 ms instead of 2), and would make
        // the planner take the list for a handful of rows.
        const QString tipar = shell::TiparFiltru(filtru.casete.value(i));
        if (tipar == QLatin1String("%"))
            continue;
        parti << QStringLiteral("%1 LIKE ?").arg(QLatin1String(ColoaneFiltrate[i]));
        c.valori << tipar;
    }
    if (filtru.luna != 0) {
        parti << QStringLiteral("T = ?");
        c.valori << filtru.luna;
    }
    if (!parti.isEmpty())
        c.sql = QStringLiteral(" WHERE (") + parti.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    return c;
}

// The list's 48 columns in select order: a column, or a computed sum with its name.
QStringList coloaneLista()
{
    return QStringLiteral("IdSal, Luna, Cod, Nume, Prenume, OreLucrate, OreS, OreN, ZileCO, ZileCM, ZILECIC, AbsenteM,"
                                   " AbsenteN, SI, SalariuRealizat, SN, SOS, SV, AlteSporuri, Stimulente, IndCO, IndCMF, INDCMS,"
                                   " INDCIC, SB, CASS, SOM, PENS, P, DPB, CP, DSUP, Impozit, SNnet, AVANS, Rest, Retineri, ContR,"
                                   " Garantii, ContG, Obs, TipContract, Localitatea, Functie, Meserie, Departament, GrupaMunca, T")
        .split(QStringLiteral(", "));
}

}  // namespace

Instructiune listaSalarii(const FiltruSalarii &filtru)
{
    static const QStringList coloane = coloaneLista();
    QStringList select;
    for (const QString &c : coloane) {
        if (c == QLatin1String("SB"))
            select << QStringLiteral("(%1) AS SB").arg(Brut);
        else if (c == QLatin1String("SNnet"))
            select << QStringLiteral("(%1) AS SNnet").arg(Net);
        else if (c == QLatin1String("Rest"))
            select << QStringLiteral("(%1) AS Rest").arg(RestPlata);
        else
            select << c;
    }
    Instructiune c = conditie(filtru);
    c.sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM sal_sal") + c.sql;
    // A header click's order is asked of SQL, so a year's list shows its sorted first page
    // without being read and sorted whole. The column goes by its name in the select list (the
    // grid's number picks it; no text of the user reaches the statement, and an updatable
    // list's statement may gain columns before it, so a position would point elsewhere); every
    // column has its sort index (values, T, IdSal) in the company's schema, read forwards
    // ascending and backwards descending: ties go by month, then IdSal, the same way, and empty
    // amounts go last ascending and first descending on either engine. A month's list reads the
    // same index, the other months' entries passed over in the index alone.
    if (filtru.coloanaSortare > 0 && filtru.coloanaSortare <= coloane.size()) {
        const QString coloana = valoriSortare(coloane.at(filtru.coloanaSortare - 1));
        c.sql += filtru.ordineSortare < 0 ? QStringLiteral(" ORDER BY %1 DESC NULLS FIRST, T DESC, IdSal DESC").arg(coloana)
                                          : QStringLiteral(" ORDER BY %1 ASC NULLS LAST, T, IdSal").arg(coloana);
    } else {
        c.sql += QStringLiteral(" ORDER BY T, Nume, Prenume");
    }
    return c;
}

Instructiune totaluriSalarii(const FiltruSalarii &filtru)
{
    Instructiune c = conditie(filtru);
    c.sql = QStringLiteral("SELECT COALESCE(SUM(SI), 0) AS SI, COALESCE(SUM(%1 + INDCIC), 0) AS SB, COALESCE(SUM(%2), 0) AS SNnet,"
                           " COALESCE(SUM(AVANS), 0), COALESCE(SUM(%3), 0) AS Rest FROM sal_sal")
                .arg(Brut, Net, RestPlata) +
            c.sql;
    return c;
}

QStringList coloaneEditabile()
{
    return {QStringLiteral("OreLucrate"), QStringLiteral("OreS"),        QStringLiteral("OreN"),
            QStringLiteral("ZileCO"),     QStringLiteral("AbsenteM"),    QStringLiteral("AbsenteN"),
            QStringLiteral("AlteSporuri"), QStringLiteral("Stimulente"), QStringLiteral("Retineri"),
            QStringLiteral("ContR"),      QStringLiteral("Garantii"),    QStringLiteral("ContG"),
            QStringLiteral("Obs")};
}

}  // namespace payroll
