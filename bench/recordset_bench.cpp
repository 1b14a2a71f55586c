// What a recordset costs over the engine itself: the same SELECT of 100,000 rows, once read with
// the raw engine's API (sqlite3, or libpq on PostgreSQL) reading every column, once opened as a
// platform Recordset (every row materialised in its row store). Prints
// "recordset of 100000 rows : raw sqlite = X" ("raw postgresql") at the end, X the ratio of the
// medians of seven repetitions.
#include "bench/bazabench.h"
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "platform/db/legatura.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kRows = 100000;
const char *const kQuery = "SELECT Id, Cod, Denumire, Pret, Cantitate, DataIntrare FROM Produse";

std::optional<bench::BazaBench> baza;

QString databaseAddress() { return baza->adresa(); }

// The table, built once: a typical product list (a key, two texts, two amounts, a date).
void buildDatabase() {
    bench::LegaturaBruta db(databaseAddress());
    db.executa(QStringLiteral("CREATE TABLE Produse (Id INTEGER PRIMARY KEY, Cod VARCHAR(20), Denumire VARCHAR(100),"
                              " Pret REAL, Cantitate REAL, DataIntrare TEXT)"));
    bench::incarcaRanduri(db, QStringLiteral("Produse"),
                          {QStringLiteral("Cod"), QStringLiteral("Denumire"), QStringLiteral("Pret"),
                           QStringLiteral("Cantitate"), QStringLiteral("DataIntrare")},
                          kRows, [](int i, std::vector<QByteArray> &v) {
                              v[0] = "P" + QByteArray::number(100000 + i);
                              v[1] = "Produs de test numarul " + QByteArray::number(i);
                              v[2] = QByteArray::number(1.25 * (i % 1000));
                              v[3] = QByteArray::number(i % 37);
                              char date[16];
                              std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + i % 12, 1 + i % 28);
                              v[4] = date;
                          });
    bench::actualizeazaStatisticile(db);
}

void BM_Raw(benchmark::State &state) {
    bench::LegaturaBruta db(databaseAddress(), true);
    for (auto _ : state) {
        bench::InstructiuneBruta st(db, QString::fromLatin1(kQuery));
        long long checksum = 0;
        int rows = 0;
        while (st.pas()) {
            checksum += st.citesteRandul();
            ++rows;
        }
        benchmark::DoNotOptimize(checksum);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
}

void BM_PlatformRecordset(benchmark::State &state) {
    platform::db::Legatura legatura;
    legatura.Open(baza->conexiune());
    for (auto _ : state) {
        platform::db::Recordset rs;
        rs.Open(QString::fromLatin1(kQuery), &legatura, platform::db::adOpenStatic, platform::db::adLockReadOnly);
        if (rs.RecordCount() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rs.rows());
    }
}

// Repeated, so the ratio is of medians: one slow run on a loaded machine does not decide it.
BENCHMARK(BM_Raw)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_PlatformRecordset)->Unit(benchmark::kMillisecond)->Repetitions(7);

}  // namespace

int main(int argc, char **argv) {
    bench::desenFaraEcran();
    QCoreApplication app(argc, argv);  // Qt's SQL driver is a plugin: it needs the application
    baza.emplace();
    // The test database goes before main returns, while libpq and OpenSSL are whole: dropped by
    // the static's own destructor it would run after OpenSSL's exit cleanup and crash the exit.
    struct Dropata {
        ~Dropata() { baza.reset(); }
    } dropata;
    if (!baza->valida())
        return 1;
    buildDatabase();

    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"recordset of 100000 rows", "BM_PlatformRecordset", "BM_Raw"}});
    benchmark::Shutdown();
    return 0;
}
