// The trade editor's save of a 200-line supplier invoice that makes its goods receipt note
// (SalveazaTOT: the question answered Yes, the rights check, one transaction writing 200 lines,
// the state, the header, the note's header and 200 note lines whose depot trigger moves the
// stock, the commit, the lock released, the note form opened with its lines) beside raw SQLite
// doing the same inserts and updates (the stock moved by the same triggers) in one transaction
// on the same file with the same pragmas; and the same save answered No (no note: lines, state
// and header only) beside raw SQLite's same writes. The sides take turns, round after round;
// prints, last, "save 200 lines without note : raw sqlite = <ratio>, <n> ms" and the same
// "with note" (the ratio of the medians, the time the editor's median).
#include "bench/faraecran.h"
#include "bench/comparatiebruta.h"

#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/forms/application.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/screen.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "tests/fixtures/fixtures.h"
#include "tradedocs/ecrane.h"
#include "tradedocs/facturi.h"
#include "tradedocs/nir.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Linii = 200;
std::unique_ptr<fixtures::ServerDeTest> serverBench;
platform::components::FakeCutieMesaj *mesaj = nullptr;
int urmatorul = 0;

void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    for (const char *sql : {
             "INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MARFA', 0)",
             "INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('G')",
             "INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('S', 'G')",
         })
        legatura->Execute(QString::fromLatin1(sql));
    for (int i = 1; i <= Linii; ++i)
        legatura->Execute(QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs],"
                                         " [Subgrupa Produs], TVA, [Pret Vanzare]) VALUES (?, ?, 'MARFA', 'S', 19, 12)"),
                          {QStringLiteral("B%1").arg(i), QStringLiteral("Produs %1").arg(i)});
    aMdiAlba::instance().setLegatura(std::move(legatura));
    mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
    mesaj->setDefaultAnswer(platform::components::CutieMesaj::Da);
    ModulSubrutine::setObjMesaj(mesaj);
    DateSesiune &s = ModulSubrutine::Sesiune();
    s.NumeCalculator = QStringLiteral("PC1");
    s.AnLucru = 2009;
    s.DataLucru = QDate(2009, 3, 15);
    s.IdUtilizator = serverBench->IdUtilizator;
    s.IdSocietate = serverBench->IdSocietate;
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    m.heightTwips = 11520;
    platform::os::setScreenMetricsOverride(m);
    tradedocs::inregistreazaEcranele();
}

// A supplier invoice numbered and locked as Start leaves it, its 200 lines in the grid.
Facturi &documentNou()
{
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    NIR &nir = platform::forms::instance<NIR>();
    if (nir.isLoaded()) {
        nir.setTag(QStringLiteral("Facturi"));
        nir.Unload();
    }
    bench::pauzaUtilizator();
    Facturi &f = platform::forms::instance<Facturi>();
    ContextDocument &c = ModulSubrutine::Context();
    c.EcCurent = 59;
    if (!f.isLoaded())
        f.Load();
    const QString cheie = QStringLiteral("FB %1").arg(++urmatorul);
    l.Execute(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii], Furnizor,"
                             " [Denumire Furnizor]) VALUES (?, 59, 1, '2009-03-05', '2009-03-05', 'F1', 'Beta SA')"),
              {cheie});
    l.Execute(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES (?, 1, 'PC1')"), {cheie});
    c.DocumentCurent = cheie;
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 5);
    c.EcCurent = 59;
    c.InModificare = false;
    f.txtTert->setText(QStringLiteral("F1"));
    f.txtClient->setCaption(QStringLiteral("Beta SA"));
    f.txtAgent->setTag(QStringLiteral("5"));
    f.lblDataDocument->setCaption(QStringLiteral("05/03/2009"));
    auto linii = f.LiniiFacturi->Linii();
    linii->Goleste();
    for (int i = 1; i <= Linii; ++i)
        linii->Adauga(i, {}, QStringLiteral("B%1").arg(i), QStringLiteral("Produs %1").arg(i), 3, 10, 0, 19, 0, 0, {});
    linii->setModificat(true);
    f.txtVAlNet->setValoare(Linii * 30);
    return f;
}

constexpr int Runde = 21;

// One save through the editor, in milliseconds. cuNota: the note is made (and its form filled);
// otherwise the question is answered No.
double salveaza(bool cuNota)
{
    mesaj->setDefaultAnswer(cuNota ? platform::components::CutieMesaj::Da : platform::components::CutieMesaj::Nu);
    Facturi &f = documentNou();
    return bench::msReusit([&f] { return f.SalveazaTOT(); }, "save refused");
}

class SalvareBruta {
public:
    SalvareBruta()
    {
        db = bench::deschideScriere(serverBench->caleSocietate());
        sqlite3_prepare_v2(db, "INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor)"
                               " VALUES (?, 59, 1, '2009-03-05', 'F1')", -1, &antet, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO [Linii DocInt] (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt,"
                               " TVA, Discount, Accize) VALUES (?, ?, ?, 3, 10, ?, 19, 0, 0)", -1, &linie, nullptr);
        sqlite3_prepare_v2(db, "UPDATE CapDocInt SET Transferat = 'T', [Valoare Neta] = 6000, DateFactura = '' WHERE Document = ?",
                           -1, &stare, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC, [Data Documentului], Depozit,"
                               " [Data Intrare Gestiune]) VALUES ('F', ?, ?, 64, '2009-03-05', 1, '2009-03-05')", -1, &nota,
                           nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO [Linii Intrari] (IdDocument, [Cod Produs], [Denumire Produs], [Pret Achizitie],"
                               " Cantitatea, Crt, PretV, TVA) VALUES (?, ?, ?, 10, 3, ?, 0, 19)", -1, &linieNota, nullptr);
    }

    ~SalvareBruta()
    {
        for (sqlite3_stmt *s : {antet, linie, stare, nota, linieNota})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }

    // One save, in milliseconds.
    double salveaza(bool cuNota)
    {
        QElapsedTimer t;
        t.start();
        const QByteArray cheie = QStringLiteral("RB %1").arg(++n_).toUtf8();
        const QByteArray nr = QStringLiteral("NIR R%1").arg(n_).toUtf8();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(antet, 1, cheie.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(antet);
        sqlite3_reset(antet);
        for (int i = 1; i <= Linii; ++i) {
            const QByteArray cod = QStringLiteral("B%1").arg(i).toUtf8();
            sqlite3_bind_text(linie, 1, cheie.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(linie, 2, cod.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(linie, 3, cod.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(linie, 4, i);
            sqlite3_step(linie);
            sqlite3_reset(linie);
        }
        sqlite3_bind_text(stare, 1, cheie.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(stare);
        sqlite3_reset(stare);
        if (!cuNota) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            return bench::msDe(t);
        }
        sqlite3_bind_text(nota, 1, cheie.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(nota, 2, nr.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(nota);
        sqlite3_reset(nota);
        for (int i = 1; i <= Linii; ++i) {
            const QByteArray cod = QStringLiteral("B%1").arg(i).toUtf8();
            sqlite3_bind_text(linieNota, 1, cheie.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(linieNota, 2, cod.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(linieNota, 3, cod.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(linieNota, 4, i);
            sqlite3_step(linieNota);   // the depot's trigger moves the stock
            sqlite3_reset(linieNota);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return bench::msDe(t);
    }

private:
    sqlite3 *db = nullptr;
    int n_ = 0;
    sqlite3_stmt *antet = nullptr, *linie = nullptr, *stare = nullptr, *nota = nullptr, *linieNota = nullptr;
};

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    platform::forms::Application app(argc, argv);
    construiesteServerul();
    std::vector<double> faraNota, brutFaraNota, cuNota, brutCuNota;
    {
        SalvareBruta brut;
        for (int runda = 0; runda < Runde; ++runda) {
            faraNota.push_back(salveaza(false));
            brutFaraNota.push_back(brut.salveaza(false));
            cuNota.push_back(salveaza(true));
            brutCuNota.push_back(brut.salveaza(true));
        }
    }
    std::printf("save without note: editor %.2f ms, raw sqlite %.2f ms; with note: editor %.2f ms, raw sqlite %.2f ms"
                " (medians of %d rounds)\n",
                bench::mediana(faraNota), bench::mediana(brutFaraNota), bench::mediana(cuNota), bench::mediana(brutCuNota),
                Runde);
    bench::RezultateFataDeBrut rezultate;
    rezultate.noteaza(QStringLiteral("save 200 lines without note"), faraNota, brutFaraNota, true);
    rezultate.noteaza(QStringLiteral("save 200 lines with note"), cuNota, brutCuNota, true);
    rezultate.tipareste();
    NIR &nir = platform::forms::instance<NIR>();
    if (nir.isLoaded()) {
        nir.setTag(QStringLiteral("Facturi"));
        nir.Unload();
    }
    if (platform::forms::instance<Facturi>().isLoaded())
        platform::forms::instance<Facturi>().Unload();
    ModulSubrutine::setObjMesaj(nullptr);
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
