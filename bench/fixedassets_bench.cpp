// Writing depreciation plans: 1,000 assets of ten years each (120,000 plan rows), every asset
// and its plan computed and inserted by the card's plan writer inside one transaction, beside
// the raw engine (sqlite3 on a folder, libpq on PostgreSQL) inserting the same rows through the
// same statements, each prepared once (an asset's row, and its plan's rows in one statement), on
// the same database; and one creation with its own commit (what a user's Accepta costs).
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "fixedassets/planamortizare.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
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

void BM_PlanuriBrut(benchmark::State &state)
{
    bench::LegaturaBruta db(serverBench->caleSocietate());
    for (auto _ : state) {
        db.incepeScrierea();
        {
            bench::InstructiuneBruta activ(
                db, QStringLiteral("INSERT INTO mf_Coduri (Cod, Descriere, TipMF, TipAmo, Ani, VI, VA, DataInt, DataA, Functionare)"
                                   " VALUES (?, 'Activ', 'Mijloc Fix', 'Liniara', ?, ?, ?, '2009-03-15', '2009-03-15', 0)"));
            // An asset's plan rows in one statement, as the plan writer sends them.
            QString sql = QStringLiteral("INSERT INTO mf_amortizari (Cod, Data, ValoareA) VALUES (?, ?, ?)");
            for (int luna = 1; luna < int(kLuni); ++luna)
                sql += QStringLiteral(", (?, ?, ?)");
            bench::InstructiuneBruta plan(db, sql);
            for (int i = 0; i < kActive; ++i) {
                const QByteArray c = cod(i).toUtf8();
                activ.lega(1, c);
                activ.lega(2, kLuni);
                activ.lega(3, 10000.0 + i);
                activ.lega(4, 10000.0 + i);
                activ.ruleaza();
                activ.reseteaza();
                QDate d(2009, 3, 15);
                for (int luna = 0; luna < int(kLuni); ++luna) {
                    plan.lega(3 * luna + 1, c);
                    plan.lega(3 * luna + 2, fixedassets::AflaData(d).toString(Qt::ISODate));
                    plan.lega(3 * luna + 3, (10000.0 + i) / kLuni);
                }
                plan.ruleaza();
                plan.reseteaza();
            }
        }
        db.executa(QStringLiteral("COMMIT"));
        state.PauseTiming();
        db.executa(QStringLiteral("DELETE FROM mf_Coduri"));
        state.ResumeTiming();
    }
    state.counters["randuri"] = kActive * kLuni;
}
BENCHMARK(BM_PlanuriBrut)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    raport.ruleaza({{"fixed-asset plans of 1,000 assets", "BM_PlanuriPrinCard", "BM_PlanuriBrut", true}});
    legatura.reset();
    serverBench.reset();
    return 0;
}
