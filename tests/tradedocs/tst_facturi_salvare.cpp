// The trade editor's save on a fixture server: the receipt-note state and question, the lines,
// header and links written, and refusals and failures leaving nothing behind.
#include "facturisalvaretestsupport.h"

using namespace tradedocstest;
using platform::components::CutieMesaj;

class TestFacturiSalvare : public QObject, private FixturaSalvare {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    void stari_data();
    void stari();
    void numarNir();
    void salvareClient();
    void sumeScriseCaNumere();
    void facturaDinAvizSiCustodie();
    void drumulScurt();
    void liniiFaraCantitate_data();
    void liniiFaraCantitate();
    void returDeTotal0_data();
    void returDeTotal0();
    void esecLaMijloc();
    void legaturaPierdutaLaMijloc();
    void esecSpusInCuvinteleNoastre_data();
    void esecSpusInCuvinteleNoastre();
    void stoculDocumentelorFurnizor_data();
    void stoculDocumentelorFurnizor();
};

// ---- the receipt-note state ------------------------------------------------------------------

void TestFacturiSalvare::stari_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QList<int>>("feluri");
    QTest::addColumn<int>("raspuns");      // 0: no question expected
    QTest::addColumn<bool>("drept");
    QTest::addColumn<QString>("stare");
    QTest::addColumn<QString>("tipNota");  // empty: no note
    QTest::newRow("59 services only") << 59 << QList<int>{5, 5} << 0 << true << "S" << "";
    QTest::newRow("59 kinds 1 and 5") << 59 << QList<int>{1, 5} << 0 << true << "F" << "";
    QTest::newRow("56 goods") << 56 << QList<int>{0} << 0 << true << "F" << "";
    QTest::newRow("60 goods") << 60 << QList<int>{0} << 0 << true << "F" << "";
    QTest::newRow("61 goods") << 61 << QList<int>{0} << 0 << true << "F" << "";
    QTest::newRow("55 answered No") << 55 << QList<int>{0} << int(CutieMesaj::Nu) << true << "N" << "";
    QTest::newRow("55 Yes without the right") << 55 << QList<int>{0} << int(CutieMesaj::Da) << false << "N" << "";
    QTest::newRow("55 Yes") << 55 << QList<int>{0} << int(CutieMesaj::Da) << true << "T" << "A";
    QTest::newRow("59 kinds 0, 5, 3, Yes") << 59 << QList<int>{0, 5, 3} << int(CutieMesaj::Da) << true << "T" << "F";
}

void TestFacturiSalvare::stari()
{
    QFETCH(int, ec);
    QFETCH(QList<int>, feluri);
    QFETCH(int, raspuns);
    QFETCH(bool, drept);
    QFETCH(QString, stare);
    QFETCH(QString, tipNota);
    const QString cheie = QStringLiteral("ST %1").arg(QTest::currentDataTag()).left(40).replace(QLatin1Char(','), QLatin1Char(' '));
    QList<Linie> linii;
    const char *coduri[] = {"M0", "S5", "P1"};
    for (int i = 0; i < feluri.size(); ++i)
        linii.append({QString::fromLatin1(coduri[i % 3]), {}, 2, 10, feluri[i]});
    auto &srv = m->client->server();
    server::grantRight(srv.dir(), srv.IdUtilizator, QStringLiteral("134"), QStringLiteral("A"), drept);
    Facturi &f = document(ec, cheie, linii);
    if (raspuns)
        m->mesaj().script(raspuns, QStringLiteral("NIR"));
    QVERIFY(f.SalveazaTOT());
    server::grantRight(srv.dir(), srv.IdUtilizator, QStringLiteral("134"), QStringLiteral("A"), true);

    int intrebari = 0;
    for (const auto &a : m->mesaj().calls())
        if (a.text == QLatin1String("Doriti generarea NIR-ului ? ")) {
            ++intrebari;
            QCOMPARE(a.icon, 32);
            QCOMPARE(a.title, QStringLiteral("NIR"));
        }
    QCOMPARE(intrebari, raspuns ? 1 : 0);
    if (raspuns == CutieMesaj::Da && !drept)
        QCOMPARE(m->mesaj().calls().size(), 2);   // the rights message after the question
    QCOMPARE(text(QStringLiteral("SELECT Transferat FROM CapDocInt WHERE Document = ?"), {cheie}), stare);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}),
             tipNota.isEmpty() ? 0 : 1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}), 0);
    NIR &nir = platform::forms::instance<NIR>();
    if (tipNota.isEmpty()) {
        QVERIFY(!nir.isLoaded());
        QCOMPARE(int(ModulSubrutine::Context().EcCurent), tradedocs::clasaDupaResetare(ec));
        return;
    }
    QCOMPARE(text(QStringLiteral("SELECT [Tip Document] FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}), tipNota);
    // Note lines: goods of kinds 0, 3, 4, 7 only, numbered from 1 over the note.
    QStringList noteLines;
    auto rs = m->legatura().Execute(QStringLiteral("SELECT Crt, [Cod Produs] FROM [Linii Intrari] WHERE IdDocument = ?"
                                                   " ORDER BY Crt"),
                                    {cheie});
    for (; !rs->Eof(); rs->MoveNext())
        noteLines << rs->Fields(0).Value().toString() + QLatin1Char(' ') + rs->Fields(1).Value().toString();
    const QStringList asteptate = ec == 55 ? QStringList{QStringLiteral("1 M0")}
                                           : QStringList{QStringLiteral("1 M0"), QStringLiteral("2 P1")};
    QCOMPARE(noteLines, asteptate);
    // The note form is in front, the editor hidden under it with class 64.
    QVERIFY(nir.isLoaded());
    QCOMPARE(nir.Tag(), QStringLiteral("Facturi"));
    QCOMPARE(nir.lblTipDoc->Caption(), ec == 55 ? QStringLiteral("Aviz") : QStringLiteral("Factura"));
    QCOMPARE(nir.lblDocument->Caption(), cheie);
    QCOMPARE(nir.LiniiNir->Linii()->NumarElemente(), noteLines.size());
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 64);
    QCOMPARE(int(nir.EcV), ec);
    QVERIFY(!f.Visible());
    QVERIFY(aMdiAlba::instance().Enabled());
}

void TestFacturiSalvare::numarNir()
{
    auto &l = m->legatura();
    QCOMPARE(shell::numarNirUrmator(l, 2), QStringLiteral("NIR 1"));
    m->executa(QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, Depozit,"
                              " [Data Intrare Gestiune]) VALUES ('F', 'X 41', 'NIR 41', 2, '2009-03-01'),"
                              " ('F', 'X 9', 'NIR 9', 2, '2009-03-01'), ('F', 'X 500', 'NIR 500', 1, '2009-03-01')"));
    QCOMPARE(shell::numarNirUrmator(l, 2), QStringLiteral("NIR 42"));
    m->executa(QStringLiteral("DELETE FROM [Cap INTRARI] WHERE IdDocument IN ('X 41', 'X 9', 'X 500')"));
}

// ---- lines, header, links --------------------------------------------------------------------

void TestFacturiSalvare::salvareClient()
{
    Facturi &f = document(9, QStringLiteral("FC 100"),
                          {{QStringLiteral("P1"), {}, 2, 10, 3}, {{}, QStringLiteral("O'Brien; 50%"), 0, 0, 0},
                           {QStringLiteral("P3"), {}, 1, 9, 3}});
    (*f.txt)(2)->setText(QStringLiteral("Ion Pop"));
    QVERIFY(f.SalveazaTOT());
    QStringList linii;
    for (auto rs = m->legatura().Execute(QStringLiteral("SELECT Crt, [Cod Produs] FROM Linii_IESIRI WHERE Document = 'FC 100'"
                                                        " ORDER BY Crt"));
         !rs->Eof(); rs->MoveNext())
        linii << rs->Fields(0).Value().toString() + QLatin1Char(' ') + rs->Fields(1).Value().toString();
    QCOMPARE(linii.join(QLatin1Char(',')), QStringLiteral("1 P1,3 P3"));
    QCOMPARE(text(QStringLiteral("SELECT Crt || '|' || [Text] FROM [Linii_Text] WHERE Document = 'FC 100'")),
             QStringLiteral("2|O'Brien; 50%"));
    QCOMPARE(numar(QStringLiteral("SELECT NrEx FROM CAP_IESIRI WHERE Document = 'FC 100'")), 1);
    QCOMPARE(text(QStringLiteral("SELECT DateFactura FROM CAP_IESIRI WHERE Document = 'FC 100'")),
             QStringLiteral("Ion Pop::::::"));
    QCOMPARE(m->valoare(QStringLiteral("SELECT [Valoare Neta] FROM CAP_IESIRI WHERE Document = 'FC 100'")).toDouble(), 29.0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup")), 0);
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 9);
    QVERIFY(f.isLoaded());
    QCOMPARE(f.txtTert->Text(), QString());
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!f.frmAsteapta->isVisible());

    // Loaded again and saved: the text comes back unchanged and the lines are not doubled.
    Facturi &g = m->deschide(9);
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = QStringLiteral("FC 100");
    c.DepozitCurent = 1;
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}),
             0);
    g.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(g.LiniiFacturi->Linii()->Element(2)->Text(), QStringLiteral("O'Brien; 50%"));
    QVERIFY(g.SalveazaTOT());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 100'")), 2);
    QCOMPARE(text(QStringLiteral("SELECT [Text] FROM [Linii_Text] WHERE Document = 'FC 100'")), QStringLiteral("O'Brien; 50%"));
}

// Amounts computed at save are stored as the system writes them, on both engines: 2.5 x 31.1619
// is the double 77.90474999999999 and is stored as 77.90475 wherever it is carried whole (the
// VAT typed, the receipt, the return allocation, the centre rows); the line itself is worth
// 77.90, and so is the document and its receipt note, whose VAT is the lines' own.
void TestFacturiSalvare::sumeScriseCaNumere()
{
    const double impar = 2.5 * 31.1619;
    QCOMPARE(QVariant(impar).toString(), QStringLiteral("77.90474999999999"));
    Facturi &f = document(55, QStringLiteral("SU 1"), {{QStringLiteral("M0"), {}, 2.5, 31.1619, 0}});
    m->mesaj().script(CutieMesaj::Da, QStringLiteral("NIR"));
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(randul(QStringLiteral("SELECT [Valoare Neta], [Valoare TVA] FROM CapDocInt WHERE Document = 'SU 1'")),
             QStringLiteral("77.9|14.8019025"));
    QCOMPARE(randul(QStringLiteral("SELECT [Valoare Neta], [Valoare TVA] FROM [Cap INTRARI] WHERE IdDocument = 'SU 1'")),
             QStringLiteral("77.9|14.801"));

    platform::db::Tranzactie t(m->legatura());
    shell::IncasareFactura i;
    i.numar = QStringLiteral("SU");
    i.data = QDate(2009, 3, 5);
    i.valoare = impar;
    i.tert = QStringLiteral("C1");
    i.factura = QStringLiteral("FC 1");
    i.ecFactura = 9;
    i.totalFactura = impar;
    const QString chitanta = shell::scrieIncasarea(m->legatura(), i);
    QCOMPARE(randul(QStringLiteral("SELECT Valoare, ValIni FROM CapIncasari WHERE Document = ?"), {chitanta}),
             QStringLiteral("77.90475|77.90475"));
    shell::Retur r;
    r.tert = QStringLiteral("C1");
    r.document = QStringLiteral("FC 2");
    r.data = QDate(2009, 3, 5);
    r.clasa = 10;
    r.total = impar;
    shell::scrieAlocareRetur(m->legatura(), r, nullptr);
    shell::scrieCentre(m->legatura(), false, {QStringLiteral("FC 2"), QDate(2009, 3, 5), QStringLiteral("C1"), {}, 10, {}},
                       {{1, QStringLiteral("P1"), {}, 1, QStringLiteral("K1"), QStringLiteral("K2"), impar}});
    QCOMPARE(randul(QStringLiteral("SELECT ValIniI, Suma FROM IncasariDefalcate WHERE NrDocumentIncasare = 'FC 2'")),
             QStringLiteral("77.90475|77.90475"));
    QCOMPARE(text(QStringLiteral("SELECT Valoare FROM YCR WHERE Document = 'FC 2' AND Tip = 1")), QStringLiteral("77.90475"));
}

void TestFacturiSalvare::facturaDinAvizSiCustodie()
{
    // An invoice of class 11 made from the delivery note AV 1.
    m->executa(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES"
                              " ('AV 1', 5, 1, '2009-03-01', 'C1')"));
    Facturi &f = document(11, QStringLiteral("FC 110"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    f.DinAviz = QStringLiteral("AV 1");
    m->executa(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('AV 1', 1, ?)"),
               {ModulSubrutine::Sesiune().NumeCalculator});
    f.cmd_Click(1);
    QCOMPARE(numar(QStringLiteral("SELECT EC FROM CAP_IESIRI WHERE Document = 'AV 1'")), 7);
    QCOMPARE(text(QStringLiteral("SELECT DocP || '>' || DocT FROM RelatedF WHERE DocT = 'FC 110'")), QStringLiteral("AV 1>FC 110"));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup")), 0);
    QVERIFY(!f.isLoaded());
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 5);
    QApplication::processEvents();
    f.DinAviz.clear();

    // A custody note whose box says depot 3: DepCust 3, and the goods enter depot 3.
    const double inainte = m->valoare(QStringLiteral("SELECT coalesce(sum(Stoc), 0) FROM [3] WHERE COD = 'P1'")).toDouble();
    Facturi &g = document(70, QStringLiteral("AV 70"), {{QStringLiteral("P1"), {}, 4, 10, 3}});
    (*g.cmbDepozit)(1)->clear();
    (*g.cmbDepozit)(1)->addItem(QStringLiteral("3-Custodie"));
    (*g.cmbDepozit)(1)->setListIndex(0);
    QVERIFY(g.SalveazaTOT());
    QCOMPARE(numar(QStringLiteral("SELECT DepCust FROM CAP_IESIRI WHERE Document = 'AV 70'")), 3);
    QCOMPARE(m->valoare(QStringLiteral("SELECT Stoc FROM [3] WHERE COD = 'P1'")).toDouble(), inainte + 4);
}

void TestFacturiSalvare::drumulScurt()
{
    // New, nothing marked changed, a count in txt(1): only the commit and the release.
    Facturi &f = document(9, QStringLiteral("FC 120"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    (*f.txt)(1)->setText(QStringLiteral("2"));
    for (int i = 1; i <= 9; ++i)
        (*f.txt)(i)->setDataChanged(false);
    f.DataInv->setDataChanged(false);
    f.LiniiFacturi->Linii()->setModificat(false);
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 120'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup")), 0);
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, QStringLiteral("FC 120"));
    QCOMPARE(f.txtTert->Text(), QStringLiteral("C1"));
    // The same document stored and unchanged takes the full save.
    ModulSubrutine::Context().InModificare = true;
    f.PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
    m->executa(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('FC 120', 1, ?)"),
               {ModulSubrutine::Sesiune().NumeCalculator});
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 120'")), 1);
    QCOMPARE(f.txtTert->Text(), QString());
}

// A quantity of 0 is a quantity like any other: lines with a product and 0 (a pick alone, a return
// of nothing) are saved as they were entered, without a word. A number that cannot be read
// never gets that far: the cell refuses it as it is typed. A blank line goes silently.
void TestFacturiSalvare::liniiFaraCantitate_data()
{
    QTest::addColumn<int>("clasa");
    QTest::addColumn<QList<Linie>>("linii");
    QTest::addColumn<bool>("modificat");
    QTest::addColumn<int>("salvate");
    const Linie p1{QStringLiteral("P1"), {}, 0, 10, 0}, p2{QStringLiteral("P2"), {}, 0, 5, 0};
    const Linie p2cu{QStringLiteral("P2"), {}, 3, 5, 0}, text{{}, QStringLiteral("nota"), 0, 0, 100}, gol{{}, {}, 0, 0, 100};
    QTest::newRow("client pick alone") << 9 << QList<Linie>{p1} << false << 1;
    QTest::newRow("client none with quantity") << 9 << QList<Linie>{text, p1, p2} << true << 2;
    QTest::newRow("supplier pick alone") << 59 << QList<Linie>{p1} << false << 1;
    QTest::newRow("one with quantity") << 9 << QList<Linie>{p1, p2cu} << true << 2;
    QTest::newRow("blank last line") << 9 << QList<Linie>{p2cu, gol} << true << 1;
}

void TestFacturiSalvare::liniiFaraCantitate()
{
    QFETCH(int, clasa);
    QFETCH(QList<Linie>, linii);
    QFETCH(bool, modificat);
    QFETCH(int, salvate);
    static int n = 0;
    const QString cheie = QStringLiteral("FLC %1").arg(++n);
    Facturi &f = document(clasa, cheie, linii);
    f.LiniiFacturi->Linii()->setModificat(modificat);
    f.frmTrans->show();
    QVERIFY(f.SalveazaTOT());
    const QString tabel = clasa == 9 ? QStringLiteral("Linii_IESIRI") : QStringLiteral("[Linii DocInt]");
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM ") + tabel + QStringLiteral(" WHERE Document = ?"), {cheie}), salvate);
    QVERIFY(m->mesaj().calls().isEmpty() || !m->ultimulMesaj().contains(QStringLiteral("cantitate")));
}

// A return whose one line has the quantity 0 (its total 0) is saved by "Salveaza document" at
// once, its line as entered and one "NEREPARTIZAT" allocation of 0, with no popup and no word;
// its lock goes with the save.
void TestFacturiSalvare::returDeTotal0_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("linii");
    QTest::addColumn<QString>("alocari");
    QTest::newRow("client return") << 10 << "Linii_IESIRI"
                                   << "SELECT NrDocumentIncasat, Suma FROM IncasariDefalcate WHERE NrDocumentIncasare = ?";
    QTest::newRow("supplier return") << 60 << "[Linii DocInt]"
                                     << "SELECT NrDocumentPlatit, Suma FROM PlatiDefalcate WHERE NrDocumentPlata = ?";
}

void TestFacturiSalvare::returDeTotal0()
{
    QFETCH(int, ec);
    QFETCH(QString, linii);
    QFETCH(QString, alocari);
    const QString cheie = QStringLiteral("RZ %1").arg(ec);
    const int popupuri = FakeFereastraCautare::created();
    Facturi &f = document(ec, cheie, {{QStringLiteral("P1"), {}, 0, 10, 0}});
    QCOMPARE(f.txtVAlTOT->Valoare(), 0.0);
    f.cmd_Click(1);
    QVERIFY2(m->mesaj().calls().isEmpty(), qPrintable(m->ultimulMesaj()));
    QCOMPARE(FakeFereastraCautare::created(), popupuri);
    QCOMPARE(randul(QStringLiteral("SELECT [Cod Produs], Cantitatea FROM %1 WHERE Document = ?").arg(linii), {cheie}),
             QStringLiteral("P1|0"));
    QCOMPARE(randul(alocari, {cheie}), QStringLiteral("NEREPARTIZAT|0"));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}), 0);
    QVERIFY(aMdiAlba::instance().Enabled());
}

// A save the engine refuses tells the user what to change, never the engine's words; the
// document stays open and locked.
void TestFacturiSalvare::esecSpusInCuvinteleNoastre_data()
{
    QTest::addColumn<QStringList>("pregatire");
    QTest::addColumn<QStringList>("refacere");
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("constraint") << QStringList{"CREATE UNIQUE INDEX unic ON Linii_IESIRI (Document) WHERE Document LIKE 'FESEC%'"}
                                << QStringList{"DROP INDEX unic"} << QStringLiteral("codul exista deja");
    // SQLite's file may grow by no page; a PostgreSQL server out of disk answers the lines'
    // insert with its disk-full code.
    const QString plin = QStringLiteral("Discul serverului este plin. Eliberati spatiu pe disc si incercati din nou.");
    if (pePostgres()) {
        const fixtures::RefuzServer r = refuza(QStringLiteral("INSERT"), QStringLiteral("Linii_IESIRI"),
                                               QStringLiteral("new.Document LIKE 'FESEC%'"),
                                               QStringLiteral("could not extend file"), QStringLiteral("disk_full"));
        QTest::newRow("disk full") << r.pune << r.scoate << plin;
    } else
        QTest::newRow("disk full") << QStringList{"PRAGMA max_page_count = 1"}
                                   << QStringList{"PRAGMA max_page_count = 1073741823"} << plin;
}

void TestFacturiSalvare::esecSpusInCuvinteleNoastre()
{
    QFETCH(QStringList, pregatire);
    QFETCH(QStringList, refacere);
    QFETCH(QString, mesaj);
    static int n = 0;
    const QString cheie = QStringLiteral("FESEC %1").arg(++n);
    // Long names, so the lines need pages of their own.
    QList<Linie> linii;
    for (int i = 1; i <= 20; ++i)
        linii.append({QStringLiteral("P1"), {}, 1, 10, 0});
    Facturi &f = document(9, cheie, linii);
    for (int i = 1; i <= 20; ++i)
        f.LiniiFacturi->Linii()->Element(i)->setDenumireProdus(QString(2000, QLatin1Char('d')));
    fixtures::executaToate(m->legatura(), pregatire);
    const bool salvat = f.SalveazaTOT();
    fixtures::executaToate(m->legatura(), refacere);
    QVERIFY(!salvat);
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Eroare"));
    QCOMPARE(m->ultimulMesaj(), mesaj);
    for (const char *cuvant : {"constraint", "locked", "disk", "FOREIGN KEY", "UNIQUE", "full", "SQLITE"})
        QVERIFY2(!m->ultimulMesaj().contains(QLatin1String(cuvant), Qt::CaseInsensitive), cuvant);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = ?"), {cheie}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}), 1);
    QVERIFY(aMdiAlba::instance().Enabled());
}

void TestFacturiSalvare::esecLaMijloc()
{
    // The header update fails after the lines were written: all of it rolls back.
    const fixtures::RefuzServer antet = refuza(QStringLiteral("UPDATE"), QStringLiteral("CAP_IESIRI"),
                                               QStringLiteral("new.Document = 'FC 130'"), QStringLiteral("disc plin"));
    fixtures::executaToate(m->legatura(), antet.pune);
    Facturi &f = document(9, QStringLiteral("FC 130"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    QVERIFY(!f.SalveazaTOT());
    fixtures::executaToate(m->legatura(), antet.scoate);
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Eroare"));
    QVERIFY(m->ultimulMesaj().contains(QStringLiteral("disc plin")));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 130'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FC 130'")), 1);
    QVERIFY(f.isLoaded());
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, QStringLiteral("FC 130"));
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!f.frmAsteapta->isVisible());

    // The last step, the lock's release, fails: the lock and its heartbeat stay.
    ModulSubrutine::ReiaSesiunea();
    const fixtures::RefuzServer eliberare = refuza(QStringLiteral("DELETE"), QStringLiteral("Lockup"),
                                                   QStringLiteral("old.Document = 'FC 130'"), QStringLiteral("disc plin"));
    fixtures::executaToate(m->legatura(), eliberare.pune);
    QVERIFY(!f.SalveazaTOT());
    fixtures::executaToate(m->legatura(), eliberare.scoate);
    QVERIFY(m->ultimulMesaj().contains(QStringLiteral("disc plin")));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 130'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FC 130'")), 1);
    QVERIFY(ModulSubrutine::SesiuneActiva());

    // Saved: the lock went with the save, the heartbeat stopped.
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 130'")), 1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FC 130'")), 0);
    QVERIFY(!ModulSubrutine::SesiuneActiva());
}

// The server ends the editor's session while the save writes its lines (an administrator's
// kill, a cut network): the save says the connection is lost, nothing of it is kept, and the
// editor stays open on its lines for the user to save again once connected.
void TestFacturiSalvare::legaturaPierdutaLaMijloc()
{
    if (!pePostgres())
        QSKIP("a session ended by the server: the embedded file has no server session to lose");
    platform::db::Legatura &editorului = m->legatura();
    Facturi &f = document(9, QStringLiteral("FC 150"),
                          {{QStringLiteral("P1"), {}, 2, 10, 3}, {QStringLiteral("P2"), {}, 1, 5, 3}});
    platform::db::Legatura alta;
    alta.Open(editorului.ConnectionString());
    const QVariant pid = m->valoare(QStringLiteral("SELECT pg_backend_pid()"));

    // The second connection ends the editor's session just before its first line is written.
    struct TaieLaPrimaLinie : platform::db::StatementObserver {
        platform::db::Legatura &alta;
        QVariant pid;
        bool taiat = false;
        TaieLaPrimaLinie(platform::db::Legatura &a, QVariant p) : alta(a), pid(std::move(p)) {}
        void beforeStatement(const QString &sql, const QVariantList &) override
        {
            if (taiat || !sql.startsWith(QLatin1String("INSERT INTO Linii_IESIRI"), Qt::CaseInsensitive))
                return;
            taiat = true;
            alta.Execute(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER), 10000)"), {pid});
        }
    } taie(alta, pid);
    editorului.addStatementObserver(&taie);
    const bool salvat = f.SalveazaTOT();
    editorului.removeStatementObserver(&taie);
    QVERIFY(taie.taiat);

    QVERIFY(!salvat);
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Eroare"));
    QVERIFY2(m->ultimulMesaj().startsWith(QStringLiteral("Legatura cu serverul ")) &&
                 m->ultimulMesaj().contains(QStringLiteral(" s-a pierdut. Ce nu a fost salvat nu s-a scris")),
             qPrintable(m->ultimulMesaj()));
    // Nothing written: no line, the header as the numbering left it.
    const auto unu = [&](const QString &sql) {
        return alta.Execute(sql, QVariantList{QStringLiteral("FC 150")})->Fields(0).Value();
    };
    QCOMPARE(unu(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = ?")).toInt(), 0);
    QCOMPARE(unu(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = ? AND [Valoare Neta] IS NULL")).toInt(), 1);
    // The editor still holds the document.
    QVERIFY(f.isLoaded());
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, QStringLiteral("FC 150"));
    QCOMPARE(f.txtTert->Text(), QStringLiteral("C1"));
    QCOMPARE(f.LiniiFacturi->Linii()->NumarElemente(), 2);
    QCOMPARE(f.LiniiFacturi->Linii()->Element(2)->CodProdus(), QStringLiteral("P2"));
    QVERIFY(aMdiAlba::instance().Enabled());

    // Connected again, the same editor saves the document whole.
    editorului.Close();
    editorului.Open();
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(unu(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = ?")).toInt(), 2);
}

// ---- the depot's live stock of a supplier document -------------------------------------------

// A line of 4 entered through the grid moves the depot's stock once: at line entry for what
// enters without a receipt note (kind 1) and for what a return takes, through the note's rows
// for the rest. Saved, the stock shows the document once; deleted (its note first), and left
// unsaved, the stock is back where it started.
void TestFacturiSalvare::stoculDocumentelorFurnizor_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<int>("fel");
    QTest::addColumn<int>("nir");           // the answer to the note question, 0: not asked
    QTest::addColumn<double>("laIntroducere");
    QTest::addColumn<double>("salvat");
    QTest::newRow("59 kind 0 with its note") << 59 << "M0" << 0 << int(CutieMesaj::Da) << 0.0 << 4.0;
    QTest::newRow("59 kind 0 without a note") << 59 << "M0" << 0 << int(CutieMesaj::Nu) << 0.0 << 0.0;
    QTest::newRow("59 kind 1") << 59 << "K1" << 1 << 0 << 4.0 << 4.0;
    QTest::newRow("55 kind 3 with its note") << 55 << "P1" << 3 << int(CutieMesaj::Da) << 0.0 << 4.0;
    QTest::newRow("55 kind 1") << 55 << "K1" << 1 << 0 << 4.0 << 4.0;
    QTest::newRow("60 return kind 0") << 60 << "M0" << 0 << 0 << -4.0 << -4.0;
    QTest::newRow("56 return kind 1") << 56 << "K1" << 1 << 0 << -4.0 << -4.0;
}

void TestFacturiSalvare::stoculDocumentelorFurnizor()
{
    QFETCH(int, ec);
    QFETCH(QString, cod);
    QFETCH(int, fel);
    QFETCH(int, nir);
    QFETCH(double, laIntroducere);
    QFETCH(double, salvat);
    m->executa(QStringLiteral("INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MF', 1) ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs],"
                              " TVA, [Pret Vanzare], Inactiv) VALUES ('K1', 'Cherestea', 'MF', 'SG1', 19, 30, 0)"
                              " ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("UPDATE [1] SET Stoc = 10, R = 0 WHERE COD = ?"), {cod});
    const auto stoc = [&] {
        return m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = ?"), {cod}).toDouble() - 10;
    };
    static int urmatorul = 700;
    // The document started as the keys start it, one line of 4 typed into the grid.
    const auto introdu = [&]() -> Facturi & {
        Facturi &f = m->deschide(ec);
        incepeDocumentul(f, ec, ++urmatorul);
        f.LiniiFacturi->PuneLinie(cod, QStringLiteral("Produs"), 0, 10, 0, 0, 19, quint8(fel), false);
        platform::linegrids::LineGridDriver(*f.LiniiFacturi).setQuantity(1, 4);
        return f;
    };

    // Left unsaved: the stock its line moved goes back.
    {
        Facturi &f = introdu();
        QVERIFY(f.DocumentPornit());
        QCOMPARE(f.LiniiFacturi->Linii()->Element(1)->Cantitate(), 4.0);
        QCOMPARE(stoc(), laIntroducere);
        apasa([&](int &k, int s) { f.txtTert_KeyDown(k, s); }, vbKey::Escape);
        QCOMPARE(stoc(), 0.0);
    }

    Facturi &f = introdu();
    QVERIFY(f.DocumentPornit());
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    QCOMPARE(stoc(), laIntroducere);
    f.txtCodFiscal->setCaption(QStringLiteral("RO9"));
    f.lblDataDocument->setCaption(QStringLiteral("15/03/2009"));
    f.txtX->setValoare(7.6);
    f.txtVAlTOT->setValoare(47.6);
    m->mesaj().clear();
    if (nir)
        m->mesaj().script(nir, QStringLiteral("NIR"));
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM [Linii DocInt] WHERE Document = ?"), {cheie}), 1);
    QCOMPARE(stoc(), salvat);

    // Deleted: the receipt note first, as the browser refuses the document while it has one,
    // then the document itself through the server.
    if (nir == CutieMesaj::Da) {
        QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM [Linii Intrari] WHERE IdDocument = ?"), {cheie}), 1);
        m->executa(QStringLiteral("DELETE FROM [Linii Intrari] WHERE IdDocument = ?"), {cheie});
        m->executa(QStringLiteral("DELETE FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie});
        m->executa(QStringLiteral("UPDATE CapDocInt SET Transferat = 'N' WHERE Document = ?"), {cheie});
    }
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = cheie;
    c.EcCurent = quint8(ec);
    c.DepozitCurent = 1;
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 11, .Client = QStringLiteral("F1")}), 0);
    ModulSubrutine::ElibereazaDocument();
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CapDocInt WHERE Document = ?"), {cheie}), 0);
    QCOMPARE(stoc(), 0.0);
    if (platform::forms::instance<NIR>().isLoaded()) {
        platform::forms::instance<NIR>().setTag(QStringLiteral("Facturi"));
        platform::forms::instance<NIR>().Unload();
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestFacturiSalvare test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_facturi_salvare.moc"
