// The payroll window on a year's payroll of about a million rows, each measure beside the raw
// engine (sqlite3 on a folder, libpq on PostgreSQL) running the same statements in the same run:
//  - the filter to the first page, for one month of 10,000 employees and for the whole year
//    (a million rows), as the user meets it: the window opened, Ok, and the first page painted
//    once the list's first block is bound (columns laid out, the two account lists filled),
//    then the window closed, which stops the reading and the totals; against the raw engine
//    stepping the list statement to its 1,000th row on a connection of its own, and reading the
//    accounts;
//  - the recomputation: one edit written back through the grid, the server's sal_modi, and the
//    filter again, to its first page (the totals follow on a worker, as in the cases above);
//  - a header click while the whole year's list ("Toate Perioadele") is still being read, and
//    one on every column of it, each direction: from the click to the sorted first page painted,
//    against the raw engine's sorted first page (the list statement in that column's order, its
//    first 1,000 rows); and the longest the click and any pass of the event loop took meanwhile.
// The size: a month's list is one row per employee, and no company this program serves has a
// million employees; the year's list holds twelve rows per employee, so a million rows is the
// year of a company of 83,000 people, beyond the largest employers. The month the filter cases
// read is computed by the server for 10,000 employees; the other eleven months are loaded
// directly, 90,000 employees each (VELMORA_BENCH_SALARII sets another size for those).
// VELMORA_BENCH_NUMAI=filtru leaves the header clicks out.
#include "bench/comparatiebruta.h"
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "payroll/interogaresalarii.h"
#include "payroll/sal_grid.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listgrid.h"
#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/application.h"
#include "platform/os/screen.h"
#include "server/proc_salarii.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "tests/fixtures/fixtures.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kAngajati = 10000;
const int kAngajatiPeLuna = bench::marimeDinMediu("VELMORA_BENCH_SALARII", 1000, 90000);
constexpr int kRepetari = 3;
// The first page takes a few milliseconds, which a loaded machine's scheduling easily doubles:
// its median is taken over more runs.
constexpr int kRepetariPagina = 9;
constexpr int kPrimaPagina = 1000;

std::unique_ptr<fixtures::ServerDeTest> serverBench;
std::unique_ptr<bench::LegaturaBruta> brut;

// Eleven months (all but March) of the larger staff, loaded as the server's calculation leaves
// them: texts never NULL, amounts of a few hundred distinct values, notes on one row in ten.
void incarcaAnul()
{
    const QStringList coloane = {
        QStringLiteral("Luna"),       QStringLiteral("Cod"),         QStringLiteral("Nume"),       QStringLiteral("Prenume"),
        QStringLiteral("OreLucrate"), QStringLiteral("OreS"),        QStringLiteral("ZileCO"),     QStringLiteral("SI"),
        QStringLiteral("SalariuRealizat"), QStringLiteral("SV"),     QStringLiteral("Stimulente"), QStringLiteral("CASS"),
        QStringLiteral("SOM"),        QStringLiteral("PENS"),        QStringLiteral("Impozit"),    QStringLiteral("AVANS"),
        QStringLiteral("Retineri"),   QStringLiteral("ContR"),       QStringLiteral("Obs"),        QStringLiteral("TipContract"),
        QStringLiteral("Localitatea"), QStringLiteral("Functie"),    QStringLiteral("Meserie"),    QStringLiteral("Departament"),
        QStringLiteral("GrupaMunca"), QStringLiteral("T")};
    static const char *const luni[] = {"",      "Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",      "Iunie",
                                       "Iulie", "August",   "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    const int randuri = 11 * kAngajatiPeLuna;
    bench::incarcaRanduri(*brut, QStringLiteral("sal_sal"), coloane, randuri, [](int i, std::vector<QByteArray> &v) {
        const int k = i % kAngajatiPeLuna;
        int t = i / kAngajatiPeLuna + 1;
        if (t >= 3)
            ++t;   // March is the server's
        const double si = 2000 + (k * 37) % 3000;
        const double realizat = si - (k % 7) * 10;
        const double sv = (k % 20) * 15;
        const double impozit = (realizat + sv) * 0.1;
        v = {luni[t],
             "A" + QByteArray::number(k),
             "Nume" + QByteArray::number((k * 7919) % 9973),
             "Prenume" + QByteArray::number(k % 1009),
             QByteArray::number(160 + k % 9),
             QByteArray::number(k % 5),
             QByteArray::number(k % 3),
             QByteArray::number(si),
             QByteArray::number(realizat),
             QByteArray::number(sv),
             QByteArray::number((k % 11) * 25),
             QByteArray::number(realizat * 0.1),
             QByteArray::number(realizat * 0.005),
             QByteArray::number(realizat * 0.25),
             QByteArray::number(impozit),
             QByteArray::number((k % 4) * 100),
             QByteArray::number((k % 6) * 10),
             k % 6 ? QByteArray("42" + QByteArray::number(k % 200)) : QByteArray(),
             k % 10 ? QByteArray() : "Nota " + QByteArray::number(k % 97),
             k % 3 ? "Nedeterminat" : "Determinat",
             "Oras" + QByteArray::number(k % 50),
             "Functia" + QByteArray::number(k % 40),
             "Meseria" + QByteArray::number(k % 60),
             "Dep" + QByteArray::number(k % 25),
             k % 2 ? "PROD" : "TESA",
             QByteArray::number(t)};
    });
}

void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    legatura->BeginTrans();
    legatura->Execute(QStringLiteral("INSERT INTO sal_parametri (Id, CotaCASS, CotaSomaj, CotaPensie, CotaImpozit,"
                                     " DeducerePersonala, SporNoapte, SporOreSup) VALUES (1, 10, 0.5, 25, 10, 0, 25, 75)"
                                     " ON CONFLICT (Id) DO UPDATE SET CotaCASS = excluded.CotaCASS,"
                                     " CotaSomaj = excluded.CotaSomaj, CotaPensie = excluded.CotaPensie,"
                                     " CotaImpozit = excluded.CotaImpozit, DeducerePersonala = excluded.DeducerePersonala,"
                                     " SporNoapte = excluded.SporNoapte, SporOreSup = excluded.SporOreSup"));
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
    brut = std::make_unique<bench::LegaturaBruta>(serverBench->caleSocietate());
    incarcaAnul();
    bench::actualizeazaStatisticile(*brut);
}

// Steps every row of a statement with its values bound, on the raw writing connection.
void ruleaza(const payroll::Instructiune &i)
{
    bench::InstructiuneBruta st(*brut, i.sql);
    st.lega(i.valori);
    long long suma = 0;
    while (st.pas())
        suma += st.citesteRandul();
    benchmark::DoNotOptimize(suma);
}

payroll::FiltruSalarii filtru(int luna = 3)
{
    payroll::FiltruSalarii f;
    f.luna = luna;
    return f;
}

const payroll::Instructiune conturi{QStringLiteral("SELECT Cont, [Titlu Cont] FROM zConta_Plan"), {}};

// What the window reads before its first page shows: the list's first page and the accounts.
// The list through brutPanaLa, as the window reads it (a cursor's first block on PostgreSQL): a
// statement stepped here runs whole there, and reading the month's every row made the raw side
// twice as slow as the window.
void filtruBrut()
{
    const payroll::Instructiune lista = payroll::listaSalarii(filtru());
    bench::brutPanaLa(serverBench->caleSocietate(), lista.sql, lista.valori, kPrimaPagina);
    ruleaza(conturi);
}

sal_Grid &fereastra(int luna = 3)
{
    auto &w = platform::forms::instance<sal_Grid>();
    if (!w.isLoaded())
        w.Load();
    w.cmbLuna->setListIndex(luna);
    return w;
}

// Runs the event loop until the window's list has completed (its first block bound), and with
// `totaluri` until its totals are shown too. The loop sleeps between events, as the program's
// does: a loop that spins would take from the worker the core it reads on.
void asteaptaFiltrul(sal_Grid &w, bool totaluri)
{
    while (w.rsSalarii->State() == platform::db::adStateExecuting || (totaluri && w.totaluriInCurs()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Ok for month `luna` (0: the year), `kRepetariPagina` times as the user meets it (see the head).
void primaPagina(bench::RezultateFataDeBrut &rezultate, int luna, const QString &caz)
{
    const payroll::Instructiune lista = payroll::listaSalarii(filtru(luna));
    std::vector<double> noi, brute, completari;
    for (int r = 0; r < kRepetariPagina + 1; ++r) {
        QElapsedTimer t;
        t.start();
        ruleaza(conturi);
        const double ms = bench::msDe(t);
        const double brutMs = bench::brutPanaLa(serverBench->caleSocietate(), lista.sql, lista.valori, kPrimaPagina) + ms;
        auto &w = fereastra(luna);
        bench::pauzaUtilizator();
        t.start();
        w.cmdFiltreaza_Click();
        asteaptaFiltrul(w, false);
        const double completareMs = bench::msDe(t);
        w.Grid->view()->repaint();
        const double noiMs = bench::msDe(t);
        if (w.Grid->isHidden() || w.Grid->RecordCount() == 0) {
            std::fprintf(stderr, "%s: no rows shown\n", qPrintable(caz));
            std::exit(1);
        }
        w.Unload();
        QElapsedTimer pauza;
        pauza.start();
        while (pauza.elapsed() < 500)
            bench::pauzaUtilizator();
        if (r > 0) {   // the first: the window's first opening, its fonts and statements
            noi.push_back(noiMs);
            brute.push_back(brutMs);
            completari.push_back(completareMs);
        }
    }
    // Where the time goes: the rows (to the completion, the first block bound) and the painting.
    std::printf("%s: page painted in %.1f ms, the list completed in %.1f ms, %s %.1f ms (medians)\n", qPrintable(caz),
                bench::mediana(noi), bench::mediana(completari), bench::numeBrut(), bench::mediana(brute));
    rezultate.noteaza(caz, noi, brute, true);
}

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
    asteaptaFiltrul(w, true);
    for (auto _ : state) {
        w.Grid->setAllowEdit(true);
        w.Grid->editCell(1, 6, ore++);
        w.Grid->leaveRow();
        w.cmdFiltreaza_Click();
        asteaptaFiltrul(w, false);
        w.Grid->view()->repaint();
        state.PauseTiming();
        asteaptaFiltrul(w, true);   // the totals are in before the next edit
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Recalculare)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The recomputation's statements as the program runs them: the edit's check that the month is
// not validated (asked before the cell is edited), the edit written back by the row's key, and
// sal_modi's own: its row (with the same check, inside the write), the rates, the update of the
// eight amounts it works out. Then the filter again, as filtruBrut.
void BM_RecalculareBrut(benchmark::State &state)
{
    qlonglong idSal = 0;
    {
        bench::InstructiuneBruta cheie(*brut, QStringLiteral("SELECT IdSal FROM sal_sal WHERE Cod = 'M0' AND T = 3"));
        if (cheie.pas())
            idSal = cheie.intreg(0);
    }
    double ore = 100;
    for (auto _ : state) {
        ruleaza({QStringLiteral("SELECT 1 FROM sal_para WHERE Luna = ? AND Grupa = ? AND V <> 0 LIMIT 1"),
                 {QStringLiteral("Martie"), QStringLiteral("TESA")}});
        {
            bench::InstructiuneBruta modifica(*brut, QStringLiteral("UPDATE sal_sal SET OreLucrate = ? WHERE IdSal = ?"));
            modifica.lega(1, ore++);
            modifica.lega(2, idSal);
            modifica.ruleaza();
        }
        ruleaza({QStringLiteral("SELECT s.IdSal, s.SI, s.OreLucrate, s.OreN, s.OreS, s.ZileCO, s.SV, s.AlteSporuri,"
                                " s.Stimulente, s.IndCMF, s.INDCMS, s.P, s.DPB, s.CP, s.DSUP, COALESCE(p.Timp, 0)"
                                " FROM sal_sal s LEFT JOIN sal_pers p ON p.Cod = s.Cod"
                                " WHERE s.Cod = ? AND s.T = ? AND NOT EXISTS (SELECT 1 FROM sal_para v"
                                "   WHERE v.T = s.T AND v.Grupa = s.GrupaMunca AND v.V <> 0)"),
                 {QStringLiteral("M0"), 3}});
        ruleaza({QStringLiteral("SELECT CotaCASS, CotaSomaj, CotaPensie, CotaImpozit, DeducerePersonala,"
                                " SporNoapte, SporOreSup FROM sal_parametri WHERE Id = 1"),
                 {}});
        {
            bench::InstructiuneBruta scrie(*brut, QStringLiteral("UPDATE sal_sal SET SalariuRealizat = ?, SN = ?, SOS = ?,"
                                                                 " IndCO = ?, CASS = ?, SOM = ?, PENS = ?, Impozit = ?"
                                                                 " WHERE IdSal = ?"));
            const double suma = 2000 + ore;
            for (int i = 1; i <= 8; ++i)
                scrie.lega(i, suma / i);
            scrie.lega(9, idSal);
            scrie.ruleaza();
        }
        filtruBrut();
    }
}
BENCHMARK(BM_RecalculareBrut)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The list statement in a header click's order, as the window asks it.
payroll::Instructiune listaSortata(int coloana, int ordine)
{
    payroll::FiltruSalarii f = filtru(0);
    f.coloanaSortare = coloana;
    f.ordineSortare = ordine;
    return payroll::listaSalarii(f);
}

// A header click on column `c` of the window's list: from the click to the sorted first page
// painted. `clic` and `oprit` keep the longest the click itself took and the longest the event
// loop was busy at a stretch meanwhile, from its waking to its next sleep (how long the window
// kept the user's events waiting; the sleeps between events are no wait of the user's).
double clicPeAntet(sal_Grid &w, int c, double &clic, double &oprit)
{
    auto *dispecer = QAbstractEventDispatcher::instance();
    QElapsedTimer treaz;
    const auto trezire = QObject::connect(dispecer, &QAbstractEventDispatcher::awake, [&treaz] { treaz.start(); });
    const auto somn = QObject::connect(dispecer, &QAbstractEventDispatcher::aboutToBlock, [&treaz, &oprit] {
        if (treaz.isValid())
            oprit = std::max(oprit, bench::msDe(treaz));
        treaz.invalidate();
    });
    bench::pauzaUtilizator();
    QElapsedTimer t;
    t.start();
    Q_EMIT w.Grid->ColumnHeaderClick(c);
    clic = std::max(clic, bench::msDe(t));
    while (w.rsSalarii->State() == platform::db::adStateExecuting)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(trezire);
    QObject::disconnect(somn);
    w.Grid->view()->repaint();
    const double ms = bench::msDe(t);
    if (w.Grid->isHidden() || !w.rsSalarii->hasRows()) {
        std::fprintf(stderr, "sort by %d: no rows shown\n", c);
        std::exit(1);
    }
    return ms;
}

// The year's list (Ok on "Toate Perioadele") to its first page; the rest is still being read.
sal_Grid &anulAfisat()
{
    auto &w = fereastra(0);
    w.cmdFiltreaza_Click();
    asteaptaFiltrul(w, false);
    return w;
}

// Header clicks on the year's list ("Toate Perioadele"): first a click while the Ok's list is
// still being read, on a column it is not ordered by; then every column, each direction a few
// times (clicks on one column alternate ascending and descending, each counted in the direction
// it gave), every click coming while the previous click's list is still being read. Against the
// raw engine stepping the same statement to its first page.
void sortare(bench::RezultateFataDeBrut &rezultate)
{
    double clicMaxim = 0, opritMaxim = 0;
    {
        std::vector<double> noi, brute;
        for (int r = 0; r < kRepetari + 1; ++r) {
            const auto q = listaSortata(4, 1);
            const double brutMs = bench::brutPanaLa(serverBench->caleSocietate(), q.sql, q.valori, kPrimaPagina);
            auto &w = anulAfisat();
            if (!w.rsSalarii->filling())
                std::printf("payroll header click while the list fills: the list was read whole\n");
            const double ms = clicPeAntet(w, 4, clicMaxim, opritMaxim);
            w.Unload();
            if (r > 0) {
                noi.push_back(ms);
                brute.push_back(brutMs);
            }
        }
        rezultate.noteaza(QStringLiteral("payroll header click while the year's list fills, sorted first page"), noi, brute,
                          true);
    }
    auto &w = anulAfisat();
    for (int c = 2; c <= 47; ++c) {
        const QString titlu = w.Grid->Columns(c).Caption().trimmed();
        std::vector<double> pagina[2], bruta[2];
        for (int r = 0; r < 2 * kRepetari; ++r) {
            const int ordine = w.Grid->Columns(c).SortOrder() == 1 ? -1 : 1;
            const int sens = ordine == 1 ? 0 : 1;
            if (r < 2) {   // the raw engine's sorted page: once each way
                const auto q = listaSortata(c, ordine);
                bruta[sens].push_back(bench::brutPanaLa(serverBench->caleSocietate(), q.sql, q.valori, kPrimaPagina));
            }
            pagina[sens].push_back(clicPeAntet(w, c, clicMaxim, opritMaxim));
            if (w.Grid->Columns(c).SortOrder() != ordine)
                std::printf("sort by %d: not marked\n", c);
        }
        for (int sens = 0; sens < 2; ++sens)
            rezultate.noteaza(QStringLiteral("payroll header click, sorted first page, %1 %2")
                                  .arg(titlu, sens == 0 ? QStringLiteral("ascending") : QStringLiteral("descending")),
                              pagina[sens], bruta[sens], true);
    }
    w.Unload();
    std::printf("payroll header click: control back in %.1f ms at most, the event loop busy %.1f ms at a stretch at most\n",
                clicMaxim, opritMaxim);
}

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    platform::forms::Application app(argc, argv);
    construiesteServerul();
    benchmark::Initialize(&argc, argv);
    bench::RezultateFataDeBrut sortate;
    primaPagina(sortate, 3, QStringLiteral("payroll filter to the first page"));
    primaPagina(sortate, 0, QStringLiteral("payroll filter to the first page, the year's %1 rows")
                                .arg(kAngajati + 11 * kAngajatiPeLuna));
    if (qgetenv("VELMORA_BENCH_NUMAI") != "filtru")
        sortare(sortate);
    RaportFataDeBrut raport;
    raport.ruleaza({{"payroll recomputation", "BM_Recalculare", "BM_RecalculareBrut"}});
    sortate.tipareste();
    platform::forms::instance<sal_Grid>().Unload();
    brut.reset();
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
