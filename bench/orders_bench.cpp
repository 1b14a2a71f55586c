// Saving a new order of 200 lines through the order screen's save (number, header and lines in
// one transaction), beside raw SQLite running the same statements through prepared statements
// on the same file, in the same run.
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "orders/ko.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "tests/shell/clienttestsupport.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <memory>

namespace {

constexpr int kLinii = 200;

std::unique_ptr<fixtures::ServerDeTest> serverBench;

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

void umple(orders::KO &ko)
{
    (*ko.txt)(0)->setText(QStringLiteral("C100"));
    ko.lbl->setCaption(QStringLiteral("Client Unu"));
    for (int i = 1; i <= kLinii; ++i)
        ko.LiniiCo->PuneLinie(QStringLiteral("P%1").arg(i), QStringLiteral("Produsul %1").arg(i), 1.5 + i, true, i, false);
}

void BM_ComandaPrinEcran(benchmark::State &state)
{
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 161;
    auto &ko = platform::forms::instance<orders::KO>();
    ko.Load();
    for (auto _ : state) {
        state.PauseTiming();
        umple(ko);
        state.ResumeTiming();
        ko.Comanda(2);
    }
    ko.Unload();
    legatura().Execute(QStringLiteral("DELETE FROM CC"));
}
BENCHMARK(BM_ComandaPrinEcran)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ComandaSqliteDirect(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(legatura().databasePath().toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 30000);
    int n = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *numere = nullptr, *antet = nullptr, *linie = nullptr;
        sqlite3_prepare_v2(db, "SELECT Document FROM CC WHERE Document LIKE 'COMANDA %'", -1, &numere, nullptr);
        while (sqlite3_step(numere) == SQLITE_ROW) {
        }
        sqlite3_finalize(numere);
        const QByteArray document = QStringLiteral("COMANDA %1").arg(n++).toUtf8();
        sqlite3_prepare_v2(db,
                           "INSERT INTO CC (Document, Depozit, Data, Tert, Denumire, Ec, Valoare, Agent, DenumireA, Sold,"
                           " LP, Data2, Valuta) VALUES (?, 1, '2009-03-15', 'C100', 'Client Unu', 161, 0, NULL, '', 0,"
                           " 'LP', '2009-03-15', 'ROL')",
                           -1, &antet, nullptr);
        sqlite3_bind_text(antet, 1, document.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(antet);
        sqlite3_finalize(antet);
        sqlite3_prepare_v2(db, "INSERT INTO CL (Crt, Cod, Denumire, Pret, Cantitate, C, Document) VALUES (?, ?, ?, ?, ?, 0, ?)",
                           -1, &linie, nullptr);
        for (int i = 1; i <= kLinii; ++i) {
            const QByteArray cod = QStringLiteral("P%1").arg(i).toUtf8();
            const QByteArray nume = QStringLiteral("Produsul %1").arg(i).toUtf8();
            sqlite3_bind_int(linie, 1, i);
            sqlite3_bind_text(linie, 2, cod.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(linie, 3, nume.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(linie, 4, 1.5 + i);
            sqlite3_bind_double(linie, 5, i);
            sqlite3_bind_text(linie, 6, document.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(linie);
            sqlite3_reset(linie);
        }
        sqlite3_finalize(linie);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "DELETE FROM CC", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
BENCHMARK(BM_ComandaSqliteDirect)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    QApplication app(argc, argv);
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    clienttest::conecteaza(serverBench->dir(), QStringLiteral("PC1"));
    platform::components::FakeCutieMesaj mesaj;
    ModulSubrutine::setObjMesaj(&mesaj);
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
    orders::inregistreazaEcranele();
    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"saving an order of 200 lines", "BM_ComandaPrinEcran", "BM_ComandaSqliteDirect", true}});
    ModulSubrutine::setObjMesaj(nullptr);
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
