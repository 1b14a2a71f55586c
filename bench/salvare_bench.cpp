// The trade editor's save of a 200-line supplier invoice that makes its goods receipt note
// (SalveazaTOT: the question answered Yes, the rights check, one transaction writing 200 lines,
// the state, the header, the note's number, header and 200 note lines whose depot trigger moves
// the stock, the lock released, the commit, the note form opened with its lines) beside the raw
// engine (legaturabruta.h: sqlite3 on the folder's file, libpq on PostgreSQL) running the same
// reads and writes, statement for statement, in one write transaction on the same database; and the same
// save answered No (no note). The sides take turns, round after round; prints, last,
// "save 200 lines without note : raw sqlite = <ratio>, <n> ms" and the same "with note" ("raw
// postgresql" on PostgreSQL; the ratio of the medians, the time the editor's median).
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

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

// The raw connection sees the catalogue, as the program's company connection does (the rights
// check reads its users).
bench::LegaturaBruta &cuCatalog(bench::LegaturaBruta &db)
{
    if (!db.pePostgres())
        db.executa(QStringLiteral("ATTACH DATABASE '%1' AS AdmTessel")
                       .arg(QDir(serverBench->dir()).filePath(QStringLiteral("AdmTessel.sqlite"))));
    return db;
}

// The editor's writes, statement for statement, each prepared once and bound per row; with the
// note, the rights check's reads before them (the server's Vezi: the user, then the user's rights).
class SalvareBruta {
public:
    SalvareBruta()
        : db(serverBench->caleSocietate()),
          utilizator(cuCatalog(db), QStringLiteral("SELECT Administrator FROM AdmTessel.Useri WHERE Id = ? AND IdSocietate = ?")),
          drepturi(db, QStringLiteral("SELECT Cod, Tip, Permis FROM Drepturi WHERE IdUtilizator = ? AND IdSocietate = ?")),
          antet(db, QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii], Furnizor,"
                                   " [Denumire Furnizor]) VALUES (?, 59, 1, '2009-03-05', '2009-03-05', 'F1', 'Beta SA')")),
          blocare(db, QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES (?, 1, 'PC1')")),
          stergeText(db, QStringLiteral("DELETE FROM [Linii_Text] WHERE Document = ?")),
          stare(db, QStringLiteral("UPDATE CapDocInt SET Transferat = ? WHERE Document = ?")),
          linie(db, QStringLiteral("INSERT INTO [Linii DocInt] (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                                   " Crt, TVA, Discount, Accize) VALUES (?, ?, ?, 3, 10, ?, 19, 0, 0)")),
          cap(db, QStringLiteral("UPDATE CapDocInt SET [Valoare Neta] = 6000, Accize = 0, [Valoare TVA] = 0,"
                                 " DateFactura = ':::::::', DinData = NULL, NrEx = 1, Agent = 5, [Denumire Agent] = '',"
                                 " Furnizor = 'F1', [Denumire Furnizor] = 'Beta SA' WHERE Document = ?")),
          numereNir(db, QStringLiteral("SELECT Document FROM [Cap INTRARI] WHERE Depozit = 1 AND Document GLOB 'NIR [0-9]*'")),
          nota(db, QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC, [Data Documentului],"
                                  " Depozit, Furnizor, [Denumire Furnizor], Gestionar, Delegat, [Nr Masina Transport],"
                                  " [Document Transport], [Valoare Neta], [Data Intrare Gestiune], [Valoare TVA],"
                                  " [Valoare Transport], Printat, [Valoare Taxe Vamale]) VALUES ('F', ?, ?, 64, '2009-03-05',"
                                  " 1, 'F1', 'Beta SA', '', '', '', '', 6000, '2009-03-05', 1140, 0, 0, 0)")),
          linieNota(db, QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, [Cod Produs], [Denumire Produs],"
                                       " [Pret Achizitie], Cantitatea, Crt, PretV, TVA) VALUES (?, ?, ?, 10, 3, ?, 0, 19)")),
          stergeCrashed(db, QStringLiteral("DELETE FROM Crashed WHERE ComputerName = 'PC1'")),
          elibereaza(db, QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = 'PC1'"))
    {
    }

    // One save, in milliseconds (the header and its lock are written before the time starts, as
    // the editor's document exists before its save).
    double salveaza(bool cuNota)
    {
        const QByteArray cheie = QStringLiteral("RB %1").arg(++n_).toUtf8();
        ruleaza(antet, {cheie});
        ruleaza(blocare, {cheie});
        QElapsedTimer t;
        t.start();
        if (cuNota) {
            bool administrator = false;
            utilizator.lega(1, qlonglong(serverBench->IdUtilizator));
            utilizator.lega(2, qlonglong(serverBench->IdSocietate));
            if (utilizator.pas())
                administrator = utilizator.intreg(0) != 0;
            utilizator.reseteaza();
            if (!administrator) {
                drepturi.lega(1, qlonglong(serverBench->IdUtilizator));
                drepturi.lega(2, qlonglong(serverBench->IdSocietate));
                while (drepturi.pas())
                    drepturi.citesteRandul();
                drepturi.reseteaza();
            }
        }
        db.incepeScrierea();
        ruleaza(stergeText, {cheie});
        ruleaza(stare, {cuNota ? "T" : "N", cheie});
        for (int i = 1; i <= Linii; ++i) {
            const QByteArray cod = QStringLiteral("B%1").arg(i).toUtf8();
            linie.lega(4, i);
            ruleaza(linie, {cheie, cod, cod});
        }
        ruleaza(cap, {cheie});
        if (cuNota) {
            qlonglong maxim = 0;
            while (numereNir.pas())
                maxim = std::max(maxim, QByteArray(numereNir.text(0)).mid(4).toLongLong());
            numereNir.reseteaza();
            ruleaza(nota, {cheie, "NIR " + QByteArray::number(maxim + 1)});
            for (int i = 1; i <= Linii; ++i) {
                const QByteArray cod = QStringLiteral("B%1").arg(i).toUtf8();
                linieNota.lega(4, i);
                ruleaza(linieNota, {cheie, cod, cod});   // the depot's trigger moves the stock
            }
        }
        ruleaza(stergeCrashed, {});
        ruleaza(elibereaza, {cheie});
        db.executa(QStringLiteral("COMMIT"));
        return bench::msDe(t);
    }

private:
    // Binds the leading text values, runs, and makes the statement ready for the next.
    static void ruleaza(bench::InstructiuneBruta &st, std::initializer_list<QByteArray> texte)
    {
        int i = 0;
        for (const QByteArray &t : texte)
            st.lega(++i, t);
        st.ruleaza();
        st.reseteaza();
    }

    bench::LegaturaBruta db;
    int n_ = 0;
    bench::InstructiuneBruta utilizator, drepturi, antet, blocare, stergeText, stare, linie, cap, numereNir, nota, linieNota, stergeCrashed,
        elibereaza;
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
    std::printf("save without note: editor %.2f ms, %s %.2f ms; with note: editor %.2f ms, %s %.2f ms"
                " (medians of %d rounds)\n",
                bench::mediana(faraNota), bench::numeBrut(), bench::mediana(brutFaraNota), bench::mediana(cuNota),
                bench::numeBrut(), bench::mediana(brutCuNota), Runde);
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
