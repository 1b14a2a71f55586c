// Saving a new order of 200 lines through the order screen's save (number, header and lines in
// one transaction), beside the raw engine (sqlite3, or libpq on PostgreSQL) running the same
// statements through prepared statements on the same database, the two taking turns save after
// save; the ratio of the medians. Then, over 1,000,000 orders, the orders' list as its menu
// option opens it (the working month) and over all periods: its first page against the raw
// engine's first 1,000 rows of the same statement; and the order save again among those
// 1,000,000 orders, where the new number is read from the series' greatest through its index.
#include "bench/comparatiebruta.h"
#include "bench/faraecran.h"
#include "bench/primapaginalista.h"
#include "browser/adocgrid.h"
#include "orders/ko.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/forms/application.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/os/screen.h"
#include "server/conexiune.h"
#include "server/schema.h"
#include "tests/shell/clienttestsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace {

constexpr int kLinii = 200;
// VELMORA_BENCH_DOCUMENTE sets a smaller list on a shared machine.
const int kComenzi = bench::marimeDinMediu("VELMORA_BENCH_DOCUMENTE", 1000, 1000000);
// The list's rounds, each beside its raw reading: a first page takes a few milliseconds on either
// side, which a loaded machine's scheduling easily doubles in one round; the median of five let
// two such rounds decide the ratio (2.59x one run, 0.25x another).
constexpr int kRepetari = 11;
constexpr int kRunde = 21;

std::unique_ptr<fixtures::ServerDeTest> serverBench;

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

void umple(orders::KO &ko)
{
    (*ko.txt)(0)->setText(QStringLiteral("C100"));
    ko.lbl->setCaption(QStringLiteral("Client Unu"));
    for (int i = 1; i <= kLinii; ++i)
        ko.LiniiCo->PuneLinie(QStringLiteral("P%1").arg(i), QStringLiteral("Produsul %1").arg(i), 1.5 + i, true, i, false);
}

// The editor's save, in milliseconds (the lines entered before the time starts).
double salveazaPrinEcran(orders::KO &ko)
{
    umple(ko);
    // The lines on the screen as the user sees them before the save: their paint is not the save's.
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    ko.Comanda(2);
    return bench::msDe(t);
}

// The screen's statements, each prepared once and bound per save (per row for the lines).
class ComandaBruta {
public:
    ComandaBruta()
        : db(serverBench->caleSocietate()),
          // The numbering's two reads: the greatest plain number, and those written with zeros.
          numarMaxim(db, QStringLiteral("SELECT Document FROM CC WHERE length(Document) BETWEEN 9 AND 26"
                                        " AND Document >= 'COMANDA 1' AND Document < 'COMANDA :'"
                                        " AND substr(Document, 1, 8) LIKE 'COMANDA '"
                                        " AND substr(Document, 9, 1) <> '0'"
                                        " AND substr(Document, 9) NOT GLOB '*[^0-9]*'"
                                        " ORDER BY length(Document) DESC, Document DESC LIMIT 1")),
          numereCuZero(db, QStringLiteral("SELECT Document FROM CC WHERE Document >= 'COMANDA 0' AND Document < 'COMANDA 1'")),
          antet(db, QStringLiteral("INSERT INTO CC (Document, Depozit, Data, Tert, Denumire, Ec, Valoare, Agent, DenumireA, Sold,"
                                   " LP, Data2, Valuta) VALUES (?, 1, '2009-03-15', 'C100', 'Client Unu', 161, 0, NULL, '', 0,"
                                   " 'LP', '2009-03-15', 'ROL')")),
          linie(db, QStringLiteral("INSERT INTO CL (Crt, Cod, Denumire, Pret, Cantitate, C, Document) VALUES (?, ?, ?, ?, ?, 0, ?)"))
    {
    }

    double salveaza()
    {
        QElapsedTimer t;
        t.start();
        db.incepeScrierea();
        for (bench::InstructiuneBruta *numere : {&numarMaxim, &numereCuZero}) {
            while (numere->pas()) {
            }
            numere->reseteaza();
        }
        // Outside the screen's numbers, which the two reads above look for.
        const QByteArray document = QStringLiteral("COMANDA B%1").arg(++n_).toUtf8();
        antet.lega(1, document);
        antet.ruleaza();
        antet.reseteaza();
        // The lines sent together, as the program sends them.
        db.incepeSeria();
        for (int i = 1; i <= kLinii; ++i) {
            linie.lega(1, i);
            linie.lega(2, QStringLiteral("P%1").arg(i));
            linie.lega(3, QStringLiteral("Produsul %1").arg(i));
            linie.lega(4, 1.5 + i);
            linie.lega(5, double(i));
            linie.lega(6, document);
            linie.trimiteInSerie();
        }
        db.incheieSeria();
        db.executa(QStringLiteral("COMMIT"));
        return bench::msDe(t);
    }

    bench::LegaturaBruta db;

private:
    int n_ = 0;
    bench::InstructiuneBruta numarMaxim, numereCuZero, antet, linie;
};

// `caz` names the case; the orders saved are taken out again unless `pastreaza`.
void salvareaComenzii(bench::RezultateFataDeBrut &rezultate, const QString &caz, bool pastreaza = false)
{
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 161;
    auto &ko = platform::forms::instance<orders::KO>();
    ko.Load();
    {
        ComandaBruta bruta;
        rezultate.alternativ(caz, kRunde, [&ko] { return salveazaPrinEcran(ko); }, [&bruta] { return bruta.salveaza(); });
    }
    ko.Unload();
    if (!pastreaza)
        legatura().Execute(QStringLiteral("DELETE FROM CC"));
}

// The orders of a year, client and supplier ones in turn, entered in the order of their dates as
// a company enters them, loaded on a raw connection (COPY on PostgreSQL) in one transaction, then
// the planner's statistics.
void incarcaComenzile()
{
    {
        bench::LegaturaBruta brut(serverBench->caleSocietate());
        const QDate inceput(2009, 1, 1);
        bench::incarcaRanduri(brut, QStringLiteral("CC"),
                              {QStringLiteral("Document"), QStringLiteral("Depozit"), QStringLiteral("Data"),
                               QStringLiteral("Data2"), QStringLiteral("Tert"), QStringLiteral("Denumire"),
                               QStringLiteral("Ec"), QStringLiteral("Valoare"), QStringLiteral("DenumireA"),
                               QStringLiteral("Sold"), QStringLiteral("LP"), QStringLiteral("Valuta")},
                              kComenzi, [&](int x, std::vector<QByteArray> &v) {
                                  const QByteArray data = inceput.addDays(int(365LL * x / kComenzi)).toString(Qt::ISODate).toLatin1();
                                  v = {"COMANDA " + QByteArray::number(x), QByteArray::number(1 + x % 3), data, data,
                                       "C" + QByteArray::number(x % 50000), "Client " + QByteArray::number(x % 50000),
                                       QByteArray::number(160 + x % 2), QByteArray::number((x % 1000) * 1.5), "",
                                       "0", "LP", "ROL"};
                              });
    }
    server::ConexiuneFisier soc(serverBench->caleSocietate());
    server::optimizeaza(soc.db());
}

void listaComenzilor(bench::RezultateFataDeBrut &rezultate)
{
    incarcaComenzile();
    aMdiAlba::instance().show();   // the list's page is painted, as the user sees it
    const QString marime = QString::number(kComenzi);
    bench::primaPaginaLista(161, serverBench->caleSocietate(), ModulSubrutine::Sesiune().DataLucru.month(), kRepetari,
                            QStringLiteral("orders' list first page, month, %1 orders").arg(marime), rezultate);
    bench::primaPaginaLista(161, serverBench->caleSocietate(), 0, kRepetari,
                            QStringLiteral("orders' list first page, all periods, %1 orders").arg(marime), rezultate);
}

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    platform::forms::Application app(argc, argv);
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    clienttest::conecteaza(serverBench->dir(), QStringLiteral("PC1"));
    platform::components::FakeCutieMesaj mesaj;
    ModulSubrutine::setObjMesaj(&mesaj);
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
    orders::inregistreazaEcranele();
    bench::RezultateFataDeBrut rezultate;
    salvareaComenzii(rezultate, QStringLiteral("saving an order of 200 lines"));
    listaComenzilor(rezultate);
    salvareaComenzii(rezultate, QStringLiteral("saving an order of 200 lines among %1 orders").arg(kComenzi), true);
    rezultate.tipareste();
    ModulSubrutine::setObjMesaj(nullptr);
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
