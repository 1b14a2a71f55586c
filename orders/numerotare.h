#pragma once
// Numbers of orders ("COMANDA n") and price lists ("LP n"): one more than the greatest whole
// number after the prefix among the keys of the table, 0 when there is none. Keys whose rest is
// not a plain number are ignored. Read inside the caller's write transaction, so two computers
// never take the same number.
#include <QString>

namespace platform::db { class Legatura; }

namespace orders {

// `tabel` and `coloana` are names from the code, never data.
qint64 numarUrmator(platform::db::Legatura &legatura, const QString &tabel, const QString &coloana,
                    const QString &prefix);

// The number of a new price list ("LP n"): one more than the greatest number among the lists,
// and among the list numbers that orders and partner cards still name. A list deleted from the
// journal browser leaves those names behind; a new list that took its number would be taken for
// the one they chose (an order reopened would show it, a partner's invoices be priced from it).
qint64 numarListaNoua(platform::db::Legatura &legatura, const QString &prefix);

// "LP - Normal" -> "LP", "LP 3 - Lista" -> "LP 3": the text before the first " - " (found
// without regard to case), the whole text when there is none.
QString inainteDeLiniuta(const QString &text, const QString &separator);

}  // namespace orders
