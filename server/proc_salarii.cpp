/*
 * Computes the monthly pay rows in sal_sal from the employee cards and the rates in sal_parametri,
 * and keeps the validation flag of each work group in sal_para. The rules in the salarii namespace
 * run their SQL through the two functions of a Sql, which peLegatura binds to a connection for the
 * procedures at the end. Each procedure reads its parameters, runs one rule inside a savepoint and
 * releases it. A month is calculated first; its rows can then be recomputed one by one until their
 * group is validated. Calculation and recomputation share contributii, so deductions follow one
 * formula.
 */
#include "server/proc_salarii.h"

#include "platform/db/legatura.h"
#include "platform/db/parametru.h"
#include "platform/db/recordset.h"
#include "platform/db/scriere.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace server {

namespace salarii {

namespace {

// The rates are percents, while deducere is an amount of money. The member order must follow the
// column list in cote, which fills the struct by position.
struct Cote {
    double cass = 0, somaj = 0, pensie = 0, impozit = 0, deducere = 0, noapte = 0, oreSup = 0;
};

Cote cote(const Sql &sql)
{
    Cote c;
    const auto r = sql.randuri(QStringLiteral("SELECT CotaCASS, CotaSomaj, CotaPensie, CotaImpozit, DeducerePersonala,"
                                              " SporNoapte, SporOreSup FROM sal_parametri WHERE Id = 1"),
                               {});
    // Without the parameter row every rate and the deduction stay 0, so pay is still calculated,
    // with no contributions and no tax.
    if (r.empty())
        return c;
    const QVariantList &v = r.front();
    c = {v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(), v[5].toDouble(),
         v[6].toDouble()};
    return c;
}

struct Retineri {
    double cass, som, pens, impozit;
};

// The contributions and the tax of a gross, rates in percent.
Retineri contributii(const Cote &c, double sb, double p, double dpb, double cp, double dsup)
{
    Retineri r{};
    r.cass = rotunjeste(sb * c.cass / 100);
    r.som = rotunjeste(sb * c.somaj / 100);
    r.pens = rotunjeste(sb * c.pensie / 100);
    // The taxable base subtracts the contributions as already rounded, so it agrees with the
    // stored columns. For a gross of 5000, rates of 10, 0, 25 and 10 percent (the tax last) and a
    // dpb of 300, the contributions are 500, 0 and 1250, the base 2950 and the tax 295. The max
    // keeps the tax at 0 when the deductions exceed the gross.
    r.impozit = rotunjeste(std::max(0.0, sb - r.cass - r.som - r.pens - p - dpb - cp - dsup) * c.impozit / 100);
    return r;
}

// Must run before a date is built from the month: month 13 would give an invalid QDate and a count
// of 0 working days.
void verificaLuna(int t, const char *procedura)
{
    if (t < 1 || t > 12)
        refuzaParametri(QLatin1String(procedura), QStringLiteral("luna %1").arg(t));
}

}  // namespace

double rotunjeste(double suma) { return std::round(suma); }

// Walks day by day until the date leaves the month. Public holidays on a weekday count as working
// days. February 2024, 29 days starting on a Thursday, gives 21.
int zileLucratoare(int an, int luna)
{
    const QDate inceput(an, luna, 1);
    int zile = 0;
    for (QDate d = inceput; d.month() == luna; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            ++zile;
    return zile;
}

int calculeaza(const Sql &sql, int an, int t, const QString &luna)
{
    verificaLuna(t, "sal_calc");
    // A single row for the month is enough to stop here, so an employee added after the
    // calculation gets no row from a second run.
    if (!sql.randuri(QStringLiteral("SELECT 1 FROM sal_sal WHERE T = ? LIMIT 1"), {t}).empty())
        return 1;
    const QDate inceput(an, t, 1);
    // Stepping to the next month and back one day finds the last day whatever the length, and
    // December crosses into the next year correctly.
    const QDate sfarsit = inceput.addMonths(1).addDays(-1);
    if (!sql.randuri(QStringLiteral("SELECT 1 FROM sal_acord WHERE V = 0 AND Data BETWEEN ? AND ? LIMIT 1"),
                     {inceput.toString(Qt::ISODate), sfarsit.toString(Qt::ISODate)})
             .empty())
        return 2;
    const Cote c = cote(sql);
    const int zile = zileLucratoare(an, t);
    // Someone hired on the last day of the month is included with the full salary and full hours;
    // nothing is prorated at this stage.
    const auto angajati = sql.randuri(
        QStringLiteral("SELECT Cod, Nume, Prenume, Salariu, Timp, Tip, Localitate, Functie, Meserie, Departament,"
                       " GrupaMunca FROM sal_pers WHERE Inactiv = 0 AND (DataAngajarii IS NULL OR DataAngajarii <= ?)"
                       " ORDER BY Cod"),
        {sfarsit.toString(Qt::ISODate)});
    for (const QVariantList &a : angajati) {
        const double si = rotunjeste(a[3].toDouble());
        // No bonus or leave is entered yet, so the gross is the contractual salary. The deduction
        // is rounded as it is stored in DPB, and recalculeaza later reads that stored value, not
        // the current parameter.
        const Retineri r = contributii(c, si, 0, rotunjeste(c.deducere), 0, 0);
        auto text = [&](int i) { return a[i].isNull() ? QString(QLatin1String("")) : a[i].toString(); };
        sql.executa(QStringLiteral("INSERT INTO sal_sal (Luna, Cod, Nume, Prenume, OreLucrate, SI, SalariuRealizat,"
                                   " CASS, SOM, PENS, DPB, Impozit, TipContract, Localitatea, Functie, Meserie,"
                                   " Departament, GrupaMunca, T) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {luna, a[0], text(1), text(2), a[4].toDouble() * zile, si, si, r.cass, r.som, r.pens,
                     rotunjeste(c.deducere), r.impozit, text(5), text(6), text(7), text(8), text(9), text(10), t});
    }
    sql.executa(QStringLiteral("INSERT INTO sal_para (T, Luna, Grupa, V)"
                               " SELECT DISTINCT T, ?, GrupaMunca, 0 FROM sal_sal WHERE T = ? ON CONFLICT DO NOTHING"),
                {luna, t});
    return 0;
}

void valideaza(const Sql &sql, int t)
{
    verificaLuna(t, "sal_vali");
    if (!sql.randuri(QStringLiteral("SELECT 1 FROM sal_para WHERE T = ? LIMIT 1"), {t}).empty()) {
        sql.executa(QStringLiteral("UPDATE sal_para SET V = 1 WHERE T = ?"), {t});
        return;
    }
    // Reached only when the month has no group rows at all. Grouping leaves one row per work
    // group, so MIN picks a single month name for it.
    sql.executa(QStringLiteral("INSERT INTO sal_para (T, Luna, Grupa, V)"
                               " SELECT T, MIN(Luna), GrupaMunca, 1 FROM sal_sal WHERE T = ? GROUP BY T, GrupaMunca"
                               " ON CONFLICT DO NOTHING"),
                {t});
}

void recalculeaza(const Sql &sql, int an, const QString &cod, int t)
{
    verificaLuna(t, "sal_modi");
    // The left join keeps a row whose employee card is gone, with Timp 0. A missing row and one in
    // a validated group both come back as no result, so neither is written. The n(i) calls below
    // depend on this column order.
    const auto rand = sql.randuri(
        QStringLiteral("SELECT s.IdSal, s.SI, s.OreLucrate, s.OreN, s.OreS, s.ZileCO, s.SV, s.AlteSporuri, s.Stimulente,"
                       " s.IndCMF, s.INDCMS, s.P, s.DPB, s.CP, s.DSUP, COALESCE(p.Timp, 0)"
                       " FROM sal_sal s LEFT JOIN sal_pers p ON p.Cod = s.Cod"
                       " WHERE s.Cod = ? AND s.T = ? AND NOT EXISTS (SELECT 1 FROM sal_para v"
                       "   WHERE v.T = s.T AND v.Grupa = s.GrupaMunca AND v.V <> 0)"),
        {cod, t});
    if (rand.empty())
        return;
    const QVariantList &v = rand.front();
    auto n = [&](int i) { return v[i].toDouble(); };
    const Cote c = cote(sql);
    const int zile = zileLucratoare(an, t);
    const double si = n(1);
    const double ore = n(15) * zile;
    // The hourly rate stays unrounded; only the amounts made from it are rounded. With a salary of
    // 4200, 8 hours a day and 21 working days, the norm is 168 hours and h is 25, so 160 hours
    // worked earn 4000.
    const double h = ore != 0 ? si / ore : 0;
    // No norm hours (no working time on the card, or the employee no longer listed): nothing to
    // prorate by, so the salary earned stays the contractual one, as the calculation wrote it;
    // an edit of another column never takes it to nothing.
    const double realizat = ore != 0 ? rotunjeste(h * n(2)) : si;
    const double sn = rotunjeste(h * n(3) * c.noapte / 100);
    const double sos = rotunjeste(h * n(4) * c.oreSup / 100);
    // Leave is paid by the day, not through h: 2 days of a 4200 salary over 21 working days give
    // 400.
    const double indCO = zile != 0 ? rotunjeste(n(5) * si / zile) : 0;
    const double sb = realizat + sn + sos + n(6) + n(7) + n(8) + indCO + n(9) + n(10);
    const Retineri r = contributii(c, sb, n(11), n(12), n(13), n(14));
    // Only derived columns are written; the hours, bonuses and deductions read above stay as
    // entered, so repeating the call with the same inputs gives the same row.
    sql.executa(QStringLiteral("UPDATE sal_sal SET SalariuRealizat = ?, SN = ?, SOS = ?, IndCO = ?, CASS = ?, SOM = ?,"
                               " PENS = ?, Impozit = ? WHERE IdSal = ?"),
                {realizat, sn, sos, indCO, r.cass, r.som, r.pens, r.impozit, v[0]});
}

}  // namespace salarii

namespace {

// Both functions capture the connection by reference, so the returned Sql must not outlive it.
salarii::Sql peLegatura(platform::db::Legatura &l)
{
    salarii::Sql s;
    s.randuri = [&l](const QString &sql, const QVariantList &valori) {
        std::vector<QVariantList> randuri;
        auto rs = l.Execute(sql, valori);
        if (rs->State() != platform::db::adStateOpen)
            return randuri;
        // The rows are copied out in full, so the rules can run further statements while looping
        // over them.
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantList r;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                r << rs->Fields(i).Value();
            randuri.push_back(r);
        }
        return randuri;
    };
    s.executa = [&l](const QString &sql, const QVariantList &valori) { l.Execute(sql, valori); };
    return s;
}

}  // namespace

void sal_calc(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("sal_calc"),
                       {
                           {QStringLiteral("t"), TipParametru::Intreg},
                           {QStringLiteral("Luna"), TipParametru::Text, 50},
                           {QStringLiteral("IdSoc"), TipParametru::Intreg},
                       },
                       parametri);
    PunctSalvare unitate(legatura);
    // On a server two computers calculating the same month at once: the second waits for the
    // first's rows and then finds the month calculated.
    platform::db::blocheazaNumerotarea(legatura, QStringLiteral("sal_sal %1").arg(apel.intreg(QStringLiteral("t"))));
    // Answers 1 and 2 are ordinary results and also release the savepoint; an exception skips both
    // the release and the answer.
    const int raspuns = salarii::calculeaza(peLegatura(legatura), anulBazei(legatura), apel.intreg(QStringLiteral("t")),
                                            apel.text(QStringLiteral("Luna")));
    unitate.elibereaza();
    apel.puneRaspuns(raspuns);
}

void sal_vali(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("sal_vali"), {{QStringLiteral("t"), TipParametru::Intreg}}, parametri);
    PunctSalvare unitate(legatura);
    salarii::valideaza(peLegatura(legatura), apel.intreg(QStringLiteral("t")));
    unitate.elibereaza();
}

void sal_modi(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("sal_modi"),
                       {
                           {QStringLiteral("Cod"), TipParametru::Text, 50},
                           {QStringLiteral("t"), TipParametru::Intreg},
                       },
                       parametri);
    PunctSalvare unitate(legatura);
    salarii::recalculeaza(peLegatura(legatura), anulBazei(legatura), apel.cheie(QStringLiteral("Cod")),
                          apel.intreg(QStringLiteral("t")));
    unitate.elibereaza();
}

}  // namespace server
