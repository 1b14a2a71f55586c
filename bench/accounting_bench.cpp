// The journal browser and the accounting notes against raw SQLite doing the same work on the
// same file, each case several times in one run (the ratio is of the medians):
//  - "journal first page": over 1,000,000 note headers, the journal browser of "JC" filtered to
//    one month, from its Ok button to the first page painted in the grid: the list query runs
//    on the asynchronous path (the worker's read connection; the completion once the first block
//    of rows is read, the list filling on afterwards), the window binds the grid and the grid
//    paints its rows. Against sqlite3 stepping the same statement with the same values, on a
//    read-only connection to the same file, to the last row of that first block;
//  - a header click on every column of that journal over every period, each direction: the
//    sorted first page painted, against sqlite3 stepping the sorted statement to its 1,000th row;
//  - "note save 200 lines": a note of 200 lines and 200 centre rows (400 YCR rows) saved
//    through the note save (NotaContabila, lines, yC3, YCR, one transaction), against sqlite3
//    running the same statements in one BEGIN IMMEDIATE transaction.
// It prints, last, one line per case: "<case> : raw sqlite = <ratio>[, <n> ms]".
#include "accounting/interogarejurnal.h"
#include "accounting/notacontabila.h"
#include "accounting/zinregistrari.h"
#include "bench/comparatiebruta.h"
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
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kNote = 1000000;
constexpr int kLinii = 200;
constexpr int kRepetari = 15;
// The rows the list's completion waits for (the asynchronous open's first block).
constexpr int kPrimulBloc = 1000;
constexpr int kLuna = 3;
constexpr int kRepetariSortare = 3;

std::unique_ptr<fixtures::ServerDeTest> serverBench;
sqlite3 *brut = nullptr;

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

// The fixture: built with no command time-out, so a loaded machine only makes it slower; the
// planner's statistics gathered as the server's maintenance does.
void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    auto l = std::make_unique<platform::db::Legatura>();
    l->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    l->setCommandTimeout(0);
    l->BeginTrans();
    l->Execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
                              " INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, NumarDocument, DataDocument,"
                              " ExplicatieDoc, TipValuta, RataCurs, Storno, Validat)"
                              " SELECT 'B ' || x, CASE x % 3 WHEN 0 THEN 'JC' WHEN 1 THEN 'JV' ELSE 'OD' END, 'F' || x,"
                              " date('2009-01-01', '+' || (x % 365) || ' days'), 'Partener ' || (x % 700) || '*RO' || x,"
                              " 'ROL', 1, 0, 0 FROM n"),
               {kNote - 1});
    l->CommitTrans();
    {
        server::ConexiuneFisier soc(serverBench->caleSocietate());
        server::optimizeaza(soc.db());
    }
    sqlite3_open_v2(l->databasePath().toUtf8().constData(), &brut, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(brut, 30000);
    // The program's connection checks the foreign keys (a line's note, a centre row's line).
    sqlite3_exec(brut, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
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

// ---- journal first page ----------------------------------------------------------------------

void primaPagina()
{
    auto &f = platform::forms::instance<zInregistrari>();
    f.TipGrid = accounting::TipInregistrari::JC;
    f.Load();
    accounting::FiltreJurnal filtre;
    filtre.mod = f.TipGrid;
    filtre.anLucru = 2009;
    filtre.luna = kLuna;
    const accounting::InterogareJurnal q = accounting::construiesteInterogarea(filtre);

    // The list's completion reaches the window first (the main window's handler is connected
    // before this one): when this one runs, the grid is bound.
    bool gata = false;
    QObject::connect(&legatura(), &platform::db::Legatura::ExecuteComplete, &f,
                     [&](long, const platform::Eroare *, int, platform::db::Comanda *, platform::db::Recordset *rs,
                         platform::db::Legatura *) { gata = gata || rs == f.lista().get(); });
    QWidget *suprafata = f.Grid->view()->viewport();
    std::vector<double> noi, brute, pagina;
    int randuriPictate = 0;
    for (int r = 0; r < kRepetari; ++r) {
        brute.push_back(brutPanaLa(q, kPrimulBloc));
        (*f.cmb)(3)->setListIndex(kLuna);
        gata = false;
        QElapsedTimer t;
        t.start();
        f.cmdFiltreaza_Click();
        while (!gata && t.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        suprafata->repaint();
        noi.push_back(msDe(t));
        if (!gata || f.Grid->RowCount() == 0 || !suprafata->isVisible()) {
            std::printf("journal first page: no rows painted\n");
            return;
        }
        const int ultimul = f.Grid->view()->rowAt(suprafata->height() - 1);
        randuriPictate = ultimul < 0 ? f.Grid->RowCount() : ultimul + 1;
        // The rest of the month comes in before the next round, so no worker reads meanwhile.
        f.lista()->RecordCount();
        QCoreApplication::processEvents();
        pagina.push_back(brutPanaLa(q, randuriPictate));
    }
    std::printf("journal first page: %ld rows in the month, %d painted in %.1f ms; raw sqlite to the first block's %d"
                " rows %.1f ms, to the painted rows %.1f ms (medians)\n",
                long(f.lista()->RecordCount()), randuriPictate, mediana(noi), kPrimulBloc, mediana(brute), mediana(pagina));
    rezultate.noteaza(QStringLiteral("journal first page"), noi, brute, true);

    // A header click on every column, each direction, over the journal's every period: the
    // clicks on one column alternate, so each is counted in the direction it gave.
    (*f.cmb)(3)->setListIndex(0);
    gata = false;
    f.cmdFiltreaza_Click();
    while (!gata)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    double clicMaxim = 0;
    for (int c = 1; c <= f.Grid->Columns().Count(); ++c) {
        const QString titlu = f.Grid->Columns(c).Caption().trimmed();
        std::vector<double> sortate[2], bruteSortate[2];
        for (int r = 0; r < 2 * kRepetariSortare; ++r) {
            accounting::FiltreJurnal fs = filtre;
            fs.luna = 0;
            fs.coloanaSortare = c;
            fs.ordineSortare = f.Grid->Columns(c).SortOrder() == 1 ? -1 : 1;
            const int sens = fs.ordineSortare == 1 ? 0 : 1;
            bruteSortate[sens].push_back(brutPanaLa(accounting::construiesteInterogarea(fs), kPrimulBloc));
            gata = false;
            QElapsedTimer t;
            t.start();
            Q_EMIT f.Grid->ColumnHeaderClick(c);
            clicMaxim = std::max(clicMaxim, msDe(t));
            while (!gata && t.elapsed() < 600000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            suprafata->repaint();
            sortate[sens].push_back(msDe(t));
        }
        for (int sens = 0; sens < 2; ++sens)
            rezultate.noteaza(QStringLiteral("journal header click, sorted first page, %1 %2")
                                  .arg(titlu.isEmpty() ? QString::number(c) : titlu,
                                       sens == 0 ? QStringLiteral("ascending") : QStringLiteral("descending")),
                              sortate[sens], bruteSortate[sens], true);
    }
    std::printf("journal header click: control back in %.1f ms at most\n", clicMaxim);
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
    const std::string cheie = "RAW 1";
    QElapsedTimer t;
    t.start();
    {
        sqlite3_exec(brut, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(brut, "SELECT IdDocument FROM zConta_CapInregistrari WHERE IdDocument LIKE 'NOTA CONTABILA %'", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(brut, "INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, NumarDocument, DataDocument,"
                                 " ExplicatieDoc, TipValuta, RataCurs, Storno, Validat)"
                                 " VALUES (?, 'OD', 'BENCH', '2009-06-01', 'Nota de test', 'ROL', 1, 0, 0)",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, cheie.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(brut, "INSERT INTO zContaLinii_I (Crt, Cont, TitluCont, Debit, Credit, Document)"
                                 " VALUES (?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
        for (const auto &l : n.linii) {
            const QByteArray cont = l.cont.toUtf8(), expl = l.explicatie.toUtf8();
            sqlite3_bind_int(st, 1, l.crt);
            sqlite3_bind_text(st, 2, cont.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, expl.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, l.debit);
            sqlite3_bind_double(st, 5, l.credit);
            sqlite3_bind_text(st, 6, cheie.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(brut, "INSERT INTO yC3 (Document, Data, Cod, Denumire, Ec, Cont) VALUES ('RAW 1', '2009-06-01', 'OD',"
                           " 'Nota de test', 150, '611')", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(brut, "INSERT INTO YCR (Document, CrtD, CodD, DenumireD, Crt, CodC, Valoare, Cont, Tip)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
        for (const auto &r : n.centre) {
            const auto &l = n.linii.at(r.linie - 1);
            const QByteArray cont = l.cont.toUtf8(), expl = l.explicatie.toUtf8(), c0 = r.cod.toUtf8(), c1 = r.centru.toUtf8();
            for (int tip = 0; tip < 2; ++tip) {
                sqlite3_bind_text(st, 1, cheie.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int(st, 2, r.linie);
                sqlite3_bind_text(st, 3, cont.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 4, expl.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 5, r.pozitie);
                sqlite3_bind_text(st, 6, (tip ? c1 : c0).constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(st, 7, r.suma);
                sqlite3_bind_text(st, 8, cont.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 9, tip);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        }
        sqlite3_finalize(st);
        sqlite3_exec(brut, "COMMIT", nullptr, nullptr, nullptr);
    }
    const double ms = msDe(t);
    sqlite3_exec(brut, "DELETE FROM zConta_CapInregistrari WHERE IdDocument = 'RAW 1'", nullptr, nullptr, nullptr);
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::forms::Application app(argc, argv);
    construiesteServerul();
    aMdiAlba::instance().show();
    primaPagina();
    salvareNota();

    sqlite3_close(brut);
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    rezultate.tipareste();
    return 0;
}
