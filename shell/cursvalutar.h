#pragma once
// The exchange-rate table [Curs Valutar] as the document screens use it: its currencies (one
// column each, from its third column on) and the check of a typed rate against the highest
// stored rate of its currency.
#include <QDate>
#include <QString>
#include <QStringList>

namespace platform::db { class Legatura; }

namespace shell {

// The currency columns of the table, in table order (none when it cannot be read).
QStringList ValuteTabel(platform::db::Legatura &legatura);

// The highest stored rate of `valuta`, rounded to a whole number; 0 when the currency is no
// column of the table or has no rate (the name is checked against the columns, never pasted).
double CursMaximTabel(platform::db::Legatura &legatura, const QString &valuta);

// A rate more than a tenth above that highest rate is questioned ("Rata Curs Valutar Gresit");
// true when the rate passes or the user accepts it.
bool AcceptaCursul(platform::db::Legatura &legatura, const QString &valuta, double curs);

// Opens the rate picker on `valuta` and `data` with the main window disabled; the rate picked
// goes into the active control's value through the main window's handler, which enables the
// main window again when the picker closes. Nothing happens when the picker is not built in.
void DeschideSelectorulDeCurs(const QString &valuta, const QDate &data);

}  // namespace shell
