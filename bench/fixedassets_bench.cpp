// Writing depreciation plans: 1,000 assets of ten years each (120,000 plan rows), every asset
// and its plan computed and inserted by the card's plan writer inside one transaction, beside
// raw SQLite inserting the same rows through one prepared statement on the same file, and one
// creation with its own commit (what a user's Accepta costs).
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "fixedassets/planamortizare.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <memory>

namespace {

constexpr int kActive = 1000;
constexpr double kLuni = 120;

std::unique_ptr<fixtures::ServerDeTest> serverBench;
std::unique_ptr<platform::db::Legatura> legatura;

QString cod(int i) { return QStringLiteral("MF%1").arg(i, 5, 10, QLatin1Char('0')); }

void golesteActivele()
{
    legatura->Execute(QStringLiteral("DELETE FROM mf_Coduri"));
}

void insereazaActivul(platform::db::Legatura &l, int i)
{
    l.Execute(QStringLiteral("INSERT INTO mf_Coduri (Cod, Descriere, TipMF, TipAmo, Ani, VI, VA, DataInt, DataA, Functionare)"
                             " VALUES (?, 'Activ', 'Mijloc Fix', 'Liniara', ?, ?, ?, '2009-03-15', '2009-03-15', 0)"),
              {cod(i), kLuni, 10000.0 + i, 10000.0 + i});
    fixedassets::ScriePlan(l, cod(i), fixedassets::CalculeazaPlan(fixedassets::Metoda::Liniara, 10000.0 + i, kLuni, 0,
                                                                  QDate(2009, 3, 15)));
}

void BM_PlanuriPrinCard(benchmark::State &state)
{
    for (auto _ : state) {
        platform::db::Tranzactie t(*legatura);
        for (int i = 0; i < kActive; ++i)
            insereazaActivul(*legatura, i);
        t.commit();
        state.PauseTiming();
        golesteActivele();
        state.ResumeTiming();
    }
    state.counters["randuri"] = kActive * kLuni;
}
BENCHMARK(BM_PlanuriPrinCard)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlanuriSqliteDirect(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(legatura->databasePath().toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 30000);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *activ = nullptr, *rand = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO mf_Coduri (Cod, Descriere, TipMF, TipAmo, Ani, VI, VA, DataInt, DataA, Functionare)"
                           " VALUES (?, 'Activ', 'Mijloc Fix', 'Liniara', ?, ?, ?, '2009-03-15', '2009-03-15', 0)",
                           -1, &activ, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO mf_amortizari (Cod, Data, ValoareA) VALUES (?, ?, ?)", -1, &rand, nullptr);
        for (int i = 0; i < kActive; ++i) {
            const QByteArray c = cod(i).toUtf8();
            sqlite3_bind_text(activ, 1, c.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(activ, 2, kLuni);
            sqlite3_bind_double(activ, 3, 10000.0 + i);
            sqlite3_bind_double(activ, 4, 10000.0 + i);
            sqlite3_step(activ);
            sqlite3_reset(activ);
            QDate d(2009, 3, 15);
            for (int luna = 0; luna < int(kLuni); ++luna) {
                const QByteArray data = fixedassets::AflaData(d).toString(Qt::ISODate).toUtf8();
                sqlite3_bind_text(rand, 1, c.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(rand, 2, data.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(rand, 3, (10000.0 + i) / kLuni);
                sqlite3_step(rand);
                sqlite3_reset(rand);
            }
        }
        sqlite3_finalize(activ);
        sqlite3_finalize(rand);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM mf_Coduri", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_close(db);
    state.counters["randuri"] = kActive * kLuni;
}
BENCHMARK(BM_PlanuriSqliteDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OCreareCuCommit(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        platform::db::Tranzactie t(*legatura);
        insereazaActivul(*legatura, i++);
        t.commit();
    }
    golesteActivele();
}
BENCHMARK(BM_OCreareCuCommit)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    QCoreApplication app(argc, argv);
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"fixed-asset plans of 1,000 assets", "BM_PlanuriPrinCard", "BM_PlanuriSqliteDirect", true}});
    legatura.reset();
    serverBench.reset();
    return 0;
}
