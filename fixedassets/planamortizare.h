#pragma once
// The monthly depreciation plan of a fixed asset: made once, when the asset is created, from
// its entry value, its normal life in months, its moral-wear months, its method and the date it
// entered service. Nothing recomputes or extends a plan afterwards.
//
// Amounts are doubles computed in the order of the method's formulas and stored as the
// 15-significant-digit text the statements have always carried reads back (1000 / 36 is stored
// as 27.7777777777778); they are never rounded to cents. Row and year counts are whole.
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace platform::db { class Legatura; }

namespace fixedassets {

// The index of the card's method list.
namespace Metoda {
inline constexpr int Liniara = 0;
inline constexpr int DegresivaFaraUzura = 1;
inline constexpr int DegresivaCuUzura = 2;
inline constexpr int Accelerata = 3;
}  // namespace Metoda

struct RandPlan {
    QDate Data;        // the last day of the plan month
    double ValoareA;   // that month's depreciation
};

// The last day of the month after `data`'s month; `data` becomes that date (the running plan
// date). After December comes 31 January of the next year.
QDate AflaData(QDate &data);

// Whether the method's loops fit this life: a whole number of months; accelerated over more
// than 12 months; degressive from 18 months, with whole plan years (the years of the life and,
// with moral wear, the years left after it). Lives outside these would write more or less than
// the entry value, or divide by zero.
bool DurataPotrivita(int metoda, double ani, double functionare);

// Whether the plan of such a life, from the month after `dataInt`, ends by December 9999: a
// later month is no date the store keeps, and its plan could never be saved.
bool PlanInCalendar(int metoda, double ani, double functionare, const QDate &dataInt);

// The plan rows, in date order, from the month after `dataInt`. A degressive plan with an entry
// value of 0 fails as the formulas do (the linear rate divides by it): platform::Eroare 11.
std::vector<RandPlan> CalculeazaPlan(int metoda, double vi, double ani, double functionare, const QDate &dataInt);

// Inserts the rows of asset `cod` on the connection, inside the caller's transaction, through
// one multi-row insert (a few for a very long plan) with every value bound. After each insert
// `continua`, when given, hears the rows written and their count; false stops the writing with
// shell::AsteptareAnulabila's Anulare, for the caller's transaction to roll back.
void ScriePlan(platform::db::Legatura &l, const QString &cod, const std::vector<RandPlan> &randuri,
               const std::function<bool(int scrise, int total)> &continua = {});

}  // namespace fixedassets
