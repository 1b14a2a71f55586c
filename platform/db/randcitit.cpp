#include "platform/db/randcitit.h"

#include "platform/db/pgtipuri.h"

#include <cstdlib>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace platform::db {

// PostgreSQL sends every cell as text: a boolean as "t" / "f", which reads as 1 / 0 as SQLite's.

int RandCitit::coloane() const { return pg_ ? PQnfields(pg_) : sqlite3_column_count(st_); }

bool RandCitit::nul(int coloana) const {
    return pg_ ? PQgetisnull(pg_, row_, coloana) != 0 : sqlite3_column_type(st_, coloana) == SQLITE_NULL;
}

QByteArrayView RandCitit::text(int coloana) const
{
    if (pg_)
        return QByteArrayView(PQgetvalue(pg_, row_, coloana), PQgetlength(pg_, row_, coloana));
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st_, coloana));
    return t ? QByteArrayView(t, sqlite3_column_bytes(st_, coloana)) : QByteArrayView();
}

double RandCitit::real(int coloana) const {
    if (pg_) {
        if (PQftype(pg_, coloana) == detail::pgoid::Bool)
            return double(intreg(coloana));
        return std::strtod(PQgetvalue(pg_, row_, coloana), nullptr);
    }
    return sqlite3_column_double(st_, coloana);
}

qint64 RandCitit::intreg(int coloana) const {
    if (pg_) {
        const char *v = PQgetvalue(pg_, row_, coloana);
        if (PQftype(pg_, coloana) == detail::pgoid::Bool)
            return *v == 't' ? 1 : 0;
        // A real or numeric cell reads as its whole part, as SQLite's conversion does.
        char *end = nullptr;
        const long long whole = std::strtoll(v, &end, 10);
        return (end && (*end == '.' || *end == 'e' || *end == 'E')) ? qint64(std::strtod(v, nullptr)) : whole;
    }
    return sqlite3_column_int64(st_, coloana);
}

}  // namespace platform::db
