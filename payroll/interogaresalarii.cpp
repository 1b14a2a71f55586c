#include "payroll/interogaresalarii.h"

#include "shell/filtru.h"

namespace payroll {

namespace {

const char *const ColoaneFiltrate[] = {"Cod",         "Nume",    "Prenume",     "TipContract", "Localitatea",
                                       "Functie",     "Meserie", "Departament", "GrupaMunca"};

const QString Brut = QStringLiteral("SalariuRealizat + SN + SOS + SV + AlteSporuri + Stimulente + IndCO + IndCMF + INDCMS");
const QString Net = Brut + QStringLiteral(" - SOM - CASS - PENS - P - Impozit + INDCIC");
const QString RestPlata = Net + QStringLiteral(" - AVANS - Retineri - Garantii");

Instructiune conditie(const FiltruSalarii &filtru)
{
    Instructiune c;
    QStringList parti;
    for (int i = 0; i < 9; ++i) {
        parti << QStringLiteral("%1 LIKE ?").arg(QLatin1String(ColoaneFiltrate[i]));
        c.valori << shell::TiparFiltru(filtru.casete.value(i));
    }
    if (filtru.luna != 0) {
        parti << QStringLiteral("T = ?");
        c.valori << filtru.luna;
    }
    c.sql = QStringLiteral(" WHERE (") + parti.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    return c;
}

}  // namespace

Instructiune listaSalarii(const FiltruSalarii &filtru)
{
    Instructiune c = conditie(filtru);
    c.sql = QStringLiteral("SELECT IdSal, Luna, Cod, Nume, Prenume, OreLucrate, OreS, OreN, ZileCO, ZileCM, ZILECIC, AbsenteM,"
                           " AbsenteN, SI, SalariuRealizat, SN, SOS, SV, AlteSporuri, Stimulente, IndCO, IndCMF, INDCMS, INDCIC,"
                           " (%1) AS SB, CASS, SOM, PENS, P, DPB, CP, DSUP, Impozit, (%2) AS SNnet, AVANS, (%3) AS Rest,"
                           " Retineri, ContR, Garantii, ContG, Obs, TipContract, Localitatea, Functie, Meserie, Departament,"
                           " GrupaMunca, T FROM sal_sal")
                .arg(Brut, Net, RestPlata) +
            c.sql + QStringLiteral(" ORDER BY T, Nume, Prenume");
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
