#pragma once
// The payroll procedures the payroll window calls: sal_calc (calculate a month), sal_vali
// (validate a month), sal_modi (recompute one employee's row after an edit).
//
// sal_calc: RETURN_VALUE int; t int (month 1-12); Luna text 50 (the month's name as the window
// shows it); IdSoc int. Answers 1 when the month already has rows, 2 when a piece-work record
// dated in that month of the fiscal year is not validated, 0 after the calculation.
// sal_vali: t int; no return value. sal_modi: Cod text 50; t int; no return value.
// A call that does not fit is refused with 50010; a month outside 1-12 too.
//
// Our rule (a simple one, not a statutory payroll). Rates come from sal_parametri and are
// percents; every amount stored is rounded half away from zero to whole lei. "Working days"
// are Monday to Friday of month t of the fiscal year (the year ending the database's name).
//  sal_calc, for every sal_pers row with Inactiv = 0 hired by the month's end (or with no
//   hiring date), one sal_sal row: Luna, T, Cod, Nume, Prenume; TipContract = Tip, Localitatea
//   = Localitate, Functie, Meserie, Departament, GrupaMunca (NULL becomes '', so the row shows
//   under every filter); SI = Salariu; OreLucrate = Timp x working days; SalariuRealizat = SI;
//   DPB = DeducerePersonala; CASS, SOM, PENS and Impozit as sal_modi computes them; every other
//   amount 0. Then one sal_para row (V 0) per work group of the month that has none. The check
//   and the inserts run in the caller's write transaction, and sal_sal holds UNIQUE (T, Cod),
//   so two computers calculating the same month at once end with one row per employee: the
//   second finds the month calculated and answers 1.
//  sal_vali: V = 1 on every sal_para row of month t; when the month has none, one row per work
//   group present in sal_sal for t, with V = 1.
//  sal_modi: the row (Cod, T = t); nothing when there is none or when its month and work
//   group are validated. h = SI / (Timp x working days), 0 when the divisor is 0 (Timp is the
//   employee's, 0 when the employee is gone); SalariuRealizat = h x OreLucrate; SN = h x OreN x
//   SporNoapte%; SOS = h x OreS x SporOreSup%; IndCO = ZileCO x SI / working days; SB =
//   SalariuRealizat + SN + SOS + SV + AlteSporuri + Stimulente + IndCO + IndCMF + INDCMS;
//   CASS, SOM, PENS = SB x their rate; Impozit = max(0, SB - CASS - SOM - PENS - P - DPB - CP -
//   DSUP) x CotaImpozit. The net and the rest due stay the payroll query's.
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

void sal_calc(platform::db::Legatura &legatura, platform::db::Parametri &parametri);
void sal_vali(platform::db::Legatura &legatura, platform::db::Parametri &parametri);
void sal_modi(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

namespace salarii {

// The statements the rules run, on whatever connection the caller holds (the procedures on a
// client connection, the demo on the file it fills).
struct Sql {
    std::function<std::vector<QVariantList>(const QString &, const QVariantList &)> randuri;
    std::function<void(const QString &, const QVariantList &)> executa;
};

int zileLucratoare(int an, int luna);
double rotunjeste(double suma);   // half away from zero, to whole lei
int calculeaza(const Sql &sql, int an, int t, const QString &luna);
void valideaza(const Sql &sql, int t);
void recalculeaza(const Sql &sql, int an, const QString &cod, int t);

}  // namespace salarii

}  // namespace server
