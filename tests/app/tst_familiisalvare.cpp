// One document of each family, saved on the demo company as a user makes it: the login, the
// menu option, the list's "Adauga", one line entered, the save; then the rows are in the
// database (header and line, the number taken, the lock gone, the stock moved where the family
// moves stock) and the document opens again through the program with its line. The same run on
// the folder engine and on PostgreSQL (VELMORA_TEST_ENGINE=postgresql).
#include "familiisalvaretestsupport.h"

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
    QTest::newRow("stock document, saved and printed") << QStringLiteral("bon tiparit");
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
        {QStringLiteral("bon tiparit"), &TestFamiliiSalvare::bonTiparit},
        {QStringLiteral("productie"), &TestFamiliiSalvare::notaProductie},
        {QStringLiteral("inventar"), &TestFamiliiSalvare::inventar},
        {QStringLiteral("comanda"), &TestFamiliiSalvare::comandaClient},
        {QStringLiteral("mijloc fix"), &TestFamiliiSalvare::mijlocFix},
        {QStringLiteral("salarii"), &TestFamiliiSalvare::salarii},
    };
    // After every commit of the family, a computer killed there leaves the live stock its stored
    // documents explain, once the others clear it (a save and its lock's release commit together).
    fixtures::SondaPrabusire sonda(legatura(),
                                   QStringLiteral("Data Source=%1;Initial Catalog=DEMO_%2").arg(server_->nume()).arg(An),
                                   ModulSubrutine::Sesiune().NumeCalculator);
    try {
        (this->*familii.value(familie))();
    } catch (const platform::Eroare &e) {
        QFAIL(qPrintable(e.Descriere + QLatin1Char(' ') + e.Detaliu));
    }
    QVERIFY(sonda.commituri() > 0);
    QVERIFY2(sonda.abateri().isEmpty(), qPrintable(sonda.abateri().join(QLatin1Char('\n'))));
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
