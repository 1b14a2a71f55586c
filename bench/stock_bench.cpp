// The stock-taking's two heavy steps on a file of 100,000 products with a year of movements
// (other receipts and issues, transfers, an earlier stock-taking): the book stock of one depot
// at a date (the temporary table filled by one INSERT of every source, then the list read),
// beside raw SQLite running the same aggregation on the same file; and the save of a
// 5,000-line stock-taking from the screen (numbering, lock, header and lines in one
// transaction). Prints, last, "<case> : raw sqlite = <ratio>, <n> ms" and the save's time.
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/application.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/os/screen.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"
#include "stock/stocscriptic.h"
#include "tests/fixtures/fixtures.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <memory>

namespace {

constexpr int kProduse = 100000;
constexpr int kLiniiSalvare = 5000;

std::unique_ptr<fixtures::ServerDeTest> serverBench;

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

void construiesteDatele()
{
    auto &l = legatura();
    platform::db::Tranzactie t(l);
    for (const char *sql : {
             "INSERT OR IGNORE INTO TipuriProduse ([Tip Produs], Fel) VALUES ('BENCH', 0)",
             "INSERT OR IGNORE INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec)"
             " VALUES (1, 'Bench', 'Bon Consum', '371', 2)",
             "INSERT OR IGNORE INTO GrupeProdus ([Grupa Produs]) VALUES ('GB')",
             "INSERT OR IGNORE INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('SGB', 'GB')",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
             " INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA, Inactiv)"
             " SELECT printf('B%06d', i), printf('Produs %d', i), 'BENCH', 'SGB', 19, 0 FROM n",
             "INSERT OR REPLACE INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, Pump)"
             " SELECT [Cod Produs], 7, 1, 2.5 FROM CoduriProdus WHERE [Tip Produs] = 'BENCH'",
             // A receipt and an issue a month, each with every 5th product; a transfer a month.
             "WITH RECURSIVE m(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM m WHERE i < 6)"
             " INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Ec)"
             " SELECT printf('BI %d', i), printf('2009-%02d-10', i), 1, 1, 2 FROM m"
             " UNION ALL SELECT printf('BC %d', i), printf('2009-%02d-20', i), 1, 1, 3 FROM m",
             "INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
             " SELECT h.IdBonConsum, p.[Cod Produs], p.[Denumire Produs], CASE h.Ec WHEN 2 THEN 10 ELSE 3 END, 1, p.rowid"
             " FROM CapBonConsum h CROSS JOIN CoduriProdus p WHERE p.[Tip Produs] = 'BENCH' AND p.rowid % 5 = 0",
             "WITH RECURSIVE m(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM m WHERE i < 6)"
             " INSERT INTO CapTransF (IdTransfer, Data, Depozit, TipTransfer, CatreDepozit)"
             " SELECT printf('TR %d', i), printf('2009-%02d-15', i), 1, 1, 2 FROM m",
             "INSERT INTO LiniiTransfer (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
             " SELECT h.IdTransfer, p.[Cod Produs], p.[Denumire Produs], 1, 1, p.rowid"
             " FROM CapTransF h CROSS JOIN CoduriProdus p WHERE p.[Tip Produs] = 'BENCH' AND p.rowid % 7 = 0",
             "INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit) VALUES ('INVENTAR 0', '2009-04-01', 1)",
             "INSERT INTO LiniiInv (Document, [Cod Produs], [Stoc Scriptic], Crt, Diferente)"
             " SELECT 'INVENTAR 0', [Cod Produs], 0, rowid, -1 FROM CoduriProdus WHERE [Tip Produs] = 'BENCH' AND rowid % 11 = 0",
         })
        l.Execute(QString::fromLatin1(sql));
    t.commit();
    l.Execute(QStringLiteral("ANALYZE main"));
}

void BM_StocScriptic(benchmark::State &state)
{
    stock::StocScriptic s(legatura());
    for (auto _ : state) {
        const auto linii = s.listeaza(1, QDate(2009, 7, 1), false, {});
        benchmark::DoNotOptimize(linii.size());
    }
}
BENCHMARK(BM_StocScriptic)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same temporary table, the same per-source grouping for the sources that hold rows here,
// and the same list, stepped through by hand.
void BM_StocScripticSqliteDirect(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(serverBench->caleSocietate().toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 30000);
    const char *sursa =
        "INSERT INTO temp.InvTemp ([Cod Produs], Stoc)"
        " SELECT l.[Cod Produs], SUM(CASE WHEN h.Ec = 2 THEN l.Cantitatea WHEN h.Ec = 3 THEN -l.Cantitatea END)"
        " FROM LiniiBonC l JOIN CapBonConsum h ON h.IdBonConsum = l.Document"
        " JOIN CoduriProdus p ON p.[Cod Produs] = l.[Cod Produs] JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
        " JOIN Subgrupeprodus s ON s.[Subgrupa Produs] = p.[Subgrupa Produs]"
        " WHERE h.Data < '2009-07-01' AND p.Inactiv = 0 AND h.Depozit = 1 GROUP BY l.[Cod Produs]"
        " UNION ALL SELECT l.[Cod Produs], SUM(-l.Cantitatea) FROM LiniiTransfer l JOIN CapTransF h ON h.IdTransfer = l.Document"
        " JOIN CoduriProdus p ON p.[Cod Produs] = l.[Cod Produs] JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
        " JOIN Subgrupeprodus s ON s.[Subgrupa Produs] = p.[Subgrupa Produs]"
        " WHERE h.Data < '2009-07-01' AND p.Inactiv = 0 AND h.Depozit = 1 GROUP BY l.[Cod Produs]"
        " UNION ALL SELECT l.[Cod Produs], SUM(l.Diferente) FROM LiniiInv l JOIN CapInventar h ON h.IdInventar = l.Document"
        " JOIN CoduriProdus p ON p.[Cod Produs] = l.[Cod Produs] JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
        " JOIN Subgrupeprodus s ON s.[Subgrupa Produs] = p.[Subgrupa Produs]"
        " WHERE h.[Data Inventar] < '2009-07-01' AND p.Inactiv = 0 AND h.Depozit = 1 GROUP BY l.[Cod Produs]";
    const char *lista =
        "SELECT p.[Cod Produs], p.[Denumire Produs], coalesce(SUM(i.Stoc), 0), avg(st.Pump) FROM CoduriProdus p"
        " JOIN StatisticaProduse st ON st.[Cod Produs] = p.[Cod Produs]"
        " JOIN Subgrupeprodus s ON s.[Subgrupa Produs] = p.[Subgrupa Produs] JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
        " LEFT JOIN temp.InvTemp i ON i.[Cod Produs] = st.[Cod Produs]"
        " WHERE st.IdDepozit = 1 AND t.Fel IN (0,1,3,4,7,8) AND p.Inactiv = 0 AND st.Luna = 7"
        " GROUP BY p.[Cod Produs], p.[Denumire Produs] ORDER BY p.[Cod Produs]";
    for (auto _ : state) {
        sqlite3_exec(db, "CREATE TEMP TABLE InvTemp ([Cod Produs] TEXT COLLATE NOCASE, Stoc REAL)", nullptr, nullptr, nullptr);
        sqlite3_exec(db, sursa, nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, lista, -1, &st, nullptr);
        double suma = 0;
        int randuri = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            suma += sqlite3_column_double(st, 2) + sqlite3_column_double(st, 3);
            ++randuri;
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "DROP TABLE temp.InvTemp", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(suma);
        state.counters["randuri"] = randuri;
    }
    sqlite3_close(db);
}
BENCHMARK(BM_StocScripticSqliteDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

// A new stock-taking of 5,000 lines saved from the screen.
void BM_SalvareInventar(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ModulSubrutine::Context() = ContextDocument{};
        ModulSubrutine::Context().EcCurent = 1;
        ModulSubrutine::Context().DepozitCurent = 1;
        ModulSubrutine::Context().DataDocCurent = QDate(2009, 7, 1);
        auto &e = platform::forms::instance<stock::OSInventar>();
        e.Load();
        for (int i = 1; i <= kLiniiSalvare; ++i)
            e.LiniiInv->PuneLinie(QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Produs"), 10, 2.5,
                                  i % 3 == 0 ? 9 : 10);
        e.LiniiInv->IncheieIncarcarea();
        state.ResumeTiming();
        const auto r = e.SalveazaInventarul();
        state.PauseTiming();
        if (r != stock::OSInventar::Salvare::Scrisa)
            state.SkipWithError("save failed");
        e.Unload();
        legatura().Execute(QStringLiteral("DELETE FROM CapInventar WHERE IdInventar <> 'INVENTAR 0'"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SalvareInventar)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    platform::forms::Application app(argc, argv);
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    auto l = std::make_unique<platform::db::Legatura>();
    l->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    aMdiAlba::instance().setLegatura(std::move(l));
    ModulSubrutine::Sesiune().NumeCalculator = QStringLiteral("PC1");
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 7, 1);
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
    stock::inregistreazaEcranele();
    construiesteDatele();
    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"book stock of 100,000 products", "BM_StocScriptic", "BM_StocScripticSqliteDirect", true}});
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
