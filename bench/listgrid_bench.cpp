// The list grid on a large result: binding a recordset of 1,000,000 rows and showing the first
// page (the list windows' path after a query completes), then sorting by one column as a header
// click does, by a text column and by an amount. The rows come from a real query, so the cells
// are what the grid meets in use (ISO date texts, REAL amounts, texts).
#include "platform/controls/listgrid.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kRows = 1000000;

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
        documents->Open(QStringLiteral("SELECT Document, Data, Tert, Denumire, Valoare, Validat FROM Documente"),
                        &legatura, platform::db::adOpenStatic, platform::db::adLockReadOnly);
        documents->setActiveConnection(nullptr);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    documents.reset();
    return 0;
}
