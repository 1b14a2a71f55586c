// The list grid on a large result: binding a recordset of 1,000,000 rows and showing the first
// page (the list windows' path after a query completes), then sorting by one column as a header
// click does, by a text column and by an amount, each against the raw engine stepping the same
// statement sorted by that column to its 1,000th row (the sorted first page). The rows come from
// a real query, so the cells are what the grid meets in use (ISO date texts, amounts, texts).
//
// Then the same list filling under a shown grid, as a list window shows it: the grid bound at
// the completion (the first block), the rest coming in while nothing on screen changes. Measured
// until the last row is in:
//  - the GUI thread's share of a core (its CPU time over the filling's wall time), printed as
//    the milliseconds of GUI-thread time per second of filling (50 ms is 5% of a core);
//  - input answered: an event posted to the GUI thread every 50 ms (input as fast as a held
//    key repeats), the 99th percentile of the time until it is handled. The probe's own cost
//    is printed beside, measured in the same run with no list: the probe's wakeups are GUI
//    time too (every 10 ms they alone cost a loaded machine 30 ms a second).
// Before it, the grid's share of the first page: from its first block to the page painted (the
// binding, the layout, the paint), and the page painted again as a scroll paints it.
// The raw engine reads the same statement to its last row on its own connection (on PostgreSQL
// through a cursor, as the program's list reads); the ratio on both closing lines is of the
// filling's wall time over the raw engine's.
//
// The engine is the tests' choice (VELMORA_TEST_ENGINE=postgresql and the PG* variables): a
// temporary folder, or a database of its own on the PostgreSQL server, loaded by COPY.
// VELMORA_BENCH_RANDURI sets a smaller list while developing (the size is printed with it).
#include "bench/bazabench.h"
#include "bench/comparatiebruta.h"
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "platform/controls/listgrid.h"
#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"

#include <QApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

namespace {

const int kRows = bench::marimeDinMediu("VELMORA_BENCH_RANDURI", 1000, 1000000);
const QString kLista = QStringLiteral("SELECT Document, Data, Tert, Denumire, Valoare, Validat FROM Documente");

std::optional<bench::BazaBench> baza;
std::shared_ptr<platform::db::Recordset> documents;

QString databaseAddress() { return baza->adresa(); }
QString connectionString() { return baza->conexiune(); }

// A document list: number, date, partner code and name, value, validated flag.
void buildDatabase() {
    bench::LegaturaBruta db(databaseAddress());
    db.executa(QStringLiteral("CREATE TABLE Documente (Document VARCHAR(20), Data TEXT, Tert VARCHAR(12),"
                              " Denumire VARCHAR(50), Valoare REAL, Validat INTEGER)"));
    bench::incarcaRanduri(db, QStringLiteral("Documente"),
                          {QStringLiteral("Document"), QStringLiteral("Data"), QStringLiteral("Tert"),
                           QStringLiteral("Denumire"), QStringLiteral("Valoare"), QStringLiteral("Validat")},
                          kRows, [](int i, std::vector<QByteArray> &v) {
                              v[0] = "F-" + QByteArray::number(1000000 + (7919LL * i) % kRows);
                              char date[16];
                              std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + i % 12, 1 + (i / 12) % 28);
                              v[1] = date;
                              v[2] = "T" + QByteArray::number(i % 5000);
                              v[3] = "Client de test " + QByteArray::number((i * 31) % 5000) + " SRL";
                              v[4] = QByteArray::number(1.25 * ((i * 13) % 100000), 'g', 17);
                              v[5] = QByteArray::number(i % 2);
                          });
    bench::actualizeazaStatisticile(db);
}

// A grid as the browser lays it out, shown off screen.
struct ShownGrid {
    QWidget window;
    platform::controls::ListGrid *grid = new platform::controls::ListGrid(&window);

    ShownGrid() {
        window.resize(1280, 800);
        grid->setGeometry(0, 0, 1280, 800);
        window.show();
        QApplication::processEvents();
    }

    void bind() {
        grid->clearColumns();
        grid->setDataSource(documents);
        grid->Columns(2).setFormat(QStringLiteral("dd-mm-yyyy"));
        grid->Columns(5).setFormat(QStringLiteral("#,##0.00 Lei"));
        paint();
    }

    void paint() {
        grid->applyPendingOrder();
        QApplication::processEvents();
        grid->view()->viewport()->repaint();
    }
};

void BM_BindAndShowFirstPage(benchmark::State &state) {
    ShownGrid shown;
    for (auto _ : state) {
        shown.bind();
        if (shown.grid->RecordCount() != kRows)
            state.SkipWithError("wrong row count");
    }
    state.counters["rows"] = kRows;
}

void sortBy(benchmark::State &state, int column) {
    ShownGrid shown;
    shown.bind();
    int order = 1;
    for (auto _ : state) {
        shown.grid->SortKeys().Clear();
        shown.grid->SortKeys().Add(column, order, 0);
        shown.paint();
        order = -order;
    }
}

void BM_SortByText(benchmark::State &state) { sortBy(state, 4); }
void BM_SortByAmount(benchmark::State &state) { sortBy(state, 5); }

// The raw engine's sorted first page: the statement sorted by the column, stepped to its
// 1,000th row, each direction in turn as the header clicks alternate.
void rawSortBy(benchmark::State &state, const QString &column) {
    bool descending = false;
    for (auto _ : state) {
        const QString sql = kLista + QStringLiteral(" ORDER BY ") + column +
                            (descending ? QStringLiteral(" DESC") : QString());
        state.SetIterationTime(bench::brutPanaLa(databaseAddress(), sql, {}, 1000) / 1000.0);
        descending = !descending;
    }
}

void BM_RawSortByText(benchmark::State &state) { rawSortBy(state, QStringLiteral("Denumire")); }
void BM_RawSortByAmount(benchmark::State &state) { rawSortBy(state, QStringLiteral("Valoare")); }

BENCHMARK(BM_BindAndShowFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RawSortByText)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();
BENCHMARK(BM_SortByAmount)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RawSortByAmount)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

double cpuFirMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Notes how late each posted event is handled.
class Sonda : public QObject {
public:
    std::vector<double> intarzieri;
    QElapsedTimer ceas;

    Sonda() { ceas.start(); }
    void posteaza() { QCoreApplication::postEvent(this, new Eveniment(bench::msDe(ceas))); }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != tip())
            return QObject::event(e);
        intarzieri.push_back(bench::msDe(ceas) - static_cast<Eveniment *>(e)->trimis);
        return true;
    }

private:
    static QEvent::Type tip()
    {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    struct Eveniment : QEvent {
        explicit Eveniment(double ms) : QEvent(tip()), trimis(ms) {}
        double trimis;
    };
};

double percentila(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
}

constexpr int kPulsMs = 50;

// The GUI thread's CPU milliseconds per second with only the input probe running, for a second.
double costulSondei() {
    Sonda sonda;
    QEventLoop bucla;
    QTimer puls;
    puls.setInterval(kPulsMs);
    QObject::connect(&puls, &QTimer::timeout, &sonda, [&] { sonda.posteaza(); });
    QTimer::singleShot(1000, &bucla, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    const double inainte = cpuFirMs();
    puls.start();
    bucla.exec();
    return (cpuFirMs() - inainte) * 1000.0 / std::max(bench::msDe(t), 1.0);
}

// The list read asynchronously into a shown grid; the closing lines. False when it did not fill.
bool umplere() {
    const double brut = bench::brutPanaLa(databaseAddress(), kLista, {}, kRows);
    platform::db::Legatura legatura;
    legatura.Open(connectionString());
    legatura.setCommandTimeout(0);

    QWidget fereastra;
    fereastra.resize(1280, 800);
    auto *grid = new platform::controls::ListGrid(&fereastra);
    grid->setGeometry(0, 0, 1280, 800);
    fereastra.show();
    QApplication::processEvents();

    // A window that has painted texts before, as the browser's has: the fonts are loaded.
    {
        auto incalzire = std::make_shared<platform::db::Recordset>();
        incalzire->Fields().Append(QStringLiteral("Document"), platform::db::adVarWChar, 20);
        incalzire->Open();
        incalzire->AddNew();
        incalzire->Fields(0).setValue(QStringLiteral("F-1"));
        incalzire->Update();
        grid->setDataSource(incalzire);
        QApplication::processEvents();
    }

    const double sondaSingura = costulSondei();

    // One timer both posts the input probe and looks for the end: the bench adds no wakeups of
    // its own to the GUI thread's time beyond the probe.
    Sonda sonda;
    QEventLoop bucla;
    QTimer puls;
    puls.setInterval(kPulsMs);

    auto rs = std::make_shared<platform::db::Recordset>();
    QElapsedTimer t;
    t.start();
    rs->Open(kLista, &legatura, platform::db::adOpenStatic, platform::db::adLockReadOnly, platform::db::adAsyncExecute);
    bench::asteaptaPanaCand([&] { return rs->State() != platform::db::adStateExecuting; });
    // The grid's own share of the first page: binding the first block and painting it.
    QElapsedTimer primaPagina;
    primaPagina.start();
    const double cpuPrimaPagina = cpuFirMs();
    const int primeleRanduri = rs->rows() ? rs->rows()->rowCount() : 0;
    grid->clearColumns();
    grid->setDataSource(rs);
    const double legareMs = bench::msDe(primaPagina);
    QCoreApplication::processEvents();   // the delayed layout, then the paint
    const double primaPaginaMs = bench::msDe(primaPagina);
    const double primaPaginaCpu = cpuFirMs() - cpuPrimaPagina;
    // The page painted again, as every scroll paints it: the grid's cells alone.
    std::vector<double> repictari;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer r;
        r.start();
        grid->view()->viewport()->repaint();
        repictari.push_back(bench::msDe(r));
    }

    // From here the page stays as it is while the rest comes in.
    const double cpuInainte = cpuFirMs();
    const double umplereInainte = bench::msDe(t);
    QObject::connect(&puls, &QTimer::timeout, &bucla, [&] {
        sonda.posteaza();
        if (grid->RowCount() >= kRows || t.elapsed() > 600000)
            bucla.quit();
    });
    puls.start();
    bucla.exec();
    puls.stop();
    const double umplere = bench::msDe(t);
    const double cpu = cpuFirMs() - cpuInainte;
    if (grid->RowCount() != kRows) {
        std::printf("the list did not fill: %d rows of %d\n", grid->RowCount(), kRows);
        return false;
    }

    const double perSecunda = cpu * 1000.0 / std::max(umplere - umplereInainte, 1.0);
    const double p99 = percentila(sonda.intarzieri, 0.99);
    std::printf("list of %d rows filled in %.0f ms (%s %.0f ms); GUI thread %.0f ms of CPU over %.0f ms,"
                " %zu events posted, answered within %.1f ms at p99, %.1f ms at most\n",
                kRows, umplere, bench::numeBrut(), brut, cpu, umplere - umplereInainte, sonda.intarzieri.size(), p99,
                percentila(sonda.intarzieri, 1.0));
    std::printf("the input probe alone, no list: %.0f ms of GUI thread CPU per second\n", sondaSingura);
    std::printf("the grid's first page, from its first block of %d rows to the page painted: %.1f ms, %.1f ms of"
                " GUI thread CPU (bound in %.1f ms); the page painted again: %.1f ms\n",
                primeleRanduri, primaPaginaMs, primaPaginaCpu, legareMs, percentila(repictari, 0.5));
    const double raport = umplere / std::max(brut, 1e-6);
    std::printf("list filling, GUI thread ms per second : %s = %.2f, %.0f ms\n", bench::numeBrut(), raport, perSecunda);
    std::printf("list filling, input answered p99 : %s = %.2f, %.0f ms\n", bench::numeBrut(), raport, p99);
    grid->setDataSource(nullptr);
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    bench::desenFaraEcran();
    QApplication app(argc, argv);
    baza.emplace();
    // The test database goes before main returns, while libpq and OpenSSL are whole: dropped by
    // the static's own destructor it would run after OpenSSL's exit cleanup and crash the exit.
    struct Dropata {
        ~Dropata() { baza.reset(); }
    } dropata;
    if (!baza->valida())
        return 1;
    buildDatabase();
    {
        platform::db::Legatura legatura;
        legatura.Open(connectionString());
        legatura.setCommandTimeout(0);
        documents = std::make_shared<platform::db::Recordset>();
        documents->Open(kLista, &legatura, platform::db::adOpenStatic, platform::db::adLockReadOnly);
        documents->setActiveConnection(nullptr);
    }

    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"list grid header click, sorted by text", "BM_SortByText", "BM_RawSortByText", true},
                    {"list grid header click, sorted by amount", "BM_SortByAmount", "BM_RawSortByAmount", true}});
    benchmark::Shutdown();
    documents.reset();
    return umplere() ? 0 : 1;
}
