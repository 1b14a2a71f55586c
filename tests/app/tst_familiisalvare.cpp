// One document of each family, saved on the demo company as a user makes it: the login, the
// menu option, the list's "Adauga", one line entered, the save; then the rows are in the
// database (header and line, the number taken, the lock gone, the stock moved where the family
// moves stock) and the document opens again through the program with its line. The same run on
// the folder engine and on PostgreSQL (VELMORA_TEST_ENGINE=postgresql).
#include "accounting/zinregistrari.h"
#include "accounting/znoteconta.h"
#include "app/ecraneprogram.h"
#include "browser/adocgrid.h"
#include "currencydocs/furnizoriefacturi.h"
#include "fixedassets/mf.h"
#include "masterdata/aagrid.h"
#include "menu/frmbackground.h"
#include "orders/ko.h"
#include "payroll/sal_grid.h"
#include "payroll/sal_pers.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/components/fakes/fakefereastracautare.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/frame.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/monthview.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/fakemsgbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/linegrids/grilaliniiinregistrari.h"
#include "platform/linegrids/grilaliniimiscare.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/linegrids/grilaliniireteta.h"
#include "platform/linegrids/grilaliniireceptie.h"
#include "platform/os/eroare.h"
#include "platform/os/fakes/fakeos.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "production/osproductie.h"
#include "server/blocare.h"
#include "server/demo.h"
#include "shell/amdialba.h"
#include "shell/contracte.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/ufrmlogin.h"
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"
#include "tests/app/ecranetestsupport.h"
#include "tests/fixtures/servergol.h"
#include "tradedocs/facturi.h"
#include "tradedocs/nir.h"
#include "treasury/pic.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <functional>

using platform::components::CutieMesaj;
using platform::components::FakeFereastraCautare;
using platform::forms::Forma;
using platform::forms::instance;
using platform::linegrids::LineGridDriver;
namespace Mod = masterdata::Mod;
namespace vbKey = platform::forms::vbKey;

namespace {

constexpr int An = 2009;

// Picks from the newest lookup, or fails with what the lookup shows.
#define ALEGE(coloana, valoare)                                                                    \
    do {                                                                                           \
        const QString nealeasa = alege(coloana, valoare);                                          \
        QVERIFY2(nealeasa.isEmpty(), qPrintable(nealeasa));                                        \
    } while (false)

}  // namespace

class TestFamiliiSalvare : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<fixtures::ServerGol> server_;
    server::DemoCreat demo_;
    QTemporaryDir program_;
    platform::components::FakeCutieMesaj *mesaj_ = nullptr;
    std::unique_ptr<platform::forms::FakeMsgBox> msgBox_;
    std::unique_ptr<platform::os::FakeOs> os_;

    platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    int numar(const QString &sql, const QVariantList &v = {}) { return valoare(sql, v).toInt(); }
    double stoc(int depozit, const QString &cod)
    {
        return valoare(QStringLiteral("SELECT Stoc FROM [%1] WHERE COD = ?").arg(depozit), {cod}).toDouble();
    }
    int blocari(const QString &document)
    {
        return numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE Document = ?"), {document});
    }
    QStringList chei(const QString &sql)
    {
        QStringList out;
        for (auto rs = legatura().Execute(sql); !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString();
        return out;
    }
    // What the message boxes said, for a failure's text.
    QString mesaje() const
    {
        QStringList t;
        for (const auto &c : mesaj_->calls())
            t << c.text;
        return t.join(QStringLiteral(" | "));
    }

    // The row of the newest lookup whose `coloana` holds `valoare`, picked as the user does;
    // else what the lookup was opened with.
    QString alege(const QString &coloana, const QString &valoare)
    {
        FakeFereastraCautare *p = FakeFereastraCautare::last();
        if (!p || p->openings().isEmpty())
            return QStringLiteral("no lookup open");
        const auto deschidere = p->openings().last();
        if (p->pickWhere(coloana, valoare))
            return {};
        QStringList valori;
        for (const QVariant &v : deschidere.valori)
            valori << v.toString();
        return deschidere.numeLista + QStringLiteral(": ") + deschidere.sql + QStringLiteral(" <- ") +
               valori.join(QLatin1Char(','));
    }

    // Every screen let go but the menu, and this computer's document lock with them.
    static void descarcaTot()
    {
        ecranetest::descarcaTot(&instance<frmBackground>());
        ModulSubrutine::ElibereazaDocument();
    }

    // The stored document `cheie` of class `ec` opened again in its editor for change, as its
    // list opens it: locked by Start first where the list locks it, then loaded. False when the
    // editor cannot take it or says anything.
    bool redeschide(int ec, const QString &cheie, const QString &editor, bool blocheaza, const QVariantMap &moduri = {})
    {
        descarcaTot();
        ContextDocument &c = ModulSubrutine::Context();
        c.EcCurent = quint8(ec);
        c.DocumentCurent = cheie;
        c.DepozitCurent = 1;
        if (blocheaza && ModulSubrutine::IncepeDocument(10, 0, {}, {}, 0, {}, 0, 0, {}, 0, {}, {}, {}, 0, {}, 0) != 0)
            return false;
        if (!shell::DeschideEcran(editor, moduri))
            return false;
        if (auto *aviz = shell::ecranCu<shell::IncarcaAvizul>(editor))
            aviz->IncarcaAviz();
        else if (auto *document = shell::ecranCu<shell::IncarcaDocument>(editor))
            document->Incarca();
        else
            return false;
        return mesaj_->calls().isEmpty();
    }

    // The menu option `cod`, then its list's first command ("Adauga"): the screen in front.
    Forma *adaugaDinMeniu(const QString &cod)
    {
        instance<frmBackground>().ExecutaOptiunea(cod);
        legatura().deliverCompletions();
        Forma *lista = aMdiAlba::instance().ActiveForm();
        if (!lista || lista == &instance<frmBackground>())
            return nullptr;
        auto *adauga = lista->control<platform::controls::CommandButton>(QStringLiteral("cmdAction"), 0);
        if (!adauga)
            return nullptr;
        adauga->click();
        legatura().deliverCompletions();
        return aMdiAlba::instance().ActiveForm();
    }

    // The card list in front filtered, and its row of `cod` opened with Enter, as the user opens
    // a stored card.
    bool deschideDinLista(const QString &cod)
    {
        aaGrid &lista = instance<aaGrid>();
        if (!lista.isLoaded())
            return false;
        lista.cmdFiltreaza_Click();
        legatura().deliverCompletions();
        for (int rand = 1; rand <= lista.Grid->RowCount(); ++rand)
            if (lista.Grid->ValueAt(rand, 1).toString() == cod) {
                lista.Grid->setRow(rand);
                platform::controls::ListGridDriver(*lista.Grid).key(vbKey::Return);
                return true;
            }
        return false;
    }

    // A new invoice from the menu option `optiune` (its list's chooser): the partner picked, its
    // agent, depot 1 and the dates entered, up to the series and number. False where a step fails.
    bool antetFactura(const QString &optiune, const QString &coloanaTert, const QString &tert)
    {
        if (adaugaDinMeniu(optiune) != &instance<aDocGrid>())
            return false;
        instance<aDocGrid>().cmdFActura->click();
        Facturi &e = instance<Facturi>();
        if (aMdiAlba::instance().ActiveForm() != &e)
            return false;
        platform::forms::sendKey(e.txtTert, vbKey::Return);
        if (!alege(coloanaTert, tert).isEmpty())
            return false;
        platform::forms::sendKey(e.txtAgent, vbKey::Return);
        auto *depozit = (*e.cmbDepozit)(0);
        for (int i = 0; i < depozit->ListCount(); ++i)
            if (depozit->List(i).startsWith(QLatin1String("1-")))
                depozit->setListIndex(i);
        platform::forms::sendKey(depozit, vbKey::Return);
        e.Calendar->setValue(QDate(An, 12, 10));
        platform::forms::sendKey(e.Calendar, vbKey::Return);   // the document's date
        platform::forms::sendKey(e.Calendar, vbKey::Return);   // the payment's
        return true;
    }

    // Documents entered up to their save, each from its list's "Adauga": the key in `cheie`.
    void introduFactura(QString &cheie);
    void introduFacturaValuta(const QString &numar, QString &cheie);
    void introduBon(QString &cheie);
    void introduNotaProductie(QString &cheie);

    // The families: each makes its document from the list's "Adauga" and checks what it finds.
    void facturaClient();
    void facturaValuta();
    void notaReceptie();
    void plata();
    void notaContabila();
    void bonDeConsum();
    void notaProductie();
    void inventar();
    void comandaClient();
    void mijlocFix();
    void salarii();

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void oSalvarePeFamilie_data();
    void oSalvarePeFamilie();
    void iesireDupaPreluare_data();
    void iesireDupaPreluare();
};

void TestFamiliiSalvare::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    static const QtMessageHandler urmatorul = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType tip, const QMessageLogContext &context, const QString &text) {
        if (!text.startsWith(QLatin1String("This plugin does not support")))
            urmatorul(tip, context, text);
    });
    server_ = std::make_unique<fixtures::ServerGol>();
    demo_ = server::createDemo(server_->nume(), An);
    QVERIFY(program_.isValid());
    {
        QFile ini(program_.filePath(QStringLiteral("tessel.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(server_->nume().toUtf8() + "\r\n");
    }
    inregistreazaProgramul();
    mesaj_ = platform::components::FakeCutieMesaj::installInFactory();
    msgBox_ = std::make_unique<platform::forms::FakeMsgBox>();
    os_ = std::make_unique<platform::os::FakeOs>();
    os_->setProgramFolder(program_.path());
    FakeFereastraCautare::installInFactory();
    aMdiAlba &main = aMdiAlba::instance();
    main.resize(1280, 1000);
    main.showMaximized();
    QVERIFY(platform::forms::showActive(&main));

    // The login as the user meets it: the demo company-year picked, name, password, date.
    ufrmLogin &login = instance<ufrmLogin>();
    login.Show();
    QTest::qWait(0);
    auto *grid = login.control<platform::controls::FlexGrid>(QStringLiteral("Grid"));
    QVERIFY(grid);
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("DEMO"));
    grid->setRow(1);
    login.control<platform::controls::TextBox>(QStringLiteral("txtUserName"))->setText(QStringLiteral("demo"));
    login.control<platform::controls::TextBox>(QStringLiteral("txtPassword"))->setText(QStringLiteral("demo"));
    login.control<platform::controls::DatePicker>(QStringLiteral("D"))
        ->setValue(QDateTime(QDate(An, 12, 10), QTime(9, 0)));
    login.control<platform::controls::CommandButton>(QStringLiteral("cmdOk"))->click();
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QVERIFY2(msgBox_->calls().isEmpty(), qPrintable(msgBox_->calls().isEmpty() ? QString() : msgBox_->last().text));
    QCOMPARE(ModulSubrutine::Sesiune().IdUtilizator, demo_.IdUtilizator);
    QCOMPARE(main.ActiveForm(), &instance<frmBackground>());
    // The lists' queries complete when the test delivers them.
    legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    ModulSubrutine::setObjMesaj(mesaj_);
}

void TestFamiliiSalvare::cleanupTestCase()
{
    descarcaTot();
    if (instance<frmBackground>().isLoaded())
        instance<frmBackground>().Unload();
    aMdiAlba::instance().elibereazaLegatura();
    ModulSubrutine::setObjMesaj(nullptr);
    server_.reset();
}

void TestFamiliiSalvare::init()
{
    mesaj_->clear();
    mesaj_->setDefaultAnswer(CutieMesaj::Nu);
    ModulSubrutine::Sesiune().DataLucru = QDate(An, 12, 10);
}

void TestFamiliiSalvare::cleanup()
{
    descarcaTot();
    if (!instance<frmBackground>().isLoaded())
        shell::ArataMeniul(QStringLiteral("FIFO"));
}

void TestFamiliiSalvare::oSalvarePeFamilie_data()
{
    QTest::addColumn<QString>("familie");
    QTest::newRow("trade document") << QStringLiteral("factura");
    QTest::newRow("currency document") << QStringLiteral("factura valuta");
    QTest::newRow("receipt note") << QStringLiteral("nir");
    QTest::newRow("treasury") << QStringLiteral("plata");
    QTest::newRow("accounting note") << QStringLiteral("nota contabila");
    QTest::newRow("stock document") << QStringLiteral("bon");
    QTest::newRow("production") << QStringLiteral("productie");
    QTest::newRow("stock-taking") << QStringLiteral("inventar");
    QTest::newRow("order") << QStringLiteral("comanda");
    QTest::newRow("fixed asset") << QStringLiteral("mijloc fix");
    QTest::newRow("payroll") << QStringLiteral("salarii");
}

void TestFamiliiSalvare::oSalvarePeFamilie()
{
    QFETCH(QString, familie);
    const QHash<QString, void (TestFamiliiSalvare::*)()> familii = {
        {QStringLiteral("factura"), &TestFamiliiSalvare::facturaClient},
        {QStringLiteral("factura valuta"), &TestFamiliiSalvare::facturaValuta},
        {QStringLiteral("nir"), &TestFamiliiSalvare::notaReceptie},
        {QStringLiteral("plata"), &TestFamiliiSalvare::plata},
        {QStringLiteral("nota contabila"), &TestFamiliiSalvare::notaContabila},
        {QStringLiteral("bon"), &TestFamiliiSalvare::bonDeConsum},
        {QStringLiteral("productie"), &TestFamiliiSalvare::notaProductie},
        {QStringLiteral("inventar"), &TestFamiliiSalvare::inventar},
        {QStringLiteral("comanda"), &TestFamiliiSalvare::comandaClient},
        {QStringLiteral("mijloc fix"), &TestFamiliiSalvare::mijlocFix},
        {QStringLiteral("salarii"), &TestFamiliiSalvare::salarii},
    };
    try {
        (this->*familii.value(familie))();
    } catch (const platform::Eroare &e) {
        QFAIL(qPrintable(e.Descriere + QLatin1Char(' ') + e.Detaliu));
    }
}

// A client's invoice from the invoice list's chooser: partner, depot, dates and series in the
// header, one product line (its stock taken at entry), saved by the save command.
void TestFamiliiSalvare::introduFactura(QString &cheie)
{
    Facturi &e = instance<Facturi>();
    QVERIFY(antetFactura(QStringLiteral("1431"), QStringLiteral("Cod Client"), QStringLiteral("C100")));
    platform::forms::sendKey(e.txtDocument, vbKey::Return);
    ALEGE(QStringLiteral("Serie"), QStringLiteral("DMF"));
    QVERIFY2(e.DocumentPornit(), qPrintable(mesaje()));
    cheie = ModulSubrutine::Context().DocumentCurent;
    // The series' next number, taken.
    QCOMPARE(cheie, QStringLiteral("DMF %1").arg(valoare(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE Serie = 'DMF'")).toInt()));
    LineGridDriver d(*e.LiniiFacturi);
    d.typeCode(QStringLiteral("PF1"));
    ALEGE(QStringLiteral("Cod Produs"), QStringLiteral("PF1"));
    d.setQuantity(1, 1);
    d.escape();
}

void TestFamiliiSalvare::facturaClient()
{
    const double inainte = stoc(1, QStringLiteral("PF1"));
    Facturi &e = instance<Facturi>();
    QString cheie;
    introduFactura(cheie);
    if (QTest::currentTestFailed())
        return;
    (*e.cmd)(1)->click();
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CAP_IESIRI WHERE Document = ? AND Client = 'C100'"), {cheie}), 1);
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM Linii_IESIRI WHERE Document = ? AND [Cod Produs] = 'PF1'"),
                     {cheie})
                 .toDouble(),
             1.0);
    QCOMPARE(stoc(1, QStringLiteral("PF1")), inainte - 1);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(9, cheie, QStringLiteral("Facturi"), true), qPrintable(mesaje()));
    QCOMPARE(e.LiniiFacturi->Linii()->NumarElemente(), 1);
    QCOMPARE(e.LiniiFacturi->Linii()->Element(1)->Cantitate(), 1.0);
}

// A supplier's invoice in euro from the currency invoices' chooser: partner, currency and rate,
// dates, depot and the supplier's own number in the header, one product line.
void TestFamiliiSalvare::introduFacturaValuta(const QString &numar, QString &cheie)
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("1332")), &instance<aDocGrid>());
    instance<aDocGrid>().cmdFActura->click();
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<FurnizoriEFacturi>());
    FurnizoriEFacturi &e = instance<FurnizoriEFacturi>();
    platform::forms::sendKey(e.txtTert, vbKey::Return);
    ALEGE(QStringLiteral("Cod Furnizor"), QStringLiteral("F100"));
    platform::forms::sendKey(e.txtAgent, vbKey::Return);
    e.cmbValuta->setText(QStringLiteral("EUR"));
    platform::forms::sendKey(e.cmbValuta, vbKey::Return);
    e.txtX->setValoare(4.97);
    platform::forms::sendKey(e.txtX, vbKey::Return);
    e.Calendar->setValue(QDate(An, 12, 10));
    platform::forms::sendKey(e.Calendar, vbKey::Return);   // the document's date
    platform::forms::sendKey(e.Calendar, vbKey::Return);   // the payment's
    for (int i = 0; i < e.cmbDepozit->ListCount(); ++i)
        if (e.cmbDepozit->List(i).startsWith(QLatin1String("1-")))
            e.cmbDepozit->setListIndex(i);
    platform::forms::sendKey(e.cmbDepozit, vbKey::Return);
    e.txtDocument->setText(numar);
    platform::forms::sendKey(e.txtDocument, vbKey::Return);
    QVERIFY2(e.DocumentPornit(), qPrintable(mesaje()));
    cheie = numar;
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, cheie);
    LineGridDriver d(*e.LiniiFacturi);
    d.typeCode(QStringLiteral("P1"));
    ALEGE(QStringLiteral("Cod Produs"), QStringLiteral("P1"));
    d.setQuantity(1, 10);
    d.setPrice(1, 2);
    d.escape();
}

void TestFamiliiSalvare::facturaValuta()
{
    FurnizoriEFacturi &e = instance<FurnizoriEFacturi>();
    QString cheie;
    introduFacturaValuta(QStringLiteral("FX 77"), cheie);
    if (QTest::currentTestFailed())
        return;
    // No receipt note now: the goods enter with the note made later.
    mesaj_->script(CutieMesaj::Nu, QStringLiteral("Doriti generarea NIR-ului ?"));
    (*e.cmd)(1)->click();
    QCOMPARE(mesaj_->calls().size(), 1);
    QCOMPARE(mesaj_->last().text.trimmed(), QStringLiteral("Doriti generarea NIR-ului ?"));
    mesaj_->clear();
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CapDocIntE WHERE Document = ? AND Furnizor = 'F100'"
                                  " AND [Tip Valuta] = 'EUR'"),
                   {cheie}),
             1);
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM [Linii DocIntE] WHERE Document = ? AND [Cod Produs] = 'P1'"),
                     {cheie})
                 .toDouble(),
             10.0);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(87, cheie, QStringLiteral("FurnizoriEFacturi"), true), qPrintable(mesaje()));
    QCOMPARE(e.LiniiFacturi->LiniiDocument()->NumarElemente(), 1);
    QCOMPARE(e.LiniiFacturi->LiniiDocument()->Element(1)->Cantitate(), 10.0);
}

// A supplier's invoice whose goods enter at once: the note offered at the invoice's save is
// accepted, its entry date chosen in its calendar and the note saved; the goods are in stock.
void TestFamiliiSalvare::notaReceptie()
{
    const double inainte = stoc(1, QStringLiteral("P2"));
    Facturi &e = instance<Facturi>();
    QVERIFY(antetFactura(QStringLiteral("1331"), QStringLiteral("Cod Furnizor"), QStringLiteral("F200")));
    e.txtSerie->setText(QStringLiteral("PN"));
    platform::forms::sendKey(e.txtSerie, vbKey::Return);
    e.txtDocument->setText(QStringLiteral("880"));
    platform::forms::sendKey(e.txtDocument, vbKey::Return);
    QVERIFY2(e.DocumentPornit(), qPrintable(mesaje()));
    const QString cheie = QStringLiteral("PN 880");
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, cheie);
    LineGridDriver d(*e.LiniiFacturi);
    d.typeCode(QStringLiteral("P2"));
    ALEGE(QStringLiteral("Cod Produs"), QStringLiteral("P2"));
    d.setQuantity(1, 20);
    d.setPrice(1, 2);
    d.escape();
    mesaj_->script(CutieMesaj::Da, QStringLiteral("Doriti generarea NIR-ului ?"));
    (*e.cmd)(1)->click();
    NIR &nota = instance<NIR>();
    QVERIFY2(nota.isLoaded(), qPrintable(mesaje()));
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &nota);
    QCOMPARE(nota.LiniiNir->Linii()->NumarElemente(), 1);
    nota.Calendar->setSelectedDate(QDate(An, 12, 10));
    nota.VerificaDataIntrarii();
    mesaj_->clear();
    (*nota.cmd)(0)->click();
    QVERIFY(!nota.isLoaded());
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CapDocInt WHERE Document = ? AND Furnizor = 'F200'"), {cheie}), 1);
    QCOMPARE(valoare(QStringLiteral("SELECT [Data Intrare Gestiune] FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie})
                 .toString(),
             QStringLiteral("%1-12-10").arg(An));
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM [Linii Intrari] WHERE IdDocument = ? AND [Cod Produs] = 'P2'"),
                     {cheie})
                 .toDouble(),
             20.0);
    QCOMPARE(stoc(1, QStringLiteral("P2")), inainte + 20);
    QCOMPARE(blocari(cheie), 0);
}

// A payment to a supplier from the payments' panel: the cash desk, the partner and the agent as
// their lookups give them, the amount allocated to an invoice still open (its one line).
void TestFamiliiSalvare::plata()
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("136")), &instance<Pic>());
    Pic &f = instance<Pic>();
    QVERIFY(f.frmPI->isVisibleTo(f.host()));
    (*f.dtaP)(0)->setValue(QDate(An, 12, 10));
    (*f.txtPI)(0)->setText(QStringLiteral("OP 77"));
    const auto pune = [](platform::controls::TextBox *t, const QString &cod, const QString &text) {
        t->setTag(cod);
        t->setText(text);
        t->setDataChanged(false);
    };
    pune((*f.txtPI)(1), QStringLiteral("1"), QStringLiteral("Casieria"));
    pune((*f.txtPI)(2), QStringLiteral("F100"), QStringLiteral("Lacta SA"));
    pune((*f.txtPI)(3), QStringLiteral("1"), QStringLiteral("Agentul"));
    (*f.txtXPI)(1)->setValoare(100);
    (*f.txtXPI)(2)->setValoare(100);
    f.cmdPI_Click(0);
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    // The allocation lists the supplier's invoices still open; the payment goes to the first.
    FakeFereastraCautare *alocare = FakeFereastraCautare::last();
    QVERIFY(alocare->rowCount() > 0);
    const QString factura = alocare->value(0, QStringLiteral("Document")).toString().trimmed();
    alocare->allocate({{factura, 100}});
    QCOMPARE(mesaj_->calls().size(), 1);   // "Introduceti si alte documente ?": No
    QCOMPARE(mesaj_->last().text, QStringLiteral("Introduceti si alte documente ?"));
    mesaj_->clear();
    const QString cheie =
        valoare(QStringLiteral("SELECT Document FROM CapPlati WHERE DocumentTert = 'OP 77' AND Tert = 'F100'")).toString();
    QVERIFY2(cheie.startsWith(QLatin1String("PLATA 1210")), qPrintable(cheie));
    QCOMPARE(valoare(QStringLiteral("SELECT SUM(Suma) FROM PlatiDefalcate WHERE NrDocumentPlata = ? AND NrDocumentPlatit = ?"),
                     {cheie, factura})
                 .toDouble(),
             100.0);
    QCOMPARE(blocari(cheie), 0);

    // Opened again from the list.
    f.cmdFiltreaza_Click();
    legatura().deliverCompletions();
    int rand = 0;
    for (int r = 1; r <= f.Grid->RowCount() && !rand; ++r)
        for (int c = 1; c <= f.Grid->Columns().Count() && !rand; ++c)
            if (f.Grid->ValueAt(r, c).toString() == cheie)
                rand = r;
    QVERIFY(rand > 0);
    f.Grid->setRow(rand);
    f.ModificaDocumentul();
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE((*f.txtPI)(0)->Text(), QStringLiteral("OP 77"));
    QCOMPARE((*f.txtXPI)(1)->Valoare(), 100.0);
}

// An accounting note of the general journal: one entry, a debit line and its credit line.
void TestFamiliiSalvare::notaContabila()
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("74")), &instance<zInregistrari>());
    instance<zInregistrari>().cmdFActura->click();   // "Nota"
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<zNoteConta>());
    zNoteConta &n = instance<zNoteConta>();
    (*n.txt)(0)->setText(QStringLiteral("NC 77"));
    (*n.txt)(1)->setText(QStringLiteral("Marfa primita"));
    n.LiniiConta->PuneLinie(QStringLiteral("371"), QStringLiteral("Marfuri"), 0, 250, true);
    n.LiniiConta->PuneLinie(QStringLiteral("401"), QStringLiteral("Furnizori"), 250, 0, true);
    n.cmd_Click(2);
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    const QString cheie =
        valoare(QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari WHERE NumarDocument = 'NC 77'")).toString();
    QVERIFY2(cheie.startsWith(QLatin1String("NOTA CONTABILA ")), qPrintable(cheie));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM zContaLinii_I WHERE Document = ?"), {cheie}), 2);
    QCOMPARE(valoare(QStringLiteral("SELECT SUM(Debit) FROM zContaLinii_I WHERE Document = ?"), {cheie}).toDouble(), 250.0);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(0, cheie, QStringLiteral("zNoteConta"), false), qPrintable(mesaje()));
    QCOMPARE(n.LiniiConta->Linii()->NumarElemente(), 2);
}

// An issue voucher of depot 1: its line takes the stock at entry, the save keeps it taken.
void TestFamiliiSalvare::introduBon(QString &cheie)
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("154")), &instance<stock::OsBonConsum>());
    stock::OsBonConsum &e = instance<stock::OsBonConsum>();
    e.aleDepozitPlecare({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    e.DataInv->setValue(QDate(An, 12, 10));
    platform::forms::sendKey(e.DataInv, vbKey::Return);
    platform::forms::sendKey((*e.txt)(1), vbKey::Return);
    e.aleTipul({QStringLiteral("1"), QStringLiteral("Bon de consum"), QStringLiteral("Bon Consum"), QStringLiteral("602"),
                QStringLiteral("12")});
    cheie = (*e.txt)(3)->text();
    QVERIFY2(cheie.startsWith(QLatin1String("INTRARI/IESIRI ")), qPrintable(cheie + mesaje()));
    LineGridDriver d(*e.LiniiBon);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("Produs"), QStringLiteral("5")});
    d.setQuantity(1, 2);
    d.escape();
}

void TestFamiliiSalvare::bonDeConsum()
{
    const double inainte = stoc(1, QStringLiteral("P1"));
    stock::OsBonConsum &e = instance<stock::OsBonConsum>();
    QString cheie;
    introduBon(cheie);
    if (QTest::currentTestFailed())
        return;
    e.Salveaza();
    // Saved in the turn it opened in (no event between): the browser it hid is in front again.
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<aDocGrid>());
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CapBonConsum WHERE IdBonConsum = ?"), {cheie}), 1);
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM LiniiBonC WHERE Document = ?"), {cheie}).toDouble(), 2.0);
    QCOMPARE(stoc(1, QStringLiteral("P1")), inainte - 2);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(3, cheie, QStringLiteral("OsBonConsum"), true), qPrintable(mesaje()));
    QCOMPARE(e.LiniiBon->Linii()->NumarElemente(), 1);
    QCOMPARE(e.LiniiBon->Linii()->Element(1)->Cantitate(), 2.0);
}

// A production note of the demo's dough: its one line, the product, brings the sheet's
// materials out of stock and the product in.
void TestFamiliiSalvare::introduNotaProductie(QString &cheie)
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("156")), &instance<production::OsProductie>());
    production::OsProductie &e = instance<production::OsProductie>();
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("SF1"), QStringLiteral("SF1")});
    e.Data->setValue(QDate(An, 12, 10));
    e.txtX->setValoare(2);
    e.IntroduCantitatea();
    cheie = ModulSubrutine::Context().DocumentCurent;
    QVERIFY2(cheie.startsWith(QLatin1String("PRODUCTIE ")), qPrintable(cheie + mesaje()));
}

void TestFamiliiSalvare::notaProductie()
{
    const double produs = stoc(1, QStringLiteral("SF1"));
    production::OsProductie &e = instance<production::OsProductie>();
    QString cheie;
    introduNotaProductie(cheie);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(stoc(1, QStringLiteral("SF1")), produs + 2);
    const int linii = e.LiniiNp->Linii()->NumarElemente();
    QVERIFY(linii > 0);
    e.ApasaButon(2);
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<aDocGrid>());
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM pNp WHERE Id = ?"), {cheie}), 1);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM pNpL WHERE Id = ?"), {cheie}), linii);
    QCOMPARE(stoc(1, QStringLiteral("SF1")), produs + 2);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(90, cheie, QStringLiteral("OsProductie"), false, {{QStringLiteral("FisaTEhnologica"), false}}),
             qPrintable(mesaje()));
    QCOMPARE(e.LiniiNp->Linii()->NumarElemente(), linii);
}

// The stock-taking of depot 1: the first product counted one more than its book stock.
void TestFamiliiSalvare::inventar()
{
    const QStringList vechi = chei(QStringLiteral("SELECT IdInventar FROM CapInventar"));
    mesaj_->script(CutieMesaj::Da, QStringLiteral("Data inventarului"));
    QCOMPARE(adaugaDinMeniu(QStringLiteral("151")), &instance<stock::OSInventar>());
    stock::OSInventar &e = instance<stock::OSInventar>();
    mesaj_->clear();
    e.aleDepozitul({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    e.Accepta();
    // The demo's depot has no validated period: the program says so and goes on.
    QVERIFY2(mesaj_->calls().size() <= 1, qPrintable(mesaje()));
    mesaj_->clear();
    LineGridDriver d(*e.LiniiInv);
    QVERIFY(!d.lines().isEmpty());
    const QString cod = e.LiniiInv->Linii()->Element(1)->Cod();
    const double inainte = stoc(1, cod);
    d.setPrice(1, 1);
    d.escape();
    e.SalveazaDocument();
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<aDocGrid>());
    QStringList noi = chei(QStringLiteral("SELECT IdInventar FROM CapInventar"));
    for (const QString &k : vechi)
        noi.removeOne(k);
    QCOMPARE(noi.size(), 1);
    const QString cheie = noi.first();
    QVERIFY(cheie.startsWith(QLatin1String("INVENTAR ")));
    QCOMPARE(valoare(QStringLiteral("SELECT Diferente FROM LiniiInv WHERE Document = ? AND [Cod Produs] = ?"),
                     {cheie, cod})
                 .toDouble(),
             1.0);
    QCOMPARE(stoc(1, cod), inainte + 1);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(1, cheie, QStringLiteral("OSInventar"), true), qPrintable(mesaje()));
    QCOMPARE(e.LiniiInv->Linii()->Element(1)->Pret(), 1.0);
}

// A client's order: the partner from the lookup, one product, saved by its command.
void TestFamiliiSalvare::comandaClient()
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("141")), &instance<orders::KO>());
    orders::KO &e = instance<orders::KO>();
    const int inainte = numar(QStringLiteral("SELECT COUNT(*) FROM CC"));
    platform::forms::sendKey((*e.Data)(0), vbKey::Return);
    platform::forms::sendKey((*e.Data)(1), vbKey::Return);
    (*e.txt)(0)->setText(QStringLiteral("Alimentara/"));
    platform::forms::sendKey((*e.txt)(0), vbKey::Return);
    ALEGE(QStringLiteral("Cod Client"), QStringLiteral("C200"));
    platform::forms::sendKey((*e.txt)(1), vbKey::Return);
    platform::forms::sendKey((*e.cmb)(0), vbKey::Return);
    (*e.cmb)(1)->setListIndex(1);
    platform::forms::sendKey((*e.cmb)(1), vbKey::Return);
    platform::forms::sendKey((*e.cmb)(2), vbKey::Return);
    e.cautaProdusul(platform::linegrids::GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), QStringLiteral("PF1")));
    ALEGE(QStringLiteral("Cod Produs"), QStringLiteral("PF1"));
    LineGridDriver(*e.LiniiCo).setQuantity(1, 2);
    LineGridDriver(*e.LiniiCo).escape();
    platform::reports::RecordingReportFactory raport;
    e.Comanda(0);
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CC")), inainte + 1);
    const QString cheie = valoare(QStringLiteral("SELECT Document FROM CL WHERE Cod = 'PF1' AND Cantitate = 2")).toString();
    QCOMPARE(cheie, QStringLiteral("COMANDA %1").arg(inainte));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CC WHERE Document = ? AND Tert = 'C200'"), {cheie}), 1);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(161, cheie, QStringLiteral("KO"), false), qPrintable(mesaje()));
    QCOMPARE(e.LiniiCo->Linii()->NumarElemente(), 1);
    QCOMPARE(e.LiniiCo->Linii()->Element(1)->Cod(), QStringLiteral("PF1"));
}

// A fixed asset's card: its one line is the asset, its depreciation plan written with it.
void TestFamiliiSalvare::mijlocFix()
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("75")), &instance<MF>());
    MF &c = instance<MF>();
    QCOMPARE(c.ModFisa, Mod::Nou);
    c.txtCodProdus->setText(QStringLiteral("MF020"));
    (*c.txt)(0)->setText(QStringLiteral("Masina noua"));
    (*c.cmb)(0)->setListIndex(0);
    (*c.cmb)(1)->setListIndex(0);
    (*c.Data)(0)->setValue(QDate(An, 3, 15));
    (*c.Data)(1)->setValue(QDate(An, 3, 15));
    (*c.txtX)(0)->setValoare(12000);
    (*c.txtX)(1)->setValoare(12000);
    (*c.txtX)(2)->setValoare(60);
    (*c.txtX)(3)->setValoare(0);
    const char *valori[] = {"2.1.24", "2131", "2813", "6811", "105", "ATELIER"};
    for (int i = 4; i <= 9; ++i) {
        (*c.txt)(i)->setText(QString::fromLatin1(valori[i - 4]));
        (*c.txt)(i)->setDataChanged(false);
    }
    mesaj_->script(CutieMesaj::Nu, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Cod = 'MF020'")), 1);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'MF020'")), 60);
    QVERIFY2(mesaj_->calls().size() == 1, qPrintable(mesaje()));   // "alte inregistrari ?": No
    mesaj_->clear();

    QVERIFY(deschideDinLista(QStringLiteral("MF020")));
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("MF020"));
    QCOMPARE((*c.txt)(0)->Text(), QStringLiteral("Masina noua"));
    QCOMPARE(c.GridA->RecordCount(), 60L);
}

// The payroll: an employee's card saved from the staff list, then December's calculation, which
// writes the month's row of every employee, the new one too; the month's list shows them.
void TestFamiliiSalvare::salarii()
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("761")), &instance<Sal_pers>());
    Sal_pers &c = instance<Sal_pers>();
    c.txtCodProdus->setText(QStringLiteral("M9"));
    (*c.txt)(0)->setText(QStringLiteral("Avram"));
    (*c.txtX)(1)->setValoare(4200);
    platform::forms::focusOn((*c.txt)(20));
    platform::forms::sendKey((*c.txt)(20), vbKey::Return);
    ALEGE(QStringLiteral("Grupe"), QStringLiteral("TESA"));
    mesaj_->script(CutieMesaj::Nu, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM sal_pers WHERE Cod = 'M9' AND Salariu = 4200")), 1);
    QVERIFY2(mesaj_->calls().size() == 1, qPrintable(mesaje()));   // "alte inregistrari ?": No
    mesaj_->clear();
    QVERIFY(deschideDinLista(QStringLiteral("M9")));
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE((*c.txt)(0)->Text(), QStringLiteral("Avram"));
    QCOMPARE((*c.txtX)(1)->Valoare(), 4200.0);

    descarcaTot();
    instance<frmBackground>().ExecutaOptiunea(QStringLiteral("762"));
    legatura().deliverCompletions();
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<sal_Grid>());
    sal_Grid &w = instance<sal_Grid>();
    const int angajati = numar(QStringLiteral("SELECT COUNT(*) FROM sal_pers WHERE Inactiv = 0"));
    w.cmbLuna->setListIndex(12);
    mesaj_->script(CutieMesaj::Da, QStringLiteral("Doriti calcularea"));
    (*w.cmdAction)(0)->click();
    legatura().deliverCompletions();
    QVERIFY2(mesaj_->last().text == QLatin1String("Operatiune executata cu succes"), qPrintable(mesaje()));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM sal_sal WHERE T = 12")), angajati);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM sal_sal WHERE T = 12 AND Cod = 'M9'")), 1);
    QCOMPARE(w.Grid->RecordCount(), long(angajati));
}

void TestFamiliiSalvare::iesireDupaPreluare_data()
{
    QTest::addColumn<QString>("familie");
    QTest::addColumn<bool>("tasta");   // Escape on the save frame, else its last button
    QTest::newRow("trade document, Escape") << QStringLiteral("factura") << true;
    QTest::newRow("currency document") << QStringLiteral("factura valuta") << false;
    QTest::newRow("stock document, Escape") << QStringLiteral("bon") << true;
    QTest::newRow("production note") << QStringLiteral("productie") << false;
}

// A document whose lock another computer took over while this one's heartbeat did not reach the
// server: its save is refused, and the save frame's way back to the document (which leads back to
// the lines while the document is this computer's) leads out of it instead, to the list, nothing of it given back twice (the takeover gave this computer's stock
// moves back) and the other computer's lock kept.
void TestFamiliiSalvare::iesireDupaPreluare()
{
    QFETCH(QString, familie);
    QFETCH(bool, tasta);
    const QString altul = QStringLiteral("ALTCALC");
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    const auto stocuri = [this] {
        QMap<QString, double> m;
        for (auto rs = legatura().Execute(QStringLiteral("SELECT COD, Stoc FROM [1]")); !rs->Eof(); rs->MoveNext())
            m.insert(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble());
        return m;
    };

    QString cheie;
    Forma *editor = nullptr;
    platform::forms::ControlArray<platform::controls::CommandButton> *butoane = nullptr;
    std::function<void()> salveaza;
    std::function<void()> sfarsitLinii;   // the lines ended: the save frame again
    if (familie == QLatin1String("factura")) {
        Facturi &e = instance<Facturi>();
        introduFactura(cheie);
        editor = &e;
        butoane = e.cmd;
        salveaza = [&e] { (*e.cmd)(1)->click(); };
        sfarsitLinii = [&e] { LineGridDriver(*e.LiniiFacturi).escape(); };
    } else if (familie == QLatin1String("factura valuta")) {
        FurnizoriEFacturi &e = instance<FurnizoriEFacturi>();
        introduFacturaValuta(QStringLiteral("FX 78"), cheie);
        editor = &e;
        butoane = e.cmd;
        salveaza = [this, &e] {
            mesaj_->script(CutieMesaj::Nu, QStringLiteral("Doriti generarea NIR-ului ?"));
            (*e.cmd)(1)->click();
        };
        sfarsitLinii = [&e] { LineGridDriver(*e.LiniiFacturi).escape(); };
    } else if (familie == QLatin1String("bon")) {
        stock::OsBonConsum &e = instance<stock::OsBonConsum>();
        introduBon(cheie);
        editor = &e;
        butoane = e.cmd;
        salveaza = [&e] { (*e.cmd)(1)->click(); };
        sfarsitLinii = [&e] { LineGridDriver(*e.LiniiBon).escape(); };
    } else {
        production::OsProductie &e = instance<production::OsProductie>();
        introduNotaProductie(cheie);
        editor = &e;
        butoane = e.cmd;
        salveaza = [&e] { e.ApasaButon(2); };
        sfarsitLinii = [&e] { LineGridDriver(*e.LiniiNp).escape(); };
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(ModulSubrutine::SesiuneActiva());
    const auto inapoi = [&] {
        if (tasta)
            platform::forms::sendKey((*butoane)(1), vbKey::Escape);
        else
            (*butoane)(3)->click();
    };
    // While the document is still this computer's, the way back leads back to its lines.
    inapoi();
    QVERIFY(editor->isLoaded());
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    sfarsitLinii();

    // The other computer meets the lock once this one's heartbeat is older than the limit: told
    // once that a user left improperly (this computer's stock moves given back), then granted.
    server::setPragBlocareSecunde(1);
    QThread::msleep(2200);
    QCOMPARE(server::blocheaza(legatura(), cheie, 1, QString(), altul), server::RezultatBlocare::Expirata);
    server::setPragBlocareSecunde(server::PragBlocareImplicit);
    QCOMPARE(server::blocheaza(legatura(), cheie, 1, QString(), altul), server::RezultatBlocare::Acordata);
    const QMap<QString, double> preluat = stocuri();

    mesaj_->clear();
    salveaza();
    QVERIFY2(mesaje().contains(QStringLiteral("a fost preluat de calculatorul ") + altul), qPrintable(mesaje()));
    QVERIFY(editor->isLoaded());

    mesaj_->clear();
    inapoi();
    QVERIFY2(!editor->isLoaded(), "the editor went back to a document it can no longer save");
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QVERIFY(!ModulSubrutine::SesiuneActiva());
    QCOMPARE(stocuri(), preluat);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM MiscariDeschise WHERE ComputerName = ?"), {calculator}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE Document = ? AND ComputerName = ?"), {cheie, altul}),
             1);
    QTRY_VERIFY_WITH_TIMEOUT(instance<aDocGrid>().isLoaded(), 2000);
    legatura().Execute(QStringLiteral("DELETE FROM Lockup WHERE ComputerName = ?"), {altul});
    legatura().Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ?"), {altul});
}

PLATFORM_APPLICATION_TEST_MAIN(TestFamiliiSalvare)
#include "tst_familiisalvare.moc"
