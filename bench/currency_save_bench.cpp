// Saving a currency import invoice of 200 lines through the currency editor (SalveazaTOT: the
// receipt-note question answered Yes, centre rows, text lines, lines, header, receipt note with
// its 200 lines, one guarded transaction) beside raw SQLite running the same statements with
// prepared statements in one BEGIN IMMEDIATE transaction on the same file and pragmas. The
// editor is filled before each timed save (not timed). The two sides take turns, round after
// round; prints, last, "currency save, 200 lines : raw sqlite = <ratio>, <n> ms" (the ratio of
// the medians, the time the editor's median).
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
#include "shell/modulsubrutine.h"
#include "tests/fixtures/fixtures.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Linii = 200;
std::unique_ptr<fixtures::ServerDeTest> serverBench;
int numarDocument = 0;

void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    for (const char *sql : {
             "INSERT OR IGNORE INTO TipuriProduse ([Tip Produs], Fel) VALUES ('BMAT', 0)",
             "INSERT OR IGNORE INTO GrupeProdus ([Grupa Produs], Discount) VALUES ('BG', 0)",
             "INSERT OR IGNORE INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('BSG', 'BG')",
             "INSERT OR IGNORE INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA,"
             " [Pret Vanzare], Inactiv) VALUES ('BM1', 'Marfa import', 'BMAT', 'BSG', 19, 0, 0)",
             "INSERT OR IGNORE INTO Furnizori (Furnizor, [Denumire Furnizor], Agent, Inactiv) VALUES ('BF', 'Furnizor', 1, 0)",
         })
        legatura->Execute(QString::fromLatin1(sql));
    aMdiAlba::instance().setLegatura(std::move(legatura));
    auto *mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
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
    const QString cheie = QStringLiteral("BENCH %1").arg(++numarDocument);
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    l.Execute(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Tip Valuta],"
                             " [Curs Valutar], Transferat) VALUES (?, 63, 1, '2009-03-15', 'BF', 'EUR', 4.5, 'N')"),
              {cheie});
    FurnizoriEFacturi &f = platform::forms::instance<FurnizoriEFacturi>();
    ContextDocument &c = ModulSubrutine::Context();
    c = ContextDocument{};
    c.EcCurent = 63;
    if (f.isLoaded())
        f.Unload();
    bench::pauzaUtilizator();
    f.Load();
    c.EcCurent = 63;
    c.DocumentCurent = cheie;
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 15);
    f.txtTert->setText(QStringLiteral("BF"));
    f.txtClient->setCaption(QStringLiteral("Furnizor"));
    f.txtAgent->setTag(QStringLiteral("1"));
    f.cmbValuta->setText(QStringLiteral("EUR"));
    f.txtX->setValoare(4.5);
    for (int i = 1; i <= Linii; ++i) {
        if (i % 10 == 0)
            f.LiniiFacturi->PuneLinie(QStringLiteral("nota %1").arg(i), QStringLiteral(";"), 0, 0, 0, 0, 0, 0, true);
        else
            f.LiniiFacturi->PuneLinie(QStringLiteral("BM1"), QStringLiteral("Marfa import"), i, 2.5, 0, 0, 19, 0, true,
                                      QStringLiteral("8407"), 0.1);
        f.liniiCentre().Adauga(i, QString(), QStringLiteral("CC"), QStringLiteral("X"), 1, 1, 0, 0, 1, i, QString());
    }
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    f.TotalLinii(f.LiniiFacturi->LiniiDocument()->TotalNet(), 0, 0);
    return cheie;
}

constexpr int Runde = 21;

// One save through the editor, in milliseconds.
double salvareValuta()
{
    FurnizoriEFacturi &f = platform::forms::instance<FurnizoriEFacturi>();
    pregatesteDocumentul();
    return bench::msReusit([&f] { return f.SalveazaTOT(); }, "save failed");
}

// The same statements, prepared once, bound per row.
class SalvareBruta {
public:
    SalvareBruta()
    {
        db = bench::deschideScriere(serverBench->caleSocietate());
        auto pregateste = [this](const char *sql) {
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            return s;
        };
        antet = pregateste("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                               " [Tip Valuta], [Curs Valutar], Transferat) VALUES (?, 63, 1, '2009-03-15', 'BF',"
                               " 'EUR', 4.5, 'N')");
        stergeC3 = pregateste("DELETE FROM yC3 WHERE Document = ?");
        c3 = pregateste("INSERT INTO yC3 (Document, Data, Cod, Denumire, Ec, Cont) VALUES (?, '2009-03-15',"
                            " 'BF', 'Furnizor', 63, NULL)");
        ycr = pregateste("INSERT INTO YCR (Document, CrtD, CodD, DenumireD, Crt, CodC, Valoare, Tip)"
                             " VALUES (?, ?, 'BM1', 'Marfa import', 1, ?, 4.5, ?)");
        stergeText = pregateste("DELETE FROM [Linii_Text] WHERE Document = ?");
        text = pregateste("INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES (?, ?, 'nota')");
        stergeLinii = pregateste("DELETE FROM [Linii DocIntE] WHERE Document = ?");
        stare = pregateste("UPDATE CapDocIntE SET Transferat = 'T' WHERE Document = ?");
        linie = pregateste("INSERT INTO [Linii DocIntE] (Document, [Cod Produs], [Denumire Produs], Cantitatea,"
                               " Pret, Crt, TVA, Discount, [Codul Marfurilor], ValoareTaxe)"
                               " VALUES (?, 'BM1', 'Marfa import', ?, 11.25, ?, 19, 0, '8407', 0.45)");
        cap = pregateste("UPDATE CapDocIntE SET [Valoare Neta] = 100, [Valoare Taxe] = 1, [Valoare TVA] = 19,"
                             " DateFactura = ':::::::::', DinData = '2009-03-15', NrEx = 0, Agent = 1,"
                             " [Denumire Agent] = '', Furnizor = 'BF', [Denumire Furnizor] = 'Furnizor',"
                             " [Tip Valuta] = 'EUR', [Curs Valutar] = 4.5 WHERE Document = ?");
        nrNir = pregateste("SELECT Document FROM [Cap INTRARI] WHERE Depozit = 1 AND Document GLOB 'NIR [0-9]*'");
        capNir = pregateste("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC,"
                                " [Data Documentului], Depozit, Furnizor, [Denumire Furnizor], Gestionar, Delegat,"
                                " [Nr Masina Transport], [Document Transport], [Valoare Neta],"
                                " [Data Intrare Gestiune], [Valoare TVA], [Valoare Transport], Printat,"
                                " [Valoare Taxe Vamale]) VALUES ('FE', ?, ?, 64, '2009-03-15', 1, 'BF', 'Furnizor',"
                                " '', '', '', '', 100, '2009-03-15', 19, 0, 0, 1)");
        linieNir = pregateste("INSERT INTO [Linii Intrari] (IdDocument, [Cod Produs], [Denumire Produs],"
                                  " [Pret Achizitie], Cantitatea, Crt, PretV, TVA)"
                                  " VALUES (?, 'BM1', 'Marfa import', 11.25, ?, ?, 0, 19)");
    }

    ~SalvareBruta()
    {
        for (sqlite3_stmt *s : {antet, stergeC3, c3, ycr, stergeText, text, stergeLinii, stare, linie, cap, nrNir, capNir,
                                linieNir})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }

    // One save, in milliseconds (the header row is written before the time starts, as the
    // editor's document exists before its save).
    double salveaza()
    {
        auto ruleaza = [](sqlite3_stmt *s) {
            sqlite3_step(s);
            sqlite3_reset(s);
        };
        const std::string cheie = "RAW " + std::to_string(++n);
        const char *k = cheie.c_str();
        sqlite3_bind_text(antet, 1, k, -1, SQLITE_TRANSIENT);
        ruleaza(antet);
        QElapsedTimer t;
        t.start();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(stergeC3, 1, k, -1, SQLITE_TRANSIENT);
        ruleaza(stergeC3);
        sqlite3_bind_text(c3, 1, k, -1, SQLITE_TRANSIENT);
        ruleaza(c3);
        for (int i = 1; i <= Linii; ++i)
            for (int tip = 0; tip <= 1; ++tip) {
                sqlite3_bind_text(ycr, 1, k, -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(ycr, 2, i);
                sqlite3_bind_text(ycr, 3, tip ? "X" : "CC", -1, SQLITE_STATIC);
                sqlite3_bind_int(ycr, 4, tip);
                ruleaza(ycr);
            }
        sqlite3_bind_text(stergeText, 1, k, -1, SQLITE_TRANSIENT);
        ruleaza(stergeText);
        sqlite3_bind_text(stergeLinii, 1, k, -1, SQLITE_TRANSIENT);
        ruleaza(stergeLinii);
        sqlite3_bind_text(stare, 1, k, -1, SQLITE_TRANSIENT);
        ruleaza(stare);
        for (int i = 1; i <= Linii; ++i) {
            if (i % 10 == 0) {
                sqlite3_bind_text(text, 1, k, -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(text, 2, i);
                ruleaza(text);
            } else {
                sqlite3_bind_text(linie, 1, k, -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(linie, 2, i);
                sqlite3_bind_int(linie, 3, i);
                ruleaza(linie);
            }
        }
        sqlite3_bind_text(cap, 1, k, -1, SQLITE_TRANSIENT);
        ruleaza(cap);
        long maxim = 0;
        while (sqlite3_step(nrNir) == SQLITE_ROW)
            maxim = std::max(maxim, std::atol(reinterpret_cast<const char *>(sqlite3_column_text(nrNir, 0)) + 4));
        sqlite3_reset(nrNir);
        const std::string nir = "NIR " + std::to_string(maxim + 1);
        sqlite3_bind_text(capNir, 1, k, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(capNir, 2, nir.c_str(), -1, SQLITE_TRANSIENT);
        ruleaza(capNir);
        int crt = 0;
        for (int i = 1; i <= Linii; ++i) {
            if (i % 10 == 0)
                continue;
            sqlite3_bind_text(linieNir, 1, k, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(linieNir, 2, i);
            sqlite3_bind_int(linieNir, 3, ++crt);
            ruleaza(linieNir);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return bench::msDe(t);
    }

private:
    sqlite3 *db = nullptr;
    int n = 0;
    sqlite3_stmt *antet = nullptr, *stergeC3 = nullptr, *c3 = nullptr, *ycr = nullptr, *stergeText = nullptr,
                 *text = nullptr, *stergeLinii = nullptr, *stare = nullptr, *linie = nullptr, *cap = nullptr,
                 *nrNir = nullptr, *capNir = nullptr, *linieNir = nullptr;
};

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    platform::forms::Application app(argc, argv);
    construiesteServerul();
    std::vector<double> editor, brute;
    {
        SalvareBruta brut;
        for (int runda = 0; runda < Runde; ++runda) {
            editor.push_back(salvareValuta());
            brute.push_back(brut.salveaza());
        }
    }
    std::printf("currency save: editor %.2f ms, raw sqlite %.2f ms (medians of %d rounds)\n", bench::mediana(editor),
                bench::mediana(brute), Runde);
    bench::RezultateFataDeBrut rezultate;
    rezultate.noteaza(QStringLiteral("currency save, 200 lines"), editor, brute, true);
    rezultate.tipareste();
    if (platform::forms::instance<FurnizoriEFacturi>().isLoaded())
        platform::forms::instance<FurnizoriEFacturi>().Unload();
    aMdiAlba::instance().elibereazaLegatura();
    serverBench.reset();
    return 0;
}
