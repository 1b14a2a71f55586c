// The payroll window on 10,000 employees of one month, each measure beside raw SQLite running
// the same statements in the same run:
//  - the filter to the first page: the list and the totals statements, binding, the column
//    layout and the two account lists, then the first page painted;
//  - the recomputation: one edit written back through the grid, the server's sal_modi, and the
//    filter again.
// The raw side steps every row of the same statements on its own sqlite3 handle.
#include "bench/raportbrut.h"
#include "payroll/interogaresalarii.h"
#include "payroll/sal_grid.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listgrid.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/application.h"
#include "platform/os/screen.h"
#include "server/proc_salarii.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "tests/fixtures/fixtures.h"

#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kAngajati = 10000;

std::unique_ptr<fixtures::ServerDeTest> serverBench;
sqlite3 *brut = nullptr;

void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    legatura->BeginTrans();
    legatura->Execute(QStringLiteral("INSERT OR REPLACE INTO sal_parametri (Id, CotaCASS, CotaSomaj, CotaPensie, CotaImpozit,"
                                     " DeducerePersonala, SporNoapte, SporOreSup) VALUES (1, 10, 0.5, 25, 10, 0, 25, 75)"));
    legatura->Execute(QStringLiteral(
                          "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
                          " INSERT INTO sal_pers (Cod, Nume, Prenume, GrupaMunca, Localitate, Tip, Salariu, Timp, DataAngajarii)"
                          " SELECT 'M' || x, 'Nume' || (x % 997), 'Prenume' || x, CASE x % 2 WHEN 0 THEN 'TESA' ELSE 'PROD' END,"
                          " 'Oras' || (x % 50), 'Salariu Fix', 2000 + x % 3000, 8, '2008-01-01' FROM n"),
                      {kAngajati - 1});
    legatura->Execute(QStringLiteral("INSERT INTO zContaGrupa (Grupa) VALUES ('4')"));
    legatura->Execute(QStringLiteral("INSERT INTO zContaSubGrupa (SubGrupa, Grupa) VALUES ('42', '4')"));
    legatura->Execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 199)"
                                     " INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) SELECT '42' || x, 'Cont ' || x, '42' FROM n"));
    legatura->CommitTrans();
    server::salarii::Sql sql;
    auto *l = legatura.get();
    sql.randuri = [l](const QString &s, const QVariantList &v) {
        std::vector<QVariantList> r;
        auto rs = l->Execute(s, v);
        for (; rs->State() == platform::db::adStateOpen && !rs->Eof(); rs->MoveNext()) {
            QVariantList rand;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                rand << rs->Fields(i).Value();
            r.push_back(rand);
        }
        return r;
    };
    sql.executa = [l](const QString &s, const QVariantList &v) { l->Execute(s, v); };
    l->BeginTrans();
    server::salarii::calculeaza(sql, 2009, 3, QStringLiteral("Martie"));
    l->CommitTrans();
    aMdiAlba::instance().setLegatura(std::move(legatura));
    ModulSubrutine::Sesiune().NumeCalculator = QStringLiteral("PC1");
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 31);
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    m.heightTwips = 11520;
    platform::os::setScreenMetricsOverride(m);
    sqlite3_open_v2(serverBench->caleSocietate().toUtf8().constData(), &brut, SQLITE_OPEN_READWRITE, nullptr);
}

// Steps every row of a statement with its values bound, as the raw side of each measure.
void ruleaza(const payroll::Instructiune &i)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(brut, i.sql.toUtf8().constData(), -1, &st, nullptr);
    for (int k = 0; k < i.valori.size(); ++k) {
        const QVariant &v = i.valori[k];
        if (v.typeId() == QMetaType::Int)
            sqlite3_bind_int(st, k + 1, v.toInt());
        else
            sqlite3_bind_text(st, k + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_value(st, c));
    sqlite3_finalize(st);
}

payroll::FiltruSalarii filtru()
{
    payroll::FiltruSalarii f;
    f.luna = 3;
    return f;
}

void filtruBrut()
{
    ruleaza(payroll::listaSalarii(filtru()));
    ruleaza(payroll::totaluriSalarii(filtru()));
    ruleaza({QStringLiteral("SELECT Cont, [Titlu Cont] FROM zConta_Plan"), {}});
}

sal_Grid &fereastra()
{
    auto &w = platform::forms::instance<sal_Grid>();
    if (!w.isLoaded())
        w.Load();
    w.cmbLuna->setListIndex(3);
    return w;
}

void BM_FiltruPrimaPagina(benchmark::State &state)
{
    auto &w = fereastra();
    w.cmdFiltreaza_Click();   // warm: the first statement prepared, the fonts loaded
    for (auto _ : state) {
        w.cmdFiltreaza_Click();
        w.Grid->view()->repaint();
    }
    state.counters["randuri"] = double(w.Grid->RecordCount());
}
BENCHMARK(BM_FiltruPrimaPagina)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FiltruSqliteBrut(benchmark::State &state)
{
    filtruBrut();
    for (auto _ : state)
        filtruBrut();
}
BENCHMARK(BM_FiltruSqliteBrut)->Unit(benchmark::kMillisecond)->Iterations(5);

// The two statements read into recordsets, without the window: what the access layer adds.
void BM_FiltruRecordset(benchmark::State &state)
{
    auto &l = aMdiAlba::instance().Legatura();
    const auto lista = payroll::listaSalarii(filtru());
    const auto totaluri = payroll::totaluriSalarii(filtru());
    for (auto _ : state) {
        auto rs = std::make_shared<platform::db::Recordset>();
        rs->Open(lista.sql, lista.valori, &l, platform::db::adOpenDynamic, platform::db::adLockOptimistic);
        benchmark::DoNotOptimize(l.Execute(totaluri.sql, totaluri.valori));
    }
}
BENCHMARK(BM_FiltruRecordset)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Recalculare(benchmark::State &state)
{
    auto &w = fereastra();
    w.cmdFiltreaza_Click();
    double ore = 100;
    for (auto _ : state) {
        w.Grid->setAllowEdit(true);
        w.Grid->editCell(1, 6, ore++);
        w.Grid->leaveRow();
        w.cmdFiltreaza_Click();
        w.Grid->view()->repaint();
    }
}
BENCHMARK(BM_Recalculare)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RecalculareSqliteBrut(benchmark::State &state)
{
    auto &l = aMdiAlba::instance().Legatura();
    server::salarii::Sql sql;
    sql.randuri = [&l](const QString &s, const QVariantList &v) {
        std::vector<QVariantList> r;
        auto rs = l.Execute(s, v);
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantList rand;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                rand << rs->Fields(i).Value();
            r.push_back(rand);
        }
        return r;
    };
    double ore = 100;
    for (auto _ : state) {
        sqlite3_exec(brut,
                     QStringLiteral("UPDATE sal_sal SET OreLucrate = %1 WHERE Cod = 'M0' AND T = 3").arg(ore++).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        // sal_modi's own statements: its row, the rates, the update.
        ruleaza({QStringLiteral("SELECT s.IdSal, s.SI, s.OreLucrate, IFNULL(p.Timp, 0) FROM sal_sal s LEFT JOIN sal_pers p"
                                " ON p.Cod = s.Cod WHERE s.Cod = 'M0' AND s.T = 3"),
                 {}});
        ruleaza({QStringLiteral("SELECT * FROM sal_parametri WHERE Id = 1"), {}});
        sqlite3_exec(brut, "UPDATE sal_sal SET SalariuRealizat = SalariuRealizat WHERE Cod = 'M0' AND T = 3", nullptr, nullptr,
                     nullptr);
        filtruBrut();
    }
}
BENCHMARK(BM_RecalculareSqliteBrut)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::forms::Application app(argc, argv);
    construiesteServerul();
    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"payroll filter to the first page", "BM_FiltruPrimaPagina", "BM_FiltruSqliteBrut"},
                    {"payroll recomputation", "BM_Recalculare", "BM_RecalculareSqliteBrut"}});
    platform::forms::instance<sal_Grid>().Unload();
    sqlite3_close(brut);
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
