/*
 * Turns an asset's entry value and life into month rows and writes them to mf_amortizari.
 * DurataPotrivita and PlanInCalendar are the checks to make before CalculeazaPlan, which does not
 * call them itself and whose loops assume a life they accept. All three count degressive years
 * through aniDegresivi, so the checks and the loops agree. ScriePlan takes the finished rows as
 * they are; no state is kept between the calls.
 */
#include "fixedassets/planamortizare.h"

#include "platform/db/legatura.h"
#include "platform/os/eroare.h"
#include "shell/asteptareanulabila.h"
#include "shell/modulsubrutine.h"

#include <algorithm>
#include <cmath>

namespace fixedassets {

namespace {

// The amount as the statement text has always carried it: 15 significant digits.
bool intreg(double x) { return std::isfinite(x) && x == std::floor(x); }

// A plain double division by zero would give infinity or NaN and carry it on into the amounts;
// this raises instead.
double impartire(double a, double b)
{
    if (b == 0)
        throw platform::Eroare(platform::err::ImpartireLaZero, QStringLiteral("Division by zero"));
    return a / b;
}

// The years a degressive plan runs: with wear already used (method with "uzura") from the fifth
// year of normal life on, the years still left, else the whole normal life.
double aniDegresivi(int metoda, double ani, double functionare)
{
    // Both inputs are months: ani 60 and functionare 24 give 5 - 2 = 3 years with wear, 5 without.
    const double y = ani / 12;
    return metoda == Metoda::DegresivaCuUzura && y >= 5 ? y - functionare / 12 : y;
}

}  // namespace

QDate AflaData(QDate &data)
{
    // Stepping from the 1st keeps the day out of the month arithmetic: 31 January 2024 leads to 1
    // February, then to 29 February.
    const QDate prima(data.year(), data.month(), 1);
    const QDate urmatoarea = prima.addMonths(1);
    data = QDate(urmatoarea.year(), urmatoarea.month(), urmatoarea.daysInMonth());
    return data;
}

bool DurataPotrivita(int metoda, double ani, double functionare)
{
    // NaN and infinity fail intreg, so they are refused here too.
    if (!intreg(ani) || ani <= 0)
        return false;
    switch (metoda) {
    case Metoda::Liniara: return true;
    case Metoda::Accelerata: return ani > 12;
    case Metoda::DegresivaFaraUzura:
    case Metoda::DegresivaCuUzura: {
        if (ani < 18 || !intreg(ani / 12))
            return false;
        if (metoda == Metoda::DegresivaCuUzura && ani / 12 >= 5) {
            // A life of 60 months with 12 used leaves 4 years and passes; 6 used leaves 4.5 and 60
            // used leaves 0, both refused.
            const double n = aniDegresivi(metoda, ani, functionare);
            return intreg(n) && n > 0;
        }
        return true;
    }
    default: return false;
    }
}

bool PlanInCalendar(int metoda, double ani, double functionare, const QDate &dataInt)
{
    // Kept as a double, so a huge life is compared as it is and not squeezed into an int first.
    double luni = ani;
    if (metoda == Metoda::DegresivaFaraUzura || metoda == Metoda::DegresivaCuUzura) {
        luni = 12 * std::round(aniDegresivi(metoda, ani, functionare));
    } else if (metoda == Metoda::Accelerata) {
        // The accelerated plan writes its first twelve rows whatever the life.
        luni = std::max(ani, 12.0);
    }
    const QDate sfarsit(9999, 12, 1);
    // Whole months only, the day is ignored: a date in January 2024 leaves 7975 * 12 + 11 = 95711.
    const double ramase = (sfarsit.year() - dataInt.year()) * 12.0 + sfarsit.month() - dataInt.month();
    return std::isfinite(luni) && luni <= ramase;
}

std::vector<RandPlan> CalculeazaPlan(int metoda, double vi, double ani, double functionare, const QDate &dataInt)
{
    std::vector<RandPlan> plan;
    QDate curenta = dataInt;
    // AflaData moves curenta on at each call, so the order of the calls is the order of the dates.
    auto rand = [&](double suma) { plan.push_back({AflaData(curenta), ModulSubrutine::NumarStocat(suma)}); };
    const int luni = int(std::lround(ani));
    switch (metoda) {
    case Metoda::Liniara: {
        const double m = impartire(vi, ani);
        for (int i = 0; i < luni; ++i)
            rand(m);
        break;
    }
    case Metoda::DegresivaFaraUzura:
    case Metoda::DegresivaCuUzura: {
        const double y = ani / 12;
        const double n = aniDegresivi(metoda, ani, functionare);
        const double a = impartire(vi, y);
        // This comes to 1 / y; going through vi is what makes an entry value of 0 raise.
        const double r = impartire(a, vi);
        const double c = y < 5 ? 1.5 : (y < 10 ? 2 : 2.5);
        const double d = c * r;
        double ramas = vi;
        const int ani_ = int(std::lround(n));
        for (int i = 1; i <= ani_; ++i) {
            const int k = ani_ - i + 1;
            // The degressive rate holds until an even split over the k years left is at least as
            // large. For 1200 over 60 months without wear d is 0.4: the monthly amounts are 40, 24
            // and 14.4, then 10.8 in both last years, 1200 in all.
            const double s = (1.0 / k >= d) ? ramas / (k * 12) : ramas * d / 12;
            for (int luna = 0; luna < 12; ++luna)
                rand(s);
            ramas -= 12 * s;
        }
        break;
    }
    case Metoda::Accelerata: {
        // Half the value goes in the first year, the rest evenly: 2400 over 36 months gives 100
        // twelve times, then 50.
        for (int i = 0; i < 12; ++i)
            rand(vi / 2 / 12);
        const double m = impartire(vi / 2, ani - 12);
        for (int i = 13; i <= luni; ++i)
            rand(m);
        break;
    }
    default: break;
    }
    return plan;
}

void ScriePlan(platform::db::Legatura &l, const QString &cod, const std::vector<RandPlan> &randuri,
               const std::function<bool(int scrise, int total)> &continua)
{
    // Three values a row; 300 rows keep a statement well under SQLite's bound-value limit.
    constexpr size_t Bucata = 300;
    const QString cheie = cod.trimmed();
    for (size_t inceput = 0; inceput < randuri.size(); inceput += Bucata) {
        const size_t sfarsit = std::min(randuri.size(), inceput + Bucata);
        QString sql = QStringLiteral("INSERT INTO mf_amortizari (Cod, Data, ValoareA) VALUES ");
        QVariantList valori;
        valori.reserve(int(3 * (sfarsit - inceput)));
        for (size_t i = inceput; i < sfarsit; ++i) {
            sql += i == inceput ? QStringLiteral("(?, ?, ?)") : QStringLiteral(", (?, ?, ?)");
            valori << cheie << randuri[i].Data.toString(Qt::ISODate) << randuri[i].ValoareA;
        }
        l.Execute(sql, valori);
        // Asked after the last piece too, so a refusal there still throws: 700 rows ask at 300,
        // 600 and 700.
        if (continua && !continua(int(sfarsit), int(randuri.size())))
            throw shell::AsteptareAnulabila::Anulare();
    }
}

}  // namespace fixedassets
