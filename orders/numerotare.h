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

// "LP - Normal" -> "LP", "LP 3 - Lista" -> "LP 3": the text before the first " - " (found
// without regard to case), the whole text when there is none.
QString inainteDeLiniuta(const QString &text, const QString &separator);

}  // namespace orders
