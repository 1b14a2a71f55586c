// One quantity change of a client invoice line through the trade editor (its handler: the
// guarded write transaction, the available read, the stock update, the note of what the open
// document took, the commit) beside the raw engine (sqlite3, or libpq on PostgreSQL) running the
// same statements in one write transaction on the same database with the same settings. On a folder it runs with the store's
// flush setting (synchronous=FULL) and with NORMAL, where the disk's flush is not the bound: two
// settings of SQLite's own. A PostgreSQL server's commit is as its administrator set it
// (synchronous_commit, fsync), for the program and the raw side alike: there it runs that one
// case. Prints, last, "<case> : raw sqlite = <ratio>, <n> ms" ("raw postgresql") for each.
#include "bench/faraecran.h"
#include "bench/legaturabruta.h"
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
#include <string>
#include <vector>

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

// SQLite's flush setting on the program's connection; a PostgreSQL server keeps its own.
void seteazaSincronizarea(bool full)
{
    if (bench::pePostgres())
        return;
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


void BM_Brut(benchmark::State &state)
{
    bench::LegaturaBruta db(serverBench->caleSocietate());
    if (!db.pePostgres())
        db.executa(state.range(0) ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=NORMAL"));
    bench::InstructiuneBruta citire(db, QStringLiteral("SELECT Stoc - R FROM [1] WHERE COD = ?"));
    bench::InstructiuneBruta scriere(db, QStringLiteral("UPDATE [1] SET Stoc = Stoc + ? WHERE COD = ?"));
    // What the open document has taken, kept for a computer that dies before the save.
    bench::InstructiuneBruta nota(db, QStringLiteral("INSERT INTO MiscariDeschise (ComputerName, Document, Depozit, Cod, Cantitate)"
                                                     " VALUES (?, ?, ?, ?, ?) ON CONFLICT (ComputerName, Document, Depozit, Cod)"
                                                     " DO UPDATE SET Cantitate = MiscariDeschise.Cantitate + excluded.Cantitate"));
    citire.lega(1, "P3");
    scriere.lega(1, -1.0);
    scriere.lega(2, "P3");
    nota.lega({QStringLiteral("PC2"), QStringLiteral("FC 1"), 1, QStringLiteral("P3"), -1.0});
    for (auto _ : state) {
        db.incepeScrierea();
        citire.pas();
        benchmark::DoNotOptimize(citire.numar(0));
        citire.reseteaza();
        scriere.ruleaza();
        scriere.reseteaza();
        nota.ruleaza();
        nota.reseteaza();
        db.executa(QStringLiteral("COMMIT"));
    }
}

// The cases: SQLite's two flush settings on a folder, the server's one setting on PostgreSQL.
struct Caz {
    const char *nume;   // as the closing line names it
    int full;           // the benchmarks' argument
};
std::vector<Caz> cazuri()
{
    if (bench::pePostgres())
        return {{"quantity change", 1}};
    return {{"quantity change (synchronous=FULL)", 1}, {"quantity change (synchronous=NORMAL)", 0}};
}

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
    for (const Caz &c : cazuri()) {
        benchmark::RegisterBenchmark("BM_Editor", BM_Editor)->Arg(c.full)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Brut", BM_Brut)->Arg(c.full)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    Raport raport;
    benchmark::RunSpecifiedBenchmarks(&raport);
    for (const Caz &c : cazuri()) {
        const std::string arg = std::to_string(c.full);
        const double editor = timpi["BM_Editor/" + arg];
        const double brut = timpi["BM_Brut/" + arg];
        std::printf("%s : %s = %.2f, %.3f ms\n", c.nume, bench::numeBrut(), brut > 0 ? editor / brut : 0.0, editor);
    }
    if (platform::forms::instance<Facturi>().isLoaded())
        platform::forms::instance<Facturi>().Unload();
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
