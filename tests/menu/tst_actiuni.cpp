// Running an option: unknown codes and options not built yet do nothing; the rights check with
// the option's own code and its section's letter (none for the utilities and the change of
// company), a refusal leaving the options open; the screen options replacing the menu by their
// target in its mode, the menu coming back when the target closes; and the failure path.
#include "menutestsupport.h"

#include "menu/actiuni.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/keycodes.h"
#include "shell/ecrane.h"

using namespace menutest;
namespace vbKey = platform::forms::vbKey;

namespace {

// Stands in for a list window: records the mode it loaded with, fails when told, and goes back
// to the menu as the list windows do.
class EcranFals : public platform::forms::Forma {
    Q_OBJECT
    Q_PROPERTY(int TipGrid MEMBER TipGrid)
public:
    using Forma::Forma;
    int TipGrid = 0;
    QList<int> moduri;               // TipGrid at each load
    QList<int> clase;                // EcCurent at each load
    std::optional<platform::Eroare> esec;

    void Form_Load() override {
        moduri << TipGrid;
        clase << ModulSubrutine::Context().EcCurent;
        if (esec)
            throw *esec;
    }
    void inchide() {
        shell::DeschideEcran(QStringLiteral("frmBackground"));
        Unload();
    }
};

}  // namespace

class TstActiuni : public QObject {
    Q_OBJECT

    std::unique_ptr<Mediu> mediu;
    EcranFals aaGrid{QStringLiteral("aaGrid")};
    EcranFals aDocGrid{QStringLiteral("aDocGrid")};
    QStringList actiuniRulate;

    // A stand-in for an action that another part of the program plugs in.
    void inregistreaza(const QString &cod, std::function<void()> extra = {}) {
        menu::inregistreazaActiuneOptiune(cod, [this, extra](frmBackground &, const QString &c) {
            actiuniRulate << c;
            if (extra)
                extra();
        });
    }

    // Section 2, then 24, then 241, from the keyboard: the focus on 2411.
    void deschideBalanteFurnizori() {
        deschideSectiunea(2);
        apasa(vbKey::Down);
        apasa(vbKey::Down);
        apasa(vbKey::Down);
        apasa(vbKey::Right);
        apasa(vbKey::Right);
        QCOMPARE(focus(), QStringLiteral("2411"));
    }

private Q_SLOTS:
    void initTestCase() {
        mediu = std::make_unique<Mediu>();
        shell::inregistreazaEcran(QStringLiteral("aaGrid"), [this]() -> platform::forms::Forma & { return aaGrid; });
        shell::inregistreazaEcran(QStringLiteral("aDocGrid"), [this]() -> platform::forms::Forma & { return aDocGrid; });
    }
    void cleanupTestCase() {
        aaGrid.Unload();
        aDocGrid.Unload();
        mediu.reset();
    }
    void init() {
        mediu->vezi->clearScripts();
        mediu->vezi->scriptReturn(QStringLiteral("Vezi"), 0);
        mediu->arataMeniul();
        actiuniRulate.clear();
        aaGrid.moduri.clear();
        aDocGrid.clase.clear();
        aaGrid.esec.reset();
        main().setEnabled(true);
    }
    void cleanup() {
        for (const char *cod : {"51", "52", "2411", "31", "2316"})
            menu::inregistreazaActiuneOptiune(QString::fromLatin1(cod), {});
        aaGrid.Unload();
        aDocGrid.Unload();
    }

    // Codes outside the table, and options whose screen or action is not part of the program
    // yet: no rights check, no message, the options as they were.
    void nothingHappens_data() {
        QTest::addColumn<QString>("cod");
        QTest::newRow("99") << "99";
        QTest::newRow("6") << "6";
        QTest::newRow("empty") << "";
        QTest::newRow("a submenu") << "24";
        QTest::newRow("treasury not built") << "135";
        QTest::newRow("report not plugged in") << "2412";
        QTest::newRow("utilities not plugged in") << "51";
    }
    void nothingHappens() {
        QFETCH(QString, cod);
        deschideBalanteFurnizori();
        const QStringList inainte = coduriIncarcate();
        meniu().ExecutaOptiunea(cod);
        QCOMPARE(mediu->apeluriVezi(), QStringList{});
        QCOMPARE(mediu->mesaj->calls().size(), 0);
        QVERIFY(meniu().isLoaded());
        QCOMPARE(coduriIncarcate(), inainte);
    }

    // The rights check with the option's own code: "V" in the reports, "B" elsewhere, never for
    // 51 and 52. Every action but 146 closes the options first.
    void rightsLetterAndOptions_data() {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QStringList>("vezi");
        QTest::addColumn<bool>("optiuniInchise");
        QTest::addColumn<QStringList>("rulate");
        QTest::newRow("217") << "217" << QStringList{"217/V"} << true << QStringList{};
        QTest::newRow("219") << "219" << QStringList{"219/V"} << true << QStringList{};
        QTest::newRow("146") << "146" << QStringList{"146/B"} << false << QStringList{};
        QTest::newRow("2411") << "2411" << QStringList{"2411/V"} << true << QStringList{"2411"};
        QTest::newRow("2316 has no option") << "2316" << QStringList{"2316/V"} << true << QStringList{"2316"};
        QTest::newRow("31") << "31" << QStringList{"31/B"} << true << QStringList{"31"};
        QTest::newRow("51") << "51" << QStringList{} << true << QStringList{"51"};
        QTest::newRow("52") << "52" << QStringList{} << true << QStringList{"52"};
    }
    void rightsLetterAndOptions() {
        QFETCH(QString, cod);
        QFETCH(QStringList, vezi);
        QFETCH(bool, optiuniInchise);
        QFETCH(QStringList, rulate);
        for (const char *c : {"51", "52", "2411", "31", "2316"})
            inregistreaza(QString::fromLatin1(c));
        mediu->vezi->scriptReturn(QStringLiteral("Vezi"), 1);   // 51 and 52 run all the same
        if (!vezi.isEmpty())
            mediu->vezi->scriptReturn(QStringLiteral("Vezi"), 0);
        deschideBalanteFurnizori();
        const QStringList inainte = coduriIncarcate();
        meniu().ExecutaOptiunea(cod);
        QCOMPARE(mediu->apeluriVezi(), vezi);
        QCOMPARE(actiuniRulate, rulate);
        QCOMPARE(mediu->mesaj->calls().size(), 0);
        QCOMPARE(coduriIncarcate(), optiuniInchise ? QStringList{"-"} : inainte);
        QVERIFY(main().Enabled());
    }

    // A refusal shows the rights check's message once and leaves the submenus as they were.
    void refusedRight() {
        inregistreaza(QStringLiteral("2411"));
        mediu->vezi->scriptReturn(QStringLiteral("Vezi"), 1);
        deschideBalanteFurnizori();
        const QStringList inainte = coduriIncarcate();
        QCOMPARE(inainte.size(), 23);
        apasa(vbKey::Return);
        QCOMPARE(mediu->apeluriVezi(), QStringList{"2411/V"});
        QCOMPARE(mediu->mesaj->calls().size(), 1);
        const auto m = mediu->mesaj->last();
        QCOMPARE(m.text, QStringLiteral("Pentru aceasta operatiune nu aveti acces!\r\nContactati administratorul de retea !"));
        QCOMPARE(m.icon, 64);
        QCOMPARE(m.title, QStringLiteral("Cerere respinsa!"));
        QCOMPARE(actiuniRulate, QStringList{});
        QCOMPARE(coduriIncarcate(), inainte);
        QCOMPARE(evidentiate(), (QStringList{"24", "241", "2411"}));
    }

    // The list windows open in the option's mode in place of the menu, which comes back, with
    // its stock method, when the window closes.
    void listWindowModes_data() {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<int>("tipGrid");
        QTest::newRow("113 agents") << "113" << 1;
        QTest::newRow("112 clients") << "112" << 3;
        QTest::newRow("111 suppliers") << "111" << 4;
        QTest::newRow("121 products") << "121" << 2;
        QTest::newRow("71 accounts") << "71" << 5;
        QTest::newRow("761 employees") << "761" << 8;
    }
    void listWindowModes() {
        QFETCH(QString, cod);
        QFETCH(int, tipGrid);
        mediu->arataMeniul(QStringLiteral("CUMP"));
        aaGrid.TipGrid = 99;   // left from an earlier visit: never counts
        meniu().ExecutaOptiunea(cod);
        QCOMPARE(mediu->apeluriVezi(), QStringList{cod + "/B"});
        QVERIFY(!meniu().isLoaded());
        QVERIFY(aaGrid.isLoaded());
        QCOMPARE(aaGrid.moduri, QList<int>{tipGrid});
        QCOMPARE(main().ActiveForm(), static_cast<platform::forms::Forma *>(&aaGrid));
        QCOMPARE(main().BackColor(), 0x404040u);

        aaGrid.inchide();
        QVERIFY(meniu().isLoaded());
        QVERIFY(!aaGrid.isLoaded());
        QCOMPARE(main().ActiveForm(), static_cast<platform::forms::Forma *>(&meniu()));
        QCOMPARE(meniu().TipGestiune, QStringLiteral("CUMP"));
        QCOMPARE(coduriIncarcate(), QStringList{"-"});
        QCOMPARE(mediu->mesaj->calls().size(), 0);
    }

    // The document browser gets the class in EcCurent; the document key stays as it was.
    void documentBrowserClass() {
        ModulSubrutine::Context().DocumentCurent = QStringLiteral("F-100");
        ModulSubrutine::Context().EcCurent = 55;
        deschideSectiunea(1);
        apasa(vbKey::Down);
        apasa(vbKey::Down);
        apasa(vbKey::Down);
        apasa(vbKey::Right);    // 14
        apasa(vbKey::Down);
        apasa(vbKey::Down);
        apasa(vbKey::Right);    // 143
        QCOMPARE(focus(), QStringLiteral("1431"));
        apasa(vbKey::Return);
        QCOMPARE(mediu->apeluriVezi(), QStringList{"1431/B"});
        QVERIFY(!meniu().isLoaded());
        QCOMPARE(aDocGrid.clase, QList<int>{9});
        QCOMPARE(ModulSubrutine::Context().EcCurent, quint8(9));
        QCOMPARE(ModulSubrutine::Context().DocumentCurent, QStringLiteral("F-100"));
        aDocGrid.inchide();
        QVERIFY(meniu().isLoaded());
        ModulSubrutine::Context() = ContextDocument{};
    }

    // A target failing in its load: the menu back with its options closed, the error as the
    // system shows errors (a negative number keeps its sign), the main window enabled, the
    // focus on the first section; the half-loaded target gone. A plugged-in action that
    // disabled the main window and failed ends the same way.
    void failurePath_data() {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<int>("numar");
        QTest::newRow("list window") << "113" << -2147467259;
        QTest::newRow("plugged-in action") << "31" << 429;
        QTest::newRow("rights check") << "112" << -2147467259;
    }
    void failurePath() {
        QFETCH(QString, cod);
        QFETCH(int, numar);
        const platform::Eroare eroare(numar, QStringLiteral("Nu se poate deschide"));
        if (QTest::currentDataTag() == QLatin1String("rights check"))
            mediu->vezi->scriptThrow(QStringLiteral("Vezi"), numar, QStringLiteral("Nu se poate deschide"));
        else
            aaGrid.esec = eroare;
        inregistreaza(QStringLiteral("31"), [&] {
            main().setEnabled(false);
            throw eroare;
        });
        deschideSectiunea(cod == "31" ? 3 : 1);
        meniu().ExecutaOptiunea(cod);

        QVERIFY(meniu().isLoaded());
        QVERIFY(!aaGrid.isLoaded());
        QCOMPARE(main().ActiveForm(), static_cast<platform::forms::Forma *>(&meniu()));
        QCOMPARE(coduriIncarcate(), QStringList{"-"});
        QCOMPARE(mediu->mesaj->calls().size(), 1);
        const auto m = mediu->mesaj->last();
        QCOMPARE(m.text, QStringLiteral("Nu se poate deschide   --   ") + QString::number(numar));
        QCOMPARE(m.icon, 16);
        QCOMPARE(m.buttons, 0);
        QCOMPARE(m.title, QStringLiteral("Eroare"));
        QCOMPARE(m.x, 0);
        QCOMPARE(m.y, 0);
        QVERIFY(main().Enabled());
        QTRY_COMPARE(focus(), QStringLiteral("cmd(0)"));

        // Usable: a section opens again.
        apasa(vbKey::Down);
        QCOMPARE(coduriIncarcate().first(), QStringLiteral("71"));
    }
};

PLATFORM_APPLICATION_TEST_MAIN(TstActiuni)
#include "tst_actiuni.moc"
