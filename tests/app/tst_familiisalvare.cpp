// One document of each family, saved on the demo company as a user makes it: the login, the
// menu option, the list's "Adauga", one line entered, the save; then the rows are in the
// database (header and line, the number taken, the lock gone, the stock moved where the family
// moves stock) and the document opens again through the program with its line. The same run on
// the folder engine and on PostgreSQL (VELMORA_TEST_ENGINE=postgresql).
#include "familiisalvaretestsupport.h"
#include "server/administrare.h"
#include "server/proc_recalculeaza_stocuri.h"

namespace {
// What a computer is told at the save of a document taken from it, whoever took it.
const QString MesajPreluat = QStringLiteral("Documentul a fost preluat: serverul nu il mai tine blocat pentru acest "
                                            "calculator.\r\nNu s-a salvat nimic. Iesiti din document si reluati-l.");
}  // namespace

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
    // The document Start numbered is marked never saved until its family's save, which ends the
    // mark: a purge or a give-up then keeps it whatever it holds.
    const int nesalvate = numar(QStringLiteral("SELECT COUNT(*) FROM AnteteNesalvate"));
    try {
        (this->*familii.value(familie))();
    } catch (const platform::Eroare &e) {
        QFAIL(qPrintable(e.Descriere + QLatin1Char(' ') + e.Detaliu));
    }
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM AnteteNesalvate")), nesalvate);
    QVERIFY(sonda.commituri() > 0);
    QVERIFY2(sonda.abateri().isEmpty(), qPrintable(sonda.abateri().join(QLatin1Char('\n'))));
}

void TestFamiliiSalvare::iesireDupaPreluare_data()
{
    QTest::addColumn<QString>("familie");
    QTest::addColumn<bool>("tasta");           // Escape on the save frame, else its last button
    // How the document was taken from this computer while it still ran: "cerere" another computer
    // asked for it once this one's heartbeat was older than the limit (told once that a user left
    // improperly, then granted); "cerere o data" the same, told and not asked again (nobody holds
    // it); "recalculare" a stock rebuild committed meanwhile; "curatare" the administrator's
    // clear-locks.
    QTest::addColumn<QString>("preluare");
    QTest::newRow("trade document, Escape") << QStringLiteral("factura") << true << QStringLiteral("cerere");
    QTest::newRow("trade document, asked once") << QStringLiteral("factura") << false << QStringLiteral("cerere o data");
    QTest::newRow("trade document, stock rebuild") << QStringLiteral("factura") << true << QStringLiteral("recalculare");
    QTest::newRow("trade document, locks cleared") << QStringLiteral("factura") << false << QStringLiteral("curatare");
    QTest::newRow("currency document") << QStringLiteral("factura valuta") << false << QStringLiteral("cerere");
    QTest::newRow("stock document, Escape") << QStringLiteral("bon") << true << QStringLiteral("cerere");
    QTest::newRow("stock document, locks cleared") << QStringLiteral("bon") << false << QStringLiteral("curatare");
    QTest::newRow("production note") << QStringLiteral("productie") << false << QStringLiteral("cerere");
}

// A document taken from this computer while it still runs, whoever took it: its save is refused
// with one message, nothing written, and the save frame's way back to the document (which, while
// the document is this computer's, asks whether to abandon it) leads out of it with no question, to the list,
// nothing of it given back twice (the takeover gave this computer's stock moves back) and another
// computer's lock kept.
void TestFamiliiSalvare::iesireDupaPreluare()
{
    QFETCH(QString, familie);
    QFETCH(bool, tasta);
    QFETCH(QString, preluare);
    const QString altul = QStringLiteral("ALTCALC");
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    const DocumentInEditor d = incepeDocument(familie, QStringLiteral("FX 78"));
    if (QTest::currentTestFailed())
        return;
    const QString &cheie = d.cheie;
    Forma *editor = d.editor;
    platform::forms::ControlArray<platform::controls::CommandButton> *butoane = d.butoane;
    const std::function<void()> &salveaza = d.salveaza;
    const std::function<void()> &sfarsitLinii = d.sfarsitLinii;
    QVERIFY(ModulSubrutine::SesiuneActiva());
    const auto inapoi = [&] {
        if (tasta)
            platform::forms::sendKey((*butoane)(1), vbKey::Escape);
        else
            (*butoane)(3)->click();
    };
    // While the document is still this computer's, the way back asks whether to abandon it, and
    // No leads back to its lines.
    inapoi();
    QVERIFY(editor->isLoaded());
    QCOMPARE(mesaj_->calls().size(), 1);
    QVERIFY2(mesaj_->last().text.startsWith(QLatin1String("Renuntati la document?")), qPrintable(mesaje()));
    sfarsitLinii();

    // This computer's heartbeat has not reached the server for longer than the limit (its clock
    // set back), unless the administrator clears its locks outright.
    if (preluare != QLatin1String("curatare"))
        legatura().Execute(QStringLiteral("UPDATE Crashed SET Data = '2000-01-01 00:00:00' WHERE ComputerName = ?"),
                           {calculator});
    if (preluare.startsWith(QLatin1String("cerere"))) {
        QCOMPARE(server::blocheaza(legatura(), cheie, 1, QString(), altul), server::RezultatBlocare::Expirata);
        if (preluare == QLatin1String("cerere"))
            QCOMPARE(server::blocheaza(legatura(), cheie, 1, QString(), altul), server::RezultatBlocare::Acordata);
    } else if (preluare == QLatin1String("recalculare")) {
        // Run by another computer on its own connection, committed depot by depot.
        const QByteArray numeVechi = qgetenv("VELMORA_COMPUTER");
        os_->setComputerName(altul);
        platform::db::Legatura alta;
        alta.Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_%2").arg(server_->nume()).arg(An));
        server::recalculeazaStocurile(alta, 0);
        qputenv("VELMORA_COMPUTER", numeVechi);
    } else {
        QCOMPARE(server::clearLocks(server_->nume(), calculator), QStringList{QStringLiteral("DEMO_%1").arg(An)});
    }
    const QMap<QString, double> preluat = stocuri();

    mesaj_->clear();
    salveaza();
    QVERIFY(!mesaj_->calls().isEmpty());
    QCOMPARE(mesaj_->last().text, MesajPreluat);
    QVERIFY(editor->isLoaded());
    QCOMPARE(stocuri(), preluat);

    mesaj_->clear();
    inapoi();
    QVERIFY2(!editor->isLoaded(), "the editor went back to a document it can no longer save");
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QVERIFY(!ModulSubrutine::SesiuneActiva());
    QCOMPARE(stocuri(), preluat);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM MiscariDeschise WHERE ComputerName = ?"), {calculator}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE Document = ? AND ComputerName = ?"), {cheie, altul}),
             preluare == QLatin1String("cerere") ? 1 : 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE ComputerName = ?"), {calculator}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(instance<aDocGrid>().isLoaded(), 2000);
    legatura().Execute(QStringLiteral("DELETE FROM Lockup WHERE ComputerName = ?"), {altul});
    legatura().Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ?"), {altul});
}

TestFamiliiSalvare::DocumentInEditor TestFamiliiSalvare::incepeDocument(const QString &familie, const QString &numarValuta)
{
    QString cheie;
    if (familie == QLatin1String("factura"))
        introduFactura(cheie);
    else if (familie.startsWith(QLatin1String("factura valuta")))
        introduFacturaValuta(familie == QLatin1String("factura valuta client") ? QString() : numarValuta, cheie);
    else if (familie == QLatin1String("bon"))
        introduBon(cheie);
    else if (familie == QLatin1String("inventar"))
        introduInventar();
    else
        introduNotaProductie(cheie);
    DocumentInEditor d = editorul(familie);
    d.cheie = cheie;
    return d;
}

TestFamiliiSalvare::DocumentInEditor TestFamiliiSalvare::editorul(const QString &familie)
{
    DocumentInEditor d;
    if (familie == QLatin1String("factura")) {
        Facturi &e = instance<Facturi>();
        d.editor = &e;
        d.butoane = e.cmd;
        d.salveaza = [&e] { (*e.cmd)(1)->click(); };
        d.linii = e.LiniiFacturi;
        d.sfarsitLinii = [&e] { LineGridDriver(*e.LiniiFacturi).escape(); };
    } else if (familie.startsWith(QLatin1String("factura valuta"))) {
        FurnizoriEFacturi &e = instance<FurnizoriEFacturi>();
        d.editor = &e;
        d.butoane = e.cmd;
        d.salveaza = [this, &e] {
            mesaj_->script(CutieMesaj::Nu, QStringLiteral("Doriti generarea NIR-ului ?"));
            (*e.cmd)(1)->click();
        };
        d.linii = e.LiniiFacturi;
        d.sfarsitLinii = [&e] { LineGridDriver(*e.LiniiFacturi).escape(); };
    } else if (familie == QLatin1String("bon")) {
        stock::OsBonConsum &e = instance<stock::OsBonConsum>();
        d.editor = &e;
        d.butoane = e.cmd;
        d.salveaza = [&e] { (*e.cmd)(1)->click(); };
        d.linii = e.LiniiBon;
        d.sfarsitLinii = [&e] { LineGridDriver(*e.LiniiBon).escape(); };
    } else if (familie == QLatin1String("inventar")) {
        stock::OSInventar &e = instance<stock::OSInventar>();
        d.editor = &e;
        d.butoane = e.cmd;
        d.salveaza = [&e] { e.SalveazaDocument(); };
        d.linii = e.LiniiInv;
        d.sfarsitLinii = [&e] { LineGridDriver(*e.LiniiInv).escape(); };
    } else {
        production::OsProductie &e = instance<production::OsProductie>();
        d.editor = &e;
        d.butoane = e.cmd;
        d.salveaza = [&e] { e.ApasaButon(2); };
        d.linii = e.LiniiNp;
        d.sfarsitLinii = [&e] { LineGridDriver(*e.LiniiNp).escape(); };
    }
    return d;
}

void TestFamiliiSalvare::renuntareLaDocument_data()
{
    QTest::addColumn<QString>("familie");
    QTest::addColumn<QString>("tabel");    // its header table and key column, for what is left of it
    QTest::addColumn<QString>("coloana");
    QTest::newRow("trade document") << QStringLiteral("factura") << QStringLiteral("CAP_IESIRI") << QStringLiteral("Document");
    QTest::newRow("currency document") << QStringLiteral("factura valuta") << QStringLiteral("CapDocIntE")
                                       << QStringLiteral("Document");
    QTest::newRow("stock document") << QStringLiteral("bon") << QStringLiteral("CapBonConsum") << QStringLiteral("IdBonConsum");
    QTest::newRow("production note") << QStringLiteral("productie") << QStringLiteral("pNp") << QStringLiteral("Id");
}

// A new document whose number is reserved, whose save cannot get through: another computer holds
// what the save needs (on a folder the file, on a server the document's lock row) and the save is
// stopped (on a folder the user gives the wait up in its window; on a server it gives up at the
// command time-out). The way back from the save frame asks whether to abandon the document: No
// goes back to the lines as before; Yes gives everything back (the stock its lines moved, its
// header, its lock, its number) and returns to the list.
void TestFamiliiSalvare::renuntareLaDocument()
{
    QFETCH(QString, familie);
    QFETCH(QString, tabel);
    QFETCH(QString, coloana);
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    const QMap<QString, double> inainte = stocuri();
    const QVariant serieInainte = valoare(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE Serie = 'DMF'"));

    const DocumentInEditor d = incepeDocument(familie, QStringLiteral("FX 79"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(ModulSubrutine::SesiuneActiva());
    QVERIFY(stocuri() != inainte || familie == QLatin1String("factura valuta"));

    {
        platform::db::Legatura alta;
        alta.Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_%2").arg(server_->nume()).arg(An));
        const bool server = legatura().motor() == platform::db::Motor::PostgreSQL;
        const int timpInainte = legatura().CommandTimeout();
        alta.BeginTrans();
        if (server) {
            alta.Execute(QStringLiteral("SELECT 1 FROM Lockup WHERE Document = ? FOR UPDATE"), {d.cheie});
            legatura().setCommandTimeout(2);
        }
        QTimer renunta;
        renunta.callOnTimeout([] {
            if (QPushButton *b = shell::AsteptareBlocare::instance().butonRenunta(); b && b->isVisible())
                QTest::mouseClick(b, Qt::LeftButton);
        });
        renunta.start(50);
        mesaj_->setDefaultAnswer(CutieMesaj::OK);
        d.salveaza();
        renunta.stop();
        alta.RollbackTrans();
        legatura().setCommandTimeout(timpInainte);
        mesaj_->setDefaultAnswer(CutieMesaj::Nu);
    }
    QVERIFY(d.editor->isLoaded());
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(tabel, coloana), {d.cheie}), 1);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE Document = ? AND ComputerName = ?"),
                   {d.cheie, calculator}),
             1);

    // No: back to the lines, the document kept.
    mesaj_->clear();
    platform::forms::sendKey((*d.butoane)(1), vbKey::Escape);
    QCOMPARE(mesaj_->calls().size(), 1);
    QVERIFY2(mesaj_->last().text.startsWith(QLatin1String("Renuntati la document?")), qPrintable(mesaje()));
    QCOMPARE(mesaj_->last().buttons, int(CutieMesaj::DaNuImplicitNu));
    QVERIFY(d.editor->isLoaded());
    QVERIFY(ModulSubrutine::SesiuneActiva());
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(tabel, coloana), {d.cheie}), 1);

    // Yes: given back whole, the list in front again.
    d.sfarsitLinii();
    mesaj_->clear();
    mesaj_->script(CutieMesaj::Da, QStringLiteral("Renuntati la document?"));
    platform::forms::sendKey((*d.butoane)(1), vbKey::Escape);
    QVERIFY2(!d.editor->isLoaded(), "the reserved document could not be left");
    QCOMPARE(mesaj_->calls().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(instance<aDocGrid>().isLoaded(), 2000);
    QVERIFY(!ModulSubrutine::SesiuneActiva());
    QCOMPARE(stocuri(), inainte);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(tabel, coloana), {d.cheie}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE ComputerName = ?"), {calculator}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM MiscariDeschise WHERE ComputerName = ?"), {calculator}), 0);
    // The number goes back: the series steps back, a numbered key is not kept as used.
    QCOMPARE(valoare(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE Serie = 'DMF'")), serieInainte);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CheiRetrase WHERE Cheie = ?"), {d.cheie}), 0);
}

// A new payment holds no document key of its own yet, only the lock its partner took: cleared by
// the administrator while the allocation is made, the save is refused as any other document's,
// nothing written.
void TestFamiliiSalvare::plataDupaPreluare()
{
    introduPlata(QStringLiteral("OP 78"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(ModulSubrutine::SesiuneActiva());
    FakeFereastraCautare *alocare = FakeFereastraCautare::last();
    QVERIFY(alocare->rowCount() > 0);
    const QString factura = alocare->value(0, QStringLiteral("Document")).toString().trimmed();

    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    QCOMPARE(server::clearLocks(server_->nume(), calculator), QStringList{QStringLiteral("DEMO_%1").arg(An)});
    alocare->allocate({{factura, 100}});
    QCOMPARE(mesaje(), MesajPreluat);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CapPlati WHERE DocumentTert = 'OP 78'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE ComputerName = ?"), {calculator}), 0);
}

void TestFamiliiSalvare::liniiDupaPreluare_data()
{
    QTest::addColumn<QString>("familie");
    // The line changes tried once the document is another computer's, in order: a quantity typed
    // on line 1, or "sterge": line 1 removed.
    QTest::addColumn<QStringList>("schimbari");
    const QString sterge = QStringLiteral("sterge");
    QTest::newRow("stock document, quantity twice") << QStringLiteral("bon") << QStringList{QStringLiteral("3"), QStringLiteral("4")};
    QTest::newRow("stock document, line removed") << QStringLiteral("bon") << QStringList{sterge};
    QTest::newRow("stock document, quantity, then line removed") << QStringLiteral("bon") << QStringList{QStringLiteral("3"), sterge};
    QTest::newRow("production note, quantity twice") << QStringLiteral("productie") << QStringList{QStringLiteral("3"), QStringLiteral("4")};
    QTest::newRow("trade document, quantity twice") << QStringLiteral("factura") << QStringList{QStringLiteral("3"), QStringLiteral("4")};
    QTest::newRow("trade document, line removed") << QStringLiteral("factura") << QStringList{sterge};
    // A client's: a supplier's currency invoice moves no stock at line entry, so its lines never
    // reach the server.
    QTest::newRow("currency document, quantity twice") << QStringLiteral("factura valuta client")
                                                       << QStringList{QStringLiteral("3"), QStringLiteral("4")};
}

// A document taken over by another computer while its lines are being
// entered here: no line change moves stock or records a move for it any more, the takeover is
// said once, at the first change; leaving the document then
// says nothing and leaves nothing open, and the live stock is what a stock rebuild finds.
void TestFamiliiSalvare::liniiDupaPreluare()
{
    QFETCH(QString, familie);
    QFETCH(QStringList, schimbari);
    const QString altul = QStringLiteral("PCZ");
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    const DocumentInEditor document = incepeDocument(familie, QStringLiteral("FX 78"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(ModulSubrutine::SesiuneActiva());
    // Back to the lines while the document is still this computer's: asked whether to abandon
    // it, No keeps it.
    (*document.butoane)(3)->click();
    QVERIFY(ModulSubrutine::SesiuneActiva());
    QVERIFY(document.editor->isLoaded());
    QCOMPARE(mesaj_->calls().size(), 1);
    QVERIFY2(mesaj_->last().text.startsWith(QLatin1String("Renuntati la document?")), qPrintable(mesaje()));
    mesaj_->clear();

    // This computer's heartbeat has not reached the server for longer than the limit (its clock
    // set back): the other computer asks for the document, is told once that a user left
    // improperly (this computer's rows purged: its stock moves given back, its unsaved header
    // deleted), then granted it.
    legatura().Execute(QStringLiteral("UPDATE Crashed SET Data = '2000-01-01 00:00:00' WHERE ComputerName = ?"),
                       {calculator});
    QCOMPARE(server::blocheaza(legatura(), document.cheie, 1, QString(), altul), server::RezultatBlocare::Expirata);
    QCOMPARE(server::blocheaza(legatura(), document.cheie, 1, QString(), altul), server::RezultatBlocare::Acordata);
    const QMap<QString, double> preluat = stocuri();

    LineGridDriver linii(*document.linii);
    for (const QString &schimbare : schimbari) {
        if (schimbare == QLatin1String("sterge"))
            linii.deleteLine(1);
        else
            linii.setQuantity(1, schimbare.toDouble());
        QCOMPARE(stocuri(), preluat);
        QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM MiscariDeschise WHERE ComputerName = ?"), {calculator}), 0);
    }
    QCOMPARE(mesaje(), MesajPreluat);

    // Left as a document taken over is: its lines ended, the save frame's way back leads out.
    mesaj_->clear();
    linii.escape();
    if (document.editor->isLoaded())
        (*document.butoane)(3)->click();
    QVERIFY(!document.editor->isLoaded());
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QVERIFY(!ModulSubrutine::SesiuneActiva());
    QCOMPARE(stocuri(), preluat);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM MiscariDeschise WHERE ComputerName = ?"), {calculator}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE ComputerName = ?"), {calculator}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(instance<aDocGrid>().isLoaded(), 2000);

    // Once the other computer is done with it, a stock rebuild finds the live stock as it is.
    legatura().Execute(QStringLiteral("DELETE FROM Lockup WHERE ComputerName = ?"), {altul});
    legatura().Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ?"), {altul});
    server::recalculeazaStocurile(legatura(), 0);
    QCOMPARE(stocuri(), preluat);
}

PLATFORM_APPLICATION_TEST_MAIN(TestFamiliiSalvare)
