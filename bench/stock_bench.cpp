// The stock-taking's two heavy steps on a file of 100,000 products with a year of movements
// (other receipts and issues, transfers, an earlier stock-taking): the book stock of one depot
// at a date (the temporary table filled by one INSERT of every source, then the list read),
// beside the raw engine (sqlite3, or libpq on PostgreSQL) running the same aggregation on the
// same database; and the save of a
// 5,000-line stock-taking from the screen (numbering, lock, header and lines in one
// transaction), beside the raw engine running the save's statements. Then, over 1,000,000 stock-takings, their list as its menu option opens it (the
// working month) and over all periods: its first page against the raw engine's first 1,000 rows
// of the same statement. Prints, last, "<case> : raw sqlite = <ratio>, <n> ms" for each case.
#include "bench/faraecran.h"
#include "bench/primapaginalista.h"
#include "bench/raportbrut.h"
#include "browser/adocgrid.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/application.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/os/screen.h"
#include "server/conexiune.h"
#include "server/proceduri.h"
#include "server/schema.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"
#include "stock/stocscriptic.h"
#include "tests/fixtures/fixtures.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kProduse = 100000;
constexpr int kLiniiSalvare = 5000;
// VELMORA_BENCH_DOCUMENTE sets a smaller list on a shared machine.
const int kInventare = bench::marimeDinMediu("VELMORA_BENCH_DOCUMENTE", 1000, 1000000);
constexpr int kRepetari = 5;

std::unique_ptr<fixtures::ServerDeTest> serverBench;

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

// Six months: a receipt and an issue each (classes 2 and 3), and a transfer.
QString documenteLunare(const char *format)
{
    QStringList randuri;
    for (int luna = 1; luna <= 6; ++luna)
        randuri << QString::asprintf(format, luna, luna);
    return randuri.join(QStringLiteral(", "));
}

void construiesteDatele()
{
    {
        bench::LegaturaBruta brut(serverBench->caleSocietate());
        bench::incarcaRanduri(brut, QStringLiteral("TipuriProduse"), {QStringLiteral("Tip Produs"), QStringLiteral("Fel")}, 1,
                              [](int, std::vector<QByteArray> &v) { v = {"BENCH", "0"}; });
        bench::incarcaRanduri(brut, QStringLiteral("GrupeProdus"), {QStringLiteral("Grupa Produs")}, 1,
                              [](int, std::vector<QByteArray> &v) { v = {"GB"}; });
        bench::incarcaRanduri(brut, QStringLiteral("Subgrupeprodus"),
                              {QStringLiteral("Subgrupa Produs"), QStringLiteral("Grupa Produs")}, 1,
                              [](int, std::vector<QByteArray> &v) { v = {"SGB", "GB"}; });
        bench::incarcaRanduri(brut, QStringLiteral("CoduriProdus"),
                              {QStringLiteral("Cod Produs"), QStringLiteral("Denumire Produs"), QStringLiteral("Tip Produs"),
                               QStringLiteral("Subgrupa Produs"), QStringLiteral("TVA"), QStringLiteral("Inactiv")},
                              kProduse, [](int i, std::vector<QByteArray> &v) {
                                  v = {QString::asprintf("B%06d", i + 1).toLatin1(), "Produs " + QByteArray::number(i + 1),
                                       "BENCH", "SGB", "19", "0"};
                              });
    }
    auto &l = legatura();
    platform::db::Tranzactie t(l);
    // The product's number, the order of its lines.
    const QString numar = QStringLiteral("CAST(substr(p.[Cod Produs], 2) AS INTEGER)");
    for (const QString &sql : {
             QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec)"
                            " VALUES (1, 'Bench', 'Bon Consum', '371', 2) ON CONFLICT DO NOTHING"),
             QStringLiteral("UPDATE StatisticaProduse SET Pump = 2.5 WHERE Luna = 7 AND IdDepozit = 1"
                            " AND [Cod Produs] IN (SELECT [Cod Produs] FROM CoduriProdus WHERE [Tip Produs] = 'BENCH')"),
             // A receipt and an issue a month, each with every 5th product; a transfer a month.
             QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Ec) VALUES ") +
                 documenteLunare("('BI %d', '2009-%02d-10', 1, 1, 2)") + QStringLiteral(", ") +
                 documenteLunare("('BC %d', '2009-%02d-20', 1, 1, 3)"),
             QStringLiteral("INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
                            " SELECT h.IdBonConsum, p.[Cod Produs], p.[Denumire Produs], CASE h.Ec WHEN 2 THEN 10 ELSE 3 END, 1, %1"
                            " FROM CapBonConsum h CROSS JOIN CoduriProdus p WHERE p.[Tip Produs] = 'BENCH' AND %1 % 5 = 0")
                 .arg(numar),
             QStringLiteral("INSERT INTO CapTransF (IdTransfer, Data, Depozit, TipTransfer, CatreDepozit) VALUES ") +
                 documenteLunare("('TR %d', '2009-%02d-15', 1, 1, 2)"),
             QStringLiteral("INSERT INTO LiniiTransfer (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
                            " SELECT h.IdTransfer, p.[Cod Produs], p.[Denumire Produs], 1, 1, %1"
                            " FROM CapTransF h CROSS JOIN CoduriProdus p WHERE p.[Tip Produs] = 'BENCH' AND %1 % 7 = 0")
                 .arg(numar),
             QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit) VALUES ('INVENTAR 0', '2009-04-01', 1)"),
             QStringLiteral("INSERT INTO LiniiInv (Document, [Cod Produs], [Stoc Scriptic], Crt, Diferente)"
                            " SELECT 'INVENTAR 0', p.[Cod Produs], 0, %1, -1 FROM CoduriProdus p"
                            " WHERE p.[Tip Produs] = 'BENCH' AND %1 % 11 = 0")
                 .arg(numar),
         })
        l.Execute(sql);
    t.commit();
    server::ConexiuneFisier soc(serverBench->caleSocietate());
    server::optimizeaza(soc.db());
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
// and the same list, read through the raw engine.
void BM_StocScripticBrut(benchmark::State &state)
{
    bench::LegaturaBruta db(serverBench->caleSocietate());
    const QString sursa = QStringLiteral(
        "INSERT INTO InvTemp ([Cod Produs], Stoc)"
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
        " WHERE h.[Data Inventar] < '2009-07-01' AND p.Inactiv = 0 AND h.Depozit = 1 GROUP BY l.[Cod Produs]");
    const QString lista = QStringLiteral(
        "SELECT p.[Cod Produs], p.[Denumire Produs], coalesce(SUM(i.Stoc), 0), avg(st.Pump) FROM CoduriProdus p"
        " JOIN StatisticaProduse st ON st.[Cod Produs] = p.[Cod Produs]"
        " JOIN Subgrupeprodus s ON s.[Subgrupa Produs] = p.[Subgrupa Produs] JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
        " LEFT JOIN InvTemp i ON i.[Cod Produs] = st.[Cod Produs]"
        " WHERE st.IdDepozit = 1 AND t.Fel IN (0,1,3,4,7,8) AND p.Inactiv = 0 AND st.Luna = 7"
        " GROUP BY p.[Cod Produs], p.[Denumire Produs] ORDER BY p.[Cod Produs]");
    for (auto _ : state) {
        db.executa(QStringLiteral("CREATE TEMP TABLE InvTemp ([Cod Produs] TEXT COLLATE NOCASE, Stoc REAL)"));
        db.executa(sursa);
        double suma = 0;
        int randuri = 0;
        {
            bench::InstructiuneBruta st(db, lista);
            while (st.pas()) {
                benchmark::DoNotOptimize(st.text(0));
                benchmark::DoNotOptimize(st.text(1));
                suma += st.numar(2) + st.numar(3);
                ++randuri;
            }
        }
        db.executa(QStringLiteral("DROP TABLE InvTemp"));
        benchmark::DoNotOptimize(suma);
        state.counters["randuri"] = randuri;
    }
}
BENCHMARK(BM_StocScripticBrut)->Unit(benchmark::kMillisecond)->Iterations(3);

// After a save is taken away, out of the time: the file's journal emptied into it, so each save
// of either side starts from the same file, never paying for the other's checkpoint.
void golesteJurnalul()
{
    bench::LegaturaBruta db(serverBench->caleSocietate());
    if (!db.pePostgres())
        db.executa(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// A new stock-taking of 5,000 lines saved from the screen.
void BM_SalvareInventar(benchmark::State &state)
{
    golesteJurnalul();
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
        golesteJurnalul();
        state.ResumeTiming();
    }
}
// Repeated: a save's time is mostly the disk's, shared with other work (the median is compared).
BENCHMARK(BM_SalvareInventar)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The save's statements, one for one, in its order and with the values it binds (the amounts as
// doubles, the empty texts of the header as texts, the depot and the order as integers): the
// numbering read, the lock taken in its savepoint (the orphaned moves' check, the owner's read,
// the lock row, the heartbeat), the header and the 5,000 lines in one write transaction; then
// the release in one of its own. Each statement is prepared once and bound per row, and the
// lines' values are made before the time starts, so the raw side only binds them.
void BM_SalvareInventarBrut(benchmark::State &state)
{
    bench::LegaturaBruta db(serverBench->caleSocietate());
    bench::InstructiuneBruta numar(
        db, QStringLiteral("SELECT coalesce(max(CASE WHEN substr(IdInventar, 10) <> '' AND substr(IdInventar, 10) NOT GLOB"
                           " '*[^0-9]*' THEN CAST(substr(IdInventar, 10) AS INTEGER) ELSE 0 END) + 1, 0)"
                           " FROM CapInventar WHERE IdInventar LIKE 'INVENTAR %'"));
    bench::InstructiuneBruta orfane(
        db, QStringLiteral("SELECT DISTINCT m.ComputerName FROM MiscariDeschise m WHERE m.ComputerName <> ? AND NOT EXISTS"
                           " (SELECT 1 FROM Lockup k WHERE k.Document = m.Document AND k.ComputerName = m.ComputerName)"));
    bench::InstructiuneBruta detinator(db, QStringLiteral("SELECT ComputerName FROM Lockup WHERE Document = ?"));
    bench::InstructiuneBruta blocare(
        db, QStringLiteral("INSERT INTO Lockup (Document, Depozit, Tert, ComputerName) VALUES (?, ?, ?, ?)"));
    bench::InstructiuneBruta activ(db, QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES (?, GETUTCDATE())"
                                                      " ON CONFLICT (ComputerName) DO UPDATE SET Data = excluded.Data"));
    bench::InstructiuneBruta antet(
        db, QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], EC, Depozit, [Denumire Depozit],"
                           " Gestionar, Contabilitate, [Comisie Inventariere], [Total Stoc], [Diferente Plus],"
                           " [Diferente Minus]) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"));
    bench::InstructiuneBruta linie(db, QStringLiteral("INSERT INTO LiniiInv (Document, [Cod Produs], [Denumire Produs], Pret,"
                                                      " [Stoc Scriptic], Crt, Diferente) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    bench::InstructiuneBruta elibereaza(db, QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"));
    bench::InstructiuneBruta stergeMiscari(
        db, QStringLiteral("DELETE FROM MiscariDeschise WHERE ComputerName = ? AND Document = ?"));
    bench::InstructiuneBruta numarMiscari(db, QStringLiteral("SELECT count(*) FROM MiscariDeschise WHERE ComputerName = ?"));
    bench::InstructiuneBruta stergeActiv(db, QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ?"));
    const QByteArray calculator("PC1");
    // The screen's lines: a count of 10 at 2.5, every third one found 9.
    struct Linie {
        QByteArray cod;
        double diferenta;
    };
    std::vector<Linie> linii;
    double minus = 0;
    for (int i = 1; i <= kLiniiSalvare; ++i) {
        linii.push_back({QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')).toLatin1(), i % 3 == 0 ? -1.0 : 0.0});
        minus -= linii.back().diferenta * 2.5;
    }
    golesteJurnalul();
    const auto ruleaza = [](bench::InstructiuneBruta &st) {
        while (st.pas())
            st.citesteRandul();
        st.reseteaza();
    };
    for (auto _ : state) {
        db.incepeScrierea();
        qlonglong urmatorul = 0;
        if (numar.pas())
            urmatorul = numar.intreg(0);
        numar.reseteaza();
        const QByteArray cheie = "INVENTAR " + QByteArray::number(urmatorul);
        db.executa(QStringLiteral("SAVEPOINT procedura"));
        orfane.lega(1, calculator);
        ruleaza(orfane);
        detinator.lega(1, cheie);
        ruleaza(detinator);
        blocare.lega(1, cheie);
        blocare.lega(2, 1);
        blocare.legaNul(3);
        blocare.lega(4, calculator);
        ruleaza(blocare);
        activ.lega(1, calculator);
        ruleaza(activ);
        db.executa(QStringLiteral("RELEASE procedura"));
        antet.lega(1, cheie);
        antet.lega(2, "2009-07-01");
        antet.lega(3, 1);
        for (int i = 4; i <= 7; ++i)
            antet.lega(i, QByteArray(""));
        antet.lega(8, kLiniiSalvare * 10 * 2.5);
        antet.lega(9, 0.0);
        antet.lega(10, minus);
        ruleaza(antet);
        for (int i = 1; i <= kLiniiSalvare; ++i) {
            const Linie &l = linii[i - 1];
            linie.lega(1, cheie);
            linie.lega(2, l.cod);
            linie.lega(3, "Produs");
            linie.lega(4, 2.5);
            linie.lega(5, 10.0);
            linie.lega(6, i);
            linie.lega(7, l.diferenta);
            ruleaza(linie);
        }
        db.executa(QStringLiteral("COMMIT"));
        db.incepeScrierea();
        elibereaza.lega(1, cheie);
        elibereaza.lega(2, calculator);
        ruleaza(elibereaza);
        stergeMiscari.lega(1, calculator);
        stergeMiscari.lega(2, cheie);
        ruleaza(stergeMiscari);
        numarMiscari.lega(1, calculator);
        const bool miscari = numarMiscari.pas() && numarMiscari.intreg(0) > 0;
        numarMiscari.reseteaza();
        if (!miscari) {
            stergeActiv.lega(1, calculator);
            ruleaza(stergeActiv);
        }
        db.executa(QStringLiteral("COMMIT"));
        state.PauseTiming();
        db.executa(QStringLiteral("DELETE FROM CapInventar WHERE IdInventar <> 'INVENTAR 0'"));
        golesteJurnalul();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SalvareInventarBrut)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// Stock-takings of a year over three depots, without lines (the list reads only the headers),
// entered in the order of their dates as a company enters them, loaded on a raw connection (COPY
// on PostgreSQL) in one transaction, then the planner's statistics.
void incarcaInventarele()
{
    {
        bench::LegaturaBruta brut(serverBench->caleSocietate());
        const QDate inceput(2009, 1, 1);
        bench::incarcaRanduri(brut, QStringLiteral("CapInventar"),
                              {QStringLiteral("IdInventar"), QStringLiteral("Data Inventar"), QStringLiteral("EC"),
                               QStringLiteral("Depozit"), QStringLiteral("Denumire Depozit"), QStringLiteral("Gestionar"),
                               QStringLiteral("Total Stoc")},
                              kInventare, [&](int x, std::vector<QByteArray> &v) {
                                  v = {"INVENTAR " + QByteArray::number(x + 1),
                                       inceput.addDays(int(365LL * x / kInventare)).toString(Qt::ISODate).toLatin1(), "1",
                                       QByteArray::number(1 + x % 3), "Depozit " + QByteArray::number(1 + x % 3),
                                       "Gestionar " + QByteArray::number(x % 500), QByteArray::number((x % 1000) * 2.5)};
                              });
    }
    server::ConexiuneFisier soc(serverBench->caleSocietate());
    server::optimizeaza(soc.db());
}

void listaInventarelor(bench::RezultateFataDeBrut &rezultate)
{
    incarcaInventarele();
    const QString marime = QString::number(kInventare);
    bench::primaPaginaLista(1, serverBench->caleSocietate(), ModulSubrutine::Sesiune().DataLucru.month(), kRepetari,
                            QStringLiteral("stock-takings' list first page, month, %1 stock-takings").arg(marime),
                            rezultate);
    bench::primaPaginaLista(1, serverBench->caleSocietate(), 0, kRepetari,
                            QStringLiteral("stock-takings' list first page, all periods, %1 stock-takings").arg(marime),
                            rezultate);
}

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
    raport.ruleaza({{"book stock of 100,000 products", "BM_StocScriptic", "BM_StocScripticBrut", true},
                    {"save of a 5,000-line stock-taking", "BM_SalvareInventar", "BM_SalvareInventarBrut", true}});
    bench::RezultateFataDeBrut liste;
    aMdiAlba::instance().show();   // the lists' pages are painted, as the user sees them
    listaInventarelor(liste);
    liste.tipareste();
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
