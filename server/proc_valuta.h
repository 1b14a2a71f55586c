#pragma once
// AdaugaValuta: the one way to add a currency. A currency is a column of [Curs Valutar] (the
// readers take the currencies from its column names, third on) together with its LpVal row
// (the price lists and orders join it), so both are made here, in the caller's transaction.
//
// Parameters by position: Valuta text 10. The code is trimmed and upper-cased, then must be
// exactly three letters A-Z: it becomes a column name, so nothing else ever reaches the
// statement text. Refused with error 50053 "Cod valuta incorect!" otherwise (ROL, the lei,
// included: lei have no exchange rate), and with 50052 "Valuta exista deja!" when the column
// exists. A LpVal row the currency already had is kept with its rate; a new one gets rate 1.
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

class QString;

namespace server {

inline constexpr int EroareValutaExistenta = 50052;
inline constexpr int EroareCodValuta = 50053;

// The code as a column name ("EUR" from " eur "), or an empty text for a code that may not be one.
QString codValutaValid(const QString &cod);

void AdaugaValuta(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
