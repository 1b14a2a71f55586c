// What a recordset costs over SQLite itself: the same SELECT of 100,000 rows, once stepped with
// the raw sqlite3 API reading every column, once opened as a platform Recordset (every row
// materialised in its row store). Prints "recordset of 100000 rows : raw sqlite = X" at the end,
// X the ratio of the medians of seven repetitions.
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "platform/db/legatura.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kRows = 100000;
const char *const kQuery = "SELECT Id, Cod, Denumire, Pret, Cantitate, DataIntrare FROM Produse";

QString databaseFolder;

QString databasePath() {
    return QDir(databaseFolder).filePath(QStringLiteral("BENCH_2024.sqlite"));
}

// The table, built once: a typical product list (a key, two texts, two amounts, a date).
void buildDatabase() {
    sqlite3 *db = nullptr;
    sqlite3_open(databasePath().toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE Produse (Id INTEGER PRIMARY KEY, Cod VARCHAR(20), Denumire VARCHAR(100),"
                 " Pret REAL, Cantitate REAL, DataIntrare TEXT);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Produse (Cod, Denumire, Pret, Cantitate, DataIntrare) VALUES (?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const std::string cod = "P" + std::to_string(100000 + i);
        const std::string denumire = "Produs de test numarul " + std::to_string(i);
        char date[16];
        std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + i % 12, 1 + i % 28);
        sqlite3_bind_text(insert, 1, cod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, denumire.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, 1.25 * (i % 1000));
        sqlite3_bind_double(insert, 4, i % 37);
        sqlite3_bind_text(insert, 5, date, -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_RawSqlite(benchmark::State &state) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
        long long checksum = 0;
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 6; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    checksum += sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    checksum += static_cast<long long>(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    checksum += sqlite3_column_bytes(st, c);
                    break;
                default:
                    break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(checksum);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
}

void BM_PlatformRecordset(benchmark::State &state) {
    platform::db::Legatura legatura;
    legatura.Open(QStringLiteral("Data Source=%1;Initial Catalog=BENCH_2024").arg(databaseFolder));
    for (auto _ : state) {
        platform::db::Recordset rs;
        rs.Open(QString::fromLatin1(kQuery), &legatura, platform::db::adOpenStatic, platform::db::adLockReadOnly);
        if (rs.RecordCount() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rs.rows());
    }
}

// Repeated, so the ratio is of medians: one slow run on a loaded machine does not decide it.
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_PlatformRecordset)->Unit(benchmark::kMillisecond)->Repetitions(7);

}  // namespace

int main(int argc, char **argv) {
    bench::desenFaraEcran();
    QCoreApplication app(argc, argv);  // Qt's SQL driver is a plugin: it needs the application
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    databaseFolder = folder.path();
    buildDatabase();

    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"recordset of 100000 rows", "BM_PlatformRecordset", "BM_RawSqlite"}});
    benchmark::Shutdown();
    return 0;
}
