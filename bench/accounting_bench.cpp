// The journal browser and the accounting notes against the raw engine (sqlite3 on the folder's
// file, or libpq on the PostgreSQL server) doing the same work on the same database, each case
// several times in one run (the ratio is of the medians):
//  - "journal first page": over 1,000,000 note headers, the journal browser of "JC" filtered to
//    one month, from its Ok button to the first page painted in the grid: the list query runs
//    on the asynchronous path (the worker's read connection; the completion once the first block
//    of rows is read, the list filling on afterwards), the window binds the grid and the grid
//    paints its rows. Against the raw engine reading the same statement with the same values,
//    on a connection of its own, to the last row of that first block;
//  - a header click on every column of that journal over every period, each direction: the
//    sorted first page painted, against the raw engine reading the sorted statement to its
//    1,000th row;
//  - "price lists" and "piece-work" (as many price lists, and piece-work records over 2,000
//    production orders of 300 products): the first page over every period from the Ok button,
//    and a header click on every column, each direction, measured as the journal's;
//  - "note save 200 lines": a note of 200 lines and 200 centre rows (400 YCR rows) saved
//    through the note save (NotaContabila, lines, yC3, YCR, one transaction), against the raw
//    engine running the same statements in one write transaction.
// It prints, last, one line per case: "<case> : raw sqlite = <ratio>[, <n> ms]" ("raw
// postgresql" on PostgreSQL). VELMORA_BENCH_NOTE sets a smaller journal (and as many price lists
// and piece-work records) on a shared machine; VELMORA_BENCH_MODURI the browser's modes measured
// ("1,4,5": the journal "JC", the price lists, the piece-work; all three when unset).
#include "accounting/interogarejurnal.h"
#include "accounting/notacontabila.h"
#include "accounting/zinregistrari.h"
#include "bench/comparatiebruta.h"
#include "bench/faraecran.h"
#include "bench/legaturabruta.h"
#include "bench/sesiunelista.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listgrid.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/application.h"
#include "platform/os/screen.h"
#include "server/conexiune.h"
#include "server/proceduri.h"
#include "server/schema.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "tests/fixtures/fixtures.h"

#include <QElapsedTimer>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kNote = bench::marimeDinMediu("VELMORA_BENCH_NOTE", 10000, 1000000);
constexpr int kLinii = 200;
constexpr int kRepetari = 15;
// The rows the list's completion waits for (the asynchronous open's first block).
constexpr int kPrimulBloc = 1000;
constexpr int kLuna = 3;
// A sorted first page takes a few milliseconds on either side, which a loaded machine's
// scheduling easily doubles on one run: each direction's median is taken over seven clicks, each
// beside its raw reading.
constexpr int kRepetariSortare = 7;
constexpr int kComenzi = 2000;

bool modMasurat(int mod)
{
    const QString moduri = qEnvironmentVariable("VELMORA_BENCH_MODURI");
    return moduri.isEmpty() || moduri.split(QLatin1Char(',')).contains(QString::number(mod));
}

std::unique_ptr<fixtures::ServerDeTest> serverBench;
// The raw side's connection for the note save (the list cases open their own, as a worker does).
std::unique_ptr<bench::LegaturaBruta> brut;

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

// The fixture: the note headers loaded on a raw connection (COPY on PostgreSQL), the planner's
// statistics gathered as the server's maintenance does, then the program's connection with no
// command time-out, so a loaded machine only makes it slower.
void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    {
        bench::LegaturaBruta incarcare(serverBench->caleSocietate());
        const QDate inceput(2009, 1, 1);
        bench::incarcaRanduri(incarcare, QStringLiteral("zConta_CapInregistrari"),
                              {QStringLiteral("IdDocument"), QStringLiteral("Jurnal"), QStringLiteral("NumarDocument"),
                               QStringLiteral("DataDocument"), QStringLiteral("ExplicatieDoc"), QStringLiteral("TipValuta"),
                               QStringLiteral("RataCurs"), QStringLiteral("Storno"), QStringLiteral("Validat")},
                              kNote, [&](int x, std::vector<QByteArray> &v) {
                                  v[0] = "B " + QByteArray::number(x);
                                  v[1] = x % 3 == 0 ? "JC" : x % 3 == 1 ? "JV" : "OD";
                                  v[2] = "F" + QByteArray::number(x);
                                  v[3] = inceput.addDays(x % 365).toString(Qt::ISODate).toLatin1();
                                  v[4] = "Partener " + QByteArray::number(x % 700) + "*RO" + QByteArray::number(x);
                                  v[5] = "ROL";
                                  v[6] = "1";
                                  v[7] = "0";
                                  v[8] = "0";
                              });
    }
    if (modMasurat(accounting::TipInregistrari::ListePreturi)) {
        bench::LegaturaBruta incarcare(serverBench->caleSocietate());
        const QDate inceput(2009, 1, 1);
        bench::incarcaRanduri(incarcare, QStringLiteral("LP"),
                              {QStringLiteral("Lp"), QStringLiteral("Denumire"), QStringLiteral("VDL"), QStringLiteral("VPL")},
                              kNote, [&](int x, std::vector<QByteArray> &v) {
                                  v[0] = "LP " + QByteArray::number(x);
                                  v[1] = "Lista " + QByteArray::number(x % 9000) + " client " + QByteArray::number(x);
                                  v[2] = inceput.addDays(x % 365).toString(Qt::ISODate).toLatin1();
                                  v[3] = inceput.addDays(x % 365 + 30).toString(Qt::ISODate).toLatin1();
                              });
    }
    if (modMasurat(accounting::TipInregistrari::Acord)) {
        bench::LegaturaBruta incarcare(serverBench->caleSocietate());
        const QDate inceput(2009, 1, 1);
        bench::incarcaRanduri(incarcare, QStringLiteral("pC"),
                              {QStringLiteral("Id"), QStringLiteral("DataDoc"), QStringLiteral("Cod"), QStringLiteral("Denumire"),
                               QStringLiteral("Cantitate")},
                              kComenzi, [&](int x, std::vector<QByteArray> &v) {
                                  v[0] = "CP " + QByteArray::number(x);
                                  v[1] = inceput.addDays(x % 365).toString(Qt::ISODate).toLatin1();
                                  v[2] = "P" + QByteArray::number(x % 300);
                                  v[3] = "Produs " + QByteArray::number(x % 300);
                                  v[4] = "100";
                              });
        bench::incarcaRanduri(incarcare, QStringLiteral("sal_acord"),
                              {QStringLiteral("Data"), QStringLiteral("Comanda"), QStringLiteral("Cant"), QStringLiteral("Marca"),
                               QStringLiteral("Cod"), QStringLiteral("V")},
                              kNote, [&](int x, std::vector<QByteArray> &v) {
                                  v[0] = inceput.addDays(x % 365).toString(Qt::ISODate).toLatin1();
                                  v[1] = "CP " + QByteArray::number(x % kComenzi);
                                  v[2] = QByteArray::number((x % 997) / 4.0);
                                  v[3] = "M" + QByteArray::number(x % 250);
                                  v[4] = "O" + QByteArray::number(x % 40);
                                  v[5] = x % 10 == 0 ? "1" : "0";
                              });
    }
    {
        server::ConexiuneFisier soc(serverBench->caleSocietate());
        server::optimizeaza(soc.db());
    }
    brut = std::make_unique<bench::LegaturaBruta>(serverBench->caleSocietate());
    auto l = std::make_unique<platform::db::Legatura>();
    l->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    l->setCommandTimeout(0);
    bench::puneSesiuneaListelor(std::move(l));
    // The fixture's user holds the journals' rights, which the browser asks at its load.
    ModulSubrutine::Sesiune().IdUtilizator = serverBench->IdUtilizator;
    ModulSubrutine::Sesiune().IdSocietate = serverBench->IdSocietate;
}

using bench::mediana;
using bench::msDe;

bench::RezultateFataDeBrut rezultate;

double brutPanaLa(const accounting::InterogareJurnal &q, int randuri)
{
    return bench::brutPanaLa(serverBench->caleSocietate(), q.sql, q.valori, randuri);
}

// ---- the browser's lists -----------------------------------------------------------------

// Waits for the list's completion (the main window's handler, connected before this one, has
// bound the grid when it runs) and then for the grid's first paint after it: the moment the
// user sees the page.
struct Completare : QObject {
    explicit Completare(zInregistrari &f) : f(f)
    {
        legaturaCompletarii = QObject::connect(
            &legatura(), &platform::db::Legatura::ExecuteComplete, &f,
            [this](long, const platform::Eroare *, int, platform::db::Comanda *, platform::db::Recordset *rs,
                   platform::db::Legatura *) {
                if (!gata && rs == this->f.lista().get())
                    msCompletare = msDe(ceas);
                gata = gata || rs == this->f.lista().get();
            });
        f.Grid->view()->viewport()->installEventFilter(this);
    }
    ~Completare() override
    {
        QObject::disconnect(legaturaCompletarii);
        f.Grid->view()->viewport()->removeEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && gata)
            pictat = true;
        return false;
    }
    void porneste()
    {
        gata = pictat = false;
        ceas.start();
    }
    // True once the rows came, then painted.
    bool asteapta(const QElapsedTimer &t)
    {
        bench::asteaptaPanaCand([&] { return gata || t.elapsed() >= 600000; });
        // A list with nothing to show paints nothing.
        QElapsedTimer dupa;
        dupa.start();
        if (gata)
            bench::asteaptaPanaCand([&] { return pictat; }, 2000);
        return gata && pictat;
    }
    zInregistrari &f;
    bool gata = false;
    bool pictat = false;
    // From porneste() to the completion, the grid bound by then (the painting follows).
    QElapsedTimer ceas;
    double msCompletare = 0;
    QMetaObject::Connection legaturaCompletarii;
};

accounting::FiltreJurnal filtreleModului(int mod, int luna)
{
    accounting::FiltreJurnal filtre;
    filtre.mod = mod;
    filtre.anLucru = 2009;
    filtre.luna = luna;
    return filtre;
}

// A header click on every column, each direction, over the mode's every period (shown before):
// the clicks on one column alternate, so each is counted in the direction it gave.
void clicuriAntet(zInregistrari &f, Completare &completare, const QString &lista)
{
    const accounting::FiltreJurnal filtre = filtreleModului(f.TipGrid, 0);
    double clicMaxim = 0;
    for (int c = 1; c <= f.Grid->Columns().Count(); ++c) {
        const QString titlu = f.Grid->Columns(c).Caption().trimmed();
        std::vector<double> sortate[2], bruteSortate[2];
        for (int r = 0; r < 2 * kRepetariSortare; ++r) {
            accounting::FiltreJurnal fs = filtre;
            fs.coloanaSortare = c;
            fs.ordineSortare = f.Grid->Columns(c).SortOrder() == 1 ? -1 : 1;
            const int sens = fs.ordineSortare == 1 ? 0 : 1;
            bruteSortate[sens].push_back(brutPanaLa(accounting::construiesteInterogarea(fs), kPrimulBloc));
            completare.porneste();
            QElapsedTimer t;
            t.start();
            Q_EMIT f.Grid->ColumnHeaderClick(c);
            clicMaxim = std::max(clicMaxim, msDe(t));
            completare.asteapta(t);
            sortate[sens].push_back(msDe(t));
        }
        for (int sens = 0; sens < 2; ++sens)
            rezultate.noteaza(QStringLiteral("%1 header click, sorted first page, %2 %3")
                                  .arg(lista, titlu.isEmpty() ? QString::number(c) : titlu,
                                       sens == 0 ? QStringLiteral("ascending") : QStringLiteral("descending")),
                              sortate[sens], bruteSortate[sens], true);
    }
    std::printf("%s header click: control back in %.1f ms at most\n", qPrintable(lista), clicMaxim);
}

// The first page of a mode's list from the Ok button, over `luna` (0: every period), against the
// raw engine to the first block's last row; then, over every period, the header clicks.
void listaModului(int mod, int luna, const QString &lista)
{
    auto &f = platform::forms::instance<zInregistrari>();
    f.TipGrid = mod;
    f.Load();
    const accounting::InterogareJurnal q = accounting::construiesteInterogarea(filtreleModului(mod, luna));
    Completare completare(f);
    QWidget *suprafata = f.Grid->view()->viewport();
    std::vector<double> noi, brute, pagina, completari;
    int randuriPictate = 0;
    for (int r = 0; r < kRepetari; ++r) {
        brute.push_back(brutPanaLa(q, kPrimulBloc));
        (*f.cmb)(3)->setListIndex(luna);
        // The period is chosen before Ok is clicked: its box repaints with the choice, not with the list.
        QCoreApplication::processEvents();
        completare.porneste();
        QElapsedTimer t;
        t.start();
        f.cmdFiltreaza_Click();
        const bool gata = completare.asteapta(t);
        noi.push_back(msDe(t));
        completari.push_back(completare.msCompletare);
        if (!gata || f.Grid->RowCount() == 0 || !suprafata->isVisible()) {
            std::printf("%s first page: no rows painted\n", qPrintable(lista));
            f.Unload();
            return;
        }
        const int ultimul = f.Grid->view()->rowAt(suprafata->height() - 1);
        randuriPictate = ultimul < 0 ? f.Grid->RowCount() : ultimul + 1;
        // The rest of the list comes in before the next round, so no worker reads meanwhile.
        f.lista()->RecordCount();
        QCoreApplication::processEvents();
        pagina.push_back(brutPanaLa(q, randuriPictate));
    }
    std::printf("%s first page: %ld rows, %d painted in %.1f ms (completed, grid bound, in %.1f ms); %s to the"
                " first block's %d rows %.1f ms, to the painted rows %.1f ms (medians)\n",
                qPrintable(lista), long(f.lista()->RecordCount()), randuriPictate, mediana(noi), mediana(completari),
                bench::numeBrut(),
                kPrimulBloc, mediana(brute), mediana(pagina));
    rezultate.noteaza(QStringLiteral("%1 first page").arg(lista), noi, brute, true);

    if (luna != 0) {
        (*f.cmb)(3)->setListIndex(0);
        completare.porneste();
        QElapsedTimer t;
        t.start();
        f.cmdFiltreaza_Click();
        completare.asteapta(t);
    }
    clicuriAntet(f, completare, lista);
    f.Unload();
}

// ---- note save -------------------------------------------------------------------------------

accounting::NotaDeSalvat nota()
{
    accounting::NotaDeSalvat n;
    n.jurnal = QStringLiteral("OD");
    n.numar = QStringLiteral("BENCH");
    n.explicatie = n.denumire = QStringLiteral("Nota de test");
    n.data = QDate(2009, 6, 1);
    for (int i = 1; i <= kLinii; ++i) {
        n.linii << accounting::LinieNota{i, QStringLiteral("6%1").arg(i % 90 + 10), QStringLiteral("Linia %1").arg(i),
                                         i % 2 ? 10.0 : 0.0, i % 2 ? 0.0 : 10.0};
        n.centre << accounting::RandCentru{i, 1, QStringLiteral("VANZ"), QStringLiteral("MAG1"), 10};
    }
    return n;
}

// One round of each side: the note saved through the program, then by raw SQLite; each
// side's note deleted again outside the time.
double salvareProgram(const accounting::NotaDeSalvat &n)
{
    QElapsedTimer t;
    t.start();
    const QString cheie = accounting::SalveazaNota(legatura(), n);
    const double ms = msDe(t);
    legatura().Execute(QStringLiteral("DELETE FROM zConta_CapInregistrari WHERE IdDocument = ?"), {cheie});
    return ms;
}

double salvareBruta(const accounting::NotaDeSalvat &n)
{
    const QByteArray cheie = "RAW 1";
    QElapsedTimer t;
    t.start();
    brut->incepeScrierea();
    {
        bench::InstructiuneBruta numere(
            *brut, QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari WHERE IdDocument >= 'NOTA CONTABILA '"
                                  " AND IdDocument < 'NOTA CONTABILA!' AND IdDocument LIKE 'NOTA CONTABILA %'"));
        while (numere.pas())
            benchmark::DoNotOptimize(numere.text(0));
    }
    {
        bench::InstructiuneBruta antet(*brut, QStringLiteral("INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal,"
                                                             " NumarDocument, DataDocument, ExplicatieDoc, TipValuta, RataCurs,"
                                                             " Storno, Validat) VALUES (?, 'OD', 'BENCH', '2009-06-01',"
                                                             " 'Nota de test', 'ROL', 1, 0, 0)"));
        antet.lega(1, cheie);
        antet.ruleaza();
    }
    {
        bench::InstructiuneBruta linie(*brut, QStringLiteral("INSERT INTO zContaLinii_I (Crt, Cont, TitluCont, Debit, Credit,"
                                                             " Document) VALUES (?, ?, ?, ?, ?, ?)"));
        for (const auto &l : n.linii) {
            linie.lega(1, l.crt);
            linie.lega(2, l.cont);
            linie.lega(3, l.explicatie);
            linie.lega(4, l.debit);
            linie.lega(5, l.credit);
            linie.lega(6, cheie);
            linie.ruleaza();
            linie.reseteaza();
        }
    }
    brut->executa(QStringLiteral("INSERT INTO yC3 (Document, Data, Cod, Denumire, Ec, Cont) VALUES ('RAW 1', '2009-06-01',"
                                 " 'OD', 'Nota de test', 150, '611')"));
    {
        bench::InstructiuneBruta centru(*brut, QStringLiteral("INSERT INTO YCR (Document, CrtD, CodD, DenumireD, Crt, CodC,"
                                                              " Valoare, Cont, Tip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const auto &r : n.centre) {
            const auto &l = n.linii.at(r.linie - 1);
            for (int tip = 0; tip < 2; ++tip) {
                centru.lega(1, cheie);
                centru.lega(2, r.linie);
                centru.lega(3, l.cont);
                centru.lega(4, l.explicatie);
                centru.lega(5, r.pozitie);
                centru.lega(6, tip ? r.centru : r.cod);
                centru.lega(7, r.suma);
                centru.lega(8, l.cont);
                centru.lega(9, tip);
                centru.ruleaza();
                centru.reseteaza();
            }
        }
    }
    brut->executa(QStringLiteral("COMMIT"));
    const double ms = msDe(t);
    brut->executa(QStringLiteral("DELETE FROM zConta_CapInregistrari WHERE IdDocument = 'RAW 1'"));
    return ms;
}

void salvareNota()
{
    const accounting::NotaDeSalvat n = nota();
    std::vector<double> noi, brute;
    for (int r = 0; r < kRepetari; ++r) {
        noi.push_back(salvareProgram(n));
        brute.push_back(salvareBruta(n));
    }
    rezultate.noteaza(QStringLiteral("note save 200 lines"), noi, brute, true);
}


}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    platform::forms::Application app(argc, argv);
    construiesteServerul();
    aMdiAlba::instance().show();
    if (modMasurat(accounting::TipInregistrari::JC))
        listaModului(accounting::TipInregistrari::JC, kLuna, QStringLiteral("journal"));
    if (modMasurat(accounting::TipInregistrari::ListePreturi))
        listaModului(accounting::TipInregistrari::ListePreturi, 0, QStringLiteral("price lists"));
    if (modMasurat(accounting::TipInregistrari::Acord))
        listaModului(accounting::TipInregistrari::Acord, 0, QStringLiteral("piece-work"));
    salvareNota();

    brut.reset();
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    rezultate.tipareste();
    return 0;
}
