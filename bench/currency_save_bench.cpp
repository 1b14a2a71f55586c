// Saving a currency import invoice of 200 lines through the currency editor (SalveazaTOT: the
// receipt-note question answered Yes, centre rows, text lines, lines, header, receipt note with
// its 200 lines, one guarded transaction) beside the raw engine (legaturabruta.h: sqlite3 on the
// folder's file, libpq on PostgreSQL) running the same statements, prepared once, in one write
// transaction on the same database. The editor is filled before each timed save (not timed).
// The two sides take turns, round after round; prints, last, "currency save, 200 lines : raw
// sqlite = <ratio>, <n> ms" ("raw postgresql" on PostgreSQL; the ratio of the medians, the time
// the editor's median).
#include "bench/faraecran.h"
#include "bench/comparatiebruta.h"
#include "currencydocs/ecrane.h"
#include "currencydocs/furnizoriefacturi.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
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

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Times a save made through the currency editor against a hand-written twin of the same save, and
// reports the two as a ratio. construiesteServerul has to run first: it creates the shared
// serverBench, hands the program's connection to aMdiAlba and seeds the product and supplier that
// both sides name. For the editor, salvareValuta has pregatesteDocumentul fill the form and then
// times SalveazaTOT alone. For the raw engine, SalvareBruta keeps its own connection to the same
// database and replays the statements. Each side counts its own documents, under the prefixes
// BENCH and RAW, so their keys never meet.
constexpr int Linii = 200;
// Released by hand at the end of main, while the Application still exists; left to static
// destruction it would outlive it.
std::unique_ptr<fixtures::ServerDeTest> serverBench;
int numarDocument = 0;

void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    // Parents go before the rows that name them: the subgroup names group BG, and the product
    // names type BMAT and subgroup BSG.
    for (const char *sql : {
             "INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('BMAT', 0) ON CONFLICT DO NOTHING",
             "INSERT INTO GrupeProdus ([Grupa Produs], Discount) VALUES ('BG', 0) ON CONFLICT DO NOTHING",
             "INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('BSG', 'BG') ON CONFLICT DO NOTHING",
             "INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA,"
             " [Pret Vanzare], Inactiv) VALUES ('BM1', 'Marfa import', 'BMAT', 'BSG', 19, 0, 0) ON CONFLICT DO NOTHING",
             "INSERT INTO Furnizori (Furnizor, [Denumire Furnizor], Agent, Inactiv) VALUES ('BF', 'Furnizor', 1, 0)"
             " ON CONFLICT DO NOTHING",
         })
        legatura->Execute(QString::fromLatin1(sql));
    // The seeding above needs the local pointer, which is empty after this move; later code
    // reaches the connection through aMdiAlba.
    aMdiAlba::instance().setLegatura(std::move(legatura));
    auto *mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
    // The save asks its receipt-note question inside the timed call, so the answer has to come
    // without a user.
    mesaj->setDefaultAnswer(6);
    ModulSubrutine::setObjMesaj(mesaj);
    ModulSubrutine::Sesiune().NumeCalculator = QStringLiteral("PC1");
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
    ModulSubrutine::Sesiune().IdUtilizator = serverBench->IdUtilizator;
    ModulSubrutine::Sesiune().IdSocietate = serverBench->IdSocietate;
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
    currencydocs::inregistreazaEcranele();
}

// A new import invoice as Start leaves it, its 200 lines, text lines and centre rows in the editor.
QString pregatesteDocumentul()
{
    // The counter goes up before use, giving BENCH 1, BENCH 2 and so on. The header insert below
    // has no conflict clause, so each round needs a new key.
    const QString cheie = QStringLiteral("BENCH %1").arg(++numarDocument);
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    l.Execute(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Tip Valuta],"
                             " [Curs Valutar], Transferat) VALUES (?, 63, 1, '2009-03-15', 'BF', 'EUR', 4.5, 'N')"),
              {cheie});
    FurnizoriEFacturi &f = platform::forms::instance<FurnizoriEFacturi>();
    ContextDocument &c = ModulSubrutine::Context();
    // An empty context keeps the previous round's document out of this one. The document's own
    // fields are set only after Load, and before dinSesiune() is called for PreiaDocumentul.
    c = ContextDocument{};
    c.EcCurent = 63;
    // From the second round on the form is still loaded from the last save; unloading it gives
    // each round a newly loaded editor.
    if (f.isLoaded())
        f.Unload();
    bench::pauzaUtilizator();
    f.Load();
    c.EcCurent = 63;
    c.DocumentCurent = cheie;
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 15);
    f.PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
    f.txtTert->setText(QStringLiteral("BF"));
    f.txtClient->setCaption(QStringLiteral("Furnizor"));
    f.txtAgent->setTag(QStringLiteral("1"));
    f.cmbValuta->setText(QStringLiteral("EUR"));
    f.txtX->setValoare(4.5);
    for (int i = 1; i <= Linii; ++i) {
        // Every tenth line is a text line, so 200 lines make 20 notes and 180 product lines.
        // SalvareBruta::salveaza uses the same test; change both together or the two sides no
        // longer write the same rows.
        if (i % 10 == 0)
            f.LiniiFacturi->PuneLinie(QStringLiteral("nota %1").arg(i), QStringLiteral(";"), 0, 0, 0, 0, 0, 0, true);
        else
            f.LiniiFacturi->PuneLinie(QStringLiteral("BM1"), QStringLiteral("Marfa import"), i, 2.5, 0, 0, 19, 0, true,
                                      QStringLiteral("8407"), 0.1);
        // Text lines get centre values too. The raw side writes two YCR rows for each i, one with
        // CC and one with X.
        f.liniiCentre().Adauga(i, QString(), QStringLiteral("CC"), QStringLiteral("X"), 1, 1, 0, 0, 1, i, QString());
    }
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    f.TotalLinii(f.LiniiFacturi->LiniiDocument()->TotalNet(), 0, 0);
    return cheie;
}

// With an odd count the median is a time really measured, the 11th of 21 in order, not the mean of
// two.
constexpr int Runde = 21;

// One save through the editor, in milliseconds.
double salvareValuta()
{
    // The reference is taken before pregatesteDocumentul unloads and reloads the form, so it
    // relies on instance() returning the same object throughout.
    FurnizoriEFacturi &f = platform::forms::instance<FurnizoriEFacturi>();
    pregatesteDocumentul();
    return bench::msReusit([&f] { return f.SalveazaTOT(); }, "save failed");
}

// The same statements, prepared once, bound per row.
class SalvareBruta {
public:
    // Preparing here keeps the parsing of the SQL out of the timed part. The literals must match
    // what pregatesteDocumentul enters: at the rate of 4.5, the price 2.5 becomes 11.25 and the
    // tax 0.1 becomes 0.45. Changing a value there means changing it here.
    SalvareBruta()
        : db(serverBench->caleSocietate()),
          antet(db, QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                                   " [Tip Valuta], [Curs Valutar], Transferat) VALUES (?, 63, 1, '2009-03-15', 'BF',"
                                   " 'EUR', 4.5, 'N')")),
          stergeC3(db, QStringLiteral("DELETE FROM yC3 WHERE Document = ?")),
          c3(db, QStringLiteral("INSERT INTO yC3 (Document, Data, Cod, Denumire, Ec, Cont) VALUES (?, '2009-03-15',"
                                " 'BF', 'Furnizor', 63, NULL)")),
          ycr(db, QStringLiteral("INSERT INTO YCR (Document, CrtD, CodD, DenumireD, Crt, CodC, Valoare, Tip)"
                                 " VALUES (?, ?, 'BM1', 'Marfa import', 1, ?, 4.5, ?)")),
          stergeText(db, QStringLiteral("DELETE FROM [Linii_Text] WHERE Document = ?")),
          text(db, QStringLiteral("INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES (?, ?, 'nota')")),
          stergeLinii(db, QStringLiteral("DELETE FROM [Linii DocIntE] WHERE Document = ?")),
          stare(db, QStringLiteral("UPDATE CapDocIntE SET Transferat = 'T' WHERE Document = ?")),
          linie(db, QStringLiteral("INSERT INTO [Linii DocIntE] (Document, [Cod Produs], [Denumire Produs], Cantitatea,"
                                   " Pret, Crt, TVA, Discount, [Codul Marfurilor], ValoareTaxe)"
                                   " VALUES (?, 'BM1', 'Marfa import', ?, 11.25, ?, 19, 0, '8407', 0.45)")),
          cap(db, QStringLiteral("UPDATE CapDocIntE SET [Valoare Neta] = 100, [Valoare Taxe] = 1, [Valoare TVA] = 19,"
                                 " DateFactura = ':::::::::', DinData = '2009-03-15', NrEx = 0, Agent = 1,"
                                 " [Denumire Agent] = '', Furnizor = 'BF', [Denumire Furnizor] = 'Furnizor',"
                                 " [Tip Valuta] = 'EUR', [Curs Valutar] = 4.5 WHERE Document = ?")),
          nrNir(db, QStringLiteral("SELECT Document FROM [Cap INTRARI] WHERE Depozit = 1 AND Document GLOB 'NIR [0-9]*'")),
          capNir(db, QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC,"
                                    " [Data Documentului], Depozit, Furnizor, [Denumire Furnizor], Gestionar, Delegat,"
                                    " [Nr Masina Transport], [Document Transport], [Valoare Neta],"
                                    " [Data Intrare Gestiune], [Valoare TVA], [Valoare Transport], Printat,"
                                    " [Valoare Taxe Vamale]) VALUES ('FE', ?, ?, 64, '2009-03-15', 1, 'BF', 'Furnizor',"
                                    " '', '', '', '', 100, '2009-03-15', 19, 0, 0, 1)")),
          linieNir(db, QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, [Cod Produs], [Denumire Produs],"
                                      " [Pret Achizitie], Cantitatea, Crt, PretV, TVA)"
                                      " VALUES (?, 'BM1', 'Marfa import', 11.25, ?, ?, 0, 19)"))
    {
    }

    // One save, in milliseconds (the header row is written before the time starts, as the
    // editor's document exists before its save).
    double salveaza()
    {
        const QByteArray k = QByteArray("RAW ") + QByteArray::number(++n);
        antet.lega(1, k);
        // Runs before the write transaction opens, so the later updates of CapDocIntE find their
        // row already there.
        ruleaza(antet);
        QElapsedTimer t;
        t.start();
        db.incepeScrierea();
        // The key is new, so the delete finds no rows; it is run because the comparison needs the
        // same statements on both sides.
        for (bench::InstructiuneBruta *s : {&stergeC3, &c3}) {
            s->lega(1, k);
            ruleaza(*s);
        }
        // The rows of a run (centre rows, lines, note lines) sent together, as the program sends them.
        db.incepeSeria();
        // Two rows a line, 400 in all: tip 0 carries CC and tip 1 carries X.
        for (int i = 1; i <= Linii; ++i)
            for (int tip = 0; tip <= 1; ++tip) {
                ycr.lega(1, k);
                ycr.lega(2, i);
                ycr.lega(3, tip ? "X" : "CC");
                ycr.lega(4, tip);
                ycr.trimiteInSerie();
            }
        db.incheieSeria();
        for (bench::InstructiuneBruta *s : {&stergeText, &stergeLinii, &stare}) {
            s->lega(1, k);
            ruleaza(*s);
        }
        db.incepeSeria();
        for (int i = 1; i <= Linii; ++i) {
            // Both statements share one run, in line order. Parameter 2 differs between them: for
            // i = 20, text takes the line number 20; for i = 21, linie takes the quantity 21.0 and
            // then the line number 21 as parameter 3.
            bench::InstructiuneBruta &s = i % 10 == 0 ? text : linie;
            s.lega(1, k);
            if (&s == &text) {
                s.lega(2, i);
            } else {
                s.lega(2, double(i));
                s.lega(3, i);
            }
            s.trimiteInSerie();
        }
        db.incheieSeria();
        cap.lega(1, k);
        ruleaza(cap);
        // Finds the next receipt-note number. The GLOB pattern lets through only names with a
        // digit after "NIR ", so skipping 4 characters lands on the number. With no notes the
        // maximum stays 0 and the first is NIR 1; after NIR 7 comes NIR 8.
        long maxim = 0;
        while (nrNir.pas())
            maxim = std::max(maxim, std::atol(nrNir.text(0) + 4));
        // Without the reset the next save could not run the query from its start and see the notes
        // added since.
        nrNir.reseteaza();
        const QByteArray nir = QByteArray("NIR ") + QByteArray::number(qlonglong(maxim + 1));
        // The note is tied to the invoice by IdDocument, which holds the invoice's key; its own
        // number goes into Document. The note lines below are bound to the same invoice key.
        capNir.lega(1, k);
        capNir.lega(2, nir);
        ruleaza(capNir);
        // Note lines are numbered without gaps although text lines are skipped: i = 9 gets 9, i =
        // 11 gets 10, and i = 199 gets 180.
        int crt = 0;
        db.incepeSeria();
        for (int i = 1; i <= Linii; ++i) {
            if (i % 10 == 0)
                continue;
            linieNir.lega(1, k);
            linieNir.lega(2, double(i));
            linieNir.lega(3, ++crt);
            linieNir.trimiteInSerie();
        }
        db.incheieSeria();
        // The commit comes before the clock is read, so the cost of making the rows durable counts
        // in the result.
        db.executa(QStringLiteral("COMMIT"));
        return bench::msDe(t);
    }

private:
    // Resets straight after the run, because SQLite refuses new bindings on a statement that has
    // been stepped and not reset.
    static void ruleaza(bench::InstructiuneBruta &s)
    {
        s.ruleaza();
        s.reseteaza();
    }

    // Must stay declared before the statements: members are built in declaration order and
    // destroyed in reverse, so the connection exists before they are prepared and outlives them.
    bench::LegaturaBruta db;
    int n = 0;
    bench::InstructiuneBruta antet, stergeC3, c3, ycr, stergeText, text, stergeLinii, stare, linie, cap, nrNir, capNir,
        linieNir;
};

}  // namespace

int main(int argc, char **argv)
{
    // Comes before the Application object, since Qt chooses its platform plugin while that object
    // is being constructed.
    bench::desenFaraEcran();
    platform::forms::Application app(argc, argv);
    construiesteServerul();
    bench::RezultateFataDeBrut rezultate;
    {
        // The block ends the raw connection and its statements before serverBench is destroyed;
        // brut must also live until alternativ returns, as the lambda holds it by reference.
        SalvareBruta brut;
        rezultate.alternativ(QStringLiteral("currency save, 200 lines"), Runde, salvareValuta, [&brut] { return brut.salveaza(); });
    }
    rezultate.tipareste();
    // Teardown runs from the user inward: the form first, then the connection it works on, then
    // the server beneath both.
    if (platform::forms::instance<FurnizoriEFacturi>().isLoaded())
        platform::forms::instance<FurnizoriEFacturi>().Unload();
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
