#pragma once
// Closing a period: what a validation moves and marks. One description serves the program's
// special operation "validare" (stored procedure Validare: every period up to one date) and the
// administrator's `velmora-server validate` (one period: a company's Plati, Incasari, JC, JV or
// OD, or a depot's Clienti, Furnizori or Altele), so both leave a closed period alike:
//  - a period's date, a depot's or the company's, moves forward only (a period once closed stays
//    closed); the company's dates live in the catalogue, where the screens read them, and in the
//    company-year's copy, where its triggers read them: both move;
//  - every document, accounting note and piece-work record of the period dated up to the date
//    is marked validated: its screens then show it without letting it change or go. A new
//    document no save has written yet (marked so by Start: server/blocare.h, antetNesalvat) is
//    not one of them: it is left unmarked, and its give-up or its computer's purge still takes it
//    back. A saved one is marked whatever it holds.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

// One statement of a validation, with its values.
struct InstructiuneValidare {
    QString sql;
    QVariantList valori;
};

// The company's periods and the depots' periods, as `velmora-server validate` names them.
bool estePerioadaSocietate(const QString &coloana);
bool estePerioadaDepozit(const QString &coloana);

// The statements that close `coloana` up to `data`: for a depot's period, of depot `depozit`
// (0: every depot); an empty `coloana` closes every period at once, as "validare" does, with
// the records no period of its own closes (the piece-work, notes of other journals). The
// company's dates move in the company-year's copy only (the catalogue's is the caller's). The
// dates come first: on a server each move waits for the saves of its period already under way,
// which must not then wait for a row this validation marked. No forecast is marked.
QList<InstructiuneValidare> inchiderePerioada(const QString &coloana, const QDate &data, int depozit = 0);

// Runs them on the caller's transaction.
void inchidePerioada(platform::db::Legatura &legatura, const QString &coloana, const QDate &data, int depozit = 0);

// Stored procedure Validare (@Data, a date): the program's "validare", every period closed up to
// @Data (inchiderePerioada with no period named), in the caller's transaction, and the company's
// dates moved forward to it in the catalogue too.
void Validare(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
