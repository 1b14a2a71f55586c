// The trade editor's save of a 200-line supplier invoice that makes its goods receipt note
// (SalveazaTOT: the question answered Yes, the rights check, one transaction writing 200 lines,
// the state, the header, the note's number, header and 200 note lines whose depot trigger moves
// the stock, the lock released, the commit, the note form opened with its lines and their sale
// prices) beside the raw
// engine (legaturabruta.h: sqlite3 on the folder's file, libpq on PostgreSQL) running the same
// reads and writes, statement for statement, in one write transaction on the same database (a
// document's lines sent together, as the program sends them); and the same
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
#include "shell/documentdeschis.h"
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
    f.PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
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

// The editor's statements, one for one, in its order and with the values it binds (amounts as
// the program stores them), each prepared once and bound per row: with the note, the rights
// check's reads before the transaction (the server's Vezi: the user, then the user's rights),
// and after the commit the note form's read of its lines' sale prices.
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
                                   " Crt, TVA, Discount, Accize) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          cap(db, QStringLiteral("UPDATE CapDocInt SET [Valoare Neta] = ?, Accize = ?, [Valoare TVA] = ?, DateFactura = ?,"
                                 " DinData = ?, NrEx = ?, Agent = ?, [Denumire Agent] = ?, Furnizor = ?, [Denumire Furnizor] = ?"
                                 " WHERE Document = ?")),
          numereNir(db, QStringLiteral("SELECT Document FROM [Cap INTRARI] WHERE Depozit = ? AND Document GLOB 'NIR [0-9]*'")),
          nota(db, QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC, [Data Documentului],"
                                  " Depozit, Furnizor, [Denumire Furnizor], Gestionar, Delegat, [Nr Masina Transport],"
                                  " [Document Transport], [Valoare Neta], [Data Intrare Gestiune], [Valoare TVA],"
                                  " [Valoare Transport], Printat, [Valoare Taxe Vamale])"
                                  " VALUES (?, ?, ?, 64, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)")),
          linieNota(db, QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, [Cod Produs], [Denumire Produs],"
                                       " [Pret Achizitie], Cantitatea, Crt, PretV, TVA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")),
          elibereaza(db, QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?")),
          stergeMiscari(db, QStringLiteral("DELETE FROM MiscariDeschise WHERE ComputerName = ? AND Document = ?")),
          numarMiscari(db, QStringLiteral("SELECT count(*) FROM MiscariDeschise WHERE ComputerName = ?")),
          stergeCrashed(db, QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ?")),
          preturi(db, QStringLiteral("SELECT l.[Cod Produs], p.[Pret Vanzare] FROM [Linii Intrari] l"
                                     " LEFT JOIN CoduriProdus p ON p.[Cod Produs] = l.[Cod Produs]"
                                     " WHERE l.IdDocument = ? ORDER BY l.Crt"))
    {
        // The values the editor binds for its lines, made once: the raw side only binds them.
        for (int i = 1; i <= Linii; ++i)
            produse_.append({QStringLiteral("B%1").arg(i).toUtf8(), QStringLiteral("Produs %1").arg(i).toUtf8()});
    }

    // One save, in milliseconds (the header and its lock are written before the time starts, as
    // the editor's document exists before its save).
    double salveaza(bool cuNota)
    {
        const QByteArray cheie = QStringLiteral("RB %1").arg(++n_).toUtf8();
        ruleaza(antet, {cheie});
        ruleaza(blocare, {cheie});
        const QVariant trei = ModulSubrutine::NumarStocat(3), zece = ModulSubrutine::NumarStocat(10),
                       tva = ModulSubrutine::NumarStocat(19), zero = ModulSubrutine::NumarStocat(0);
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
        db.incepeSeria();
        for (int i = 1; i <= Linii; ++i) {
            const auto &[cod, denumire] = produse_.at(i - 1);
            linie.lega(1, cheie);
            linie.lega(2, cod);
            linie.lega(3, denumire);
            linie.lega(4, trei);
            linie.lega(5, zece);
            linie.lega(6, i);
            linie.lega(7, tva);
            linie.lega(8, zero);
            linie.lega(9, zero);
            linie.trimiteInSerie();
        }
        db.incheieSeria();
        cap.lega({ModulSubrutine::NumarStocat(Linii * 30), zero, zero, QStringLiteral(":::::::"), QVariant(), 1, 5,
                  QString(), QStringLiteral("F1"), QStringLiteral("Beta SA"), QString::fromUtf8(cheie)});
        cap.ruleaza();
        cap.reseteaza();
        if (cuNota) {
            qlonglong maxim = 0;
            numereNir.lega(1, 1);
            while (numereNir.pas())
                maxim = std::max(maxim, QByteArray(numereNir.text(0)).mid(4).toLongLong());
            numereNir.reseteaza();
            nota.lega({QStringLiteral("F"), QString::fromUtf8(cheie), QStringLiteral("NIR %1").arg(maxim + 1),
                       QStringLiteral("2009-03-05"), 1, QStringLiteral("F1"), QStringLiteral("Beta SA"), QString(), QString(),
                       QString(), QString(), ModulSubrutine::NumarStocat(Linii * 30), QStringLiteral("2009-03-05"),
                       ModulSubrutine::NumarStocat(Linii * 30 * 0.19), zero, zero});
            nota.ruleaza();
            nota.reseteaza();
            db.incepeSeria();
            for (int i = 1; i <= Linii; ++i) {
                const auto &[cod, denumire] = produse_.at(i - 1);
                linieNota.lega(1, cheie);
                linieNota.lega(2, cod);
                linieNota.lega(3, denumire);
                linieNota.lega(4, zece);
                linieNota.lega(5, trei);
                linieNota.lega(6, i);
                linieNota.lega(7, 0);
                linieNota.lega(8, tva);
                linieNota.trimiteInSerie();   // the depot's trigger moves the stock
            }
            db.incheieSeria();
        }
        ruleaza(elibereaza, {cheie, "PC1"});
        ruleaza(stergeMiscari, {"PC1", cheie});
        numarMiscari.lega(1, "PC1");
        const bool miscari = numarMiscari.pas() && numarMiscari.intreg(0) > 0;
        numarMiscari.reseteaza();
        if (!miscari)
            ruleaza(stergeCrashed, {"PC1"});
        db.executa(QStringLiteral("COMMIT"));
        if (cuNota) {
            preturi.lega(1, cheie);
            while (preturi.pas())
                preturi.citesteRandul();
            preturi.reseteaza();
        }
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
    QList<std::pair<QByteArray, QByteArray>> produse_;
    bench::InstructiuneBruta utilizator, drepturi, antet, blocare, stergeText, stare, linie, cap, numereNir, nota, linieNota,
        elibereaza, stergeMiscari, numarMiscari, stergeCrashed, preturi;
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
