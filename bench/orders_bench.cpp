// Saving a new order of 200 lines through the order screen's save (number, header and lines in
// one transaction), beside the raw engine (sqlite3, or libpq on PostgreSQL) running the same
// statements through prepared statements on the same database, in the same run.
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

void BM_ComandaBrut(benchmark::State &state)
{
    bench::LegaturaBruta db(serverBench->caleSocietate());
    int n = 0;
    for (auto _ : state) {
        db.incepeScrierea();
        {
            bench::InstructiuneBruta numere(db, QStringLiteral("SELECT Document FROM CC WHERE Document LIKE 'COMANDA %'"));
            while (numere.pas()) {
            }
        }
        const QByteArray document = QStringLiteral("COMANDA %1").arg(n++).toUtf8();
        {
            bench::InstructiuneBruta antet(
                db, QStringLiteral("INSERT INTO CC (Document, Depozit, Data, Tert, Denumire, Ec, Valoare, Agent, DenumireA, Sold,"
                                   " LP, Data2, Valuta) VALUES (?, 1, '2009-03-15', 'C100', 'Client Unu', 161, 0, NULL, '', 0,"
                                   " 'LP', '2009-03-15', 'ROL')"));
            antet.lega(1, document);
            antet.ruleaza();
        }
        bench::InstructiuneBruta linie(
            db, QStringLiteral("INSERT INTO CL (Crt, Cod, Denumire, Pret, Cantitate, C, Document) VALUES (?, ?, ?, ?, ?, 0, ?)"));
        for (int i = 1; i <= kLinii; ++i) {
            linie.lega(1, i);
            linie.lega(2, QStringLiteral("P%1").arg(i));
            linie.lega(3, QStringLiteral("Produsul %1").arg(i));
            linie.lega(4, 1.5 + i);
            linie.lega(5, double(i));
            linie.lega(6, document);
            linie.ruleaza();
            linie.reseteaza();
        }
        db.executa(QStringLiteral("COMMIT"));
    }
    db.executa(QStringLiteral("DELETE FROM CC"));
}
BENCHMARK(BM_ComandaBrut)->Unit(benchmark::kMillisecond)->Iterations(20);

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
    raport.ruleaza({{"saving an order of 200 lines", "BM_ComandaPrinEcran", "BM_ComandaBrut", true}});
    ModulSubrutine::setObjMesaj(nullptr);
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
