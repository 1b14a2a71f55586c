#include "platform/db/randcitit.h"

#include <sqlite3.h>

namespace platform::db {

int RandCitit::coloane() const { return sqlite3_column_count(st_); }

bool RandCitit::nul(int coloana) const { return sqlite3_column_type(st_, coloana) == SQLITE_NULL; }

QByteArrayView RandCitit::text(int coloana) const
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st_, coloana));
    return t ? QByteArrayView(t, sqlite3_column_bytes(st_, coloana)) : QByteArrayView();
}

double RandCitit::real(int coloana) const { return sqlite3_column_double(st_, coloana); }

qint64 RandCitit::intreg(int coloana) const { return sqlite3_column_int64(st_, coloana); }

}  // namespace platform::db
