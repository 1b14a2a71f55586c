// The main window: its initialisation (the one message box), the single-instance refusal, the
// treasury class IaECPI, the exit handlers of the outside windows (enable, focus back, release
// or keep), the modality rule, and the image list's keys.
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/textbox.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/forma.h"
#include "platform/forms/imagelist.h"
#include "platform/os/fakes/fakeos.h"
#include "platform/os/program.h"
#include "shell/amdialba.h"
#include "shell/contracte.h"
#include "shell/modulsubrutine.h"
#include "shell/ufrmlogin.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using platform::components::FakeCutieMesaj;
using platform::controls::TextBox;
using platform::forms::Forma;

namespace {

// A screen with two boxes; `b` has the focus when an outside window opens over it.
class Ecran : public Forma {
    Q_OBJECT
public:
    explicit Ecran(const QString &name) : Forma(name) {}
    QPointer<TextBox> a, b;

protected:
    void createControls(QWidget *host) override {
        a = new TextBox(host);
        a->setObjectName(QStringLiteral("a"));
        b = new TextBox(host);
        b->setObjectName(QStringLiteral("b"));
        b->move(0, 40);
    }
};

// The accounting note's line grid as far as the main window sees it: Foc(column).
class LiniiTest : public TextBox {
    Q_OBJECT
public:
    using TextBox::TextBox;
    QList<int> foc;
    Q_INVOKABLE void Foc(int coloana) {
        foc.append(coloana);
        setFocus(Qt::OtherFocusReason);
    }
};

class NotaContabila : public Forma, public shell::RevenireLaLinii {
    Q_OBJECT
public:
    NotaContabila() : Forma(QStringLiteral("zNoteConta")) {}
    QPointer<TextBox> explicatie;
    QPointer<LiniiTest> linii;
    bool RevinoLaLinii() override {
        if (!linii)
            return false;
        linii->window()->activateWindow();
        linii->Foc(0);
        return true;
    }

protected:
    void createControls(QWidget *host) override {
        explicatie = new TextBox(host);
        explicatie->setObjectName(QStringLiteral("txtExplicatie"));
        linii = new LiniiTest(host);
        linii->setObjectName(QStringLiteral("LiniiConta"));
        linii->move(0, 40);
    }
};

class NotaProductie : public Forma, public shell::CampComanda {
    Q_OBJECT
public:
    NotaProductie() : Forma(QStringLiteral("OsProductie")) {
        txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    }
    platform::forms::ControlArray<TextBox> *txt;
    QWidget *CampComandaProductie() const override { return txt->at(3); }

protected:
    void createControls(QWidget *host) override {
        txt->add(0, new TextBox(host));
        txt->add(3, new TextBox(host))->move(0, 40);
    }
};

// The rate box of a screen: a numeric box with Valoare.
using CasetaCurs = platform::controls::CasetaSuma;

class EcranCuCurs : public Forma {
    Q_OBJECT
public:
    EcranCuCurs() : Forma(QStringLiteral("EcranCuCurs")) {}
    QPointer<CasetaCurs> curs;
    QPointer<TextBox> text;

protected:
    void createControls(QWidget *host) override {
        curs = new CasetaCurs(host);
        curs->setObjectName(QStringLiteral("txtCurs"));
        text = new TextBox(host);
        text->setObjectName(QStringLiteral("txtText"));
        text->move(0, 40);
    }
};

}  // namespace

class TstAMdiAlba : public QObject {
    Q_OBJECT

    FakeCutieMesaj *mesaje = nullptr;
    std::unique_ptr<platform::os::FakeOs> os;
    int sfarsituri = 0;
    QTemporaryDir programFolder;
    std::unique_ptr<QWidget> exterior;   // an outside window (a popup, an editor)
    QPointer<QLineEdit> campExterior;

    aMdiAlba &main() { return aMdiAlba::instance(); }

    // The screen in front with `b` focused, then an outside window up over the disabled frame.
    void ferestraExterioaraPeste(Ecran &ecran) {
        ecran.Show();
        QVERIFY(platform::forms::showActive(&main()));
        QVERIFY(platform::forms::focusOn(ecran.b));
        exterior = std::make_unique<QWidget>(&main(), Qt::Window);
        campExterior = new QLineEdit(exterior.get());
        main().setEnabled(false);
        QVERIFY(platform::forms::showActive(exterior.get()));
        QVERIFY(platform::forms::focusOn(campExterior));
    }

private Q_SLOTS:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Velmora"));
        mesaje = FakeCutieMesaj::installInFactory();
        os = std::make_unique<platform::os::FakeOs>();
        os->setProgramFolder(programFolder.path());
        platform::os::setEndProgramHook([this] { ++sfarsituri; });
        main();
    }

    void cleanup() {
        exterior.reset();
        main().setEnabled(true);
        for (Forma *form : Forma::loadedForms())
            form->Unload();
        mesaje->clear();
        sfarsituri = 0;
        os->setAnotherInstanceRunning(false);
    }

    // Before anything else runs the one message box exists, made by the factory and placed
    // against the main window; the window starts as "Velmora" on dark grey.
    void initialisation() {
        QCOMPARE(&ModulSubrutine::objMesaj(), static_cast<platform::components::CutieMesaj *>(mesaje));
        QCOMPARE(mesaje->frame(), static_cast<QWidget *>(&main()));
        QCOMPARE(main().Caption(), QStringLiteral("Velmora"));
        QCOMPARE(main().BackColor(), 0x404040u);
        QVERIFY(!main().areLegatura());
        QVERIFY_THROWS_EXCEPTION(platform::Eroare, main().Legatura());
    }

    // A second start shows the instance message titled with the caption and ends the program
    // without the login; a first start shows the login.
    void singleInstance() {
        os->setAnotherInstanceRunning(true);
        main().Form_Load();
        QCOMPARE(mesaje->calls().size(), 1);
        const auto call = mesaje->last();
        QCOMPARE(call.text, QStringLiteral("Mai aveti o instanta lansata !! Executia aceasta nu poate continua!"));
        QCOMPARE(call.icon, 16);
        QCOMPARE(call.buttons, 0);
        QCOMPARE(call.title, QStringLiteral("Velmora"));
        QCOMPARE(call.x, 0);
        QCOMPARE(call.y, 0);
        QCOMPARE(sfarsituri, 1);
        QVERIFY(!platform::forms::instance<ufrmLogin>().isLoaded());

        os->setAnotherInstanceRunning(false);
        mesaje->clear();
        sfarsituri = 0;
        main().Form_Load();
        QCOMPARE(sfarsituri, 0);
        QVERIFY(platform::forms::instance<ufrmLogin>().Visible());
        QCOMPARE(main().ActiveForm(), &platform::forms::instance<ufrmLogin>());
        QVERIFY(main().isMaximized() || main().isVisible());
    }

    void iaECPI_data() {
        QTest::addColumn<int>("tipGrid");
        QTest::addColumn<QList<int>>("clase");   // for indexes -1, 0 .. 5, 6
        QTest::newRow("2 supplier payments") << 2 << QList<int>{0, 101, 102, 103, 104, 105, 0, 0};
        QTest::newRow("1 payment forecasts") << 1 << QList<int>{0, 106, 107, 108, 109, 110, 121, 0};
        QTest::newRow("4 customer receipts") << 4 << QList<int>{0, 111, 112, 113, 114, 115, 0, 0};
        QTest::newRow("3 receipt forecasts") << 3 << QList<int>{0, 116, 117, 118, 119, 120, 122, 0};
        QTest::newRow("6 customer corrections") << 6 << QList<int>{201, 201, 201, 201, 201, 201, 201, 201};
        QTest::newRow("5 supplier corrections") << 5 << QList<int>{202, 202, 202, 202, 202, 202, 202, 202};
        QTest::newRow("7 other mode") << 7 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("0 no mode") << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    }
    void iaECPI() {
        QFETCH(int, tipGrid);
        QFETCH(QList<int>, clase);
        for (int index = -1; index <= 6; ++index)
            QCOMPARE(int(aMdiAlba::IaECPI(tipGrid, index)), clase[index + 1]);
    }

    // Without the treasury screen registered there is no selection: 0.
    void iaECPIFromTheTreasuryScreen() {
        QCOMPARE(int(main().IaECPI()), 0);
        aMdiAlba::SelectiePic selectie{1, 5};
        main().setSursaSelectiePic([&] { return selectie; });
        QCOMPARE(int(main().IaECPI()), 121);
        selectie = {2, 5};
        QCOMPARE(int(main().IaECPI()), 0);
        selectie = {4, -1};
        QCOMPARE(int(main().IaECPI()), 0);
        main().setSursaSelectiePic({});
        QCOMPARE(int(main().IaECPI()), 0);
    }

    // Each exit handler enables the main window, gives the focus back to the control that had
    // it, and releases its component, except the rate picker (kept) and the utilities window
    // while another outside window holds the main window disabled (nothing at all).
    void exitHandlers_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<bool>("released");
        QTest::addColumn<bool>("focusBack");
        QTest::newRow("curS_FaUnload") << "curS" << false << false << true;
        QTest::newRow("fh_Iesire enabled") << "fh" << true << true << true;
        QTest::newRow("fh_Iesire disabled") << "fh" << false << false << false;
        QTest::newRow("objParametraj_Iesire") << "objParametraj" << false << true << true;
        QTest::newRow("objOperSpec_Iesire") << "objOperSpec" << false << true << true;
        QTest::newRow("objConta_FaUnload") << "objConta" << false << true << true;
        QTest::newRow("Contite_FaUnload") << "Contite" << false << true << true;
        QTest::newRow("pcc_FaUnload") << "pcc" << false << true << true;
    }
    void exitHandlers() {
        QFETCH(QString, handler);
        QFETCH(bool, enabledBefore);
        QFETCH(bool, released);
        QFETCH(bool, focusBack);
        const QHash<QString, std::pair<aMdiAlba::HolderComponenta aMdiAlba::*, void (aMdiAlba::*)()>> handlers{
            {"curS", {&aMdiAlba::curS, &aMdiAlba::curS_FaUnload}},
            {"fh", {&aMdiAlba::fh, &aMdiAlba::fh_Iesire}},
            {"objParametraj", {&aMdiAlba::objParametraj, &aMdiAlba::objParametraj_Iesire}},
            {"objOperSpec", {&aMdiAlba::objOperSpec, &aMdiAlba::objOperSpec_Iesire}},
            {"objConta", {&aMdiAlba::objConta, &aMdiAlba::objConta_FaUnload}},
            {"Contite", {&aMdiAlba::Contite, &aMdiAlba::Contite_FaUnload}},
            {"pcc", {&aMdiAlba::pcc, &aMdiAlba::pcc_FaUnload}},
        };
        const auto [holder, exitHandler] = handlers.value(handler);

        Ecran ecran(QStringLiteral("Ecran"));
        ferestraExterioaraPeste(ecran);
        main().setEnabled(enabledBefore);
        QPointer<QObject> componenta = new QObject;
        main().*holder = componenta.data();

        (main().*exitHandler)();

        QCOMPARE(main().Enabled(), focusBack ? true : enabledBefore);
        QCOMPARE((main().*holder).isNull(), released);
        if (focusBack)
            QTRY_VERIFY(ecran.b->hasFocus());
        else
            QVERIFY(campExterior->hasFocus());
        if (released)
            QTRY_VERIFY(componenta.isNull());   // deleted once the event has returned
        (main().*holder).reset();
    }

    // The chart-of-accounts editor closed over the accounting note puts the note back on its
    // line grid's first column; the production-order editor gives the focus to the production
    // note's order field, whichever screen is in front.
    void exitHandlersWithScreensOfTheirOwn() {
        NotaContabila nota;
        nota.Show();
        QVERIFY(platform::forms::showActive(&main()));
        QVERIFY(platform::forms::focusOn(nota.explicatie));
        main().setEnabled(false);
        main().Contite = new QObject;
        main().Contite_FaUnload();
        QVERIFY(main().Enabled());
        QCOMPARE(nota.linii->foc, QList<int>{0});
        QTRY_VERIFY(nota.linii->hasFocus());
        QVERIFY(main().Contite.isNull());
        nota.Unload();

        NotaProductie productie;
        productie.Show();
        Ecran fata(QStringLiteral("Fata"));
        fata.Show();
        QVERIFY(platform::forms::focusOn(fata.b));
        main().setEnabled(false);
        main().pcc = new QObject;
        main().pcc_FaUnload();
        QVERIFY(main().Enabled());
        QTRY_VERIFY((*productie.txt)(3)->hasFocus());
        QVERIFY(main().pcc.isNull());
    }

    // The rate picker's result goes into Valoare of the active control; a control without it,
    // or no screen at all, is left alone without an error.
    void rateIntoTheActiveControl() {
        main().curS_IesireCuCurs(4.5);   // no screen in front

        EcranCuCurs ecran;
        ecran.Show();
        QVERIFY(platform::forms::showActive(&main()));
        QVERIFY(platform::forms::focusOn(ecran.curs));
        main().curS_IesireCuCurs(4.5);
        QCOMPARE(ecran.curs->Valoare(), 4.5);

        QVERIFY(platform::forms::focusOn(ecran.text));
        main().curS_IesireCuCurs(7.25);
        QVERIFY(!ecran.text->property("Valoare").isValid());
        QCOMPARE(ecran.curs->Valoare(), 4.5);
    }

    // While the main window is disabled the screens keep their look and their focus yet take no
    // input (a key on them brings the outside window back), and an outside window stays usable.
    void outsideWindowsStayUsable() {
        Ecran ecran(QStringLiteral("Ecran"));
        ferestraExterioaraPeste(ecran);
        QVERIFY(ecran.a->isEnabled() && ecran.b->isEnabled());
        QVERIFY(exterior->isEnabled());
        platform::forms::typeText(campExterior, QStringLiteral("abc"));
        QCOMPARE(campExterior->text(), QStringLiteral("abc"));
        QVERIFY(platform::forms::showActive(&main()));
        platform::forms::typeText(ecran.b, QStringLiteral("x"));
        QCOMPARE(ecran.b->text(), QString());
        QTRY_VERIFY(exterior->isActiveWindow());
        main().setEnabled(true);
        QVERIFY(platform::forms::showActive(&main()));
        QTRY_VERIFY(ecran.b->hasFocus());
        platform::forms::typeText(ecran.b, QStringLiteral("x"));
        QCOMPARE(ecran.b->text(), QStringLiteral("x"));
    }

    // Every key the screens take pictures by.
    void imageListKeys() {
        const QStringList keys{
            "printeaza", "salveaza", "vizualizeaza", "accepta", "adauga", "ajutor1", "ajutor",
            "configurare1", "configurare", "contabilitate1", "contabilitate", "cosmare", "gestiune1",
            "gestiune", "ics", "inainte", "inapoi", "modifica", "modificamare", "newmare", "operspec1",
            "operspec", "paginainainte", "paginainapoi", "renunta", "statistica1", "statistica", "sterge",
            "transferate", "utilitare1", "utilitare", "vazut", "vazutico", "lt", "x", "A", "N", "T", "S",
            "R", "F"};
        for (const QString &key : keys) {
            QVERIFY2(main().vizor().contains(key), qPrintable(key));
            QVERIFY2(!main().vizor().ListImages(key).isNull(), qPrintable(key));
        }
    }
};

PLATFORM_APPLICATION_TEST_MAIN(TstAMdiAlba)
#include "tst_amdialba.moc"
