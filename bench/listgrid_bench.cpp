// The list grid on a large result: binding a recordset of 1,000,000 rows and showing the first
// page (the list windows' path after a query completes), then sorting by one column as a header
// click does, by a text column and by an amount. The rows come from a real query, so the cells
// are what the grid meets in use (ISO date texts, REAL amounts, texts).
//
// Then the same list filling under a shown grid, as a list window shows it: the grid bound at
// the completion (the first block), the rest coming in while nothing on screen changes. Measured
// until the last row is in:
//  - the GUI thread's share of a core (its CPU time over the filling's wall time), printed as
//    the milliseconds of GUI-thread time per second of filling (50 ms is 5% of a core);
//  - input answered: an event posted to the GUI thread every 10 ms, the 99th percentile of
//    the time until it is handled.
// Raw SQLite steps the same statement to its last row on its own read-only connection; the
// ratio on both closing lines is of the filling's wall time over raw SQLite's.
#include "bench/comparatiebruta.h"
#include "platform/controls/listgrid.h"
#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <ctime>
#include <vector>

namespace {

constexpr int kRows = 1000000;
const QString kLista = QStringLiteral("SELECT Document, Data, Tert, Denumire, Valoare, Validat FROM Documente");

QString databaseFolder;
std::shared_ptr<platform::db::Recordset> documents;

// A document list: number, date, partner code and name, value, validated flag.
void buildDatabase() {
    sqlite3 *db = nullptr;
    sqlite3_open(QDir(databaseFolder).filePath(QStringLiteral("BENCH_2024.sqlite")).toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE Documente (Document VARCHAR(20), Data DATE, Tert VARCHAR(12), Denumire VARCHAR(50),"
                 " Valoare REAL, Validat BIT);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Documente VALUES (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const std::string document = "F-" + std::to_string(1000000 + (7919LL * i) % kRows);
        char date[16];
        std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + i % 12, 1 + (i / 12) % 28);
        const std::string tert = "T" + std::to_string(i % 5000);
        const std::string denumire = "Client de test " + std::to_string((i * 31) % 5000) + " SRL";
        sqlite3_bind_text(insert, 1, document.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, tert.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, denumire.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 5, 1.25 * ((i * 13) % 100000));
        sqlite3_bind_int(insert, 6, i % 2);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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

BENCHMARK(BM_BindAndShowFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_SortByAmount)->Unit(benchmark::kMillisecond)->Iterations(4);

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

// The list read asynchronously into a shown grid; the closing lines. False when it did not fill.
bool umplere() {
    const QString cale = QDir(databaseFolder).filePath(QStringLiteral("BENCH_2024.sqlite"));
    const double brut = bench::brutPanaLa(cale, kLista, {}, kRows);
    platform::db::Legatura legatura;
    legatura.Open(QStringLiteral("Data Source=%1;Initial Catalog=BENCH_2024").arg(databaseFolder));
    legatura.setCommandTimeout(0);

    QWidget fereastra;
    fereastra.resize(1280, 800);
    auto *grid = new platform::controls::ListGrid(&fereastra);
    grid->setGeometry(0, 0, 1280, 800);
    fereastra.show();
    QApplication::processEvents();

    Sonda sonda;
    QTimer puls;
    puls.setInterval(10);
    QObject::connect(&puls, &QTimer::timeout, &sonda, [&] { sonda.posteaza(); });

    auto rs = std::make_shared<platform::db::Recordset>();
    QElapsedTimer t;
    t.start();
    rs->Open(kLista, &legatura, platform::db::adOpenStatic, platform::db::adLockReadOnly, platform::db::adAsyncExecute);
    while (rs->State() == platform::db::adStateExecuting)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    grid->setDataSource(rs);
    QCoreApplication::processEvents();

    // From here the page stays as it is while the rest comes in.
    const double cpuInainte = cpuFirMs();
    const double umplereInainte = bench::msDe(t);
    puls.start();
    QEventLoop bucla;
    QTimer verifica;
    QObject::connect(&verifica, &QTimer::timeout, &bucla, [&] {
        if (grid->RowCount() >= kRows || t.elapsed() > 600000)
            bucla.quit();
    });
    verifica.start(20);
    bucla.exec();
    verifica.stop();
    puls.stop();
    const double umplere = bench::msDe(t);
    const double cpu = cpuFirMs() - cpuInainte;
    if (grid->RowCount() != kRows) {
        std::printf("the list did not fill: %d rows of %d\n", grid->RowCount(), kRows);
        return false;
    }

    const double perSecunda = cpu * 1000.0 / std::max(umplere - umplereInainte, 1.0);
    const double p99 = percentila(sonda.intarzieri, 0.99);
    std::printf("list of %d rows filled in %.0f ms (raw sqlite %.0f ms); GUI thread %.0f ms of CPU over %.0f ms,"
                " %zu events posted, answered within %.1f ms at p99, %.1f ms at most\n",
                kRows, umplere, brut, cpu, umplere - umplereInainte, sonda.intarzieri.size(), p99,
                percentila(sonda.intarzieri, 1.0));
    std::printf("list filling, GUI thread ms per second : raw sqlite = %.2f, %.0f ms\n", umplere / std::max(brut, 1e-6),
                perSecunda);
    std::printf("list filling, input answered p99 : raw sqlite = %.2f, %.0f ms\n", umplere / std::max(brut, 1e-6), p99);
    grid->setDataSource(nullptr);
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    databaseFolder = folder.path();
    buildDatabase();
    {
        platform::db::Legatura legatura;
        legatura.Open(QStringLiteral("Data Source=%1;Initial Catalog=BENCH_2024").arg(databaseFolder));
        documents = std::make_shared<platform::db::Recordset>();
        documents->Open(kLista, &legatura, platform::db::adOpenStatic, platform::db::adLockReadOnly);
        documents->setActiveConnection(nullptr);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    documents.reset();
    return umplere() ? 0 : 1;
}
