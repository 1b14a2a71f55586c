#pragma once
// One row of a reading walked by Legatura::Parcurge, read in place as the statement steps (an
// SQLite statement, or a PostgreSQL result of one row in single-row mode): nothing is copied
// until a cell is asked for, and the row is valid only during the call that receives it.
#include <QByteArrayView>
#include <QtGlobal>

struct sqlite3_stmt;
struct pg_result;

namespace platform::db {

class RandCitit {
public:
    explicit RandCitit(sqlite3_stmt *statement) : st_(statement) {}
    RandCitit(const pg_result *result, int row) : pg_(result), row_(row) {}
    int coloane() const;
    bool nul(int coloana) const;
    // The cell as UTF-8 text (a number as the engine writes it; NULL as empty), valid until the
    // next cell of this row is read as another type or the row ends.
    QByteArrayView text(int coloana) const;
    double real(int coloana) const;      // NULL and text that is no number read as 0
    qint64 intreg(int coloana) const;

private:
    sqlite3_stmt *st_ = nullptr;
    const pg_result *pg_ = nullptr;
    int row_ = 0;
};

}  // namespace platform::db
