// The trade editor with the server's documents: a stored document opened by the browser (for
// change, view-only, gone, empty), the product lists per class with their stock conditions and
// prices, and the client series pick that numbers a document.
#include "tradedocstestsupport.h"

#include "browser/adocgrid.h"
#include "tradedocs/nir.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>

using namespace tradedocstest;
using platform::components::FakeFereastraCautare;
using platform::linegrids::GrilaLiniiBaza;

class TestFacturiDocumente : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void documentSalvat_data();
    void documentSalvat();
    void listeProduse_data();
    void listeProduse();
    void faraListaPentruClaseleDinAvize_data();
    void faraListaPentruClaseleDinAvize();
    void alegereSerie();
    void aDouaFacturaInAcelasiEditor_data();
    void aDouaFacturaInAcelasiEditor();
    void custodieSiConsignatie_data();
    void dinBrowserSiInapoi();
    void numarFurnizor_data();
    void numarFurnizor();
    void facturaDinComanda();
    void facturaDinComandaInValuta();
    void facturaDinComandaCuText();
    void facturaDinAviz();
    void stornoFurnizor_data();
    void stornoFurnizor();
    void stornoClient_data();
    void stornoClient();
    void custodieSiConsignatie();
    void rezervarileUrmeazaLiniile();
    void comandaPeLiniaScoasa_data();
    void comandaPeLiniaScoasa();
    void alegereRefuzataDeGrila_data();
    void alegereRefuzataDeGrila();
    // Last: they number documents late in the year.
    void serieCuChitanteIncasariInchise_data();
    void serieCuChitanteIncasariInchise();
    void chitantaStocataIncasariInchise();

private:
    void puneCustodieSiConsignatie(double stoc);
    // The editor of class `ec` on document `document` of partner `tert` in depot `depozit`, its
    // grid taking keys: lines are picked and typed from here.
    Facturi &editorCuLinii(int ec, int depozit, const QString &document, const QString &tert)
    {
        Facturi &f = m->deschide(ec);
        ContextDocument &c = ModulSubrutine::Context();
        c.DepozitCurent = quint8(depozit);
        c.DocumentCurent = document;
        f.txtTert->setText(tert);
        f.LiniiFacturi->Activeaza(true);
        return f;
    }
    // The company's receipts validated up to `data` (none when null), as the screens read it.
    void puneIncasarile(const QDate &data)
    {
        auto cat = m->client->server().deschideCatalog();
        QSqlQuery q(cat->db());
        q.prepare(QStringLiteral("UPDATE Societati SET Incasari = ? WHERE ID = ?"));
        q.addBindValue(data.isValid() ? QVariant(data.toString(Qt::ISODate)) : QVariant());
        q.addBindValue(m->client->server().IdSocietate);
        QVERIFY(q.exec());
    }
    // The invoice editor handed order `comanda` as the browser hands one over, on series `serie`.
    Facturi &preiaComanda(const QString &comanda, const QString &serie)
    {
        Facturi &f = m->deschide(9);
        ContextDocument &c = ModulSubrutine::Context();
        c.InModificare = true;
        c.DepozitCurent = 1;
        c.DataDocCurent = QDate(2009, 3, 15);
        c.DataPlatiiCurenta = QDate(2009, 4, 14);
        f.EsteStorno = 3;
        f.DinAviz = comanda;
        // Its value as the browser's list read it.
        f.ValoareOrigine = m->valoare(QStringLiteral("SELECT Valoare FROM CC WHERE Document = ?"), {comanda}).toDouble();
        f.txtTert->setText(QStringLiteral("C1"));
        f.txtAgent->setTag(QStringLiteral("5"));
        f.SerieAleasa(1, serie);
        return f;
    }

    // The editor of class `ec` as the browser hands over the reversal of `origine`, of partner
    // `tert`, dated `data`, before its number is reserved.
    Facturi &preiaStorno(int ec, const QString &origine, const QString &tert, const QDate &data)
    {
        Facturi &f = m->deschide(ec);
        ContextDocument &c = ModulSubrutine::Context();
        c.InModificare = true;
        c.DepozitCurent = 1;
        c.DataDocCurent = data;
        c.DataPlatiiCurenta = data;
        f.EsteStorno = 2;
        f.DinAviz = origine;
        f.txtTert->setText(tert);
        f.txtAgent->setTag(QStringLiteral("5"));
        return f;
    }

    std::unique_ptr<Mediu> m;
};

void TestFacturiDocumente::initTestCase()
{
    m = std::make_unique<Mediu>();
    for (const char *sql : {
             "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent, Client,"
             " [Denumire Client], [Denumire Agent], [Debit Maxim], [Valoare Neta], [Valoare TVA], Accize, DateFactura,"
             " NrEx, Validat) VALUES"
             " ('FC 10', 9, 1, '2009-03-02', '2009-04-01', 5, 'C1', 'Alfa SRL', 'Mihai', 1000, 100, 19, 0,"
             "  'Ion Pop:AB:123:', 30, 0),"
             " ('FC 11', 9, 1, '2009-03-02', '2009-04-01', 5, 'C1', 'Alfa SRL', 'Mihai', 1000, 100, 19, 0, '', 30, 1),"
             " ('FC 12', 10, 1, '2009-03-02', '2009-04-01', 5, 'C1', 'Alfa SRL', 'Mihai', 1000, 100, 19, 0, '', 30, 1),"
             " ('FC 13', 9, 1, '2009-03-02', '2009-04-01', 5, 'C1', 'Alfa SRL', 'Mihai', 1000, 0, 0, 0, '', 30, 0)",
             "INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Discount, TVA,"
             " Accize, PretAchizitie) VALUES ('FC 10', 1, 'P1', 'Lapte', 10, 10, 0, 19, 0, 7),"
             " ('FC 10', 3, 'P2', 'Paine', 2, 5, 0, 19, 0, 2), ('FC 11', 1, 'P1', 'Lapte', 1, 100, 0, 19, 0, 7),"
             " ('FC 12', 1, 'P1', 'Lapte', 1, 100, 0, 19, 0, 7)",
             "INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES ('FC 10', 2, 'livrare partiala')",
             "INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent, Furnizor,"
             " [Denumire Furnizor], [Denumire Agent], [Valoare Neta], [Valoare TVA], Accize, Transferat, Validat) VALUES"
             " ('FF 7', 59, 1, '2009-03-02', '2009-03-20', 5, 'F1', 'Beta SA', 'Mihai', 10, 1.9, 0, 'T', 0),"
             " ('FF 8', 59, 1, '2009-03-02', '2009-03-20', 5, 'F1', 'Beta SA', 'Mihai', 10, 1.9, 0, 'N', 0)",
             "INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Discount, TVA,"
             " Accize) VALUES ('FF 7', 1, 'P1', 'Lapte', 1, 10, 0, 19, 0), ('FF 8', 1, 'P1', 'Lapte', 1, 10, 0, 19, 0)",
             "INSERT INTO [3] (COD, Stoc, R) VALUES ('A3', 5, 0), ('B3', 2, 2), ('M0', 5, 0)"
             " ON CONFLICT (COD) DO UPDATE SET Stoc = excluded.Stoc, R = excluded.R, C = 0",
             "INSERT INTO LP (Lp, Denumire, VDL, VPL) VALUES ('LP 1', 'Lista 2009', '2009-01-01', '2009-12-31')",
             "INSERT INTO LPL (Lp, Cod, Denumire, Pret, Valuta, Crt) VALUES ('LP 1', 'B3', 'Branza', 10, 'ROL', 1)",
             "UPDATE Magazine SET LPS = 'LP 1' WHERE Magazin = 'C2'",
         })
        m->executa(QString::fromLatin1(sql));
}

void TestFacturiDocumente::cleanupTestCase() { m.reset(); }

void TestFacturiDocumente::init() { m->inainte(); }

void TestFacturiDocumente::cleanup() { m->dupa(); }

// ---- a stored document -----------------------------------------------------------------------

void TestFacturiDocumente::documentSalvat_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<bool>("incarcat");
    QTest::addColumn<bool>("vizualizare");
    QTest::addColumn<bool>("blocat");
    QTest::addColumn<int>("linii");
    QTest::newRow("open for change") << 9 << "FC 10" << "" << true << false << true << 3;
    QTest::newRow("gone") << 9 << "FC 404" << "Acest document a fost sters!!" << false << false << false << 0;
    QTest::newRow("validated invoice") << 9 << "FC 11" << "Acest Document nu poate fi modificat !" << true << true
                                       << false << 1;
    QTest::newRow("validated return keeps its lock") << 10 << "FC 12" << "Acest Document nu poate fi modificat !"
                                                     << true << true << true << 1;
    QTest::newRow("supplier invoice in stock") << 59 << "FF 7" << "Acest Document nu poate fi modificat !" << true
                                               << true << false << 1;
    QTest::newRow("supplier invoice open") << 59 << "FF 8" << "" << true << false << true << 1;
    QTest::newRow("no lines") << 9 << "FC 13" << "Acest document nu contine linii!!" << false << false << false << 0;
}

void TestFacturiDocumente::documentSalvat()
{
    QFETCH(int, ec);
    QFETCH(QString, cheie);
    QFETCH(QString, mesaj);
    QFETCH(bool, incarcat);
    QFETCH(bool, vizualizare);
    QFETCH(bool, blocat);
    QFETCH(int, linii);
    // As the browser opens it: the row's context, the lock, the editor, then the load.
    Facturi &f = m->deschide(ec);
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = cheie;
    c.DepozitCurent = 1;
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}),
             0);
    f.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(f.isLoaded(), incarcat);
    if (mesaj.isEmpty())
        QVERIFY(m->mesaj().calls().isEmpty());
    else
        QCOMPARE(m->ultimulMesaj(), mesaj);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(),
             blocat ? 1 : 0);
    if (!incarcat)
        return;
    QCOMPARE(f.LiniiFacturi->vizualizeaza(), vizualizare);
    QCOMPARE(f.LiniiFacturi->Linii()->NumarElemente(), linii);
    QVERIFY(c.InModificare);
    QCOMPARE(f.DocumentPornit(), blocat);
    if (cheie == QLatin1String("FC 10")) {
        QCOMPARE(f.txtTert->Text(), QStringLiteral("C1"));
        QCOMPARE(f.txtClient->Caption(), QStringLiteral("Alfa SRL"));
        QCOMPARE(f.txtCodFiscal->Caption(), QStringLiteral("RO1"));
        QCOMPARE(f.lblDataDocument->Caption(), QStringLiteral("02/03/2009"));
        QCOMPARE(f.txtVAlTOT->Valoare(), 119.0);
        QCOMPARE((*f.txt)(2)->Text(), QStringLiteral("Ion Pop"));
        QCOMPARE((*f.txt)(4)->Text(), QStringLiteral("123"));
        QCOMPARE((*f.lbl)(0)->Caption(), QStringLiteral("Ion Pop"));
        QCOMPARE((*f.txt)(1)->Text(), QStringLiteral("30"));
        QCOMPARE(f.Lp, QStringLiteral("LP"));
        // The text line stands between the goods lines, in the order of the line numbers.
        QVERIFY(f.LiniiFacturi->Linii()->Element(2)->esteText());
        QCOMPARE(f.LiniiFacturi->Linii()->Element(3)->CodProdus(), QStringLiteral("P2"));
    }
    if (vizualizare) {
        // "Salveaza document" closes a view-only document and gives its lock back.
        f.cmd_Click(1);
        QVERIFY(!f.isLoaded());
        QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(), 0);
    }
}

// ---- product lists ---------------------------------------------------------------------------

void TestFacturiDocumente::listeProduse_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("tert");
    QTest::addColumn<QString>("lp");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QStringList>("randuri");
    // code=price/discount
    QTest::newRow("note: kinds 3,4,7,8 in stock") << 5 << "C1" << "LP" << "Coduri Produse - Iesiri"
                                                  << QStringList{"A3=25/4"};
    QTest::newRow("invoice: a service without stock row") << 9 << "C1" << "LP" << "Coduri Produse - Iesiri"
                                                          << QStringList{"A3=25/4", "S5=100/4"};
    QTest::newRow("partner's own list") << 9 << "C2" << "LP" << "Coduri Produse - Iesiri"
                                        << QStringList{"A3=25/4", "S5=100/4"};
    QTest::newRow("return: no stock condition") << 10 << "C2" << "LP" << "Coduri Produse - Intrari"
                                                << QStringList{"B3=10/0", "A3=25/4", "P1=6/4", "P2=3.5/4", "C3=5/4",
                                                               "S5=100/4", "P3=9/4"};
    QTest::newRow("another list, no price: 0") << 10 << "C1" << "LP 1" << "Coduri Produse - Intrari"
                                               << QStringList{"B3=10/4", "A3=0/4", "P1=0/4", "P2=0/4", "C3=0/4",
                                                              "S5=0/4", "P3=0/4"};
}

void TestFacturiDocumente::listeProduse()
{
    QFETCH(int, ec);
    QFETCH(QString, tert);
    QFETCH(QString, lp);
    QFETCH(QString, lista);
    QFETCH(QStringList, randuri);
    Facturi &f = m->deschide(ec);
    ContextDocument &c = ModulSubrutine::Context();
    c.DepozitCurent = 3;
    c.DataDocCurent = QDate(2009, 3, 15);
    f.txtTert->setText(tert);
    f.Lp = lp;
    f.CautareProdus(GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), QStringLiteral("/")));
    QVERIFY(!aMdiAlba::instance().Enabled());
    const auto &d = FakeFereastraCautare::last()->openings().last();
    QCOMPARE(d.numeLista, lista);
    QStringList gasite;
    auto rs = m->legatura().Execute(d.sql, d.valori);
    for (; !rs->Eof(); rs->MoveNext())
        gasite << rs->Fields(0).Value().toString() + QLatin1Char('=') + rs->Fields(6).Value().toString() +
                      QLatin1Char('/') + rs->Fields(9).Value().toString();
    QCOMPARE(gasite, randuri);
    // Each column has its title in the list the user sees, the computed ones too.
    platform::components::FereastraCautare popup;
    popup.Deschide(d.sql, d.numeLista, &m->legatura(), 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0, d.valori);
    const QAbstractItemModel *grila = popup.findChild<QTableView *>(QStringLiteral("grid"))->model();
    QTRY_COMPARE(grila->columnCount(), 10);   // the rows come from the popup's own reader
    QStringList titluri;
    for (int col = 0; col < grila->columnCount(); ++col)
        titluri << grila->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    // The popup came in front: the main window takes the keys back, as after a pick.
    popup.Inchide();
    aMdiAlba::instance().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&aMdiAlba::instance()));
    QCOMPARE(titluri, (QStringList{"Cod Produs", "Denumire Produs", "Disponibil", "Stoc Curent", "Comenzi", "TVA", "Pret",
                                   "Fel", "Valuta", "Discount"}));
}

void TestFacturiDocumente::faraListaPentruClaseleDinAvize_data()
{
    QTest::addColumn<int>("ec");
    for (int ec : {11, 12, 61, 62})
        QTest::newRow(qPrintable(QString::number(ec))) << ec;
}

void TestFacturiDocumente::faraListaPentruClaseleDinAvize()
{
    QFETCH(int, ec);
    Facturi &f = m->deschide(ec);
    ModulSubrutine::Context().DepozitCurent = 1;
    const int create = FakeFereastraCautare::created();
    f.CautareProdus(GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), QStringLiteral("/")));
    QCOMPARE(FakeFereastraCautare::created(), create);
    QVERIFY(aMdiAlba::instance().Enabled());
}

// ---- the client series pick ------------------------------------------------------------------

void TestFacturiDocumente::alegereSerie()
{
    Facturi &f = m->deschide(9);
    ContextDocument &c = ModulSubrutine::Context();
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 15);
    c.DataPlatiiCurenta = QDate(2009, 4, 14);
    f.txtTert->setText(QStringLiteral("C1"));
    f.txtClient->setCaption(QStringLiteral("Alfa SRL"));
    f.txtAgent->setTag(QStringLiteral("5"));
    f.txtAgent->setText(QStringLiteral("Mihai"));
    f.txtDocument->setText(QStringLiteral("Fact/"));
    apasa([&](int &k, int s) { f.txtDocument_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(FakeFereastraCautare::last()->openings().last().numeLista, QStringLiteral("Documente de iesire"));
    QCOMPARE(m->coloanaPopup(1), QStringList{QStringLiteral("FC")});
    QVERIFY(FakeFereastraCautare::last()->pickWhere(QStringLiteral("Serie"), QStringLiteral("FC")));
    QCOMPARE(c.DocumentCurent, QStringLiteral("FC 1"));
    QCOMPARE(f.txtDocument->Text(), QStringLiteral("FC 1"));
    QVERIFY(!f.frmAntet->isEnabled());
    QVERIFY(f.DocumentPornit());
    QCOMPARE(f.LiniiFacturi->NrLiniiDoc(), 200);
    QCOMPARE(f.LiniiFacturi->Linii()->NumarElemente(), 1);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = 'FC 1'")).toInt(), 1);
    QCOMPARE(m->valoare(QStringLiteral("SELECT ComputerName FROM Lockup WHERE Document = 'FC 1'")).toString(),
             QStringLiteral("PC1"));
}

// ---- the next document in the same editor ---------------------------------------------------

// A saved document resets the editor, which stays open for the next one: that one is numbered
// on an empty grid the keyboard can enter, and the partner box has the focus once the save has
// given the main window back.
void TestFacturiDocumente::aDouaFacturaInAcelasiEditor_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("produs");
    QTest::addColumn<bool>("nir");   // the save makes a receipt note, closed before the next document
    QTest::newRow("client invoice, series pick") << 9 << "P1" << false;
    QTest::newRow("client delivery note, series pick") << 5 << "P2" << false;
    QTest::newRow("supplier invoice, typed number") << 59 << "S5" << false;
    QTest::newRow("supplier goods with a receipt note") << 59 << "P3" << true;
}

void TestFacturiDocumente::aDouaFacturaInAcelasiEditor()
{
    QFETCH(int, ec);
    QFETCH(QString, produs);
    QFETCH(bool, nir);
    m->mesaj().setDefaultAnswer(nir ? platform::components::CutieMesaj::Da : platform::components::CutieMesaj::Nu);
    const bool client = tradedocs::clasaClient(ec);
    Facturi &f = m->deschide(ec);
    ContextDocument &c = ModulSubrutine::Context();
    QStringList numere;
    for (int numar = nir ? 30 : 20; numar <= (nir ? 31 : 21); ++numar) {
        incepeDocumentul(f, ec, numar);
        QVERIFY(f.DocumentPornit());
        numere << c.DocumentCurent;
        // One blank line, in a grid that has the keys.
        const auto linii = f.LiniiFacturi->Linii();
        QCOMPARE(linii->NumarElemente(), 1);
        QVERIFY(linii->Element(1)->CodProdus().isEmpty());
        QVERIFY(f.LiniiFacturi->activ());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.LiniiFacturi->editor()));

        linii->Adauga(2, QString(), produs, QStringLiteral("Produs ") + produs, 1, 10, 0, 19,
                      quint8(produs.startsWith(QLatin1Char('S')) ? 5 : 3), 0, QString());
        linii->setModificat(true);
        f.txtVAlNet->setValoare(10);
        f.txtVAlTOT->setValoare(11.9);
        QVERIFY(f.SalveazaTOT());
        NIR &nota = platform::forms::instance<NIR>();
        QCOMPARE(nota.isLoaded(), nir);
        if (nir)
            nota.Unload();
        QVERIFY(f.isLoaded());
        QVERIFY(f.frmAntet->isEnabled());
        QCOMPARE(f.LiniiFacturi->Linii()->NumarElemente(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtTert.data()));
    }
    QCOMPARE(numere.size(), 2);
    QVERIFY(numere.at(0) != numere.at(1));
    // Each document holds its own line only.
    for (const QString &document : numere) {
        QStringList coduri;
        for (auto rs = m->legatura().Execute(
                 client ? QStringLiteral("SELECT [Cod Produs] FROM Linii_IESIRI WHERE Document = ? ORDER BY Crt")
                        : QStringLiteral("SELECT [Cod Produs] FROM [Linii DocInt] WHERE Document = ? ORDER BY Crt"),
                 {document});
             !rs->Eof(); rs->MoveNext())
            coduri << rs->Fields(0).Value().toString();
        QCOMPARE(coduri.join(QLatin1Char(',')), produs);
    }
}

// ---- custody and consignment quantities -----------------------------------------------------

void TestFacturiDocumente::custodieSiConsignatie_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("tert");
    QTest::addColumn<int>("depozit");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<double>("ceruta");
    QTest::addColumn<double>("acordata");
    QTest::addColumn<double>("stocDupa");
    QTest::addColumn<double>("stocCustodie");
    // 6 delivered in custody from depot 3; 5 received on consignment. The booking is what
    // the line holds, also when the depot's stock gave less than the custody left.
    QTest::newRow("custody invoice takes at most what is left") << 72 << "C1" << 3 << "P1" << 10.0 << 6.0 << 4.0 << 10.0;
    QTest::newRow("custody invoice within it") << 72 << "C1" << 3 << "P1" << 2.0 << 2.0 << 8.0 << 10.0;
    QTest::newRow("custody depot short of it") << 72 << "C1" << 3 << "P1" << 5.0 << 2.0 << 0.0 << 2.0;
    QTest::newRow("consignment never touches the depot") << 82 << "F1" << 1 << "P2" << 3.0 << 3.0 << -1.0 << 10.0;
    QTest::newRow("consignment capped") << 82 << "F1" << 1 << "P2" << 9.0 << 5.0 << -1.0 << 10.0;
}

// What the client holds in custody (P1 from delivery note AC 1, in depot 3 with `stoc` of it
// there) and what supplier F1 left in consignment (P2 from note AF 5), no booking yet.
void TestFacturiDocumente::puneCustodieSiConsignatie(double stoc)
{
    m->executa(QStringLiteral("DELETE FROM Prod"));
    m->executa(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, DepCust)"
                              " VALUES ('AC 1', 70, 1, '2009-03-01', 'C1', 3) ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea,"
                              " Pret, Discount, TVA, Accize) VALUES ('AC 1', 1, 'P1', 'Lapte', 6, 10, 0, 19, 0) ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor)"
                              " VALUES ('AF 5', 80, 1, '2009-03-01', 'F1') ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea,"
                              " Pret, Discount, TVA, Accize) VALUES ('AF 5', 1, 'P2', 'Paine', 5, 2, 0, 19, 0) ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("DELETE FROM [3] WHERE COD = 'P1'"));
    m->executa(QStringLiteral("INSERT INTO [3] (COD, Stoc, R) VALUES ('P1', ?, 0)"), {stoc});
}

void TestFacturiDocumente::custodieSiConsignatie()
{
    QFETCH(int, ec);
    QFETCH(QString, tert);
    QFETCH(int, depozit);
    QFETCH(QString, cod);
    QFETCH(double, ceruta);
    QFETCH(double, acordata);
    QFETCH(double, stocDupa);
    QFETCH(double, stocCustodie);
    puneCustodieSiConsignatie(stocCustodie);
    const double stocInainte = m->valoare(QStringLiteral("SELECT Stoc FROM [%1] WHERE COD = ?").arg(depozit), {cod}).toDouble();
    Facturi &f = m->deschide(ec);
    ContextDocument &c = ModulSubrutine::Context();
    c.DepozitCurent = quint8(depozit);
    c.DocumentCurent = QStringLiteral("FX 50");
    f.txtTert->setText(tert);
    double cantitate = ceruta;
    f.SchimbareCantitate(false, cod, 0, cantitate, 1);
    QCOMPARE(cantitate, acordata);
    const double stoc = m->valoare(QStringLiteral("SELECT Stoc FROM [%1] WHERE COD = ?").arg(depozit), {cod}).toDouble();
    QCOMPARE(stoc, stocDupa < 0 ? stocInainte : stocDupa);
    QCOMPARE(m->valoare(QStringLiteral("SELECT sum(Cantitate) FROM Prod WHERE Document = 'FX 50'")).toDouble(), acordata);
    m->executa(QStringLiteral("DELETE FROM Prod"));
}

// The consignment bookings carry the grid's line numbers through a text line before the pick,
// a lowered quantity, a removed text line, an inserted blank line and a line taken down to 0.
void TestFacturiDocumente::rezervarileUrmeazaLiniile()
{
    namespace vbKey = platform::forms::vbKey;
    m->executa(QStringLiteral("DELETE FROM Prod"));
    m->executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor)"
                              " VALUES ('AF 5', 80, 1, '2009-03-01', 'F1') ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea,"
                              " Pret, Discount, TVA, Accize) VALUES ('AF 5', 1, 'P2', 'Paine', 5, 2, 0, 19, 0) ON CONFLICT DO NOTHING"));
    Facturi &f = editorCuLinii(82, 1, QStringLiteral("FX 60"), QStringLiteral("F1"));
    GrilaLiniiBaza &g = *f.LiniiFacturi;
    const shell::RamuraCautare alege = shell::ramuraCautare(QStringLiteral("Produse Consignatie"));
    QVERIFY(bool(alege));
    const QStringList celule{"", "P2", "Paine", "5", "19", "2", "3", "0", "F1"};
    const auto rezervari = [&] {
        QStringList r;
        for (auto rs = m->legatura().Execute(QStringLiteral("SELECT Crt, Cantitate FROM Prod WHERE Document = 'FX 60'"
                                                            " AND Crt > 0 ORDER BY Crt"));
             !rs->Eof(); rs->MoveNext())
            r << rs->Fields(0).Value().toString() + QLatin1Char('=') + QString::number(rs->Fields(1).Value().toDouble());
        return r;
    };
    const auto linii = [&] {
        QStringList r;
        for (int i = 1; i <= g.Linii()->NumarElemente(); ++i) {
            const auto *rand = g.Linii()->Element(i);
            r << (rand->esteText() ? QStringLiteral("T")
                  : rand->CodProdus().isEmpty() ? QStringLiteral("-") : QString::number(rand->Cantitate()));
        }
        return r;
    };
    const auto cantitate = [&](int crt, const QString &text) {
        g.mergiLa(crt, 2);
        g.setTextEditor(text);
        g.trateazaTasta(vbKey::Return, 0);
    };

    f.LiniiFacturi->PuneLinie(QStringLiteral("Conform contract"), QStringLiteral(";"), 0, 0, 0, 0, 0, 0, true);
    alege(shell::RandAles{QStringLiteral("Produse Consignatie"), celule.join(QLatin1Char(';')), celule, &f});
    QCOMPARE(linii(), (QStringList{"T", "5"}));
    QCOMPARE(rezervari(), (QStringList{"2=5"}));

    cantitate(2, QStringLiteral("2"));
    // Enter past the quantity opens a blank line, which the next pick fills.
    QCOMPARE(linii(), (QStringList{"T", "2", "-"}));
    QCOMPARE(rezervari(), (QStringList{"2=2"}));

    alege(shell::RandAles{QStringLiteral("Produse Consignatie"), celule.join(QLatin1Char(';')), celule, &f});
    QCOMPARE(linii(), (QStringList{"T", "2", "3"}));
    QCOMPARE(rezervari(), (QStringList{"2=2", "3=3"}));

    g.mergiLa(1, 1);
    g.trateazaTasta(vbKey::Delete, platform::forms::CtrlMask);
    QCOMPARE(linii(), (QStringList{"2", "3"}));
    QCOMPARE(rezervari(), (QStringList{"1=2", "2=3"}));

    g.mergiLa(1, 0);
    g.trateazaTasta(vbKey::Insert, platform::forms::CtrlMask);
    QCOMPARE(linii(), (QStringList{"-", "2", "3"}));
    QCOMPARE(rezervari(), (QStringList{"2=2", "3=3"}));

    cantitate(2, QStringLiteral("0"));
    QCOMPARE(linii(), (QStringList{"-", "3", "-"}));
    QCOMPARE(rezervari(), (QStringList{"2=3"}));

    m->executa(QStringLiteral("DELETE FROM Prod"));
}

void TestFacturiDocumente::comandaPeLiniaScoasa_data()
{
    QTest::addColumn<QString>("tasta");
    QTest::addColumn<QString>("tastat");      // typed over the line's quantity, without Enter
    QTest::addColumn<bool>("altaLinie");      // a goods line after the custody line
    for (const QString &tasta : {QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("C")}) {
        const QByteArray alt = "Alt+" + tasta.toLatin1();
        QTest::newRow(alt + ", 0 on the only line") << tasta << QStringLiteral("0") << false;
        QTest::newRow(alt + ", 0 on a line before another") << tasta << QStringLiteral("0") << true;
        QTest::newRow(alt + ", 2: the line stays") << tasta << QStringLiteral("2") << true;
    }
}

// The excise, VAT and centre commands take the quantity being typed first, as Enter would. A
// custody line picked from the list and taken down to 0 goes with that commit (its booking
// goes, the depot has its stock back): the command was for that line, so it does nothing, and
// neither shows the gone line's values nor acts on the line that took its place. A line that
// stays is acted on with its new quantity.
void TestFacturiDocumente::comandaPeLiniaScoasa()
{
    QFETCH(QString, tasta);
    QFETCH(QString, tastat);
    QFETCH(bool, altaLinie);
    using shell::FakeDialogCentre;
    FakeDialogCentre::installInFactory();
    const auto faraFals = qScopeGuard([] { FakeDialogCentre::uninstallFromFactory(); });
    puneCustodieSiConsignatie(10);
    const QString stocSql = QStringLiteral("SELECT Stoc FROM [3] WHERE COD = 'P1'");
    const double stocInainte = m->valoare(stocSql).toDouble();
    Facturi &f = editorCuLinii(72, 3, QStringLiteral("FX 80"), QStringLiteral("C1"));
    GrilaLiniiBaza &g = *f.LiniiFacturi;
    const QString lista = QStringLiteral("Produse Custodie");
    const QStringList celule{"", "P1", "Lapte", "6", "19", "10", "4", "0", "C1"};
    shell::ramuraCautare(lista)(shell::RandAles{lista, celule.join(QLatin1Char(';')), celule, &f});
    if (altaLinie)
        f.LiniiFacturi->PuneLinie(QStringLiteral("P2"), QStringLiteral("Paine"), 3, 5, 0, 1, 19, 4, true);
    QCOMPARE(g.Linii()->Element(1)->Cantitate(), 6.0);
    const FakeDialogCentre *centreInainte = FakeDialogCentre::last();

    g.mergiLa(1, 2);
    g.setTextEditor(tastat);
    platform::linegrids::LineGridDriver(g).altKey(tasta.at(0).toLatin1());

    QStringList coduri;
    for (int i = 1; i <= g.Linii()->NumarElemente(); ++i)
        coduri << (g.Linii()->Element(i)->CodProdus().isEmpty() ? QStringLiteral("-") : g.Linii()->Element(i)->CodProdus());
    const bool ramane = tastat != QLatin1String("0");
    const QStringList ramase = ramane ? QStringList{"P1", "P2"} : altaLinie ? QStringList{"P2"} : QStringList{"-"};
    QCOMPARE(coduri, ramase);
    const QString rezervat = QStringLiteral("SELECT coalesce(sum(Cantitate), 0) FROM Prod WHERE Document = 'FX 80' AND Crt > 0");
    QCOMPARE(m->valoare(rezervat).toDouble(), ramane ? 2.0 : 0.0);
    QCOMPARE(m->valoare(stocSql).toDouble(), stocInainte - (ramane ? 2 : 0));
    FakeDialogCentre *centre = FakeDialogCentre::last();
    const bool cadru = f.frmAccize->isVisibleTo(f.host());
    const bool dialog = centre && centre != centreInainte;
    if (!ramane) {
        QVERIFY2(!cadru && !dialog, "a command acted on a line that is gone");
        QVERIFY(aMdiAlba::instance().Enabled());
        QVERIFY(g.activ());
    } else if (tasta == QLatin1String("C")) {
        QVERIFY(dialog);
        QCOMPARE(centre->openings().last().suma, 20.0);
        centre->raiseFaUnload(nullptr);
    } else {
        // 2 x 10, no excise: the net value, and the VAT base of Alt+M.
        QVERIFY(cadru);
        QCOMPARE(f.lblAccize->Valoare(), 20.0);
        f.cmdRac_Click();
    }
    m->executa(QStringLiteral("DELETE FROM Prod"));
}

void TestFacturiDocumente::alegereRefuzataDeGrila_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("tert");
    QTest::addColumn<int>("depozit");
    QTest::addColumn<QString>("cod");
    QTest::newRow("custody invoice") << 72 << "C1" << 3 << "P1";
    QTest::newRow("consignment invoice") << 82 << "F1" << 1 << "P2";
}

// A pick the grid refuses at its line limit leaves no booking behind, and a custody invoice's
// depot keeps its stock: the server had booked the quantity before the grid said no.
void TestFacturiDocumente::alegereRefuzataDeGrila()
{
    QFETCH(int, ec);
    QFETCH(QString, tert);
    QFETCH(int, depozit);
    QFETCH(QString, cod);
    puneCustodieSiConsignatie(10);
    const QString stocSql = QStringLiteral("SELECT Stoc FROM [%1] WHERE COD = ?").arg(depozit);
    const double stocInainte = m->valoare(stocSql, {cod}).toDouble();
    Facturi &f = editorCuLinii(ec, depozit, QStringLiteral("FX 70"), tert);
    GrilaLiniiBaza &g = *f.LiniiFacturi;
    g.setNrLiniiDoc(1);
    // The one line the document may hold is taken by a text line, so the pick finds no room.
    f.LiniiFacturi->PuneLinie(QStringLiteral("Conform contract"), QStringLiteral(";"), 0, 0, 0, 0, 0, 0, true);
    const QString lista = ec == 72 ? QStringLiteral("Produse Custodie") : QStringLiteral("Produse Consignatie");
    const QStringList celule{"", cod, "Produs", "5", "19", "2", "0", "0", tert};
    shell::ramuraCautare(lista)(shell::RandAles{lista, celule.join(QLatin1Char(';')), celule, &f});
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Numarul maxim de linii a fost atins !"));
    QCOMPARE(g.Linii()->NumarElemente(), 1);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Prod WHERE Document = 'FX 70' AND Crt > 0")).toInt(), 0);
    QCOMPARE(m->valoare(stocSql, {cod}).toDouble(), stocInainte);
    m->executa(QStringLiteral("DELETE FROM Prod"));
}

// ---- reached from the document browser -------------------------------------------------------

void TestFacturiDocumente::dinBrowserSiInapoi()
{
    browser::inregistreazaEcranele();
    if (Mediu::editor().isLoaded())
        Mediu::editor().Unload();
    QCoreApplication::processEvents();
    aDocGrid &b = platform::forms::instance<aDocGrid>();
    if (b.isLoaded())
        b.Unload();
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 9;
    b.Load();
    b.cmdAction_Click(0);   // "add": the invoice / return chooser
    b.cmdFActura_Click();
    Facturi &f = Mediu::editor();
    QVERIFY(f.isLoaded());
    QVERIFY(!b.isLoaded());
    QCOMPARE(f.Caption(), QStringLiteral("Factura Clienti"));
    QCOMPARE(f.Lp, QStringLiteral("LP"));
    // Escape on the partner goes back to the browser's list of the class.
    platform::forms::sendKey(f.txtTert, vbKey::Escape);
    QVERIFY(!f.isLoaded());
    QCoreApplication::processEvents();
    QVERIFY(b.isLoaded());
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 9);
    b.Unload();
}

// ---- a supplier's own number -----------------------------------------------------------------

void TestFacturiDocumente::numarFurnizor_data()
{
    QTest::addColumn<QString>("numar");
    QTest::addColumn<bool>("acceptat");
    QTest::newRow("new number") << "99" << true;
    QTest::newRow("number entered already") << "8" << false;
}

void TestFacturiDocumente::numarFurnizor()
{
    QFETCH(QString, numar);
    QFETCH(bool, acceptat);
    Facturi &f = m->deschide(59);
    ContextDocument &c = ModulSubrutine::Context();
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 15);
    c.DataPlatiiCurenta = QDate(2009, 3, 30);
    f.txtTert->setText(QStringLiteral("F1"));
    f.txtClient->setCaption(QStringLiteral("Beta SA"));
    f.txtAgent->setTag(QStringLiteral("5"));
    f.txtSerie->setText(QStringLiteral("FF"));
    f.txtDocument->setText(numar);
    apasa([&](int &k, int s) { f.txtDocument_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(f.DocumentPornit(), acceptat);
    if (acceptat) {
        QCOMPARE(c.DocumentCurent, QStringLiteral("FF 99"));
        QVERIFY(!f.frmAntet->isEnabled());
        QCOMPARE(f.LiniiFacturi->Linii()->NumarElemente(), 1);
        QCOMPARE(f.LiniiFacturi->NrLiniiDoc(), 200);
        QCOMPARE(m->valoare(QStringLiteral("SELECT EC FROM CapDocInt WHERE Document = 'FF 99'")).toInt(), 59);
    } else {
        QCOMPARE(m->mesaj().last().title, QStringLiteral("Document Introdus!"));
        QCOMPARE(f.txtSerie->Text(), QString());
        QCOMPARE(f.txtDocument->Text(), QString());
        QVERIFY(f.frmAntet->isEnabled());
    }
}

// ---- an invoice made from an order ----------------------------------------------------------

void TestFacturiDocumente::facturaDinComanda()
{
    m->executa(QStringLiteral("INSERT INTO CC (Document, Ec, Data, Depozit, Tert, Valuta) VALUES"
                              " ('CMD 1', 161, '2009-03-10', 1, 'C1', 'ROL')"));
    m->executa(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate) VALUES"
                              " ('CMD 1', 1, 'P3', 'Unt', 10, 4), ('CMD 1', 2, 'S5', 'Transport', 100, 1),"
                              " ('CMD 1', 3, 'P2', 'Paine', 3, 5)"));
    m->executa(QStringLiteral("UPDATE [1] SET Stoc = 10, R = 0 WHERE COD = 'P3'"));
    m->executa(QStringLiteral("UPDATE [1] SET Stoc = 2, R = 2 WHERE COD = 'P2'"));
    // As the browser hands an order over.
    Facturi &f = preiaComanda(QStringLiteral("CMD 1"), QStringLiteral("A5"));
    ContextDocument &c = ModulSubrutine::Context();
    QVERIFY(f.DocumentPornit());
    QVERIFY(!c.InModificare);
    QCOMPARE(f.DinAviz, QString());
    // The order is gone with the number's reservation; the goods came out of stock, the
    // service without a move, and what the depot lacks has no line but counts in the totals.
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CC WHERE Document = 'CMD 1'")).toInt(), 0);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CL WHERE Document = 'CMD 1'")).toInt(), 0);
    QCOMPARE(m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P3'")).toDouble(), 6.0);
    const auto linii = f.LiniiFacturi->Linii();
    QCOMPARE(linii->NumarElemente(), 3);
    QVERIFY(linii->Element(1)->esteText());
    QCOMPARE(linii->Element(1)->Text(), QStringLiteral("Acesta Factura  Provine din   CMD 1"));
    QCOMPARE(linii->Element(2)->CodProdus(), QStringLiteral("P3"));
    QCOMPARE(linii->Element(2)->Cantitate(), 4.0);
    QCOMPARE(linii->Element(3)->CodProdus(), QStringLiteral("S5"));
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Pentru produsul P2\r\n Nu Exista Marfa In Stoc !"));
    QCOMPARE(f.txtVAlNet->Valoare(), 155.0);
    QCOMPARE(f.txtVAlTOT->Valoare(), 155.0 * 1.19);
    QCOMPARE(f.LiniiFacturi->NrLiniiDoc(), 6);
    QVERIFY(!m->legatura().inTransaction());
}

// An order in euro: each line's price is the order's times the rate, with all its decimals; the
// lines show their values to the cent and the totals are what those values add up to.
void TestFacturiDocumente::facturaDinComandaInValuta()
{
    m->executa(QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 4.97) ON CONFLICT (Valuta) DO UPDATE SET Curs = 4.97"));
    m->executa(QStringLiteral("INSERT INTO CC (Document, Ec, Data, Depozit, Tert, Valuta) VALUES"
                              " ('CMD 9', 161, '2009-03-10', 1, 'C1', 'EUR')"));
    m->executa(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate) VALUES"
                              " ('CMD 9', 1, 'S5', 'Transport', 1.001, 1), ('CMD 9', 2, 'S5', 'Transport', 1.001, 1),"
                              " ('CMD 9', 3, 'S5', 'Transport', 1.001, 1), ('CMD 9', 4, 'S5', 'Transport', 5.5, 1)"));
    Facturi &f = preiaComanda(QStringLiteral("CMD 9"), QStringLiteral("A4"));
    QVERIFY(f.DocumentPornit());
    const auto linii = f.LiniiFacturi->Linii();
    QCOMPARE(linii->NumarElemente(), 5);
    double suma = 0;
    for (int i = 2; i <= 5; ++i)
        suma += linii->Element(i)->Valoare();
    // 3 x 4.97497 is 3 x 4.97, and 27.335 is 27.34: 42.25, not the 42.26 of the unrounded values.
    QCOMPARE(linii->Element(2)->Valoare(), 4.97);
    QCOMPARE(suma, 42.25);
    QCOMPARE(f.txtVAlNet->Valoare(), 42.25);
    QCOMPARE(linii->TotalNet(), 42.25);
}

// An order's text line (no code, its text where the name stands) becomes a text line of the
// invoice in its place, neither dropped with the deleted order nor taken for goods.
void TestFacturiDocumente::facturaDinComandaCuText()
{
    m->executa(QStringLiteral("INSERT INTO CC (Document, Ec, Data, Depozit, Tert, Valuta) VALUES"
                              " ('CMD 5', 161, '2009-03-10', 1, 'C1', 'ROL')"));
    m->executa(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate) VALUES"
                              " ('CMD 5', 1, 'S5', 'Transport', 100, 1), ('CMD 5', 2, '', 'Livrare la sediu', 0, 0),"
                              " ('CMD 5', 3, 'S5', 'Transport', 50, 1)"));
    Facturi &f = preiaComanda(QStringLiteral("CMD 5"), QStringLiteral("A4"));
    QVERIFY(f.DocumentPornit());
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CL WHERE Document = 'CMD 5'")).toInt(), 0);
    const auto linii = f.LiniiFacturi->Linii();
    QCOMPARE(linii->NumarElemente(), 4);
    QCOMPARE(linii->Element(2)->Pret(), 100.0);
    QVERIFY(linii->Element(3)->esteText());
    QCOMPARE(linii->Element(3)->Text(), QStringLiteral("Livrare la sediu"));
    QCOMPARE(linii->Element(3)->CodProdus(), QString());
    QCOMPARE(linii->Element(4)->Pret(), 50.0);
    QCOMPARE(f.txtVAlNet->Valoare(), 150.0);
}

// ---- an invoice made from a delivery note ----------------------------------------------------

void TestFacturiDocumente::facturaDinAviz()
{
    m->executa(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, [Valoare Neta],"
                              " [Valoare TVA], Accize) VALUES ('AV 7', 5, 1, '2009-03-05', 'C1', 50, 9.5, 0)"));
    m->executa(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                              " Discount, TVA, Accize, PretAchizitie) VALUES ('AV 7', 1, 'P1', 'Lapte', 5, 10, 0, 19, 0, 6)"));
    const double stoc = m->valoare(QStringLiteral("SELECT sum(Stoc) FROM [1]")).toDouble();
    // As the browser hands a note over: the editor, the note's lines, then the mode.
    ContextDocument &c = ModulSubrutine::Context();
    Facturi &f = m->deschide(11);
    c.DocumentCurent = QStringLiteral("AV 7");
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 5);
    f.IncarcaLiniiFactura();
    QCOMPARE(f.LiniiFacturi->Linii()->NumarElemente(), 1);
    QCOMPARE(f.txtVAlTOT->Valoare(), 59.5);
    f.bolAvizTransferat = true;
    c.InModificare = true;
    f.EsteStorno = 1;
    f.DinAviz = QStringLiteral("AV 7");
    f.txtTert->setText(QStringLiteral("C1"));
    f.txtAgent->setTag(QStringLiteral("5"));
    // The invoice's date: after the series' last document (the other tests numbered in March).
    c.DataDocCurent = QDate(2009, 3, 31);
    c.DataPlatiiCurenta = QDate(2009, 4, 30);
    c.DocumentCurent.clear();
    f.SerieAleasa(1, QStringLiteral("A4"));
    QVERIFY2(f.DocumentPornit(), qPrintable(m->mesaj().calls().isEmpty() ? QString() : m->ultimulMesaj()));
    const auto linii = f.LiniiFacturi->Linii();
    QCOMPARE(linii->NumarElemente(), 2);
    QCOMPARE(linii->Element(1)->Text(), QStringLiteral("Acesta Factura  Provine din Avizul cu Nr :  AV 7"));
    QCOMPARE(int(linii->Element(2)->Fel()), 100);
    QVERIFY(f.LiniiFacturi->vizualizeaza());
    // The note keeps its key for the save; its goods left the depot with the note.
    QCOMPARE(f.DinAviz, QStringLiteral("AV 7"));
    QCOMPARE(m->valoare(QStringLiteral("SELECT sum(Stoc) FROM [1]")).toDouble(), stoc);
    QCOMPARE(f.txtVAlTOT->Valoare(), 59.5);
}

// ---- a supplier delivery note reversed -------------------------------------------------------

void TestFacturiDocumente::stornoFurnizor_data()
{
    QTest::addColumn<int>("limita");
    QTest::newRow("fresh grid") << 200;
    // An origin with more lines than the grid's limit (an order of more than 200 lines, shown
    // here with a limit of 1): no line is cut, or its goods would leave the depot with no line
    // to show for them.
    QTest::newRow("origin longer than the limit") << 1;
}

void TestFacturiDocumente::stornoFurnizor()
{
    QFETCH(int, limita);
    m->executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                              " [Valoare TVA], Accize, Transferat) VALUES ('AF 9', 55, 1, '2009-03-05', 'F1', 30, 5.7, 0, 'T')"
                              " ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                              " Discount, TVA, Accize) VALUES ('AF 9', 1, 'P3', 'Unt', 3, 10, 0, 19, 0) ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES ('AF 9', 2, 'lot 4') ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("UPDATE [1] SET Stoc = 10, R = 0 WHERE COD = 'P3'"));
    ContextDocument &c = ModulSubrutine::Context();
    Facturi &f = preiaStorno(56, QStringLiteral("AF 9"), QStringLiteral("F1"), QDate(2009, 3, 20));
    f.LiniiFacturi->setNrLiniiDoc(limita);
    f.txtSerie->setText(QStringLiteral("RF"));
    f.txtDocument->setText(QString::number(limita));
    apasa([&](int &k, int s) { f.txtDocument_KeyDown(k, s); }, vbKey::Return);
    QVERIFY(f.DocumentPornit());
    QCOMPARE(c.DocumentCurent, QStringLiteral("RF %1").arg(limita));
    const auto linii = f.LiniiFacturi->Linii();
    QCOMPARE(linii->NumarElemente(), 3);
    QCOMPARE(linii->Element(1)->Text(), QStringLiteral("Acest Storno Provine din  Avizul  cu Nr :  AF 9"));
    QCOMPARE(linii->Element(2)->Cantitate(), 3.0);
    QVERIFY(linii->Element(3)->esteText());
    // The goods go back to the supplier: taken from the depot in the reservation's transaction.
    QCOMPARE(m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P3'")).toDouble(), 7.0);
    QCOMPARE(f.DinAviz, QString());
    QVERIFY(!c.InModificare);
    QCOMPARE(f.txtVAlTOT->Valoare(), 35.7);
}

// ---- a client document reversed ---------------------------------------------------------------

void TestFacturiDocumente::stornoClient_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("pretAchizitie");   // of the first goods line
    // An invoice's reversal is a client return: its lines keep what the goods cost.
    QTest::newRow("invoice") << 10 << "Acest Storno Provine din  Factura  cu Nr :  FC 10" << 7.0;
    QTest::newRow("delivery note") << 6 << "Acest Storno Provine din  Avizul  cu Nr :  FC 10" << 0.0;
}

// The goods of a reversed client document come back into the depot with the number's
// reservation: its lines count as booked, so a later change or a delete of the reversal takes
// them out again, which without the move would take out stock that never came in.
void TestFacturiDocumente::stornoClient()
{
    QFETCH(int, ec);
    QFETCH(QString, text);
    QFETCH(double, pretAchizitie);
    m->executa(QStringLiteral("UPDATE [1] SET Stoc = 5, R = 0 WHERE COD IN ('P1', 'P2')"));
    // Late in the year: the series' earlier documents of this run are dated before it.
    Facturi &f = preiaStorno(ec, QStringLiteral("FC 10"), QStringLiteral("C1"), QDate(2009, 12, 20));
    f.SerieAleasa(1, QStringLiteral("A4"));
    QVERIFY(f.DocumentPornit());
    const auto linii = f.LiniiFacturi->Linii();
    QCOMPARE(linii->NumarElemente(), 4);
    QCOMPARE(linii->Element(1)->Text(), text);
    QCOMPARE(linii->Element(2)->Cantitate(), 10.0);
    QCOMPARE(linii->Element(4)->Cantitate(), 2.0);
    QCOMPARE(linii->Element(2)->PretAchizitie(), pretAchizitie);
    QCOMPARE(m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble(), 15.0);
    QCOMPARE(m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P2'")).toDouble(), 7.0);
    QVERIFY(!ModulSubrutine::Context().InModificare);
    QVERIFY(!m->legatura().inTransaction());
}

// ---- a series with cash receipts in a closed receipts period --------------------------------

// The receipt a series "Cu chitante" makes is dated as its document and belongs to the receipts'
// period: a date the company's receipts are validated to is refused at the series pick, before
// Start takes a number, and the user chooses the date and a series again.
void TestFacturiDocumente::serieCuChitanteIncasariInchise_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QDate>("validare");
    QTest::addColumn<bool>("refuzat");
    QTest::newRow("receipts closed after the date") << "FCH" << QDate(2009, 12, 30) << true;
    QTest::newRow("receipts closed on the date") << "FCH" << QDate(2009, 12, 28) << true;
    QTest::newRow("receipts closed the day before") << "FCH" << QDate(2009, 12, 27) << false;
    QTest::newRow("a series without receipts") << "FM" << QDate(2009, 12, 30) << false;
}

void TestFacturiDocumente::serieCuChitanteIncasariInchise()
{
    QFETCH(QString, serie);
    QFETCH(QDate, validare);
    QFETCH(bool, refuzat);
    // A plain invoice series of its own, its numbers free.
    m->executa(QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, CurrentDoc,"
                              " TipHartie, TipFactura) SELECT 4, 'Facturi magazin', 'FM', 'F', 1, 100, NULL, 'A4', 'Normal'"
                              " WHERE NOT EXISTS (SELECT 1 FROM SeriiDocumente WHERE IdSerie = 4)"));
    puneIncasarile(validare);
    const auto redeschide = qScopeGuard([this] { puneIncasarile({}); });
    Facturi &f = m->deschide(9);
    ContextDocument &c = ModulSubrutine::Context();
    c.DepozitCurent = 1;
    f.txtTert->setText(QStringLiteral("C1"));
    f.txtClient->setCaption(QStringLiteral("Alfa SRL"));
    f.txtAgent->setTag(QStringLiteral("5"));
    f.txtAgent->setText(QStringLiteral("Mihai"));
    // The document and payment dates from the calendar, then the series from its lookup.
    auto dateSiSerie = [&](const QString &s) {
        f.Calendar->setValue(QDate(2009, 12, 28));
        apasa([&](int &k, int sh) { f.Calendar_KeyDown(k, sh); }, vbKey::Return);
        apasa([&](int &k, int sh) { f.Calendar_KeyDown(k, sh); }, vbKey::Return);
        QCOMPARE(f.lblDataDocument->Caption(), QStringLiteral("28/12/2009"));
        f.txtDocument->setText(QStringLiteral("/"));
        apasa([&](int &k, int sh) { f.txtDocument_KeyDown(k, sh); }, vbKey::Return);
        QVERIFY(FakeFereastraCautare::last()->pickWhere(QStringLiteral("Serie"), s));
    };
    // What a number taken would leave on the server: the series' rows, the headers, the locks,
    // the depot's stock.
    auto server = [&] {
        QStringList randuri;
        for (const QString &sql : {QStringLiteral("SELECT Serie || ':' || COALESCE(CAST(CurrentDoc AS TEXT), '-')"
                                                  " || ':' || COALESCE(CAST(DataDoc AS TEXT), '-') FROM SeriiDocumente ORDER BY IdSerie"),
                                   QStringLiteral("SELECT Document FROM CAP_IESIRI ORDER BY Document"),
                                   QStringLiteral("SELECT Document || '=' || ComputerName FROM Lockup ORDER BY Document"),
                                   QStringLiteral("SELECT COD || ':' || CAST(Stoc AS TEXT) FROM [1] ORDER BY COD")})
            for (auto rs = m->legatura().Execute(sql); !rs->Eof(); rs->MoveNext())
                randuri << rs->Fields(0).Value().toString();
        return randuri;
    };
    const QStringList inainte = server();
    dateSiSerie(serie);
    if (!refuzat) {
        QVERIFY2(m->mesaj().calls().isEmpty(), qPrintable(m->ultimulMesaj()));
        QVERIFY(f.DocumentPornit());
        QVERIFY(c.DocumentCurent.startsWith(serie + QLatin1Char(' ')));
        return;
    }
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Incasarile sunt validate pana la data de %1 inclusiv.\r\n"
                                               "Chitanta documentului ar avea data 28/12/2009 si nu mai poate fi"
                                               " inregistrata.\r\nAlegeti alta data sau alta serie !")
                                    .arg(validare.toString(QStringLiteral("dd/MM/yyyy"))));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QVERIFY(!f.DocumentPornit());
    QCOMPARE(server(), inainte);
    QVERIFY(!m->legatura().inTransaction());
    // The header is the user's again, from the dates on.
    QVERIFY(f.frmAntet->isEnabled());
    QVERIFY(c.DocumentCurent.isEmpty());
    QVERIFY(f.txtDocument->Text().isEmpty());
    QVERIFY(f.lblDataDocument->Caption().isEmpty());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.Calendar));
    m->mesaj().clear();
    dateSiSerie(QStringLiteral("FM"));
    QVERIFY2(m->mesaj().calls().isEmpty(), qPrintable(m->ultimulMesaj()));
    QVERIFY(f.DocumentPornit());
    QVERIFY(c.DocumentCurent.startsWith(QStringLiteral("FM ")));
}

// A stored document opened for change keeps its date: its receipt frame's OK is refused, and the
// stored receipt stays as it was.
void TestFacturiDocumente::chitantaStocataIncasariInchise()
{
    m->executa(QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Valoare, Banca, DenumireBanca,"
                              " Validat, Tert, TipValuta, CursValutar, Contat) VALUES"
                              " ('INCASARE 03021', '44', '2009-03-02', 111, 11.9, 1, 'Casa 1', 0, 'C1', 'ROL', 1, 0)"));
    m->executa(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent,"
                              " Client, [Denumire Client], [Valoare Neta], [Valoare TVA], ChitantaId) VALUES"
                              " ('FCH 90', 9, 1, '2009-03-02', '2009-03-02', 5, 'C1', 'Alfa SRL', 10, 1.9, 'INCASARE 03021')"));
    m->executa(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                              " Discount, TVA, Accize) VALUES ('FCH 90', 1, 'P1', 'Lapte', 1, 10, 0, 19, 0)"));
    puneIncasarile(QDate(2009, 3, 10));
    const auto redeschide = qScopeGuard([this] { puneIncasarile({}); });
    Facturi &f = m->deschide(9);
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = QStringLiteral("FCH 90");
    c.DepozitCurent = 1;
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    f.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    bool refuz = false;
    f.SfarsitLinii(refuz);
    QVERIFY(f.fmeChitante->isVisibleTo(f.host()));
    QCOMPARE(f.txtNumar->Text(), QStringLiteral("44"));
    m->mesaj().clear();
    f.cmdOk_Click();
    QVERIFY(m->ultimulMesaj().startsWith(QStringLiteral("Incasarile sunt validate pana la data de 10/03/2009 inclusiv.")));
    QVERIFY(f.fmeChitante->isVisibleTo(f.host()));
    QVERIFY(!f.frmTrans->isVisibleTo(f.host()));
    QCOMPARE(m->valoare(QStringLiteral("SELECT ChitantaId FROM CAP_IESIRI WHERE Document = 'FCH 90'")).toString(),
             QStringLiteral("INCASARE 03021"));
}

QTEST_MAIN(TestFacturiDocumente)
#include "tst_facturi_documente.moc"
