// The lists at a million rows, measured as a user meets them, each against the raw engine in the
// same run: 1,000,000 client invoices and 100,000 products, generated here (never by CI's tests).
//  - the browser's first page, all periods and the default month: from the Ok button to the
//    completion (the grid bound to the first block), against stepping the same statement with
//    its values to its 1,000th row;
//  - a header click on every column, each direction: the time until the window has control
//    again (the longest), and the sorted first page (the click to the completion), against
//    stepping the sorted statement to its 1,000th row;
//  - the lookup popup over 100,000 products: its first open to the rows shown;
//  - the browser's other classes (foreign-currency receipts, receipt notes, stock takes, other
//    receipts, transfers, orders, production notes and orders), each over as many rows in its
//    own table: a header click on every column, each direction, as above;
//  - the resident memory with the whole list of all periods shown.
// Each case runs several times; the ratio is of the medians. The last lines read
// "<case> : raw sqlite = <ratio>[, <n> ms]" ("raw postgresql" on a PostgreSQL server), the time
// being the case's median where the case has a limit.
#include "bench/faraecran.h"
#include "bench/comparatiebruta.h"
#include "bench/primapaginalista.h"
#include "bench/sesiunelista.h"
#include "browser/adocgrid.h"
#include "browser/interogarelista.h"
#include "platform/components/fereastracautare.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listgrid.h"
#include "platform/db/asyncquery.h"
#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"
#include "platform/forms/application.h"
#include "platform/os/screen.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/proceduri.h"
#include "server/schema.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "tests/fixtures/fixtures.h"

#include <QElapsedTimer>
#include <QDate>
#include <QFile>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// VELMORA_BENCH_DOCUMENTE sets a smaller list on a shared machine (the measure's size is
// then printed with it).
const int kDocumente = bench::marimeDinMediu("VELMORA_BENCH_DOCUMENTE", 1000, 1000000);
// VELMORA_BENCH_CLASE sets a smaller table for each of the other classes.
const int kRanduriClasa = bench::marimeDinMediu("VELMORA_BENCH_CLASE", 1000, kDocumente);
constexpr int kProduse = 100000;
constexpr int kRepetari = 5;
// The user's pause before each click: nobody clicks again before the page is seen (a click
// within milliseconds of the last measures two lists at once, the last one still stopping).
constexpr int kPauzaMs = 300;

std::unique_ptr<fixtures::ServerDeTest> serverBench;

long rezidentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linie : f.readAll().split('\n'))
        if (linie.startsWith("VmRSS:"))
            return linie.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The fixture: loaded on a raw connection (COPY on PostgreSQL), then the program's connection,
// with no command time-out, so a loaded machine only makes it slower.
void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    {
        bench::LegaturaBruta brut(serverBench->caleSocietate());
        // The products' type and subgroup are not part of the measure.
        brut.executa(QStringLiteral("INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MARFA', 0) ON CONFLICT DO NOTHING"));
        brut.executa(QStringLiteral("INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('DIVERSE') ON CONFLICT DO NOTHING"));
        brut.executa(QStringLiteral(
            "INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('DIVERSE', 'DIVERSE') ON CONFLICT DO NOTHING"));
        const QDate inceput(2009, 1, 1);
        bench::incarcaRanduri(brut, QStringLiteral("CAP_IESIRI"),
                              {QStringLiteral("Document"), QStringLiteral("EC"), QStringLiteral("Depozit"),
                               QStringLiteral("Data Documentului"), QStringLiteral("Client"), QStringLiteral("Denumire Client"),
                               QStringLiteral("Valoare Neta"), QStringLiteral("Valoare TVA"), QStringLiteral("Validat"),
                               QStringLiteral("Printat")},
                              kDocumente, [&](int x, std::vector<QByteArray> &v) {
                                  v[0] = "FC " + QByteArray::number(1000000 + (7919LL * x) % 1000000);
                                  v[1] = QByteArray::number(9 + x % 4);
                                  v[2] = QByteArray::number(1 + x % 3);
                                  v[3] = inceput.addDays(x % 365).toString(Qt::ISODate).toLatin1();
                                  v[4] = "C" + QByteArray::number(x % 50000);
                                  v[5] = "Client " + QByteArray::number(x % 50000);
                                  v[6] = QByteArray::number((x % 1000) * 1.5);
                                  v[7] = QByteArray::number((x % 1000) * 0.285);
                                  v[8] = QByteArray::number(x % 2);
                                  v[9] = "0";
                              });
        bench::incarcaRanduri(brut, QStringLiteral("CoduriProdus"),
                              {QStringLiteral("Cod Produs"), QStringLiteral("Denumire Produs"), QStringLiteral("Tip Produs"),
                               QStringLiteral("Subgrupa Produs"), QStringLiteral("TVA"), QStringLiteral("Pret Vanzare")},
                              kProduse, [](int x, std::vector<QByteArray> &v) {
                                  v[0] = "P" + QByteArray::number(100000 + x);
                                  v[1] = "Produs " + QByteArray::number((7919 * x) % 100000);
                                  v[2] = "MARFA";
                                  v[3] = "DIVERSE";
                                  v[4] = "19";
                                  v[5] = QByteArray::number((x % 1000) * 1.25);
                              });
    }
    {
        server::ConexiuneFisier soc(serverBench->caleSocietate());
        server::optimizeaza(soc.db());
    }
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    legatura->setCommandTimeout(0);
    bench::puneSesiuneaListelor(std::move(legatura));
}

using bench::mediana;
using bench::msDe;

bench::RezultateFataDeBrut rezultate;

double brutPanaLa(const QString &sql, const QVariantList &valori, int randuri)
{
    return bench::brutPanaLa(serverBench->caleSocietate(), sql, valori, randuri);
}

using bench::asteaptaLista;

browser::FiltreLista filtre(int luna)
{
    browser::FiltreLista fl;
    fl.ec = 9;
    fl.anLucru = 2009;
    fl.luna = luna;
    return fl;
}

void primaPagina(aDocGrid &f, int luna, const QString &caz)
{
    const browser::InterogareLista q = browser::construiesteInterogarea(filtre(luna));
    std::vector<double> noi, brut;
    for (int r = 0; r < kRepetari; ++r) {
        bench::pauzaUtilizator(kPauzaMs);
        brut.push_back(brutPanaLa(q.sql, q.valori, 1000));
        noi.push_back(bench::clicOk(f, luna, caz));
    }
    rezultate.noteaza(caz, noi, brut, true);
}

// Every column, each direction a few times: header clicks on one column alternate ascending and
// descending, so each click is counted in the direction it gave. The previous list's reading
// is stopped by the click, as in use.
void sortare(aDocGrid &f, int ec = 9, const QString &clasa = QString())
{
    f.cmbLuna->setListIndex(0);
    f.cmdFiltreaza_Click();
    asteaptaLista(f);
    double clicMaxim = 0;
    const int coloane = f.Grid->Columns().Count();
    for (int c = 1; c <= coloane; ++c) {
        const QString titlu = f.Grid->Columns(c).Caption().trimmed();
        std::vector<double> pagina[2], brut[2], completare[2];
        for (int r = 0; r < 2 * kRepetari; ++r) {
            browser::FiltreLista fl = filtre(0);
            fl.ec = ec;
            fl.coloanaSortare = c;
            fl.ordineSortare = f.Grid->Columns(c).SortOrder() == 1 ? -1 : 1;
            const int sens = fl.ordineSortare == 1 ? 0 : 1;
            const browser::InterogareLista q = browser::construiesteInterogarea(fl);
            bench::pauzaUtilizator(kPauzaMs);
            brut[sens].push_back(brutPanaLa(q.sql, q.valori, 1000));
            QElapsedTimer t;
            double completat = -1;
            const QMetaObject::Connection laCompletare = QObject::connect(
                &aMdiAlba::instance().Legatura(), &platform::db::Legatura::ExecuteComplete, &f,
                [&](long, const platform::Eroare *, int, platform::db::Comanda *, platform::db::Recordset *,
                    platform::db::Legatura *) {
                    if (completat < 0)
                        completat = msDe(t);
                });
            t.start();
            f.Grid_ColumnHeaderClick(c);
            clicMaxim = std::max(clicMaxim, msDe(t));
            asteaptaLista(f);
            pagina[sens].push_back(msDe(t));
            QObject::disconnect(laCompletare);
            completare[sens].push_back(completat);
            if (f.Grid->RowCount() == 0)
                std::printf("sort by %d: no rows shown\n", c);
        }
        for (int sens = 0; sens < 2; ++sens) {
            const QString caz = QStringLiteral("browser header click, sorted first page, %1%2 %3")
                                    .arg(clasa, titlu.isEmpty() ? QString::number(c) : titlu,
                                         sens == 0 ? QStringLiteral("ascending") : QStringLiteral("descending"));
            // Where the time goes: the rows (the completion, the window's handler having bound
            // them) against the page painted; a raw reading of a few milliseconds leaves the
            // ratio to the painting.
            std::printf("%s: raw %.1f ms, completion %.1f ms, painted %.1f ms (medians)\n", qPrintable(caz),
                        mediana(brut[sens]), mediana(completare[sens]), mediana(pagina[sens]));
            rezultate.noteaza(caz, pagina[sens], brut[sens], true);
        }
    }
    std::printf("header click%s: control back in %.1f ms at most\n", qPrintable(clasa.isEmpty() ? QString() : QStringLiteral(", ") + clasa.chopped(2)), clicMaxim);
}

// The browser's other classes, each over a table of its own of kDocumente rows: a header click
// on every column, each direction, as for the client invoices.
struct ClasaListata {
    int ec;
    const char *nume;
    const char *tabel;
    QStringList coloane;
    std::function<void(int, std::vector<QByteArray> &)> rand;
};

QByteArray zi(int x) { return QDate(2009, 1, 1).addDays(x % 365).toString(Qt::ISODate).toLatin1(); }
QByteArray nr(qlonglong n) { return QByteArray::number(n); }
// The documents' numbers, in no order of their rows.
QByteArray cheie(const char *serie, int x) { return serie + nr(1000000 + (7919LL * x) % 1000000); }

std::vector<ClasaListata> alteClase()
{
    const auto l = [](std::initializer_list<const char *> c) {
        QStringList r;
        for (const char *n : c)
            r << QLatin1String(n);
        return r;
    };
    return {
        {13, "foreign-currency receipts", "CapDocIntE",
         l({"Document", "EC", "Depozit", "Data Documentului", "Furnizor", "Denumire Furnizor", "Valoare Neta", "Valoare TVA",
            "Tip Valuta", "Curs Valutar", "Validat"}),
         [](int x, std::vector<QByteArray> &v) {
             v = {cheie("FE ", x), "13", nr(1 + x % 3), zi(x), "F" + nr(x % 50000), "Furnizor " + nr(x % 50000),
                  nr((x % 1000) * 3), nr((x % 1000) / 2), x % 2 ? "EUR" : "USD", nr(4 + x % 365), nr(x % 2)};
         }},
        {64, "receipt notes", "Cap INTRARI",
         l({"IdDocument", "Document", "Tip Document", "EC", "Depozit", "Furnizor", "Denumire Furnizor", "Valoare Neta",
            "Data Intrare Gestiune", "Validat"}),
         [](int x, std::vector<QByteArray> &v) {
             v = {cheie("NIR ", x), "F" + nr(x), "F", "64", nr(1 + x % 3), "F" + nr(x % 50000), "Furnizor " + nr(x % 50000),
                  nr((x % 1000) * 3), zi(x), nr(x % 2)};
         }},
        {1, "stock takes", "CapInventar",
         l({"IdInventar", "Data Inventar", "Depozit", "Denumire Depozit", "Gestionar", "Total Stoc", "Validat"}),
         [](int x, std::vector<QByteArray> &v) {
             v = {cheie("INV ", x), zi(x), nr(1 + x % 3), "Depozit " + nr(1 + x % 3), "Gestionar " + nr(x % 20),
                  nr((x % 1000) * 7), nr(x % 2)};
         }},
        {2, "other receipts", "CapBonConsum",
         l({"IdBonConsum", "Data", "Depozit", "Descriere Depozit", "Tip Bon Consum", "Primitor", "Valoare", "Validat", "Ec"}),
         [](int x, std::vector<QByteArray> &v) {
             v = {cheie("BC ", x), zi(x), nr(1 + x % 3), "Depozit " + nr(1 + x % 3), "1", "Primitor " + nr(x % 200),
                  nr((x % 1000) * 2), nr(x % 2), "2"};
         }},
        {4, "transfers", "CapTransF",
         l({"IdTransfer", "Data", "Depozit", "Descriere Depozit", "TipTransfer", "CatreDepozit", "DesDepozitPrimit", "Valoare",
            "Validat"}),
         [](int x, std::vector<QByteArray> &v) {
             v = {cheie("TR ", x), zi(x), nr(1 + x % 3), "Depozit " + nr(1 + x % 3), "2", nr(1 + (x + 1) % 3),
                  "Depozit " + nr(1 + (x + 1) % 3), nr((x % 1000) * 2), nr(x % 2)};
         }},
        {160, "client orders", "CC",
         l({"Document", "Depozit", "Data", "Tert", "Denumire", "Ec", "Valoare", "DenumireA", "Data2", "Valuta"}),
         [](int x, std::vector<QByteArray> &v) {
             v = {cheie("CC ", x), nr(1 + x % 3), zi(x), "C" + nr(x % 50000), "Client " + nr(x % 50000), "160",
                  nr((x % 1000) * 5), "Agent " + nr(x % 30), zi(x + 30), "ROL"};
         }},
        {90, "production notes", "pNp",
         l({"Id", "Data", "Cod", "Denumire", "Dep", "Cantitate", "Intocmit", "V"}),
         [](int x, std::vector<QByteArray> &v) {
             v = {cheie("NP ", x), zi(x), "P" + nr(x % 100000), "Produs " + nr(x % 100000), nr(1 + x % 3), nr(x % 50),
                  "Intocmit " + nr(x % 20), nr(x % 2)};
         }},
        {91, "production orders", "pC",
         l({"Id", "DataDoc", "DataLimita", "Cod", "Denumire", "Cantitate", "Intocmit"}),
         [](int x, std::vector<QByteArray> &v) {
             v = {cheie("PC ", x), zi(x), zi(x + 30), "P" + nr(x % 100000), "Produs " + nr(x % 100000), nr(x % 50),
                  "Intocmit " + nr(x % 20)};
         }},
    };
}

// VELMORA_BENCH_CLASA=13,64 loads and measures only those classes (for a profiler).
bool clasaCeruta(int ec)
{
    const QByteArray cerute = qgetenv("VELMORA_BENCH_CLASA");
    return cerute.isEmpty() || cerute.split(',').contains(QByteArray::number(ec));
}

void incarcaAlteClase()
{
    bench::LegaturaBruta brut(serverBench->caleSocietate());
    for (int d = 1; d <= 3; ++d)
        brut.executa(QStringLiteral("INSERT INTO Depozite (Depozit, [Denumire Depozit]) VALUES (%1, 'Depozit %1') ON CONFLICT DO NOTHING")
                         .arg(d));
    brut.executa(QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Ec)"
                                " VALUES (1, 'Consum', 'BC', 2) ON CONFLICT DO NOTHING"));
    brut.executa(QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Ec)"
                                " VALUES (2, 'Transfer', 'TR', 4) ON CONFLICT DO NOTHING"));
    for (const QString &valuta : {QStringLiteral("EUR"), QStringLiteral("USD")})
        brut.executa(QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('%1', 4.5) ON CONFLICT DO NOTHING").arg(valuta));
    for (const ClasaListata &c : alteClase())
        if (clasaCeruta(c.ec))
            bench::incarcaRanduri(brut, QLatin1String(c.tabel), c.coloane, kRanduriClasa, c.rand);
    bench::actualizeazaStatisticile(brut);
}

void sortareAlteClase(aDocGrid &f)
{
    for (const ClasaListata &c : alteClase()) {
        if (!clasaCeruta(c.ec))
            continue;
        f.Unload();
        ModulSubrutine::Context().EcCurent = c.ec;
        f.Load();
        sortare(f, c.ec, QLatin1String(c.nume) + QStringLiteral(", "));
    }
}

void memorie(aDocGrid &f)
{
    f.Grid->setDataSource(nullptr);
    f.lista().recordset()->Close();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const long inainte = rezidentKiB();
    f.cmbLuna->setListIndex(0);
    f.cmdFiltreaza_Click();
    asteaptaLista(f);
    f.lista().recordset()->RecordCount();   // every row in
    QCoreApplication::processEvents();
    const long dupa = rezidentKiB();
    const auto store = f.Grid->DataSource() ? f.Grid->DataSource()->rows() : nullptr;
    std::printf("browser list of %ld rows: resident %.1f MiB above the size before (%.0f bytes a row in the store)\n",
                long(f.Grid->RecordCount()), double(dupa - inainte) / 1024.0,
                store && store->rowCount() ? double(store->bytesUsed()) / store->rowCount() : 0.0);
}

void popup()
{
    const QString sql = QStringLiteral(
        "SELECT [Cod Produs], [Denumire Produs], [Pret Vanzare] FROM CoduriProdus ORDER BY [Denumire Produs], [Cod Produs]");
    auto &legatura = aMdiAlba::instance().Legatura();
    std::vector<double> noi, brut;
    // VELMORA_BENCH_REPETARI repeats the case more often (for a profiler).
    const int repetari = qMax(kRepetari, qEnvironmentVariableIntValue("VELMORA_BENCH_REPETARI"));
    for (int r = 0; r < repetari; ++r) {
        // The user's pause between two lookups: the last popup's reading, stopped when it
        // closed, has ended (on a server its session is free again), as the raw side's has.
        bench::asteaptaPanaCand([] { return platform::db::detail::runningAsyncQueries() == 0; }, 10000);
        brut.push_back(brutPanaLa(sql, {}, 1000));
        // Timed from the key that asks for the lookup: the popup is made (or the one made ready
        // while the user was idle is taken), opened, and shows its first rows.
        QElapsedTimer t;
        t.start();
        std::unique_ptr<platform::components::FereastraCautare> fc(platform::components::FereastraCautare::create());
        bool gata = false;
        QObject::connect(&legatura, &platform::db::Legatura::ExecuteComplete, fc.get(),
                         [&](long, const platform::Eroare *, int, platform::db::Comanda *, platform::db::Recordset *,
                             platform::db::Legatura *) { gata = true; });
        fc->Deschide(sql, QStringLiteral("Produse"), &legatura, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
        // The popup shows its first rows in its own completion handler, connected before this one.
        bench::asteaptaPanaCand([&] { return gata; });
        noi.push_back(msDe(t));
        QCoreApplication::processEvents();
        fc->Inchide();
    }
    rezultate.noteaza(QStringLiteral("lookup popup, 100000 products"), noi, brut, true);
}

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    platform::forms::Application app(argc, argv);
    construiesteServerul();
    aMdiAlba::instance().show();   // the lists' pages are painted, as the user sees them
    aDocGrid &f = platform::forms::instance<aDocGrid>();
    ModulSubrutine::Context().EcCurent = 9;
    f.Load();

    // VELMORA_BENCH_NUMAI=popup runs the lookup popup's case alone (for a profiler); =facturi
    // the client invoices' cases and the popup; =clase the other classes' cases alone.
    const QByteArray numai = qgetenv("VELMORA_BENCH_NUMAI");
    if (numai.isEmpty() || numai == "facturi") {
        primaPagina(f, 0, QStringLiteral("browser first page, all periods"));
        primaPagina(f, 1, QStringLiteral("browser first page, month"));
        sortare(f);
    }
    if (numai != "clase")
        popup();
    if (numai.isEmpty() || numai == "facturi")
        memorie(f);
    if (numai.isEmpty() || numai == "clase") {
        incarcaAlteClase();
        sortareAlteClase(f);
    }

    f.Unload();
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    rezultate.tipareste();
    return 0;
}
