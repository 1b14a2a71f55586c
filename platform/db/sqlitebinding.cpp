/*
 * Gives a SQLite connection the SQL functions and the collation that the statements rely on,
 * implemented as C callbacks. SQLite calls a callback with raw argument values; the callback turns
 * them into Qt values where it needs to, and hands its answer back through the context.
 * Registration belongs to one connection, so it has to be repeated on each one opened. The library
 * check comes first, then the native handle is taken out of the Qt driver, then the callbacks are
 * registered on it. The only state shared between connections is the driver's version, read once
 * per process.
 */
#include "platform/db/sqlitebinding.h"

#include "platform/db/dbvalues.h"
#include "platform/os/eroare.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <cmath>
#include <mutex>
#include <sqlite3.h>

namespace platform::db::detail {

namespace {

// NULL becomes an invalid QVariant, while text and blobs alike are read as UTF-8.
QVariant argumentValue(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    }
}

void resultText(sqlite3_context *ctx, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before this call returns; utf8 is destroyed
    // right after it.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Local time, read anew at each call, so two calls within one statement can give different
// moments.
void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **) {
    resultText(ctx, isoDateTime(QDateTime::currentDateTime()));
}

// The clock of the computers' liveness (heartbeats, locks): UTC, the same for every time zone.
void fnGetUtcDate(sqlite3_context *ctx, int, sqlite3_value **) {
    resultText(ctx, isoDateTime(QDateTime::currentDateTimeUtc()));
}

void fnNewId(sqlite3_context *ctx, int, sqlite3_value **) {
    resultText(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

// Part selects the piece at compile time: 0 the year, 1 the month, anything else the day. A value
// that dateOf cannot read as a date gives NULL, not an error.
template <int Part>
void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv) {
    const auto d = dateOf(argumentValue(argv[0]));
    if (!d) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Part == 0 ? d->year() : Part == 1 ? d->month() : d->day());
}

void fnLen(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A number is measured by its text, so LEN(123) is 3. The size counts UTF-16 units: a
    // character outside the basic plane counts as two.
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                        sqlite3_value_bytes(argv[0]));
    sqlite3_result_int(ctx, int(rightTrimmed(s).size()));
}

void fnDate103(sqlite3_context *ctx, int, sqlite3_value **argv) {
    const auto d = dateOf(argumentValue(argv[0]));
    if (!d)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, d->toString(QStringLiteral("dd/MM/yyyy")));
}

// NULL stays NULL, but text that does not start with a number is converted by SQLite to 0 and
// formatted as such.
void fnMoney1(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, moneyText(sqlite3_value_double(argv[0])));
}

// STR(number [, length = 10 [, decimals = 0]]): right-aligned in `length` characters, rounded
// half away from zero; a number that does not fit gives `length` asterisks.
void fnStr(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A NULL length is read as 0 and so ends in the NULL result below.
    const int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    const int decimals = argc > 2 ? qBound(0, sqlite3_value_int(argv[2]), 16) : 0;
    if (length <= 0) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = roundedText(sqlite3_value_double(argv[0]), decimals);
    if (s.size() > length) {
        // Fewer decimals may fit; the whole part never is cut.
        const int point = s.indexOf(QLatin1Char('.'));
        // The sign counts as part of the whole. STR(123.456, 5, 2) first gives "123.46", 6
        // characters; the whole takes 3 and the point 1, so one decimal is left: "123.5".
        // STR(-1234, 3) gives "***".
        const int whole = point < 0 ? int(s.size()) : point;
        if (whole > length)
            s = QString(length, QLatin1Char('*'));
        else
            s = roundedText(sqlite3_value_double(argv[0]), qMax(0, length - whole - 1));
    }
    resultText(ctx, s.rightJustified(length, QLatin1Char(' ')));
}

// Compares codes as the users expect them compared: trailing blanks ignored, ASCII letters
// without regard to case, everything else by its bytes (UTF-8 keeps code point order).
int collateNoCaseRtrim(void *, int n1, const void *p1, int n2, const void *p2) {
    // Bytes are compared unsigned, otherwise those of non-ASCII characters (128 and up) would sort
    // before the ASCII ones. Indexes that use this collation are stored in its order, so a change
    // of rules here requires rebuilding them.
    const auto *a = static_cast<const unsigned char *>(p1);
    const auto *b = static_cast<const unsigned char *>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    const int n = qMin(n1, n2);
    for (int i = 0; i < n; ++i) {
        // Letters are folded to lower case, which also settles their place among signs: "_" (95)
        // sorts before "A", compared as 97.
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With a common prefix the shorter code comes first: "a1" equals "A1  " but precedes "A10".
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

}  // namespace

void checkSqliteLibrary(const QSqlDatabase &db) {
    static std::once_flag once;
    static QString driverVersion;
    // The version is asked through the driver with SQL, whereas sqlite3_libversion below answers
    // for the library linked here. If the query fails, driverVersion stays empty and the
    // comparison throws on this and every later call.
    std::call_once(once, [&] {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next())
            driverVersion = q.value(0).toString();
    });
    const QString linked = QString::fromLatin1(sqlite3_libversion());
    if (driverVersion != linked)
        throw Eroare(err::EroareConectare,
                     QStringLiteral("Driverul QSQLITE foloseste SQLite %1, programul SQLite %2: "
                                    "trebuie sa fie aceeasi biblioteca.")
                         .arg(driverVersion.isEmpty() ? QStringLiteral("?") : driverVersion, linked),
                     QStringLiteral("SQLite"));
}

sqlite3 *nativeHandle(const QSqlDatabase &db) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw Eroare(err::EroareConectare, QStringLiteral("Driverul QSQLITE nu ofera conexiunea SQLite."),
                     QStringLiteral("SQLite"));
    // The variant stores the pointer itself, so constData() is the address of a sqlite3*; the type
    // name checked above is what makes this cast valid.
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.constData());
    if (!handle)
        throw Eroare(err::EroareConectare, QStringLiteral("Conexiunea SQLite nu este deschisa."),
                     QStringLiteral("SQLite"));
    return handle;
}

void registerFunctions(sqlite3 *h) {
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite
    // reuse results and accept the function in indexes. The clock functions and NEWID must not
    // carry it.
    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Function {
        const char *name;
        int args;
        int flags;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    // SQLite picks an entry by name and argument count, so STR needs one for each accepted count;
    // fnStr fills in the defaults from argc.
    static const Function functions[] = {
        {"GETDATE", 0, SQLITE_UTF8, fnGetDate},
        {"GETUTCDATE", 0, SQLITE_UTF8, fnGetUtcDate},
        {"NEWID", 0, SQLITE_UTF8, fnNewId},
        {"YEAR", 1, pure, fnDatePart<0>},
        {"MONTH", 1, pure, fnDatePart<1>},
        {"DAY", 1, pure, fnDatePart<2>},
        {"LEN", 1, pure, fnLen},
        {"fmt_date103", 1, pure, fnDate103},
        {"fmt_money1", 1, pure, fnMoney1},
        {"STR", 1, pure, fnStr},
        {"STR", 2, pure, fnStr},
        {"STR", 3, pure, fnStr},
    };
    for (const Function &f : functions)
        sqlite3_create_function_v2(h, f.name, f.args, f.flags, nullptr, f.fn, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(h, "NOCASE_RTRIM", SQLITE_UTF8, nullptr, collateNoCaseRtrim, nullptr);
    // A double-quoted word is a name, as on PostgreSQL: SQLite would otherwise read one that names
    // no column as a text, and the same statement would mean two things.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // The same rule for schema statements, which have a switch of their own.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

}  // namespace platform::db::detail

namespace platform::db {

void installSqlFunctions(const QSqlDatabase &db) {
    detail::checkSqliteLibrary(db);
    detail::registerFunctions(detail::nativeHandle(db));
}

}  // namespace platform::db
