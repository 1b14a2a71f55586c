// The currency editor: classes and their screen, the header's refusals, the lines' checks and
// centre rows, the customs duties, the save with its status and receipt note, the commands and
// the load of a stored document.
#include "currencydocstestsupport.h"
#include "tests/fixtures/refuzserver.h"
#include "tests/fixtures/starecontroale.h"

#include "browser/adocgrid.h"
#include "shell/tiparire.h"
#include "platform/forms/msgbox.h"
#include "platform/db/fakes/faultinjection.h"
#include "platform/os/eroare.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "shell/cautare.h"
#include "shell/documentlock.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <cstdio>

using namespace currencytest;
using platform::linegrids::ColectieRanduri;

namespace {

// A computer of its own (VELMORA_COMPUTER names it) starting the supplier's typed number `numar`
// on the server folder; prints Start's answer and keeps its lock until stdin closes.
int calculator(const QString &folder, const QString &numar)
{
    clienttest::conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"));
    auto *mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
    ModulSubrutine::setObjMesaj(mesaj);
    ContextDocument &c = ModulSubrutine::Context();
    c.EcCurent = 87;
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 15);
    c.DataPlatiiCurenta = QDate(2009, 3, 30);
    c.DocumentCurent = numar;
    const int r = ModulSubrutine::IncepeDocument(9, 0, QStringLiteral("F1"), QStringLiteral("Beta SA"), 5,
                                                 QStringLiteral("Mihai"), 0, 0, QStringLiteral("EUR"), 4, QString(),
                                                 QString(), QString(), 0, QString(), 0);
    std::printf("%d\n", r);
    std::fflush(stdout);
    char linie[16];
    while (std::fgets(linie, sizeof linie, stdin)) {
    }
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

// A computer of its own saving an import invoice `cheie` with its receipt note and, when `factura`
// is set, the lei expense invoice "FS-C" attached (picked: 100 lei, VAT 19); prints
// "<saved> <last message>".
int atasare(const QString &folder, const QString &cheie, int idUtilizator, int idSocietate, bool factura)
{
    clienttest::conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"));
    auto *mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
    mesaj->setDefaultAnswer(6);
    ModulSubrutine::setObjMesaj(mesaj);
    DateSesiune &s = ModulSubrutine::Sesiune();
    s.AnLucru = 2009;
    s.DataLucru = QDate(2009, 3, 15);
    s.IdUtilizator = idUtilizator;
    s.IdSocietate = idSocietate;
    currencydocs::inregistreazaEcranele();
    ContextDocument &c = ModulSubrutine::Context();
    c.EcCurent = 63;
    FurnizoriEFacturi &f = platform::forms::instance<FurnizoriEFacturi>();
    f.Load();
    f.txtTert->setText(QStringLiteral("F1"));
    f.txtClient->setCaption(QStringLiteral("Beta SA"));
    f.txtAgent->setTag(QStringLiteral("5"));
    f.cmbValuta->setText(QStringLiteral("EUR"));
    f.txtX->setValoare(4);
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 15);
    c.DataPlatiiCurenta = QDate(2009, 3, 30);
    f.txtDocument->setText(cheie);
    int k = vbKey::Return;
    f.txtDocument_KeyDown(k, 0);
    f.LiniiFacturi->PuneLinie(QStringLiteral("V1"), QStringLiteral("Motor"), 1, 20, 0, 0, 19, 0, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    if (factura) {
        (*f.txt)(9)->setText(QStringLiteral("FS-C"));
        f.ValServ->setValoare(100);
        f.TvaServicii = 19;
        (*f.txt)(9)->setDataChanged(false);
    }
    const bool salvat = f.DocumentPornit() && f.SalveazaTOT();
    std::printf("%d %s\n", salvat ? 1 : 0, qPrintable(mesaj->last().text));
    std::fflush(stdout);
    f.Unload();
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

// A computer of its own taking product P1 one unit at a time (20 changes of a currency client
// invoice's line) and then giving 2 back; prints "<held> <returned>".
int stoc(const QString &folder)
{
    clienttest::conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"));
    auto *mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
    ModulSubrutine::setObjMesaj(mesaj);
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
    ContextDocument &c = ModulSubrutine::Context();
    c.EcCurent = 77;
    FurnizoriEFacturi &f = platform::forms::instance<FurnizoriEFacturi>();
    f.Load();
    c.DepozitCurent = 1;
    double tinut = 0;
    for (int i = 0; i < 20; ++i) {
        double cantitate = tinut + 1;
        f.SchimbareCantitate(false, QStringLiteral("P1"), tinut, cantitate, 1);
        tinut = cantitate;
    }
    double returnat = 0;
    if (tinut >= 2) {
        double ramas = tinut - 2;
        f.SchimbareCantitate(true, QStringLiteral("P1"), 2, ramas, 1);
        returnat = 2;
    }
    std::printf("%g %g\n", tinut, returnat);
    std::fflush(stdout);
    f.Unload();
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

}  // namespace

class TestFurnizoriEFacturi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void clase_data();
    void clase();
    void doarDepoziteCustodie();
    void unClicOSinguraComanda();
    void cheileDeJosSeCitesc();
    void dinBrowserSiInapoi();
    void curs_data();
    void curs();
    void date();
    void dataValidarii();
    void numarFurnizor_data();
    void numarFurnizor();
    void acelasiNumarDinDouaCalculatoare();
    void oFacturaDeCheltuieliLaDouaNir();
    void noteDeodataPeUnDepozit();
    void cantitatiDinOptCalculatoare();
    void tertCuApostrof();
    void antetInchisNegru_data();
    void antetInchisNegru();
    void alegereaTertuluiDinValuta();
    void antetulPeTaste_data();
    void antetulPeTaste();
    void sfarsitLinii_data();
    void sfarsitLinii();
    void centreUrmeazaLiniile();
    void tvaLinie();
    void alegereProdus_data();
    void alegereProdus();
    void taxeVamale();
    void taxaVamalaTastata_data();
    void taxaVamalaTastata();
    void salvare_data();
    void salvare();
    void salvareNeatinsaSiVizualizare();
    void liniiFaraCantitate_data();
    void liniiFaraCantitate();
    void caseteLaLungimeaColoanei_data();
    void caseteLaLungimeaColoanei();
    void cursCuVirgula();
    void salvareSiIncarcare();
    void nir_data();
    void nir();
    void facturiCheltuieliAtasate();
    void facturaExternaAlesaDinLista_data();
    void facturaExternaAlesaDinLista();
    void comenzi();
    void returFaraAlocare();
    void returCuAlocareNecitita();
    void incarcare_data();
    void incarcare();
    void tabInCadrulTransportului();
    void resetareCaProaspat_data();
    void resetareCaProaspat();
    void stoculDocumentelorFurnizor_data();
    void stoculDocumentelorFurnizor();

private:
    QStringList salveazaDinCalculatoare(const QString &prefix, int cate, bool factura);
    std::unique_ptr<MediuValuta> m;
    QList<QVariantList> tiparite;
};

void TestFurnizoriEFacturi::initTestCase()
{
    m = std::make_unique<MediuValuta>();
    shell::inregistreazaTiparire(QStringLiteral("FurnizoriEFacturi.PrinteazaFactura"), [this](const QVariantList &a) {
        tiparite << a;
        return QVariant();
    });
}

void TestFurnizoriEFacturi::cleanupTestCase() { m.reset(); }
void TestFurnizoriEFacturi::init()
{
    m->inainte();
    tiparite.clear();
}
void TestFurnizoriEFacturi::cleanup() { m->dupa(); }

// The editor is loaded anew for each document: a press of a command runs it once however many
// times the editor was loaded before.
void TestFurnizoriEFacturi::unClicOSinguraComanda()
{
    for (int incarcare = 1; incarcare <= 3; ++incarcare) {
        FurnizoriEFacturi &f = m->deschide(87);
        m->mesaj().clear();
        (*f.cmd)(2)->click();   // "Vizualizeaza document" asks once how to print the prices
        QCOMPARE(m->mesaj().calls().size(), 1);
    }
}

// ---- classes ---------------------------------------------------------------------------------

void TestFurnizoriEFacturi::clase_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QString>("eticheta");
    QTest::addColumn<bool>("complet");
    QTest::addColumn<bool>("tvaEditabil");
    QTest::addColumn<int>("browser");
    QTest::newRow("13") << 13 << "Facturi Export Clienti" << "Cod Client" << false << false << 13;
    QTest::newRow("63") << 63 << "Facturi Externe Furnizori" << "Cod Furnizor" << true << true << 63;
    QTest::newRow("77") << 77 << "Facturi In Valuta Clienti" << "Cod Client" << false << false << 77;
    QTest::newRow("78") << 78 << "Retururi In Valuta Clienti" << "Cod Client" << false << false << 77;
    QTest::newRow("79") << 79 << "Export Temporar" << "Cod Client" << false << false << 79;
    QTest::newRow("87") << 87 << "Facturi In Valuta Furnizori" << "Cod Furnizor" << true << false << 87;
    QTest::newRow("88") << 88 << "Retururi In Valuta Furnizori" << "Cod Furnizor" << false << false << 87;
    QTest::newRow("89") << 89 << "Import Temporar" << "Cod Furnizor" << false << false << 89;
}

void TestFurnizoriEFacturi::clase()
{
    QFETCH(int, ec);
    QFETCH(QString, titlu);
    QFETCH(QString, eticheta);
    QFETCH(bool, complet);
    QFETCH(bool, tvaEditabil);
    QFETCH(int, browser);
    FurnizoriEFacturi &f = m->deschide(ec);
    QCOMPARE(f.Caption(), titlu);
    QCOMPARE((*f.y)(13)->Caption(), eticheta);
    QCOMPARE((*f.txt)(8)->isVisibleTo(f.frmTrans), complet);
    QCOMPARE(f.lblExtern->isVisibleTo(f.frmTrans), complet);
    QCOMPARE(f.txtXtva->isReadOnly(), !tvaEditabil);
    QCOMPARE(f.chk->Locked(), !tvaEditabil);
    QCOMPARE(f.DataInv->isEnabled(), !(ec == 13 || ec == 79 || ec == 89));
    QCOMPARE(f.txtVAlNet->Storno(), ec == 78 || ec == 88);
    QVERIFY(f.cmbValuta->ListCount() == 2);
    QCOMPARE(f.cmbValuta->List(0), QStringLiteral("EUR"));
    f.Unload();
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), browser);
}

// The key hints along the bottom each read whole, none under its neighbour's background.
void TestFurnizoriEFacturi::cheileDeJosSeCitesc()
{
    FurnizoriEFacturi &f = m->deschide(87);
    f.host()->show();
    const auto *curs = f.host()->findChild<platform::controls::Label *>(QStringLiteral("zT1"));
    QVERIFY(curs);
    const QString necitit = randNecitit(f.host(), curs);
    QVERIFY2(necitit.isEmpty(), qPrintable(necitit));
}

void TestFurnizoriEFacturi::doarDepoziteCustodie()
{
    m->executa(QStringLiteral("UPDATE Depozite SET Custodie = 1"));
    FurnizoriEFacturi &f = m->deschide(87);
    m->executa(QStringLiteral("UPDATE Depozite SET Custodie = 0 WHERE Depozit IN (1, 2)"));
    QCOMPARE(f.cmbDepozit->ListCount(), 1);
    QCOMPARE(f.cmbDepozit->Text(), QStringLiteral("Fara Dep."));
    apasa([&](int &k, int s) { f.cmbDepozit_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nu exista depozite valide!"));
    QCOMPARE(int(ModulSubrutine::Context().DepozitCurent), 0);
}

// The browser's "add" on the import invoices opens the editor by name; Escape on the partner
// goes back to the browser's list of the class.
void TestFurnizoriEFacturi::dinBrowserSiInapoi()
{
    browser::inregistreazaEcranele();
    if (MediuValuta::editor().isLoaded())
        MediuValuta::editor().Unload();
    QCoreApplication::processEvents();
    aDocGrid &b = platform::forms::instance<aDocGrid>();
    if (b.isLoaded())
        b.Unload();
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 63;
    b.Load();
    b.cmdAction_Click(0);
    FurnizoriEFacturi &f = MediuValuta::editor();
    QVERIFY(f.isLoaded());
    QVERIFY(!b.isLoaded());
    QCOMPARE(f.Caption(), QStringLiteral("Facturi Externe Furnizori"));
    platform::forms::sendKey(f.txtTert, vbKey::Escape);
    QVERIFY(!f.isLoaded());
    QCoreApplication::processEvents();
    QVERIFY(b.isLoaded());
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 63);
    b.Unload();
}

// ---- header ----------------------------------------------------------------------------------

void TestFurnizoriEFacturi::curs_data()
{
    QTest::addColumn<QString>("valuta");
    QTest::addColumn<double>("curs");
    QTest::addColumn<int>("raspuns");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<bool>("acceptat");
    const QString mare = QStringLiteral("Valoarea cursului este cu 10% mai mare decat cursul din tablela de curs!\r\n"
                                        "Sunteri de acord cu acest lucru ?");
    QTest::newRow("zero") << "EUR" << 0.0 << 0 << "Valoarea cursului trebuie sa fie mai mare ca zero!" << false;
    QTest::newRow("4.6 is 5: 5.5 passes") << "EUR" << 5.5 << 0 << "" << true;
    QTest::newRow("above asks, No") << "EUR" << 5.51 << 7 << mare << false;
    QTest::newRow("above asks, Yes") << "EUR" << 5.51 << 6 << mare << true;
    QTest::newRow("none stored never asks") << "USD" << 100.0 << 0 << "" << true;
}

void TestFurnizoriEFacturi::curs()
{
    QFETCH(QString, valuta);
    QFETCH(double, curs);
    QFETCH(int, raspuns);
    QFETCH(QString, mesaj);
    QFETCH(bool, acceptat);
    FurnizoriEFacturi &f = m->deschide(87);
    f.cmbValuta->setText(valuta);
    f.txtX->setValoare(curs);
    m->mesaj().setDefaultAnswer(raspuns);
    f.txtX->SetFocus();
    apasa([&](int &k, int s) { f.txtX_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), mesaj);
    if (!mesaj.isEmpty())
        QCOMPARE(m->mesaj().last().title, QStringLiteral("Rata Curs Valutar Gresit"));
    QCOMPARE(f.txtVAlNet->Formatare() == valuta, acceptat);
}

void TestFurnizoriEFacturi::date()
{
    FurnizoriEFacturi &f = m->deschide(87);
    f.txtTert->setTag(QStringLiteral("600"));
    f.Calendar_DateClick(QDate(2009, 3, 10));
    f.Calendar->setValue(QDate(2009, 3, 10));
    f.Calendar_DateClick(QDate(2009, 3, 10));
    // The first click takes the working date (15 March): the term runs past January next year.
    QCOMPARE(f.lblDataDocument->Caption(), QStringLiteral("15/03/2009"));
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Data invalida !"));
    QVERIFY(f.lblDataPlata->Caption().isEmpty());
    f.Calendar->setValue(QDate(2009, 3, 15));
    f.Calendar_DateClick(QDate(2009, 3, 15));
    QCOMPARE(f.lblDataPlata->Caption(), QStringLiteral("15/03/2009"));
}

void TestFurnizoriEFacturi::dataValidarii()
{
    m->executa(QStringLiteral("UPDATE Depozite SET Furnizori = '2009-03-15' WHERE Depozit = 1"));
    FurnizoriEFacturi &f = m->deschide(87);
    f.Calendar->setValue(QDate(2009, 3, 15));
    f.Calendar_DateClick(QDate(2009, 3, 15));
    f.Calendar_DateClick(QDate(2009, 3, 15));
    f.cmbDepozit->setListIndex(0);
    apasa([&](int &k, int s) { f.cmbDepozit_KeyDown(k, s); }, vbKey::Return);
    m->executa(QStringLiteral("UPDATE Depozite SET Furnizori = NULL"));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QVERIFY(f.lblDataDocument->Caption().isEmpty());
    QVERIFY(f.lblDataPlata->Caption().isEmpty());
    QCOMPARE(ModulSubrutine::Context().DataDocCurent, DataZero);
}

void TestFurnizoriEFacturi::numarFurnizor_data()
{
    QTest::addColumn<QString>("numar");
    QTest::addColumn<bool>("tastat");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<bool>("pornit");
    QTest::addColumn<QString>("ramas");
    QTest::newRow("aviz in lower case") << "aviz1" << false << "Serie sau numar invalide!" << false << "aviz1";
    QTest::newRow("empty") << "  " << false << "Serie sau numar invalide!" << false << "  ";
    QTest::newRow("used key: answer 6 empties it") << "FF 7" << false << "Acest document a fost introdus deja!" << false
                                                   << "";
    QTest::newRow("new") << "IMP 100" << false << "" << true << "IMP 100";
    // Typed, the blank and the quoting and wildcard characters never reach the key.
    QTest::newRow("typed INV 5 meets INV5") << "INV 5" << true << "Acest document a fost introdus deja!" << false
                                            << "";
    QTest::newRow("typed marks dropped") << "I'M;P%,\"7 1" << true << "" << true << "IMP71";
}

void TestFurnizoriEFacturi::numarFurnizor()
{
    QFETCH(QString, numar);
    QFETCH(bool, tastat);
    QFETCH(QString, mesaj);
    QFETCH(bool, pornit);
    QFETCH(QString, ramas);
    m->executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor,"
                              " Transferat) VALUES ('FF 7', 59, 1, '2009-03-02', 'F1', 'S'), ('INV5', 59, 1,"
                              " '2009-03-02', 'F1', 'S') ON CONFLICT DO NOTHING"));
    FurnizoriEFacturi &f = m->document(63, numar, 4, tastat);
    if (mesaj.isEmpty())
        QVERIFY(m->mesaj().calls().isEmpty());
    else
        QVERIFY2(m->ultimulMesaj().contains(mesaj), qPrintable(m->ultimulMesaj()));
    QCOMPARE(f.DocumentPornit(), pornit);
    QCOMPARE(f.txtDocument->Text(), ramas);
    QCOMPARE(f.frmAntet->isEnabled(), !pornit);
    if (pornit) {
        auto antet = m->legatura().Execute(QStringLiteral("SELECT [Tip Valuta], [Curs Valutar], EC FROM CapDocIntE"
                                                          " WHERE Document = ?"),
                                           {ramas});
        QVERIFY(!antet->Eof());
        QCOMPARE(antet->Fields(0).Value().toString(), QStringLiteral("EUR"));
        QCOMPARE(antet->Fields(1).Value().toDouble(), 4.0);
        QCOMPARE(antet->Fields(2).Value().toInt(), 63);
        QCOMPARE(f.LiniiFacturi->LiniiDocument()->NumarElemente(), 1);
    }
}

// Two computers typing the same supplier number at once: one gets it, the other answer 6.
void TestFurnizoriEFacturi::acelasiNumarDinDouaCalculatoare()
{
    std::vector<std::unique_ptr<QProcess>> procese;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_COMPUTER"), QStringLiteral("PC-%1").arg(i + 2));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--calculator"), m->client->server().dir(), QStringLiteral("DUBLU 1")});
        QVERIFY(p->waitForStarted());
        procese.push_back(std::move(p));
    }
    QStringList raspunsuri;
    for (auto &p : procese) {
        QByteArray iesire;
        while (!iesire.contains('\n') && p->waitForReadyRead(60000))
            iesire += p->readAll();
        raspunsuri << QString::fromUtf8(iesire).trimmed();
    }
    for (auto &p : procese) {
        p->closeWriteChannel();
        QVERIFY(p->waitForFinished(60000));
    }
    raspunsuri.sort();
    QCOMPARE(raspunsuri, (QStringList{QStringLiteral("0"), QStringLiteral("6")}));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CapDocIntE WHERE Document = 'DUBLU 1'")).toInt(), 1);
}

// Two computers saving receipt notes that attach the same lei expense invoice at once: one takes
// it ('R'), the other is refused and writes nothing.
// Runs `cate` computers saving the import invoices `prefix` 0, 1, ... at once; their outputs, sorted.
QStringList TestFurnizoriEFacturi::salveazaDinCalculatoare(const QString &prefix, int cate, bool factura)
{
    std::vector<std::unique_ptr<QProcess>> procese;
    for (int i = 0; i < cate; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_COMPUTER"), QStringLiteral("PC-%1%2").arg(prefix.left(1)).arg(i));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--atasare"), m->client->server().dir(), QStringLiteral("%1 %2").arg(prefix).arg(i),
                  QString::number(m->client->server().IdUtilizator), QString::number(m->client->server().IdSocietate),
                  factura ? QStringLiteral("1") : QStringLiteral("0")});
        p->waitForStarted();
        procese.push_back(std::move(p));
    }
    QStringList iesiri;
    for (auto &p : procese) {
        p->waitForFinished(60000);
        iesiri << QString::fromUtf8(p->readAll()).trimmed();
    }
    iesiri.sort();
    return iesiri;
}

void TestFurnizoriEFacturi::noteDeodataPeUnDepozit()
{
    const QStringList iesiri = salveazaDinCalculatoare(QStringLiteral("SIM"), 4, false);
    QCOMPARE(iesiri, QStringList(4, QStringLiteral("1 Doriti generarea NIR-ului ?")));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(DISTINCT Document) FROM [Cap INTRARI]"
                                       " WHERE IdDocument LIKE 'SIM %' AND Depozit = 1"))
                 .toInt(),
             4);
}

// Eight computers taking one product at once: the depot gives what it has above the reserved
// quantity and no more; stock = initial - held + returned.
void TestFurnizoriEFacturi::cantitatiDinOptCalculatoare()
{
    m->executa(QStringLiteral("INSERT INTO [1] (COD, Stoc, R) VALUES ('P1', 100, 10)"
                              " ON CONFLICT (COD) DO UPDATE SET Stoc = excluded.Stoc, R = excluded.R, C = 0"));
    std::vector<std::unique_ptr<QProcess>> procese;
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_COMPUTER"), QStringLiteral("PC-Q%1").arg(i));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--stoc"), m->client->server().dir()});
        QVERIFY(p->waitForStarted());
        procese.push_back(std::move(p));
    }
    double tinut = 0, returnat = 0;
    for (auto &p : procese) {
        QVERIFY(p->waitForFinished(120000));
        const QStringList v = QString::fromUtf8(p->readAll()).trimmed().split(u' ');
        QCOMPARE(v.size(), 2);
        tinut += v.at(0).toDouble();
        returnat += v.at(1).toDouble();
    }
    // 160 asked, 90 above the reserved 10, plus what the first to finish gave back.
    QVERIFY(tinut <= 90 + returnat);
    QVERIFY(tinut >= 90);
    const double ramas = m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble();
    QCOMPARE(ramas, 100 - tinut + returnat);
    QVERIFY(ramas >= 10);
}

void TestFurnizoriEFacturi::oFacturaDeCheltuieliLaDouaNir()
{
    m->executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor,"
                              " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], Transferat)"
                              " VALUES ('FS-C', 59, 1, '2009-03-02', 'F1', 'Beta SA', 100, 19, 'S') ON CONFLICT DO NOTHING"));
    const QStringList iesiri = salveazaDinCalculatoare(QStringLiteral("CONC"), 2, true);
    QCOMPARE(iesiri.size(), 2);
    QVERIFY2(iesiri.at(0).startsWith(QLatin1String("0 Factura de servicii interne ")), qPrintable(iesiri.join(u'|')));
    QVERIFY2(iesiri.at(1).startsWith(QLatin1String("1 ")), qPrintable(iesiri.join(u'|')));
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocInt WHERE Document = 'FS-C'")).toString(),
             QStringLiteral("R"));
    QStringList transferate;
    for (auto rs = m->legatura().Execute(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document LIKE 'CONC %'"
                                                        " ORDER BY Transferat"));
         !rs->Eof(); rs->MoveNext())
        transferate << rs->Fields(0).Value().toString();
    QCOMPARE(transferate.join(QString()), QStringLiteral("NT"));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Cap INTRARI] WHERE IdDocument LIKE 'CONC %'")).toInt(), 1);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FS-C'")).toInt(), 0);
}

void TestFurnizoriEFacturi::tertCuApostrof()
{
    FurnizoriEFacturi &f = m->deschide(87);
    f.txtTert->setText(QStringLiteral("O'Brien/"));
    apasa([&](int &k, int s) { f.txtTert_KeyDown(k, s); }, vbKey::Return);
    FakeFereastraCautare *p = FakeFereastraCautare::last();
    QVERIFY(p);
    QCOMPARE(p->openings().last().numeLista, QStringLiteral("Tert Document"));
    QCOMPARE(p->openings().last().valori, QVariantList{QStringLiteral("O'Brien%")});
    auto rs = m->legatura().Execute(p->openings().last().sql, p->openings().last().valori);
    QVERIFY(rs->Eof());
}

// A header box that held the focus while a list was open over the window hears no LostFocus when
// the header closes: it is black again all the same (it stayed dark grey).
void TestFurnizoriEFacturi::antetInchisNegru_data()
{
    QTest::addColumn<QString>("caseta");
    for (const char *nume : {"txtTert", "txtAgent", "txtDocument", "cmbValuta", "cmbDepozit", "txtX"})
        QTest::newRow(nume) << QString::fromLatin1(nume);
}

void TestFurnizoriEFacturi::antetInchisNegru()
{
    QFETCH(QString, caseta);
    FurnizoriEFacturi &f = m->deschide(87);
    f.host()->show();
    QVERIFY(QTest::qWaitForWindowActive(f.host()->window()));
    QWidget *w = f.host()->findChild<QWidget *>(caseta);
    QVERIFY(w);
    w->setFocus();
    QTRY_COMPARE(clienttest::fondulCasetei(w), QColor(0x40, 0x40, 0x40));
    clienttest::inchideAntetulSubFereastra(f.frmAntet);
    QCOMPARE(clienttest::fondulCasetei(w), QColor(Qt::black));
}

// A pick in front of the currency editor fills it, not the lei editor.
void TestFurnizoriEFacturi::alegereaTertuluiDinValuta()
{
    FurnizoriEFacturi &f = m->deschide(87);
    f.txtTert->setText(QStringLiteral("Beta/"));
    apasa([&](int &k, int s) { f.txtTert_KeyDown(k, s); }, vbKey::Return);
    FakeFereastraCautare *p = FakeFereastraCautare::last();
    QVERIFY(p && p->pickWhere(QStringLiteral("Cod Furnizor"), QStringLiteral("F1")));
    QCOMPARE(f.txtTert->Text(), QStringLiteral("F1"));
    QCOMPARE(f.txtClient->Caption(), QStringLiteral("Beta SA"));
    QCOMPARE(f.txtTert->Tag(), QStringLiteral("15"));
    QCOMPARE(f.txtAgent->Text(), QStringLiteral("Mihai"));
    QCOMPARE(f.txtCredit->Valoare(), 500.0);
    QCOMPARE(f.Lp, QStringLiteral("LP"));
}

// The name of the control that has the focus ("" for none): the box a user sees the caret in.
static QString controlulCuFocus()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && w->objectName() != QLatin1String("qt_spinbox_lineedit"))
            return w->objectName();
    return QString();
}

// The header walked by keys as a user walks it, twice in one session (the second document after
// Escape gave the first one up): after every key, and after the pause a user takes before the
// next one, the focus is in the field the header's order names, never back in an earlier one.
void TestFurnizoriEFacturi::antetulPeTaste_data()
{
    QTest::addColumn<int>("ec");
    for (int ec : {13, 63, 77, 79, 87, 89})
        QTest::addRow("%d", ec) << ec;
}

void TestFurnizoriEFacturi::antetulPeTaste()
{
    QFETCH(int, ec);
    const bool client = currencydocs::clasaClientValuta(ec);
    FurnizoriEFacturi &f = m->deschide(ec);
    // The user's window is in front, whatever window an earlier case left active.
    QVERIFY(platform::forms::showActive(&aMdiAlba::instance()));
    auto tasta = [](Qt::Key k) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, k);
        QTest::qWait(60);
    };
    for (int runda = 0; runda < 2; ++runda) {
        QTest::qWait(60);
        QCOMPARE(controlulCuFocus(), QStringLiteral("txtTert"));
        tasta(Qt::Key_Return);
        // Both sides head the partner's price list alike, whatever its table calls the column.
        QCOMPARE(FakeFereastraCautare::last()->columnNames().value(8), QStringLiteral("Lp"));
        QVERIFY(FakeFereastraCautare::last()->pickWhere(client ? QStringLiteral("Cod Client")
                                                               : QStringLiteral("Cod Furnizor"),
                                                        client ? QStringLiteral("C1") : QStringLiteral("F1")));
        QTest::qWait(60);
        const QList<std::pair<Qt::Key, QString>> pasi = {
            {Qt::Key_Return, QStringLiteral("cmbValuta")}, {Qt::Key_Tab, QStringLiteral("txtX")},
            {Qt::Key_4, QStringLiteral("txtX")},           {Qt::Key_Return, QStringLiteral("Calendar")},
            {Qt::Key_Return, QStringLiteral("Calendar")},  {Qt::Key_Return, QStringLiteral("cmbDepozit")},
            {Qt::Key_Return, QStringLiteral("txtDocument")},
        };
        QCOMPARE(controlulCuFocus(), QStringLiteral("txtAgent"));
        for (const auto &[k, camp] : pasi) {
            tasta(k);
            QCOMPARE(controlulCuFocus(), camp);
        }
        QVERIFY(!f.lblDataPlata->Caption().isEmpty());
        QTest::qWait(300);
        QCOMPARE(controlulCuFocus(), QStringLiteral("txtDocument"));
        tasta(Qt::Key_Escape);
    }
    QVERIFY(m->mesaj().calls().isEmpty());
}

// ---- lines -----------------------------------------------------------------------------------

void TestFurnizoriEFacturi::sfarsitLinii_data()
{
    QTest::addColumn<QList<double>>("centre");
    QTest::addColumn<QString>("produs");
    QTest::addColumn<int>("fel");
    QTest::addColumn<double>("pret");
    QTest::addColumn<QString>("refuz");
    QTest::newRow("centres off by 0.5") << QList<double>{60, 40.5} << "P1" << 3 << 10.0 << "";
    QTest::newRow("centres off by 0.51") << QList<double>{60, 40.51} << "P1" << 3 << 10.0
                                         << "Repartizare pe centre incorecta !!";
    for (int fel : {2, 5, 6, 8})
        QTest::addRow("negative price kind %d passes", fel) << QList<double>{} << "X" << fel << -1.0 << "";
    for (int fel : {0, 1, 3, 4, 7})
        QTest::addRow("negative price kind %d refused", fel)
            << QList<double>{} << "X" << fel << -1.0 << "Produsele stocate nu pot avea preturi negative !!";
}

void TestFurnizoriEFacturi::sfarsitLinii()
{
    QFETCH(QList<double>, centre);
    QFETCH(QString, produs);
    QFETCH(int, fel);
    QFETCH(double, pret);
    QFETCH(QString, refuz);
    FurnizoriEFacturi &f = m->deschide(87);
    f.LiniiFacturi->PuneLinie(produs, QStringLiteral("x"), 10, pret, 0, 0, 19, quint8(fel), true);
    for (int i = 0; i < centre.size(); ++i)
        f.liniiCentre().Adauga(i + 1, QString(), QStringLiteral("CC%1").arg(i), QString(), i + 1, centre.at(i), 0, 0, 1,
                               1, QString());
    bool r = false;
    f.SfarsitLinii(r);
    QCOMPARE(r, !refuz.isEmpty());
    QCOMPARE(m->ultimulMesaj(), refuz);
    QCOMPARE(f.frmTrans->isVisibleTo(f.host()), refuz.isEmpty());
}

void TestFurnizoriEFacturi::centreUrmeazaLiniile()
{
    FurnizoriEFacturi &f = m->deschide(87);
    for (int linie : {2, 3, 5})
        f.liniiCentre().Adauga(f.liniiCentre().NumarElemente() + 1, QString(), QStringLiteral("C"), QString(), 1, 10, 0,
                               0, 1, linie, QString());
    f.ModificareLinii(-1, 3);
    QList<int> linii;
    for (int i = 1; i <= f.liniiCentre().NumarElemente(); ++i)
        linii << int(f.liniiCentre().Element(i)->Accize());
    QCOMPARE(linii, (QList<int>{2, 4}));
}

void TestFurnizoriEFacturi::tvaLinie()
{
    FurnizoriEFacturi &f = m->deschide(87);
    f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 1, 100, 0, 0, 5, 3, true);
    f.LiniiFacturi->Foc(0);
    f.EditareTaxe(100, 5, QString(), false);
    QVERIFY(f.frmAccize1->isVisibleTo(f.host()));
    f.txtAccize->setValoare(120);
    f.cmdAcc_Click();
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Valoarea nu poate fi mai mare decat valoarea neta ! "));
    QVERIFY(f.frmAccize1->isVisibleTo(f.host()));
    f.txtAccize->setValoare(19);
    f.cmdAcc_Click();
    QVERIFY(!f.frmAccize1->isVisibleTo(f.host()));
    QCOMPARE(f.LiniiFacturi->LiniiDocument()->Element(1)->Tva(), 19.0);
}

// ---- customs ---------------------------------------------------------------------------------

// A product picked from the list: the client classes read the price of column 8 as a number at
// the start of the text, kept to the cent with halves to the even cent; the import and supplier
// classes take no price; the import keeps the customs code of column 3.
void TestFurnizoriEFacturi::alegereProdus_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("pretCelula");
    QTest::addColumn<double>("pret");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("codVamal");
    QTest::newRow("13 half to the even cent down") << 13 << "0.125" << 0.12 << 5.0 << "";
    QTest::newRow("77 half to the even cent up") << 77 << "0.375" << 0.38 << 5.0 << "";
    QTest::newRow("78 number followed by text") << 78 << "7.5 lei" << 7.5 << 5.0 << "";
    QTest::newRow("13 empty price") << 13 << "" << 0.0 << 5.0 << "";
    QTest::newRow("63 no price, customs code") << 63 << "0.125" << 0.0 << 3.0 << "8407";
    QTest::newRow("87 no price") << 87 << "7.5 lei" << 0.0 << 3.0 << "";
}

void TestFurnizoriEFacturi::alegereProdus()
{
    QFETCH(int, ec);
    QFETCH(QString, pretCelula);
    QFETCH(double, pret);
    QFETCH(double, discount);
    QFETCH(QString, codVamal);
    FurnizoriEFacturi &f = m->deschide(ec);
    ModulSubrutine::Context().DiscountTert = 3;
    const shell::RamuraCautare ramura = shell::ramuraCautare(QStringLiteral("Coduri Produse"), &f);
    QVERIFY(bool(ramura));
    const QStringList celule{"1", "V1", "Motor", "8407", "0", "0", "19", "3", pretCelula, "2"};
    ramura(shell::RandAles{QStringLiteral("Coduri Produse"), celule.join(QLatin1Char(';')), celule, &f});
    const auto linii = f.LiniiFacturi->Linii();
    QCOMPARE(linii->NumarElemente(), 1);
    const auto *r = linii->Element(1);
    QCOMPARE(r->CodProdus(), QStringLiteral("V1"));
    QCOMPARE(r->Cantitate(), 0.0);
    QCOMPARE(r->Pret() / linii->Curs(), pret);
    QCOMPARE(r->Discount(), discount);
    QCOMPARE(r->Tva(), 19.0);
    QCOMPARE(int(r->Fel()), 3);
    QCOMPARE(r->CodVamal(), codVamal);
    QVERIFY(m->mesaj().calls().isEmpty());
}

void TestFurnizoriEFacturi::taxeVamale()
{
    FurnizoriEFacturi &f = m->deschide(63);
    f.txtX->setValoare(4);
    f.LiniiFacturi->PuneLinie(QStringLiteral("V1"), QStringLiteral("Motor"), 1, 300, 0, 0, 19, 0, true,
                              QStringLiteral("8407"), 0);
    f.LiniiFacturi->PuneLinie(QStringLiteral("V2"), QStringLiteral("Piston"), 1, 100, 0, 0, 19, 0, true,
                              QStringLiteral("8407"), 0);
    f.LiniiFacturi->PuneLinie(QStringLiteral("V2"), QStringLiteral("Piston"), 0, 100, 0, 0, 19, 0, true,
                              QStringLiteral("8407"), 0);
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 50, 0, 0, 19, 5, true,
                              QStringLiteral("8407"), 0);
    bool r = false;
    f.SfarsitLinii(r);
    QVERIFY(f.Dvi->isVisibleTo(f.host()));
    QCOMPARE(f.Dvi->totaluri()->NumarElemente(), 1);
    QCOMPARE(f.Dvi->totaluri()->Element(1).Valoare, 400.0);
    f.Dvi->setTaxa(1, 800);
    f.Dvi->Confirma();
    const auto L = f.LiniiFacturi->LiniiDocument();
    QCOMPARE(L->Element(1)->TaxaVamala(), 150.0);
    QCOMPARE(L->Element(2)->TaxaVamala(), 50.0);
    QCOMPARE(L->Element(3)->TaxaVamala(), 0.0);
    QCOMPARE(L->Element(4)->TaxaVamala(), 0.0);
    QVERIFY(f.frmTrans->isVisibleTo(f.host()));
    // Lines ended again and confirmed unchanged: the duty shown is the lines' own, in lei.
    f.frmTrans->hide();
    f.SfarsitLinii(r);
    QCOMPARE(f.Dvi->totaluri()->Element(1).Taxa, 800.0);
    f.Dvi->Confirma();
    QCOMPARE(L->Element(1)->TaxaVamala(), 150.0);
    QCOMPARE(L->Element(2)->TaxaVamala(), 50.0);
}

// The duty typed on the focused cell, as a user does: digits start the edit, Enter on the only
// row takes the duty and confirms. What is no number is refused aloud and nothing is spread.
void TestFurnizoriEFacturi::taxaVamalaTastata_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<double>("taxaLinie1");   // -1: refused
    QTest::newRow("800") << "800" << 600.0;
    QTest::newRow("decimal comma") << "80,5" << 60.375;
    QTest::newRow("nan") << "nan" << -1.0;
    QTest::newRow("inf") << "inf" << -1.0;
    QTest::newRow("1e3") << "1e3" << -1.0;
    QTest::newRow("16 digits") << QString(16, QLatin1Char('1')) << -1.0;
    QTest::newRow("11 decimals") << "1." + QString(11, QLatin1Char('1')) << -1.0;
}

void TestFurnizoriEFacturi::taxaVamalaTastata()
{
    QFETCH(QString, tastat);
    QFETCH(double, taxaLinie1);
    FurnizoriEFacturi &f = m->deschide(63);
    f.txtX->setValoare(1);
    f.LiniiFacturi->PuneLinie(QStringLiteral("V1"), QStringLiteral("Motor"), 1, 300, 0, 0, 19, 0, true,
                              QStringLiteral("8407"), 0);
    f.LiniiFacturi->PuneLinie(QStringLiteral("V2"), QStringLiteral("Piston"), 1, 100, 0, 0, 19, 0, true,
                              QStringLiteral("8407"), 0);
    QStringList mesaje;
    platform::forms::setMsgBoxHandler([&](const QString &text, int, const QString &) { mesaje << text; return 1; });
    const auto inapoi = qScopeGuard([] { platform::forms::setMsgBoxHandler({}); });
    bool r = false;
    f.SfarsitLinii(r);
    QVERIFY(f.Dvi->isVisibleTo(f.host()));
    QWidget *celula = QApplication::focusWidget();
    QVERIFY(celula && f.Dvi->isAncestorOf(celula));
    for (const QChar c : tastat)   // the first key opens the cell's editor, which takes the rest
        platform::forms::typeText(QApplication::focusWidget(), QString(c));
    platform::forms::sendKey(QApplication::focusWidget(), vbKey::Return);
    const auto L = f.LiniiFacturi->LiniiDocument();
    if (taxaLinie1 < 0) {
        QCOMPARE(mesaje.size(), 1);
        QVERIFY2(mesaje.first().contains(QLatin1String("cel mult 15 cifre")), qPrintable(mesaje.first()));
        QVERIFY(f.Dvi->isVisibleTo(f.host()));
        QCOMPARE(f.Dvi->totaluri()->Element(1).Taxa, 0.0);
        QVERIFY(f.Dvi->isAncestorOf(QApplication::focusWidget()));
        f.Dvi->Confirma();
        QCOMPARE(L->Element(1)->TaxaVamala(), 0.0);
    } else {
        QVERIFY(mesaje.isEmpty());
        QVERIFY(!f.Dvi->isVisibleTo(f.host()));
        QCOMPARE(L->Element(1)->TaxaVamala(), taxaLinie1);
        QCOMPARE(L->Element(2)->TaxaVamala(), taxaLinie1 / 3);
    }
}

// ---- save ------------------------------------------------------------------------------------

void TestFurnizoriEFacturi::salvare_data()
{
    QTest::addColumn<QStringList>("produse");
    QTest::addColumn<int>("raspuns");
    QTest::addColumn<QString>("stare");
    QTest::addColumn<bool>("atasariPastrate");
    QTest::addColumn<bool>("nir");
    QTest::newRow("services only") << QStringList{"S5"} << 0 << "S" << false << false;
    QTest::newRow("goods, no note") << QStringList{"S5", "V1"} << 7 << "N" << true << false;
    // The typed number was never picked: the note takes no expense invoice and it is detached.
    QTest::newRow("goods, note") << QStringList{"S5", "V1"} << 6 << "T" << false << true;
    QTest::newRow("only kind 2") << QStringList{"N2"} << 0 << "F" << false << false;
}

void TestFurnizoriEFacturi::salvare()
{
    QFETCH(QStringList, produse);
    QFETCH(int, raspuns);
    QFETCH(QString, stare);
    QFETCH(bool, atasariPastrate);
    QFETCH(bool, nir);
    static int n = 0;
    const QString cheie = QStringLiteral("IMP S%1").arg(++n);
    FurnizoriEFacturi &f = m->document(63, cheie);
    QVERIFY(f.DocumentPornit());
    for (const QString &p : produse) {
        const int fel = m->valoare(QStringLiteral("SELECT t.Fel FROM CoduriProdus p JOIN TipuriProduse t"
                                                  " ON t.[Tip Produs] = p.[Tip Produs] WHERE p.[Cod Produs] = ?"),
                                   {p})
                            .toInt();
        f.LiniiFacturi->PuneLinie(p, p, 2, 10, 0, 0, 19, quint8(fel), false);
    }
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    (*f.txt)(2)->setText(QStringLiteral("Ion O'Neil"));
    (*f.txt)(9)->setText(QStringLiteral("FS 1"));
    m->mesaj().setDefaultAnswer(raspuns);
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {cheie}).toString(),
             stare);
    const QString dateFactura =
        m->valoare(QStringLiteral("SELECT DateFactura FROM CapDocIntE WHERE Document = ?"), {cheie}).toString();
    QVERIFY(dateFactura.startsWith(QStringLiteral("Ion O'Neil:")));
    QCOMPARE(dateFactura.contains(QStringLiteral("FS 1")), atasariPastrate);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}).toInt(),
             nir ? 1 : 0);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Linii DocIntE] WHERE Document = ?"), {cheie}).toInt(),
             int(produse.size()));
    QCOMPARE(m->valoare(QStringLiteral("SELECT [Valoare Neta] FROM CapDocIntE WHERE Document = ?"), {cheie}).toDouble(),
             4.0 * 20 * produse.size());
    if (nir) {
        NIR &note = platform::forms::instance<NIR>();
        QVERIFY(note.isLoaded());
        QCOMPARE(int(ModulSubrutine::Context().EcCurent), 64);
        QCOMPARE(note.lblTipDoc->Caption(), QStringLiteral("Factura Externa Nr:"));
        QCOMPARE(int(note.EcV), 63);
    }
}

void TestFurnizoriEFacturi::salvareNeatinsaSiVizualizare()
{
    FurnizoriEFacturi &f = m->document(87, QStringLiteral("NEATINS 1"));
    QVERIFY(f.DocumentPornit());
    m->executa(QStringLiteral("UPDATE CapDocIntE SET [Valoare Neta] = 77 WHERE Document = 'NEATINS 1'"));
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(m->valoare(QStringLiteral("SELECT [Valoare Neta] FROM CapDocIntE WHERE Document = 'NEATINS 1'")).toDouble(),
             77.0);
    QVERIFY(aMdiAlba::instance().Enabled());
    // Only shown: nothing written whatever the lines say.
    f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 1, 10, 0, 0, 19, 3, false);
    f.LiniiFacturi->setVizualizeaza(true);
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Linii DocIntE] WHERE Document = 'NEATINS 1'")).toInt(), 0);
}

// Picked products and none with a quantity: the save is refused aloud, nothing of the lines is
// written, the document stays locked and the first such line's quantity takes the keys; one line
// with a quantity saves them.
void TestFurnizoriEFacturi::liniiFaraCantitate_data()
{
    QTest::addColumn<int>("clasa");
    QTest::addColumn<QList<double>>("cantitati");
    QTest::addColumn<QString>("mesaj");   // empty: saved
    const QString cere = QStringLiteral("\r\nIntroduceti cantitatea sau stergeti linia.\r\nDocumentul nu a fost salvat.");
    QTest::newRow("supplier pick alone") << 87 << QList<double>{0} << QStringLiteral("Linia 1 nu are cantitate.") + cere;
    QTest::newRow("none with quantity") << 63 << QList<double>{0, 0} << QStringLiteral("Liniile 1, 2 nu au cantitate.") + cere;
    QTest::newRow("one with quantity") << 87 << QList<double>{0, 2} << QString();
}

void TestFurnizoriEFacturi::liniiFaraCantitate()
{
    QFETCH(int, clasa);
    QFETCH(QList<double>, cantitati);
    QFETCH(QString, mesaj);
    static int n = 0;
    FurnizoriEFacturi &f = m->document(clasa, QStringLiteral("FARA %1").arg(++n));
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    for (double c : cantitati)
        f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), c, 10, 0, 0, 19, 3, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(false);
    m->mesaj().clear();
    QCOMPARE(f.SalveazaTOT(), mesaj.isEmpty());
    if (mesaj.isEmpty())
        return;
    QCOMPARE(m->ultimulMesaj(), mesaj);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Linii DocIntE] WHERE Document = ?"), {cheie}).toInt(), 0);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(), 1);
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE(f.LiniiFacturi->LinieCurenta(), 1);
    QCOMPARE(f.LiniiFacturi->ColoanaCurenta(), 2);
}

// The header boxes of both trade editors take no more than the columns (and the numbering's
// parameters) they go to, so an over-long text is refused as typed.
void TestFurnizoriEFacturi::caseteLaLungimeaColoanei_data()
{
    QTest::addColumn<int>("clasa");
    QTest::addColumn<QString>("caseta");
    QTest::addColumn<int>("lungime");
    const struct { int clasa; const char *caseta; int lungime; } randuri[] = {
        {9, "txtTert", 12}, {9, "txtAgent", 50}, {9, "txtDocument", 48}, {9, "txt(9)", 50},
        {59, "txtSerie", 48},
        {87, "txtTert", 12}, {87, "txtAgent", 50}, {87, "txtDocument", 50}, {87, "txt(9)", 50}, {87, "txt(10)", 50},
        {87, "txtCod", 50},
    };
    for (const auto &r : randuri)
        QTest::addRow("%d %s", r.clasa, r.caseta) << r.clasa << QString::fromLatin1(r.caseta) << r.lungime;
}

void TestFurnizoriEFacturi::caseteLaLungimeaColoanei()
{
    QFETCH(int, clasa);
    QFETCH(QString, caseta);
    QFETCH(int, lungime);
    const auto alege = [&](auto &f) -> platform::controls::TextBox * {
        if (caseta == QLatin1String("txtTert"))
            return f.txtTert;
        if (caseta == QLatin1String("txtAgent"))
            return f.txtAgent;
        if (caseta == QLatin1String("txtDocument"))
            return f.txtDocument;
        if (caseta.startsWith(QLatin1String("txt(")))
            return (*f.txt)(caseta.mid(4).chopped(1).toInt());
        return nullptr;
    };
    platform::controls::TextBox *t = nullptr;
    Facturi &lei = platform::forms::instance<Facturi>();
    const auto inchide = qScopeGuard([&] {
        if (lei.isLoaded())
            lei.Unload();
    });
    if (currencydocs::clasaValuta(clasa)) {
        FurnizoriEFacturi &f = m->deschide(clasa);
        t = caseta == QLatin1String("txtCod") ? f.txtCod.data() : alege(f);
    } else {
        ModulSubrutine::Context() = ContextDocument{};
        ModulSubrutine::Context().EcCurent = quint8(clasa);
        lei.Lp = QStringLiteral("LP");
        lei.Load();
        t = caseta == QLatin1String("txtSerie") ? lei.txtSerie.data() : alege(lei);
    }
    QVERIFY(t);
    QTest::keyClicks(t, QString(lungime + 10, QLatin1Char('A')));
    QCOMPARE(t->text(), QString(lungime, QLatin1Char('A')));
}

void TestFurnizoriEFacturi::cursCuVirgula()
{
    const QLocale inainte;
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    FurnizoriEFacturi &f = m->document(87, QStringLiteral("VIRGULA 1"), 4.1234);
    f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 1, 10, 0, 0, 19, 3, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    const bool salvat = f.SalveazaTOT();
    QLocale::setDefault(inainte);
    QVERIFY(salvat);
    QCOMPARE(m->valoare(QStringLiteral("SELECT [Curs Valutar] FROM CapDocIntE WHERE Document = 'VIRGULA 1'")).toDouble(),
             4.1234);
    QCOMPARE(m->valoare(QStringLiteral("SELECT Pret FROM [Linii DocIntE] WHERE Document = 'VIRGULA 1'")).toDouble(),
             41.234);
}

// Save, load, save again, load: lines and text lines in order, centre rows once, the transport
// text, values back in the currency, VAT in lei.
void TestFurnizoriEFacturi::salvareSiIncarcare()
{
    m->executa(QStringLiteral("INSERT INTO [Categorie Furnizor] ([Categorie Furnizor], Cont) VALUES ('CF', '401')"
                              " ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("UPDATE Furnizori SET [Categorie Furnizor] = 'CF'"));
    FurnizoriEFacturi &f = m->document(87, QStringLiteral("DUS 1"), 5);
    f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 2, 10, 0, 0, 19, 3, false);
    f.LiniiFacturi->PuneLinie(QStringLiteral("livrare 'partiala'"), QStringLiteral(";"), 0, 0, 0, 0, 0, 0, true);
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 30, 0, 0, 19, 5, true);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    f.liniiCentre().Adauga(1, QString(), QStringLiteral("CC1"), QStringLiteral("X1"), 1, 20, 0, 0, 1, 1, QString());
    (*f.txt)(2)->setText(QStringLiteral("Ion"));
    (*f.txt)(7)->setText(QStringLiteral("B 12 ABC"));
    f.TotalLinii(f.LiniiFacturi->LiniiDocument()->TotalNet(), 0, 0);
    bool r = false;
    f.SfarsitLinii(r);
    QVERIFY(!r);
    QCOMPARE(f.txtXtva->Valoare(), 5 * 0.19 * 50);
    QVERIFY(f.SalveazaTOT());
    for (int trecere = 0; trecere < 2; ++trecere) {
        ModulSubrutine::ElibereazaDocument();
        f.Unload();
        ContextDocument &c = ModulSubrutine::Context();
        c.DocumentCurent = QStringLiteral("DUS 1");
        c.DepozitCurent = 1;
        c.EcCurent = 87;
        QCOMPARE(ModulSubrutine::IncepeDocument(10, 0, QString(), QString(), 0, QString(), 0, 0, QString(), 0,
                                                QString(), QString(), QString(), 0, QString(), 0),
                 0);
        f.Load();
        f.IncarcaAviz();
        QVERIFY(f.isLoaded());
        QVERIFY(!f.LiniiFacturi->vizualizeaza());
        const auto L = f.LiniiFacturi->LiniiDocument();
        QCOMPARE(L->NumarElemente(), 3);
        QCOMPARE(L->Element(1)->CodProdus(), QStringLiteral("P1"));
        QCOMPARE(L->Element(1)->Pret(), 10.0);
        QCOMPARE(L->Element(2)->Text(), QStringLiteral("livrare 'partiala'"));
        QCOMPARE(L->Element(3)->CodProdus(), QStringLiteral("S5"));
        QCOMPARE(f.txtVAlNet->Valoare(), 50.0);
        QCOMPARE(f.txtX->Valoare(), 5.0);
        QCOMPARE(f.txtXtva->Valoare(), 5 * 0.19 * 50);
        QCOMPARE(f.cmbValuta->Text(), QStringLiteral("EUR"));
        QCOMPARE((*f.txt)(2)->Text(), QStringLiteral("Ion"));
        QCOMPARE((*f.txt)(7)->Text(), QStringLiteral("B 12 ABC"));
        QCOMPARE(f.liniiCentre().NumarElemente(), 1);
        QCOMPARE(f.liniiCentre().Element(1)->Pret(), 20.0);
        QCOMPARE(f.liniiCentre().Element(1)->DenumireProdus(), QStringLiteral("X1"));
        // A second save of the stored document rewrites, never doubles.
        L->setModificat(true);
        QVERIFY(f.SalveazaTOT());
        QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM YCR WHERE Document = 'DUS 1'")).toInt(), 2);
        QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Linii_Text] WHERE Document = 'DUS 1'")).toInt(), 1);
        QCOMPARE(m->valoare(QStringLiteral("SELECT Valoare FROM YCR WHERE Document = 'DUS 1' AND Tip = 0")).toDouble(),
                 100.0);
    }
}

// ---- receipt note ----------------------------------------------------------------------------

void TestFurnizoriEFacturi::nir_data()
{
    QTest::addColumn<int>("depozit");
    QTest::addColumn<QStringList>("existente");
    QTest::addColumn<QString>("numar");
    QTest::newRow("first") << 2 << QStringList{} << "NIR 1";
    QTest::newRow("after 7 and 12") << 1 << QStringList{"NIR 7", "NIR 12"} << "NIR 13";
}

void TestFurnizoriEFacturi::nir()
{
    QFETCH(int, depozit);
    QFETCH(QStringList, existente);
    QFETCH(QString, numar);
    m->executa(QStringLiteral("DELETE FROM [Cap INTRARI]"));
    int k = 0;
    for (const QString &e : existente)
        m->executa(QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC,"
                                  " [Data Documentului], Depozit, [Data Intrare Gestiune]) VALUES ('F', ?, ?, 64,"
                                  " '2009-03-01', ?, '2009-03-01')"),
                   {QStringLiteral("SURSA %1").arg(++k), e, depozit});
    static int n = 0;
    const QString cheie = QStringLiteral("REC %1").arg(++n);
    FurnizoriEFacturi &f = m->document(87, cheie);
    QVERIFY(f.DocumentPornit());
    ModulSubrutine::Context().DepozitCurent = quint8(depozit);
    m->executa(QStringLiteral("UPDATE CapDocIntE SET Depozit = ? WHERE Document = ?"), {depozit, cheie});
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 10, 0, 0, 19, 5, false);
    f.LiniiFacturi->PuneLinie(QStringLiteral("V1"), QStringLiteral("Motor"), 1, 20, 0, 0, 19, 0, false);
    f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 1, 30, 0, 0, 19, 3, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    m->mesaj().setDefaultAnswer(6);
    QVERIFY2(f.SalveazaTOT(), qPrintable(m->ultimulMesaj()));
    QCOMPARE(m->valoare(QStringLiteral("SELECT Document FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}).toString(),
             numar);
    QStringList liniiScrise;
    for (auto rs = m->legatura().Execute(QStringLiteral("SELECT Crt, [Cod Produs] FROM [Linii Intrari] WHERE IdDocument = ?"
                                                        " ORDER BY Crt"),
                                         {cheie});
         !rs->Eof(); rs->MoveNext())
        liniiScrise << rs->Fields(0).Value().toString() + QLatin1Char(':') + rs->Fields(1).Value().toString();
    QCOMPARE(liniiScrise.join(QLatin1Char(',')), QStringLiteral("1:V1,2:P1"));
    const auto L = f.LiniiFacturi->LiniiDocument();
    QCOMPARE(L->NumarElemente(), 2);
    NIR &note = platform::forms::instance<NIR>();
    QCOMPARE(note.lblNIR->Caption(), numar);
    QCOMPARE(note.Tag(), QStringLiteral("FurnizoriEFacturi"));
    // The caller's unload leaves the note in front, with no browser.
    ModulSubrutine::ElibereazaDocument();
    f.Unload();
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 64);
    QVERIFY(note.isLoaded());
}

// Attached: 100 lei and 50 units at 4.5; the note's expense invoices show 325. A second
// document attaching the same lei invoice after it went into the first note is refused.
void TestFurnizoriEFacturi::facturiCheltuieliAtasate()
{
    m->executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor,"
                              " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], Transferat)"
                              " VALUES ('FS 9', 59, 1, '2009-03-02', 'F1', 'Beta SA', 100, 19, 'S') ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                              " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Tip Valuta], [Curs Valutar], Transferat)"
                              " VALUES ('FSE 9', 63, 1, '2009-03-02', 'F1', 'Beta SA', 225, 0, 'EUR', 4.5, 'S')"
                              " ON CONFLICT DO NOTHING"));
    for (int runda = 0; runda < 2; ++runda) {
        const QString cheie = QStringLiteral("ATAS %1").arg(runda + 1);
        FurnizoriEFacturi &f = m->document(63, cheie);
        f.LiniiFacturi->PuneLinie(QStringLiteral("V1"), QStringLiteral("Motor"), 1, 20, 0, 0, 19, 0, false);
        f.LiniiFacturi->LiniiDocument()->setModificat(true);
        (*f.txt)(9)->setText(QStringLiteral("FS 9"));
        f.ValServ->setValoare(100);
        f.TvaServicii = 19;
        (*f.txt)(9)->setDataChanged(false);
        (*f.txt)(10)->setText(QStringLiteral("FSE 9"));
        f.lblExtern->setValoare(50);
        f.lblExtern->setTag(QStringLiteral("4.5"));
        (*f.txt)(10)->setDataChanged(false);
        m->mesaj().setDefaultAnswer(6);
        m->mesaj().clear();
        m->mesaj().setDefaultAnswer(6);
        const bool salvat = f.SalveazaTOT();
        if (runda == 0) {
            QVERIFY(salvat);
            QCOMPARE(platform::forms::instance<NIR>().txt->operator()(2)->Valoare(), 325.0);
            QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocInt WHERE Document = 'FS 9'")).toString(),
                     QStringLiteral("R"));
            QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = 'FSE 9'")).toString(),
                     QStringLiteral("R"));
            QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document IN ('FS 9', 'FSE 9')")).toInt(), 0);
            ModulSubrutine::ElibereazaDocument();
            f.Unload();
            platform::forms::instance<NIR>().Unload();
        } else {
            QVERIFY(!salvat);
            QCOMPARE(m->ultimulMesaj(), QStringLiteral("Factura de servicii interne a fost modificata.Reselectati documentul!"));
            QVERIFY((*f.txt)(9)->Text().isEmpty());
            QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {cheie}).toString(),
                     QStringLiteral("N"));
            QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FS 9'")).toInt(), 0);
            QVERIFY(aMdiAlba::instance().Enabled());
        }
    }
}

// An import expense invoice picked from its list shows its net value in its currency to the
// cent: one whose value in lei does not divide to whole cents at its rate (20.926 EUR at 4.97,
// shown as 20.93) is still the invoice as picked, and the save takes it into the note.
void TestFurnizoriEFacturi::facturaExternaAlesaDinLista_data()
{
    QTest::addColumn<double>("netaValuta");
    QTest::addColumn<double>("curs");
    QTest::addColumn<QString>("afisat");   // the list's value in the currency, as money text
    QTest::newRow("rotunjita in sus") << 20.926 << 4.97 << "20.93";
    QTest::newRow("rotunjita in jos") << 20.924 << 4.97 << "20.92";
    QTest::newRow("la ban") << 50.0 << 4.97 << "50.00";
    QTest::newRow("mii") << 1234.5 << 4.97 << "1,234.50";
}

void TestFurnizoriEFacturi::facturaExternaAlesaDinLista()
{
    QFETCH(double, netaValuta);
    QFETCH(double, curs);
    QFETCH(QString, afisat);
    const QString externa = QStringLiteral("FSE %1").arg(QTest::currentDataTag());
    m->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                              " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Tip Valuta], [Curs Valutar], Transferat)"
                              " VALUES (?, 63, 1, '2009-03-02', 'F1', 'Beta SA', ?, 0, 'EUR', ?, 'S')"),
               {externa, netaValuta * curs, curs});
    FurnizoriEFacturi &f = m->document(63, QStringLiteral("EXT %1").arg(QTest::currentDataTag()));
    f.LiniiFacturi->PuneLinie(QStringLiteral("V1"), QStringLiteral("Motor"), 1, 20, 0, 0, 19, 0, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    (*f.txt)(10)->setText(QStringLiteral("Beta/"));
    apasa([&](int &k, int s) { f.txt_KeyDown(10, k, s); }, vbKey::Return);
    FakeFereastraCautare *p = FakeFereastraCautare::last();
    QVERIFY(p);
    QCOMPARE(p->openings().last().numeLista, QStringLiteral("Facturi Cheltuieli Externe"));
    QString aratat;
    for (auto rs = m->legatura().Execute(p->openings().last().sql, p->openings().last().valori); !rs->Eof(); rs->MoveNext())
        if (rs->Fields(1).Value().toString() == externa)
            aratat = rs->Fields(3).Value().toString();
    QCOMPARE(aratat, afisat);
    QVERIFY(p->pickWhere(QStringLiteral("Document"), externa));
    QCOMPARE(f.lblExtern->Formatare(), QStringLiteral("EUR"));
    QCOMPARE(f.lblExtern->Valoare(), std::round(netaValuta * 100) / 100);
    m->mesaj().clear();
    m->mesaj().setDefaultAnswer(6);
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {externa}).toString(),
             QStringLiteral("R"));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {externa}).toInt(), 0);
    ModulSubrutine::ElibereazaDocument();
    f.Unload();
    platform::forms::instance<NIR>().Unload();
}

// ---- commands --------------------------------------------------------------------------------

void TestFurnizoriEFacturi::comenzi()
{
    FurnizoriEFacturi &f = m->document(13, QString());
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    QVERIFY(!cheie.isEmpty());
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 10, 0, 0, 19, 5, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    m->mesaj().setDefaultAnswer(6);
    f.cmd_Click(2);
    QCOMPARE(tiparite.size(), 1);
    QCOMPARE(tiparite.last(), (QVariantList{false, true}));
    // The print questions stand at 0, 0, the preview's as the print's.
    const auto intrebarea = [this] {
        const auto &a = m->mesaj().last();
        return QStringList{a.text, a.title, QString::number(a.x), QString::number(a.y)};
    };
    QCOMPARE(intrebarea(), (QStringList{"Preturile in valuta?", "Modalitate tiparire", "0", "0"}));
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {cheie}).toString(),
             QStringLiteral("F"));
    // Print and save: the mark is written even when the save then fails.
    const fixtures::RefuzServer refuz = fixtures::refuzPrinTriger(m->legatura().motor(), QStringLiteral("INSERT"),
                                                                  QStringLiteral("[Linii DocIntE]"), QString(),
                                                                  QStringLiteral("disc plin"));
    fixtures::executaToate(m->legatura(), refuz.pune);
    m->mesaj().setDefaultAnswer(7);
    m->mesaj().clear();
    f.cmd_Click(0);
    fixtures::executaToate(m->legatura(), refuz.scoate);
    QCOMPARE(m->mesaj().calls().first().text, QStringLiteral("Preturi in valuta?"));
    QCOMPARE(m->mesaj().calls().first().x, 0);
    QCOMPARE(tiparite.last(), (QVariantList{true, false}));
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {cheie}).toString(),
             QStringLiteral("D"));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Eroare"));
    QVERIFY(f.isLoaded());
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(), 1);
    // Saved: the export keeps its 'D', the lock goes and the editor closes.
    f.cmd_Click(1);
    QVERIFY(!f.isLoaded());
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {cheie}).toString(),
             QStringLiteral("D"));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(), 0);
}

void TestFurnizoriEFacturi::returFaraAlocare()
{
    // Net 0: saved at once with one unallocated row of 0 at rate 1.
    FurnizoriEFacturi &f = m->document(88, QStringLiteral("RET 0"), 4);
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 0, 0, 0, 19, 5, false);
    f.cmd_Click(1);
    QVERIFY(!f.isLoaded());
    auto ret0 = m->legatura().Execute(QStringLiteral("SELECT NrDocumentPlatit, Suma, CursF FROM PlatiDefalcate"
                                                     " WHERE NrDocumentPlata = 'RET 0'"));
    QVERIFY(!ret0->Eof());
    QCOMPARE(ret0->Fields(0).Value().toString(), QStringLiteral("NEREPARTIZAT"));
    QCOMPARE(ret0->Fields(1).Value().toDouble(), 0.0);
    QCOMPARE(ret0->Fields(2).Value().toDouble(), 1.0);
    // Without an allocation: the paying side VAT / rate + net, the paid side the same, in currency.
    FurnizoriEFacturi &g = m->document(88, QStringLiteral("RET 1"), 4);
    g.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 100, 0, 0, 19, 5, false);
    g.LiniiFacturi->LiniiDocument()->setModificat(true);
    g.TotalLinii(100, 0, 19);
    QVERIFY(g.SalveazaTOT());
    auto rs = m->legatura().Execute(QStringLiteral("SELECT ValIniP, CursP, NrDocumentPlatit, ValIniF, Suma, CursF"
                                                   " FROM PlatiDefalcate WHERE NrDocumentPlata = 'RET 1'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toDouble(), 119.0);
    QCOMPARE(rs->Fields(1).Value().toDouble(), 4.0);
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("NEREPARTIZAT"));
    QCOMPARE(rs->Fields(3).Value().toDouble(), 119.0);
    QCOMPARE(rs->Fields(4).Value().toDouble(), 119.0);
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = 'RET 1'")).toString(),
             QStringLiteral("F"));
    // Allocated: each row keeps the settled document's own rate. The settled invoice is open
    // for the supplier in the return's currency (200 EUR at 4.5), as the popup would list it.
    m->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                              " [Valoare Taxe], [Valoare TVA], [Curs Valutar], [Tip Valuta])"
                              " VALUES ('FE-9', 87, 1, '2009-02-01', 'F1', 900, 0, 0, 4.5, 'EUR')"));
    auto lista = std::make_shared<platform::components::ListaAlocari>();
    lista->Adauga(1, QStringLiteral("FE-9"), 50, 4.5, 200, QDate(2009, 2, 1), 87, QString());
    g.SetRepart(lista);
    QVERIFY(g.SalveazaTOT());
    rs = m->legatura().Execute(QStringLiteral("SELECT NrDocumentPlatit, Suma, CursF, CursP FROM PlatiDefalcate"
                                              " WHERE NrDocumentPlata = 'RET 1'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("FE-9"));
    QCOMPARE(rs->Fields(1).Value().toDouble(), 50.0);
    QCOMPARE(rs->Fields(2).Value().toDouble(), 4.5);
    QCOMPARE(rs->Fields(3).Value().toDouble(), 4.0);
}

// A stored return whose allocation cannot be read: the failure is told, nothing is saved and the
// editor stays open with the main window usable.
void TestFurnizoriEFacturi::returCuAlocareNecitita()
{
    FurnizoriEFacturi &f = m->document(88, QStringLiteral("RET 2"), 4);
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 100, 0, 0, 19, 5, false);
    f.TotalLinii(100, 0, 19);
    ModulSubrutine::Context().InModificare = true;
    {
        platform::db::FaultInjection defect(m->legatura());
        defect.failWhenContains(QStringLiteral("FROM PlatiDefalcate"), platform::err::TimpExpirat, QStringLiteral("Ocupat"));
        f.cmd_Click(1);
        QCOMPARE(defect.failuresRaised(), 1);
    }
    QCOMPARE(m->mesaj().last().text, QStringLiteral("Ocupat"));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Eroare"));
    QVERIFY(f.isLoaded());
    QVERIFY(aMdiAlba::instance().isEnabled());
    QVERIFY(!f.alocariRetur());
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM PlatiDefalcate WHERE NrDocumentPlata = 'RET 2'")).toInt(), 0);
}

// ---- load ------------------------------------------------------------------------------------

void TestFurnizoriEFacturi::incarcare_data()
{
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<int>("validat");
    QTest::addColumn<QString>("transferat");
    QTest::addColumn<bool>("linii");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<bool>("incarcat");
    QTest::addColumn<bool>("blocat");
    const QString nu = QStringLiteral("Acest Document nu poate fi modificat !");
    QTest::newRow("validated") << "INC V" << 1 << "N" << true << nu << true << false;
    QTest::newRow("T") << "INC T" << 0 << "T" << true << nu << true << false;
    QTest::newRow("R") << "INC R" << 0 << "R" << true << nu << true << false;
    for (const char *t : {"S", "N", "F", "D"})
        QTest::addRow("%s editable", t) << QStringLiteral("INC %1").arg(QLatin1String(t)) << 0 << QString::fromLatin1(t)
                                        << true << "" << true << true;
    QTest::newRow("no header") << "INC NONE" << -1 << "" << false << "Acest document a fost sters!!" << false << false;
    QTest::newRow("no lines") << "INC GOL" << 0 << "N" << false << "Acest document nu contine linii!!" << false << false;
}

void TestFurnizoriEFacturi::incarcare()
{
    QFETCH(QString, cheie);
    QFETCH(int, validat);
    QFETCH(QString, transferat);
    QFETCH(bool, linii);
    QFETCH(QString, mesaj);
    QFETCH(bool, incarcat);
    QFETCH(bool, blocat);
    if (validat >= 0) {
        m->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                                  " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Tip Valuta], [Curs Valutar],"
                                  " Transferat, Validat, DateFactura) VALUES (?, 87, 1, '2009-03-02', 'F1', 'Beta SA', 80,"
                                  " 15.2, 'EUR', 4, ?, ?, 'Ion:AB:1:Pol:Auto:B1:Gest:::')"
                                  " ON CONFLICT (Document) DO UPDATE SET EC = excluded.EC, Depozit = excluded.Depozit,"
                                  " [Data Documentului] = excluded.[Data Documentului], Furnizor = excluded.Furnizor,"
                                  " [Denumire Furnizor] = excluded.[Denumire Furnizor],"
                                  " [Valoare Neta] = excluded.[Valoare Neta], [Valoare TVA] = excluded.[Valoare TVA],"
                                  " [Tip Valuta] = excluded.[Tip Valuta], [Curs Valutar] = excluded.[Curs Valutar],"
                                  " Transferat = excluded.Transferat, Validat = excluded.Validat,"
                                  " DateFactura = excluded.DateFactura"),
                   {cheie, transferat, validat});
        if (linii)
            m->executa(QStringLiteral("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], [Denumire Produs],"
                                      " Cantitatea, Pret, Discount, TVA, [Codul Marfurilor], ValoareTaxe)"
                                      " VALUES (?, 1, 'P1', 'Lapte', 2, 40, 0, 19, '', 0)"
                                      " ON CONFLICT (Document, Crt) DO UPDATE SET [Cod Produs] = excluded.[Cod Produs],"
                                      " [Denumire Produs] = excluded.[Denumire Produs], Cantitatea = excluded.Cantitatea,"
                                      " Pret = excluded.Pret, Discount = excluded.Discount, TVA = excluded.TVA,"
                                      " [Codul Marfurilor] = excluded.[Codul Marfurilor], ValoareTaxe = excluded.ValoareTaxe"),
                       {cheie});
    }
    FurnizoriEFacturi &f = m->deschide(87);
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = cheie;
    c.DepozitCurent = 1;
    QCOMPARE(ModulSubrutine::IncepeDocument(10, 0, QString(), QString(), 0, QString(), 0, 0, QString(), 0, QString(),
                                            QString(), QString(), 0, QString(), 0),
             0);
    f.IncarcaAviz();
    QCOMPARE(m->ultimulMesaj(), mesaj);
    QCOMPARE(f.isLoaded(), incarcat);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(),
             blocat ? 1 : 0);
    if (incarcat) {
        QCOMPARE(f.LiniiFacturi->vizualizeaza(), !blocat);
        QCOMPARE(f.LiniiFacturi->LiniiDocument()->Element(1)->Pret(), 10.0);
        QCOMPARE(f.txtVAlNet->Valoare(), 20.0);
        QCOMPARE(f.txtXtva->Valoare(), 15.2);
        QCOMPARE((*f.txt)(8)->Text(), QStringLiteral("Gest"));
        QVERIFY((*f.txt)(9)->Text().isEmpty());
        QCOMPARE(ModulSubrutine::Context().InModificare, true);
    }
}

// After an Escape in the header, or once a document is saved or a stored one left and the editor
// opened again, the editor looks as freshly opened: every control, the frames shown later
// included, and the focus on the partner.
void TestFurnizoriEFacturi::resetareCaProaspat_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("iesire");
    for (int ec : {87, 77}) {
        const QString parte = ec == 87 ? QStringLiteral("supplier") : QStringLiteral("client");
        for (const char *camp : {"txtAgent", "cmbValuta", "txtX", "Calendar", "cmbDepozit", "txtDocument"})
            QTest::newRow(qPrintable(parte + QStringLiteral(": Escape on ") + QLatin1String(camp)))
                << ec << QString::fromLatin1(camp);
    }
    QTest::newRow("import invoice: Escape on the number") << 63 << "txtDocument";
    QTest::newRow("import invoice saved, opened again") << 63 << "save";
    QTest::newRow("stored view-only invoice left, opened again") << 87 << "stored";
}

void TestFurnizoriEFacturi::resetareCaProaspat()
{
    QFETCH(int, ec);
    QFETCH(QString, iesire);
    FurnizoriEFacturi &f = m->deschide(ec);
    const QMap<QString, QString> proaspat = fixtures::stareaControalelor(f.host(), true);
    const QString focusProaspat = fixtures::focus();
    QCOMPARE(focusProaspat, QStringLiteral("txtTert"));
    const bool client = currencydocs::clasaClientValuta(ec);

    if (iesire == QLatin1String("stored")) {
        m->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                                  " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Tip Valuta], [Curs Valutar],"
                                  " Transferat, Validat, DateFactura) VALUES ('VAL 9', 87, 1, '2009-03-02', 'F1',"
                                  " 'Beta SA', 80, 15.2, 'USD', 4, 'N', 1, 'Ion:AB:1:Pol:Auto:B1:Gest:::')"));
        m->executa(QStringLiteral("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], [Denumire Produs],"
                                  " Cantitatea, Pret, Discount, TVA, [Codul Marfurilor], ValoareTaxe)"
                                  " VALUES ('VAL 9', 1, 'P1', 'Lapte', 2, 40, 0, 19, '', 0)"));
        ContextDocument &c = ModulSubrutine::Context();
        c.DocumentCurent = QStringLiteral("VAL 9");
        c.DepozitCurent = 1;
        QCOMPARE(ModulSubrutine::IncepeDocument(10, 0, QString(), QString(), 0, QString(), 0, 0, QString(), 0,
                                                QString(), QString(), QString(), 0, QString(), 0),
                 0);
        f.IncarcaAviz();
        QVERIFY(f.LiniiFacturi->vizualizeaza());
        bool refuz = false;
        f.SfarsitLinii(refuz);
        f.cmd_Click(3);
        f.txtTert->SetFocus();
        apasa([&](int &k, int s) { f.txtTert_KeyDown(k, s); }, vbKey::Escape);
        QVERIFY(!f.isLoaded());
        m->deschide(ec);
    } else if (iesire == QLatin1String("save")) {
        m->document(ec, QStringLiteral("RES 1"), 4);
        QVERIFY(f.DocumentPornit());
        f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 2, 10, 0, 0, 19, 3, false);
        f.LiniiFacturi->LiniiDocument()->setModificat(true);
        f.TotalLinii(f.LiniiFacturi->LiniiDocument()->TotalNet(), 0, 0);
        m->mesaj().setDefaultAnswer(7);
        bool refuz = false;
        f.SfarsitLinii(refuz);
        QVERIFY(!refuz);
        f.Dvi_TaxeConfirmate(nullptr);
        f.cmd_Click(1);
        QVERIFY(!f.isLoaded());
        m->deschide(ec);
    } else {
        // The header entered by its keys as far as the field named, then given up there.
        f.txtTert->setText(client ? QStringLiteral("C1") : QStringLiteral("F1"));
        f.txtTert->setTag(QStringLiteral("15"));
        f.txtClient->setCaption(client ? QStringLiteral("Alfa SRL") : QStringLiteral("Beta SA"));
        f.txtCredit->setValoare(500);
        f.txtAgent->setTag(QStringLiteral("5"));
        f.txtAgent->setText(QStringLiteral("Mihai"));
        f.txtAgent->setDataChanged(false);
        f.txtAgent->SetFocus();
        const auto pas = [&](const QString &camp, const std::function<void(int &, int)> &taste) {
            apasa(taste, iesire == camp ? vbKey::Escape : vbKey::Return);
            return iesire != camp;
        };
        [&] {
            if (!pas(QStringLiteral("txtAgent"), [&](int &k, int s) { f.txtAgent_KeyDown(k, s); }))
                return;
            f.cmbValuta->setListIndex(f.cmbValuta->ListCount() - 1);
            if (!pas(QStringLiteral("cmbValuta"), [&](int &k, int s) { f.cmbValuta_KeyDown(k, s); }))
                return;
            f.txtX->setValoare(4);
            if (!pas(QStringLiteral("txtX"), [&](int &k, int s) { f.txtX_KeyDown(k, s); }))
                return;
            // The document date; then the payment date or the Escape.
            apasa([&](int &k, int s) { f.Calendar_KeyDown(k, s); }, vbKey::Return);
            if (!pas(QStringLiteral("Calendar"), [&](int &k, int s) { f.Calendar_KeyDown(k, s); }))
                return;
            if (!pas(QStringLiteral("cmbDepozit"), [&](int &k, int s) { f.cmbDepozit_KeyDown(k, s); }))
                return;
            f.txtDocument->setText(client ? QStringLiteral("Z/") : QStringLiteral("RES 2"));
            apasa([&](int &k, int s) { f.txtDocument_KeyDown(k, s); }, vbKey::Escape);
        }();
    }
    QVERIFY(f.isLoaded());
    QCOMPARE(fixtures::focus(), focusProaspat);
    QVERIFY(!f.LiniiFacturi->vizualizeaza());
    QCOMPARE(f.LiniiFacturi->LiniiDocument()->NumarElemente(), 0);
    const QString d = fixtures::deosebiri(proaspat, fixtures::stareaControalelor(f.host(), true));
    QVERIFY2(d.isEmpty(), qPrintable(d));
}

// ---- the depot's live stock of a supplier document -------------------------------------------

// A line of 4 entered through the grid moves the depot's stock once: an invoice or import
// through its receipt note's rows (nothing at line entry, nothing without a note), a return at
// line entry. A currency invoice's kind-1 goods have no note and stay out of the depot's stock,
// as they stay out of its book stock. Deleted (its note first), and left unsaved, the stock is
// back where it started.
void TestFurnizoriEFacturi::stoculDocumentelorFurnizor_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<int>("fel");
    QTest::addColumn<int>("nir");           // the answer to "Doriti generarea NIR-ului ?", 0: not asked
    QTest::addColumn<double>("laIntroducere");
    QTest::addColumn<double>("salvat");
    QTest::newRow("87 kind 0 with its note") << 87 << "V1" << 0 << 6 << 0.0 << 4.0;
    QTest::newRow("87 kind 0 without a note") << 87 << "V1" << 0 << 7 << 0.0 << 0.0;
    QTest::newRow("63 kind 8 with its note") << 63 << "D8" << 8 << 6 << 0.0 << 4.0;
    QTest::newRow("87 kind 1") << 87 << "M1" << 1 << 0 << 0.0 << 0.0;
    QTest::newRow("88 return kind 0") << 88 << "V1" << 0 << 0 << -4.0 << -4.0;
}

void TestFurnizoriEFacturi::stoculDocumentelorFurnizor()
{
    QFETCH(int, ec);
    QFETCH(QString, cod);
    QFETCH(int, fel);
    QFETCH(int, nir);
    QFETCH(double, laIntroducere);
    QFETCH(double, salvat);
    m->executa(QStringLiteral("UPDATE [1] SET Stoc = 10, R = 0 WHERE COD = ?"), {cod});
    const auto stoc = [&] {
        return m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = ?"), {cod}).toDouble() - 10;
    };
    static int urmatorul = 0;
    const auto introdu = [&]() -> FurnizoriEFacturi & {
        FurnizoriEFacturi &f = m->document(ec, QStringLiteral("STOC %1").arg(++urmatorul));
        f.LiniiFacturi->PuneLinie(cod, QStringLiteral("Produs"), 0, 10, 0, 0, 19, quint8(fel), false);
        platform::linegrids::LineGridDriver(*f.LiniiFacturi).setQuantity(1, 4);
        return f;
    };

    // Left unsaved: the stock its line moved goes back.
    {
        FurnizoriEFacturi &f = introdu();
        QVERIFY(f.DocumentPornit());
        QCOMPARE(f.LiniiFacturi->LiniiDocument()->Element(1)->Cantitate(), 4.0);
        QCOMPARE(stoc(), laIntroducere);
        apasa([&](int &k, int s) { f.txtTert_KeyDown(k, s); }, vbKey::Escape);
        QCOMPARE(stoc(), 0.0);
    }

    FurnizoriEFacturi &f = introdu();
    QVERIFY(f.DocumentPornit());
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    QCOMPARE(stoc(), laIntroducere);
    m->mesaj().clear();
    m->mesaj().setDefaultAnswer(nir ? nir : 6);
    QVERIFY2(f.SalveazaTOT(), qPrintable(m->mesaj().calls().isEmpty() ? QString() : m->ultimulMesaj()));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Linii DocIntE] WHERE Document = ?"), {cheie}).toInt(), 1);
    QCOMPARE(stoc(), salvat);
    ModulSubrutine::ElibereazaDocument();
    f.Unload();
    if (platform::forms::instance<NIR>().isLoaded()) {
        platform::forms::instance<NIR>().setTag(QStringLiteral("FurnizoriEFacturi"));
        platform::forms::instance<NIR>().Unload();
    }

    // Deleted: the receipt note first, as the browser refuses the document while it has one,
    // then the document itself through the server.
    if (nir == 6) {
        m->executa(QStringLiteral("DELETE FROM [Linii Intrari] WHERE IdDocument = ?"), {cheie});
        m->executa(QStringLiteral("DELETE FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie});
        m->executa(QStringLiteral("UPDATE CapDocIntE SET Transferat = 'N' WHERE Document = ?"), {cheie});
    }
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = cheie;
    c.EcCurent = quint8(ec);
    c.DepozitCurent = 1;
    QCOMPARE(ModulSubrutine::IncepeDocument(11, 0, QStringLiteral("F1"), {}, 0, {}, 0, 0, {}, 0, {}, {}, {}, 0, {}, 0), 0);
    ModulSubrutine::ElibereazaDocument();
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CapDocIntE WHERE Document = ?"), {cheie}).toInt(), 0);
    QCOMPARE(stoc(), 0.0);
}

// Tab past the transport frame's last command goes round the frame, never into the lines the
// frame hides, where keys would change lines the user cannot see; back to the lines, the grid
// takes the keys again.
void TestFurnizoriEFacturi::tabInCadrulTransportului()
{
    FurnizoriEFacturi &f = m->document(63, QStringLiteral("IMP L1"));
    QVERIFY(f.DocumentPornit());
    f.host()->show();
    QApplication::setActiveWindow(f.host()->window());
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 30, 0, 0, 19, 5, false);
    bool r = false;
    f.SfarsitLinii(r);
    QVERIFY(f.frmTrans->isVisibleTo(f.host()));
    (*f.cmd)(3)->setFocus();
    for (int i = 0; i < 14; ++i) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QVERIFY2(!f.LiniiFacturi->isAncestorOf(w), qPrintable(QStringLiteral("Tab %1 went into the lines").arg(i)));
        QTest::keyClick(w, Qt::Key_Tab);
    }
    f.cmd_Click(3);
    QVERIFY(f.LiniiFacturi->isAncestorOf(QApplication::focusWidget()));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--stoc")
        return stoc(QString::fromLocal8Bit(argv[2]));
    if (argc == 7 && QByteArray(argv[1]) == "--atasare")
        return atasare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt(),
                       QByteArray(argv[5]).toInt(), QByteArray(argv[6]) == "1");
    if (argc == 4 && QByteArray(argv[1]) == "--calculator")
        return calculator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestFurnizoriEFacturi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_furnizoriefacturi.moc"
