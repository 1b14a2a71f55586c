// The trade editor's save on a fixture server: the receipt-note state and question, the lines,
// header and links written, the cash receipt, refusals and failures leaving nothing behind, the
// attached service invoice, return allocations, the commands, and several computers (separate
// processes) numbering notes and receipts and locking one service invoice at once.
#include "tradedocstestsupport.h"
#include "tests/fixtures/refuzserver.h"

#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/components/listaalocari.h"
#include "platform/db/tranzactie.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniireceptie.h"
#include "platform/reports/randare.h"
#include "server/provisioning.h"
#include "shell/documentlock.h"
#include "shell/salvaredocument.h"
#include "shell/tiparire.h"
#include "tradedocs/nir.h"

#include <QApplication>
#include <QProcess>
#include <cstdio>

using namespace tradedocstest;
using platform::components::CutieMesaj;

namespace {

struct Linie {
    QString cod;   // empty: a text line
    QString text;
    double cantitate = 0;
    double pret = 0;
    int fel = 0;
};

// Another computer (VELMORA_COMPUTER) on the same folder: waits for "go", then does `ce` once
// and prints its result.
int alDoileaCalculator(const QString &folder, const QString &ce)
{
    ModulSubrutine::AflaNumeCalculator();
    clienttest::conecteaza(folder, ModulSubrutine::Sesiune().NumeCalculator);
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    const QString eu = ModulSubrutine::Sesiune().NumeCalculator;
    std::printf("ready\n");
    std::fflush(stdout);
    char linie[64];
    if (!std::fgets(linie, sizeof linie, stdin))
        return 1;
    QString rezultat;
    try {
        if (ce == QLatin1String("nir")) {
            platform::db::Tranzactie t(l);
            shell::AntetNir a;
            a.tipDocument = QStringLiteral("F");
            a.idDocument = QStringLiteral("SURSA ") + eu;
            a.numar = shell::numarNirUrmator(l, 1);
            a.dataDocument = QDate(2009, 3, 5);
            a.depozit = 1;
            shell::scrieNir(l, a, {{QStringLiteral("P3"), QStringLiteral("Unt"), 2, 1, 19}});
            t.commit();
            rezultat = a.numar;
        } else if (ce == QLatin1String("incasare")) {
            platform::db::Tranzactie t(l);
            shell::IncasareFactura i;
            i.numar = eu;
            i.data = QDate(2009, 3, 5);
            i.valoare = 10;
            i.tert = QStringLiteral("C1");
            i.factura = QStringLiteral("FACT ") + eu;
            i.ecFactura = 9;
            rezultat = shell::scrieIncasarea(l, i);
            t.commit();
        } else {
            const auto r = shell::blocheazaFacturaServicii(l, QStringLiteral("FS 1"), 100, 19, eu);
            rezultat = r == shell::FacturaServicii::Blocata ? QStringLiteral("blocata") : QStringLiteral("ocupata");
        }
    } catch (const platform::Eroare &e) {
        rezultat = QStringLiteral("eroare ") + e.Descriere;
    }
    std::printf("%s\n", qPrintable(rezultat));
    std::fflush(stdout);
    return 0;
}

}  // namespace

Q_DECLARE_METATYPE(Linie)

class TestFacturiSalvare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void stari_data();
    void stari();
    void numarNir();
    void salvareClient();
    void sumeScriseCaNumere();
    void facturaDinAvizSiCustodie();
    void drumulScurt();
    void liniiFaraCantitate_data();
    void liniiFaraCantitate();
    void chitanta();
    void chitantaIanuarieSiFaraNumar();
    void chitantaNumarTinutDeOCheieCuLitereMici();
    void esecLaMijloc();
    void legaturaPierdutaLaMijloc();
    void esecSpusInCuvinteleNoastre_data();
    void esecSpusInCuvinteleNoastre();
    void facturaServicii_data();
    void facturaServicii();
    void retururi();
    void returPesteSold_data();
    void returPesteSold();
    void comenziSiTiparire();
    void calculatoareDiferite();
    void stoculDocumentelorFurnizor_data();
    void stoculDocumentelorFurnizor();

private:
    // A document numbered and locked by this computer, as Start leaves it, with the lines in the
    // grid's collection. Supplier classes in CapDocInt, client classes in CAP_IESIRI.
    Facturi &document(int ec, const QString &cheie, const QList<Linie> &linii, const QDate &data = QDate(2009, 3, 5),
                      const QString &tert = {});
    int numar(const QString &sql, const QVariantList &v = {}) { return m->valoare(sql, v).toInt(); }
    QString text(const QString &sql, const QVariantList &v = {}) { return m->valoare(sql, v).toString(); }
    // The first row's fields joined by '|', each as QVariant writes it: amounts the same on
    // every engine (119, not 119.0).
    QString randul(const QString &sql, const QVariantList &v = {})
    {
        auto rs = m->legatura().Execute(sql, v);
        QStringList campuri;
        for (int i = 0; !rs->Eof() && i < rs->Fields().Count(); ++i)
            campuri << rs->Fields(i).Value().toString();
        return campuri.join(QLatin1Char('|'));
    }

    bool pePostgres() { return m->legatura().motor() == platform::db::Motor::PostgreSQL; }
    fixtures::RefuzServer refuza(const QString &eveniment, const QString &tabel, const QString &cand,
                                 const QString &text, const QString &codPg = {})
    {
        return fixtures::refuzPrinTriger(m->legatura().motor(), eveniment, tabel, cand, text, codPg);
    }
    std::unique_ptr<Mediu> m;
};

void TestFacturiSalvare::initTestCase()
{
    m = std::make_unique<Mediu>();
    for (const char *sql : {
             "INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii], Furnizor,"
             " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], Transferat, NC) VALUES"
             " ('FS 1', 59, 1, '2009-03-01', '2009-03-01', 'F1', 'Beta SA', 100, 19, 'S', 0)",
             "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Client, [Denumire Client],"
             " [Valoare Neta], [Valoare TVA]) VALUES"
             " ('FC 1', 9, 1, '2009-03-01', '2009-03-01', 'C1', 'Alfa SRL', 100, 19),"
             " ('FC 2', 9, 1, '2009-03-02', '2009-03-02', 'C1', 'Alfa SRL', 50, 9.5)",
         })
        m->executa(QString::fromLatin1(sql));
}

void TestFacturiSalvare::cleanupTestCase() { m.reset(); }

void TestFacturiSalvare::init()
{
    m->inainte();
    m->mesaj().setDefaultAnswer(CutieMesaj::Nu);
}

void TestFacturiSalvare::cleanup()
{
    m->dupa();
    if (platform::forms::instance<NIR>().isLoaded()) {
        platform::forms::instance<NIR>().setTag(QStringLiteral("Facturi"));
        platform::forms::instance<NIR>().Unload();
    }
}

Facturi &TestFacturiSalvare::document(int ec, const QString &cheie, const QList<Linie> &linii, const QDate &data,
                                      const QString &tertDat)
{
    Facturi &f = m->deschide(ec);
    const bool client = tradedocs::clasaClient(ec);
    const QString tert = !tertDat.isEmpty() ? tertDat : client ? QStringLiteral("C1") : QStringLiteral("F1");
    const QString denumire = client ? QStringLiteral("Alfa SRL") : QStringLiteral("Beta SA");
    m->executa(client ? QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii],"
                                       " Client, [Denumire Client]) VALUES (?, ?, 1, ?, ?, ?, ?)")
                      : QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii],"
                                       " Furnizor, [Denumire Furnizor]) VALUES (?, ?, 1, ?, ?, ?, ?)"),
               {cheie, ec, data, data, tert, denumire});
    m->executa(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES (?, 1, ?)"),
               {cheie, ModulSubrutine::Sesiune().NumeCalculator});
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = cheie;
    c.DepozitCurent = 1;
    c.DataDocCurent = data;
    c.DataPlatiiCurenta = data;
    c.EcCurent = quint8(ec);
    f.txtTert->setText(tert);
    f.txtClient->setCaption(denumire);
    f.txtCodFiscal->setCaption(QStringLiteral("RO9"));
    f.txtAgent->setText(QStringLiteral("Mihai"));
    f.txtAgent->setTag(QStringLiteral("5"));
    f.lblDataDocument->setCaption(data.toString(QStringLiteral("dd/MM/yyyy")));
    auto colectie = f.LiniiFacturi->Linii();
    int crt = 0;
    double net = 0;
    for (const Linie &l : linii) {
        colectie->Adauga(++crt, l.text, l.cod, l.cod.isEmpty() ? QString() : QStringLiteral("Produs ") + l.cod,
                         l.cantitate, l.pret, 0, 19, quint8(l.fel), 0, QString());
        net += l.cantitate * l.pret;
    }
    colectie->setModificat(true);
    // The totals as the grid reports them (its lines to the cent); the VAT box as typed.
    f.txtVAlNet->setValoare(colectie->TotalNet());
    f.txtX->setValoare(net * 0.19);
    f.txtVAlTOT->setValoare(colectie->TotalNet() + net * 0.19);
    m->mesaj().clear();
    return f;
}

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
    QCOMPARE(ModulSubrutine::IncepeDocument(10, 0, QString(), QString(), 0, QString(), 0, 0, QString(), 0, QString(),
                                            QString(), QString(), 0, QString(), 0),
             0);
    g.IncarcaAviz();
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
    m->executa(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('FC 120', 1, ?)"),
               {ModulSubrutine::Sesiune().NumeCalculator});
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 120'")), 1);
    QCOMPARE(f.txtTert->Text(), QString());
}

// Lines with a product and none with a quantity (a pick alone, quantities refused): the save is
// refused aloud, the header keeps no lines and the document stays locked, the quantity of the
// first such line focused. One line with a quantity saves them all; a blank line goes silently.
void TestFacturiSalvare::liniiFaraCantitate_data()
{
    QTest::addColumn<int>("clasa");
    QTest::addColumn<QList<Linie>>("linii");
    QTest::addColumn<bool>("modificat");
    QTest::addColumn<QString>("mesaj");   // empty: saved without a word
    QTest::addColumn<int>("salvate");
    const QString cere = QStringLiteral("\r\nIntroduceti cantitatea sau stergeti linia.\r\nDocumentul nu a fost salvat.");
    const Linie p1{QStringLiteral("P1"), {}, 0, 10, 0}, p2{QStringLiteral("P2"), {}, 0, 5, 0};
    const Linie p2cu{QStringLiteral("P2"), {}, 3, 5, 0}, text{{}, QStringLiteral("nota"), 0, 0, 100}, gol{{}, {}, 0, 0, 100};
    QTest::newRow("client pick alone") << 9 << QList<Linie>{p1} << false << QStringLiteral("Linia 1 nu are cantitate.") + cere << 0;
    QTest::newRow("client none with quantity") << 9 << QList<Linie>{text, p1, p2} << true
                                                << QStringLiteral("Liniile 2, 3 nu au cantitate.") + cere << 0;
    QTest::newRow("supplier pick alone") << 59 << QList<Linie>{p1} << false << QStringLiteral("Linia 1 nu are cantitate.") + cere << 0;
    QTest::newRow("one with quantity") << 9 << QList<Linie>{p1, p2cu} << true << QString() << 2;
    QTest::newRow("blank last line") << 9 << QList<Linie>{p2cu, gol} << true << QString() << 1;
}

void TestFacturiSalvare::liniiFaraCantitate()
{
    QFETCH(int, clasa);
    QFETCH(QList<Linie>, linii);
    QFETCH(bool, modificat);
    QFETCH(QString, mesaj);
    QFETCH(int, salvate);
    static int n = 0;
    const QString cheie = QStringLiteral("FLC %1").arg(++n);
    Facturi &f = document(clasa, cheie, linii);
    f.LiniiFacturi->Linii()->setModificat(modificat);
    f.frmTrans->show();
    QCOMPARE(f.SalveazaTOT(), mesaj.isEmpty());
    const QString tabel = clasa == 9 ? QStringLiteral("Linii_IESIRI") : QStringLiteral("[Linii DocInt]");
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM ") + tabel + QStringLiteral(" WHERE Document = ?"), {cheie}), salvate);
    if (mesaj.isEmpty()) {
        QVERIFY(m->mesaj().calls().isEmpty() || !m->ultimulMesaj().contains(QStringLiteral("cantitate")));
        return;
    }
    QCOMPARE(m->ultimulMesaj(), mesaj);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}), 1);
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(f.frmTrans->isHidden());
    QCOMPARE(f.LiniiFacturi->LinieCurenta(), linii.size() == 1 ? 1 : 2);
    QCOMPARE(f.LiniiFacturi->ColoanaCurenta(), 2);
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

// ---- cash receipt ----------------------------------------------------------------------------

namespace {
void cuChitanta(Facturi &f, const QString &numar, double valoare)
{
    // As the end of lines leaves it for a series "Cu chitante".
    f.strCasierieId = QStringLiteral("1");
    f.txtNumar->setText(numar);
    f.txtValoare->setValoare(valoare);
    f.txtCasierie->setText(QStringLiteral("Casa 1"));
}
}  // namespace

void TestFacturiSalvare::chitanta()
{
    Facturi &f = document(9, QStringLiteral("FCH 1"), {{QStringLiteral("P1"), {}, 10, 10, 3}});
    cuChitanta(f, QStringLiteral("77"), 119);
    f.puneChitanta(true, QString());
    QVERIFY(f.SalveazaTOT());
    const QString cheie = text(QStringLiteral("SELECT ChitantaId FROM CAP_IESIRI WHERE Document = 'FCH 1'"));
    QCOMPARE(cheie, QStringLiteral("INCASARE 03051"));
    QCOMPARE(randul(QStringLiteral("SELECT DocumentTert, EC, Valoare, Tert FROM CapIncasari WHERE Document = ?"), {cheie}),
             QStringLiteral("77|111|119|C1"));
    QCOMPARE(randul(QStringLiteral("SELECT NrDocumentIncasat, Suma FROM IncasariDefalcate WHERE NrDocumentIncasare = ?"),
                  {cheie}),
             QStringLiteral("FCH 1|119"));

    // Saved again: the stored receipt and its allocation are replaced, the payment counted once.
    Facturi &g = document(9, QStringLiteral("FCH 2"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    m->executa(QStringLiteral("DELETE FROM CAP_IESIRI WHERE Document = 'FCH 2'"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("FCH 1");
    ModulSubrutine::Context().InModificare = true;
    m->executa(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('FCH 1', 1, ?)"),
               {ModulSubrutine::Sesiune().NumeCalculator});
    cuChitanta(g, QStringLiteral("77"), 100);
    g.puneChitanta(true, cheie);
    QVERIFY(g.SalveazaTOT());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CapIncasari WHERE DataDoc = '2009-03-05'")), 1);
    QCOMPARE(m->valoare(QStringLiteral("SELECT sum(Suma) FROM IncasariDefalcate WHERE NrDocumentIncasat = 'FCH 1'")).toDouble(),
             100.0);
}

void TestFacturiSalvare::chitantaIanuarieSiFaraNumar()
{
    // 15 January: the numbers of 15 January 2010 (same keys) are taken too.
    m->executa(QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Valoare, Validat, Tert,"
                              " TipValuta, CursValutar, Contat) VALUES"
                              " ('INCASARE 01151', 'A', '2009-01-15', 111, 1, 0, 'C2', 'ROL', 1, 0),"
                              " ('INCASARE 01152', 'B', '2010-01-15', 111, 1, 0, 'C2', 'ROL', 1, 0)"));
    Facturi &f = document(9, QStringLiteral("FCH 3"), {{QStringLiteral("P1"), {}, 1, 10, 3}}, QDate(2009, 1, 15));
    cuChitanta(f, QStringLiteral("5"), 11.9);
    f.puneChitanta(true, QString());
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(text(QStringLiteral("SELECT ChitantaId FROM CAP_IESIRI WHERE Document = 'FCH 3'")), QStringLiteral("INCASARE 01153"));

    // No number left for the day: a message after the rollback, nothing written, still locked.
    m->executa(QStringLiteral("CREATE TEMP TABLE nr_pastrat AS SELECT M FROM NR"));
    m->executa(QStringLiteral("DELETE FROM NR WHERE CAST(M AS INTEGER) > 3"));
    Facturi &g = document(9, QStringLiteral("FCH 4"), {{QStringLiteral("P1"), {}, 1, 10, 3}}, QDate(2009, 1, 15));
    cuChitanta(g, QStringLiteral("6"), 11.9);
    g.puneChitanta(true, QString());
    QVERIFY(!g.SalveazaTOT());
    m->executa(QStringLiteral("INSERT INTO NR (M) SELECT M FROM nr_pastrat WHERE true ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("DROP TABLE nr_pastrat"));
    QVERIFY(m->ultimulMesaj().startsWith(QStringLiteral("Nu mai exista numere libere")));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FCH 4'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FCH 4'")), 1);
    QVERIFY(g.isLoaded());
    QCOMPARE(g.txtTert->Text(), QStringLiteral("C1"));
    QVERIFY(aMdiAlba::instance().Enabled());
}

// Keys compare without case: a number held by a key in small letters (entered on another day)
// is not free.
void TestFacturiSalvare::chitantaNumarTinutDeOCheieCuLitereMici()
{
    m->executa(QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Valoare, Validat, Tert,"
                              " TipValuta, CursValutar, Contat) VALUES"
                              " ('incasare 03061', 'A', '2009-03-04', 111, 1, 0, 'C2', 'ROL', 1, 0)"));
    Facturi &f = document(9, QStringLiteral("FCH 5"), {{QStringLiteral("P1"), {}, 1, 10, 3}}, QDate(2009, 3, 6));
    cuChitanta(f, QStringLiteral("8"), 11.9);
    f.puneChitanta(true, QString());
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(text(QStringLiteral("SELECT ChitantaId FROM CAP_IESIRI WHERE Document = 'FCH 5'")), QStringLiteral("INCASARE 03062"));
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

// ---- the attached service invoice ------------------------------------------------------------

void TestFacturiSalvare::facturaServicii_data()
{
    QTest::addColumn<QString>("caz");
    QTest::addColumn<bool>("salvat");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<QString>("transport");   // the note's [Document Transport]
    QTest::addColumn<QString>("stareFS");
    QTest::newRow("picked and free") << "liber" << true << "" << "FS 1" << "R";
    QTest::newRow("typed by hand") << "tastat" << true << "" << "" << "S";
    QTest::newRow("held elsewhere") << "blocat" << false << "Factura de servicii se modifica!\r\nReveniti!" << "" << "S";
    QTest::newRow("VAT changed") << "tva" << false << "Factura de servicii a fost modificata.Reselectati documentul!" << ""
                                 << "S";
}

void TestFacturiSalvare::facturaServicii()
{
    QFETCH(QString, caz);
    QFETCH(bool, salvat);
    QFETCH(QString, mesaj);
    QFETCH(QString, transport);
    QFETCH(QString, stareFS);
    m->executa(QStringLiteral("UPDATE CapDocInt SET Transferat = 'S' WHERE Document = 'FS 1'"));
    const QString cheie = QStringLiteral("FSV ") + caz;
    Facturi &f = document(55, cheie, {{QStringLiteral("M0"), {}, 2, 50, 0}});
    (*f.txt)(9)->setText(QStringLiteral("FS 1"));
    (*f.txt)(9)->setDataChanged(caz == QLatin1String("tastat"));
    f.ValServ->setValoare(100);
    f.TvaServicii = caz == QLatin1String("tva") ? 20 : 19;
    if (caz == QLatin1String("blocat"))
        m->executa(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('FS 1', 0, 'PC2')"));
    m->mesaj().script(CutieMesaj::Da, QStringLiteral("NIR"));
    QCOMPARE(f.SalveazaTOT(), salvat);
    QCOMPARE(text(QStringLiteral("SELECT Transferat FROM CapDocInt WHERE Document = 'FS 1'")), stareFS);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FS 1' AND ComputerName = 'PC1'")), 0);
    if (salvat) {
        QCOMPARE(text(QStringLiteral("SELECT [Document Transport] FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}), transport);
        // Net value of the note: goods 100 + the service 100 when attached.
        QCOMPARE(m->valoare(QStringLiteral("SELECT [Valoare Neta] FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}).toDouble(),
                 transport.isEmpty() ? 100.0 : 200.0);
        return;
    }
    QCOMPARE(m->mesaj().last().text, mesaj);
    QCOMPARE(m->mesaj().last().icon, 16);
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Modificare Document"));
    QCOMPARE((*f.txt)(9)->Text(), QString());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}), 1);
    QVERIFY(aMdiAlba::instance().Enabled());
    m->executa(QStringLiteral("DELETE FROM Lockup WHERE Document = 'FS 1'"));
}

// ---- returns ---------------------------------------------------------------------------------

void TestFacturiSalvare::returPesteSold_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("factura");
    QTest::addColumn<QString>("alocari");   // table; partner, payer and paid columns; payer's column letter
    QTest::addColumn<QStringList>("coloane");
    QTest::newRow("client return") << 10 << "FC 1" << "IncasariDefalcate"
                                   << QStringList{"Magazin", "NrDocumentIncasare", "NrDocumentIncasat", "I"};
    QTest::newRow("supplier return") << 60 << "FS 1" << "PlatiDefalcate"
                                     << QStringList{"Furnizor", "NrDocumentPlata", "NrDocumentPlatit", "P"};
}

// Two computers allocate returns against one invoice at once: both popups offered its whole
// balance; the one that saves second is refused whole, its document still locked and open, and
// no popup left.
void TestFacturiSalvare::returPesteSold()
{
    QFETCH(int, ec);
    QFETCH(QString, factura);
    QFETCH(QString, alocari);
    QFETCH(QStringList, coloane);
    const bool client = ec == 10;
    const QString cheie = client ? QStringLiteral("RC 70") : QStringLiteral("RF 70");
    const QString tert = client ? QStringLiteral("C1") : QStringLiteral("F1");
    const QString sursa = client ? QStringLiteral("repRetCust") : QStringLiteral("repRetSup");
    const double sold =
        m->valoare(QStringLiteral("SELECT Sold FROM %1(?, 2009, ?) WHERE Document = ?").arg(sursa), {tert, cheie, factura})
            .toDouble();
    QVERIFY(sold > 10);
    Facturi &f = document(ec, cheie, {{QStringLiteral("P1"), {}, 1, 500, 3}});
    f.txtVAlTOT->setValoare(500);
    f.cmd_Click(1);
    FakeFereastraCautare *p = FakeFereastraCautare::last();
    QVERIFY(p && aMdiAlba::instance().GridFiltru);
    // Meanwhile the other computer's return takes all but 10 of the invoice's balance.
    m->executa(QStringLiteral("INSERT INTO %1 (%2, %3, Data%5, Ec%5, ValIni%5, Curs%5, %4, DataF, EcF, ValIniF, CursF, Suma,"
                              " TipV) VALUES (?, 'ALT 1', '2009-03-05', ?, 0, 1, ?, '2009-03-01', 9, 0, 1, ?, 'ROL')")
                   .arg(alocari, coloane.at(0), coloane.at(1), coloane.at(2), coloane.at(3)),
               {tert, ec, factura, sold - 10});
    p->allocate({{factura, sold}});
    QCOMPARE(m->mesaj().last().text, QStringLiteral("Suma repartizata depaseste soldul documentului %1 !").arg(factura));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Repartizare Incorecta"));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(alocari, coloane.at(1)), {cheie}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}), 1);
    QVERIFY(f.isLoaded());
    QVERIFY(!aMdiAlba::instance().GridFiltru);
    QVERIFY(aMdiAlba::instance().Enabled());
    m->executa(QStringLiteral("DELETE FROM %1 WHERE %2 = 'ALT 1'").arg(alocari, coloane.at(1)));
}

void TestFacturiSalvare::retururi()
{
    const QString eu = ModulSubrutine::Sesiune().NumeCalculator;
    // A return of total 0: one unallocated row of 0, no popup.
    const int popupuri = FakeFereastraCautare::created();
    Facturi &f = document(10, QStringLiteral("RC 1"), {{QStringLiteral("P1"), {}, 1, 0, 3}});
    f.txtVAlTOT->setValoare(0);
    f.cmd_Click(1);
    QCOMPARE(FakeFereastraCautare::created(), popupuri);
    QCOMPARE(randul(QStringLiteral("SELECT NrDocumentIncasat, Suma FROM IncasariDefalcate WHERE NrDocumentIncasare = 'RC 1'")),
             QStringLiteral("NEREPARTIZAT|0"));

    // A new return of 30: its lock names the partner and the popup lists the client's open documents.
    Facturi &g = document(10, QStringLiteral("RC 2"), {{QStringLiteral("P1"), {}, 1, 30, 3}});
    g.txtVAlTOT->setValoare(30);
    m->executa(QStringLiteral("INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare, DataI, EcI, ValIniI, CursI,"
                              " NrDocumentIncasat, DataF, EcF, ValIniF, CursF, Suma, TipV)"
                              " VALUES ('C1', 'RC 2', '2009-03-05', 10, 30, 1, 'FC 1', '2009-03-01', 9, 119, 1, 30, 'ROL')"));
    g.cmd_Click(1);
    QCOMPARE(text(QStringLiteral("SELECT Tert FROM Lockup WHERE Document = 'RC 2'")), QStringLiteral("C1"));
    FakeFereastraCautare *p = FakeFereastraCautare::last();
    QVERIFY(p && aMdiAlba::instance().GridFiltru);
    QCOMPARE(p->openings().last().numeLista, QStringLiteral("Alocare Retur Client"));
    QVERIFY(p->openings().last().sql.contains(QStringLiteral("repRetCust")));
    QVERIFY(!p->openings().last().alocari);
    QCOMPARE(p->openings().last().suma, 30.0);
    QVERIFY(!aMdiAlba::instance().Enabled());
    // Two rows allocated: they replace the old one; the new return stays for the next document.
    p->allocate({{QStringLiteral("FC 1"), 20}, {QStringLiteral("FC 2"), 10}});
    QStringList alocate;
    for (auto rs = m->legatura().Execute(QStringLiteral("SELECT NrDocumentIncasat, Suma FROM IncasariDefalcate"
                                                        " WHERE NrDocumentIncasare = 'RC 2' ORDER BY Id"));
         !rs->Eof(); rs->MoveNext())
        alocate << rs->Fields(0).Value().toString() + QLatin1Char(':') + QString::number(rs->Fields(1).Value().toDouble());
    QCOMPARE(alocate.join(QLatin1Char(',')), QStringLiteral("FC 1:20,FC 2:10"));
    QVERIFY(!aMdiAlba::instance().GridFiltru);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup")), 0);
    QVERIFY(g.isLoaded());
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 9);

    // Escape in the popup: nothing saved, the lock given back.
    Facturi &h = document(10, QStringLiteral("RC 3"), {{QStringLiteral("P1"), {}, 1, 30, 3}});
    h.txtVAlTOT->setValoare(30);
    h.cmd_Click(1);
    FakeFereastraCautare::last()->escape();
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'RC 3'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'RC 3' AND ComputerName = ?"), {eu}), 0);
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(h.isLoaded());

    // A supplier return (86) writes payment allocations; a stored one reopened closes after it.
    Facturi &k = document(86, QStringLiteral("RF 1"), {{QStringLiteral("P1"), {}, 1, 5, 3}});
    k.txtVAlTOT->setValoare(5);
    ModulSubrutine::Context().InModificare = true;
    k.cmd_Click(1);
    p = FakeFereastraCautare::last();
    QCOMPARE(p->openings().last().numeLista, QStringLiteral("Alocare Retur Furnizor"));
    QVERIFY(p->openings().last().sql.contains(QStringLiteral("repRetSup")));
    QCOMPARE(p->openings().last().alocari->NumarElemente(), 1);   // no stored row: one unallocated row
    p->allocate({});
    QCOMPARE(randul(QStringLiteral("SELECT NrDocumentPlatit, Suma FROM PlatiDefalcate WHERE NrDocumentPlata = 'RF 1'")),
             QStringLiteral("NEREPARTIZAT|5"));
    QVERIFY(!k.isLoaded());
    QApplication::processEvents();

    // A delivery-note return saves without any allocation.
    Facturi &n = document(6, QStringLiteral("AR 1"), {{QStringLiteral("P1"), {}, 1, 5, 3}});
    n.cmd_Click(1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM IncasariDefalcate WHERE NrDocumentIncasare = 'AR 1'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'AR 1'")), 1);
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 5);
}

// ---- commands --------------------------------------------------------------------------------

void TestFacturiSalvare::comenziSiTiparire()
{
    // No print routine registered: neither printed nor marked, and the save goes on.
    Facturi &f = document(9, QStringLiteral("FC 140"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    f.cmd_Click(0);
    QCOMPARE(numar(QStringLiteral("SELECT Printat FROM CAP_IESIRI WHERE Document = 'FC 140'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 140'")), 1);

    QStringList apeluri;
    for (const char *nume : {"Facturi.PrinteazaAviz", "Facturi.PrinteazaFactura"})
        shell::inregistreazaTiparire(QString::fromLatin1(nume), [&apeluri, nume](const QVariantList &a) {
            apeluri << QString::fromLatin1(nume) + QLatin1Char(' ') + a.value(0).toString();
            return QVariant();
        });
    Facturi &g = document(5, QStringLiteral("AV 141"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    g.cmd_Click(2);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'AV 141'")), 0);
    g.cmd_Click(0);
    QCOMPARE(apeluri, (QStringList{QStringLiteral("Facturi.PrinteazaAviz false"), QStringLiteral("Facturi.PrinteazaAviz true")}));
    QCOMPARE(numar(QStringLiteral("SELECT Printat FROM CAP_IESIRI WHERE Document = 'AV 141'")), 1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'AV 141'")), 1);
    // A supplier invoice goes to the invoice routine and marks nothing.
    Facturi &h = document(59, QStringLiteral("FF 142"), {{QStringLiteral("S5"), {}, 1, 10, 5}});
    h.cmd_Click(0);
    QCOMPARE(apeluri.last(), QStringLiteral("Facturi.PrinteazaFactura true"));
    // A print no printer took: saved, and marked printed all the same.
    platform::reports::Randare::setDestinatie(platform::reports::Destinatie::FaraImprimanta);
    for (const char *nume : {"Facturi.PrinteazaAviz", "Facturi.PrinteazaFactura"})
        shell::inregistreazaTiparire(QString::fromLatin1(nume), [](const QVariantList &a) {
            platform::reports::DocumentRaport d;
            return QVariant(platform::reports::Randare::arata(d, QStringLiteral("RaportDocumentFiscal"), a.value(0).toBool()));
        });
    Facturi &r = document(9, QStringLiteral("FC 144"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    r.cmd_Click(0);
    platform::reports::Randare::setDestinatie(platform::reports::Destinatie::Automat);
    QCOMPARE(numar(QStringLiteral("SELECT Printat FROM CAP_IESIRI WHERE Document = 'FC 144'")), 1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 144'")), 1);
    for (const char *nume : {"Facturi.PrinteazaAviz", "Facturi.PrinteazaFactura"})
        shell::inregistreazaTiparire(QString::fromLatin1(nume), {});
    // "Revino la document" hides the frame and gives the lines back.
    Facturi &k = document(9, QStringLiteral("FC 143"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    k.frmTrans->show();
    k.cmd_Click(3);
    QVERIFY(!k.frmTrans->isVisible());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FC 143'")), 1);
}

// ---- several computers -----------------------------------------------------------------------

void TestFacturiSalvare::calculatoareDiferite()
{
    m->executa(QStringLiteral("UPDATE CapDocInt SET Transferat = 'S' WHERE Document = 'FS 1'"));
    m->executa(QStringLiteral("DELETE FROM Lockup"));
    const QString dosar = m->client->server().dir();
    for (const char *ce : {"nir", "incasare", "servicii"}) {
        std::vector<std::unique_ptr<QProcess>> procese;
        for (int i = 0; i < 4; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VELMORA_COMPUTER"), QStringLiteral("PCX%1").arg(i));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--calculator"), dosar, QString::fromLatin1(ce)});
            QVERIFY(p->waitForStarted());
            procese.push_back(std::move(p));
        }
        for (auto &p : procese) {
            QVERIFY(p->waitForReadyRead(30000));
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        }
        for (auto &p : procese)
            p->write("go\n");
        QStringList rezultate;
        for (auto &p : procese) {
            QVERIFY(p->waitForFinished(60000));
            rezultate << QString::fromUtf8(p->readAllStandardOutput().trimmed());
        }
        rezultate.sort();
        if (QLatin1String(ce) == QLatin1String("nir")) {
            // Consecutive, none twice.
            QStringList numere;
            auto rs = m->legatura().Execute(QStringLiteral("SELECT Document FROM [Cap INTRARI] WHERE IdDocument LIKE 'SURSA PCX%'"
                                                           " ORDER BY CAST(substr(Document, 5) AS INTEGER)"));
            for (; !rs->Eof(); rs->MoveNext())
                numere << rs->Fields(0).Value().toString();
            QCOMPARE(numere.size(), 4);
            const int primul = numere.first().mid(4).toInt();
            for (int i = 0; i < 4; ++i)
                QCOMPARE(numere[i], QStringLiteral("NIR %1").arg(primul + i));
        } else if (QLatin1String(ce) == QLatin1String("incasare")) {
            QCOMPARE(QSet<QString>(rezultate.begin(), rezultate.end()).size(), 4);
            for (const QString &r : rezultate)
                QVERIFY2(r.startsWith(QStringLiteral("INCASARE 0305")), qPrintable(r));
        } else {
            QCOMPARE(rezultate.count(QStringLiteral("blocata")), 1);
            QCOMPARE(rezultate.count(QStringLiteral("ocupata")), 3);
            QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FS 1'")), 1);
        }
    }
    m->executa(QStringLiteral("DELETE FROM Lockup"));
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
    QCOMPARE(ModulSubrutine::IncepeDocument(11, 0, QStringLiteral("F1"), {}, 0, {}, 0, 0, {}, 0, {}, {}, {}, 0, {}, 0), 0);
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
    if (argc == 4 && QByteArray(argv[1]) == "--calculator")
        return alDoileaCalculator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestFacturiSalvare test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_facturi_salvare.moc"
