// One quantity change of a client invoice line through the trade editor (its handler: the
// guarded BEGIN IMMEDIATE transaction, the available read, the stock update, the commit)
// beside raw SQLite doing the same read and update in one BEGIN IMMEDIATE transaction on the
// same file with the same pragmas. Run with the store's flush setting (synchronous=FULL) and
// with NORMAL, where the disk's flush is not the bound. Prints, last,
// "<case> : raw sqlite = <ratio>, <n> ms" for both.
#include "bench/faraecran.h"
#include "platform/db/legatura.h"
#include "platform/forms/application.h"
#include "platform/os/screen.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "tests/fixtures/fixtures.h"
#include "tradedocs/ecrane.h"
#include "tradedocs/facturi.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

std::unique_ptr<fixtures::ServerDeTest> serverBench;
std::map<std::string, double> timpi;   // benchmark name -> ms per change

void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    legatura->Execute(QStringLiteral("UPDATE [1] SET Stoc = 1e12, R = 0 WHERE COD = 'P3'"));
    aMdiAlba::instance().setLegatura(std::move(legatura));
    ModulSubrutine::Sesiune().NumeCalculator = QStringLiteral("PC1");
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
    tradedocs::inregistreazaEcranele();
}

void seteazaSincronizarea(bool full)
{
    aMdiAlba::instance().Legatura().Execute(full ? QStringLiteral("PRAGMA synchronous = FULL")
                                                 : QStringLiteral("PRAGMA synchronous = NORMAL"));
}

void BM_Editor(benchmark::State &state)
{
    seteazaSincronizarea(state.range(0) != 0);
    Facturi &f = platform::forms::instance<Facturi>();
    ModulSubrutine::Context().EcCurent = 9;
    if (!f.isLoaded())
        f.Load();
    ModulSubrutine::Context().DepozitCurent = 1;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("FC 1");
    double veche = 0;
    for (auto _ : state) {
        double cantitate = veche + 1;
        f.SchimbareCantitate(false, QStringLiteral("P3"), veche, cantitate, 1);
        veche = cantitate;
    }
}
BENCHMARK(BM_Editor)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(serverBench->caleSocietate().toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 30000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, state.range(0) ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt *citire = nullptr, *scriere = nullptr;
    sqlite3_prepare_v2(db, "SELECT Stoc - R FROM [1] WHERE COD = ?", -1, &citire, nullptr);
    sqlite3_prepare_v2(db, "UPDATE [1] SET Stoc = Stoc + ? WHERE COD = ?", -1, &scriere, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(citire, 1, "P3", -1, SQLITE_STATIC);
        sqlite3_step(citire);
        benchmark::DoNotOptimize(sqlite3_column_double(citire, 0));
        sqlite3_reset(citire);
        sqlite3_bind_double(scriere, 1, -1.0);
        sqlite3_bind_text(scriere, 2, "P3", -1, SQLITE_STATIC);
        sqlite3_step(scriere);
        sqlite3_reset(scriere);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(citire);
    sqlite3_finalize(scriere);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqlite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration, in ms, for the closing lines.
class Raport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration)
                timpi[r.benchmark_name()] = r.GetAdjustedRealTime();   // in the run's unit (ms)
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    platform::forms::Application app(argc, argv);
    construiesteServerul();
    benchmark::Initialize(&argc, argv);
    Raport raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    for (const auto &[sincron, arg] : {std::pair{"synchronous=FULL", "1"}, std::pair{"synchronous=NORMAL", "0"}}) {
        const double editor = timpi[std::string("BM_Editor/") + arg];
        const double brut = timpi[std::string("BM_RawSqlite/") + arg];
        std::printf("quantity change (%s) : raw sqlite = %.2f, %.3f ms\n", sincron, brut > 0 ? editor / brut : 0.0,
                    editor);
    }
    if (platform::forms::instance<Facturi>().isLoaded())
        platform::forms::instance<Facturi>().Unload();
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
