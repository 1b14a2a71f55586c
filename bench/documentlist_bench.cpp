// The document browser on a large list: 1,000,000 client invoices of one class in the store,
// and the time from the list query's completion (the main window calls Filtreaza) to the first
// page of the grid painted: binding, the class's column layout, the end of the busy state.
// The query itself runs on the worker and is not part of the measure.
#include "browser/adocgrid.h"
#include "platform/controls/listgrid.h"
#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/application.h"
#include "platform/os/screen.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "tests/fixtures/fixtures.h"

#include <QTableView>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kDocumente = 1000000;

std::unique_ptr<fixtures::ServerDeTest> serverBench;

void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    legatura->BeginTrans();
    legatura->Execute(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
        " INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, [Denumire Client],"
        " [Valoare Neta], [Valoare TVA], Validat, Printat)"
        " SELECT 'FC ' || (1000000 + (7919 * x) % 1000000), 9, 1 + x % 3,"
        " date('2024-01-01', '+' || (x % 365) || ' days'), 'C' || (x % 500), 'Client ' || (x % 500),"
        " (x % 1000) * 1.5, (x % 1000) * 0.285, x % 2, 0 FROM n"),
        {kDocumente - 1});
    legatura->CommitTrans();
    aMdiAlba::instance().setLegatura(std::move(legatura));
    ModulSubrutine::Sesiune().NumeCalculator = QStringLiteral("PC1");
    ModulSubrutine::Sesiune().AnLucru = 2024;
    ModulSubrutine::Sesiune().DataLucru = QDate(2024, 12, 31);
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
}

void BM_PrimaPaginaDupaFinalizare(benchmark::State &state)
{
    aDocGrid &f = platform::forms::instance<aDocGrid>();
    ModulSubrutine::Context().EcCurent = 9;
    if (!f.isLoaded())
        f.Load();
    auto &legatura = aMdiAlba::instance().Legatura();
    const QString sql = QStringLiteral(
        "SELECT CAP_IESIRI.[Data Documentului], CAP_IESIRI.Document, CAP_IESIRI.EC, CAP_IESIRI.Client,"
        " CAP_IESIRI.[Denumire Client], CAP_IESIRI.Depozit AS Dep,"
        " sum(CAP_IESIRI.[Valoare Neta] + CAP_IESIRI.[Valoare TVA]) AS [Valoare Neta], CAP_IESIRI.Validat AS V,"
        " CAP_IESIRI.Printat AS P FROM CAP_IESIRI WHERE (CAP_IESIRI.Document LIKE ? AND CAP_IESIRI.[Denumire Client]"
        " LIKE ? AND CAP_IESIRI.EC IN (9,10,11,12)) GROUP BY CAP_IESIRI.[Data Documentului], CAP_IESIRI.Document,"
        " CAP_IESIRI.EC, CAP_IESIRI.Client, CAP_IESIRI.[Denumire Client], CAP_IESIRI.Depozit, CAP_IESIRI.Printat,"
        " CAP_IESIRI.Validat ORDER BY CAP_IESIRI.[Data Documentului], CAP_IESIRI.Client");
    long randuri = 0;
    for (auto _ : state) {
        // The rows the worker hands over, outside the measure.
        state.PauseTiming();
        QCoreApplication::processEvents();   // the previous list is freed here
        auto rs = f.lista().recordset();
        if (rs->State() != platform::db::adStateClosed)
            rs->Close();
        rs->setCursorLocation(platform::db::adUseClient);
        rs->Open(sql, {QStringLiteral("%"), QStringLiteral("%")}, &legatura, platform::db::adOpenStatic,
                 platform::db::adLockReadOnly);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        f.Filtreaza();
        f.Grid->view()->repaint();
        const auto durata = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(durata.count());
        randuri = f.Grid->RecordCount();
    }
    state.counters["randuri"] = double(randuri);
}
BENCHMARK(BM_PrimaPaginaDupaFinalizare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::forms::Application app(argc, argv);
    construiesteServerul();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    platform::forms::instance<aDocGrid>().Unload();
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
