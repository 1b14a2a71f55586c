// The currency editor's screen: classes and their screen, the header's refusals, the lines' checks
// and centre rows, and the customs duties.
#include "currencydocstestsupport.h"

using namespace currencytest;
using platform::linegrids::ColectieRanduri;

// Qt Test runs initTestCase and cleanupTestCase once, and init and cleanup around each data row.
// The database therefore lives through the whole run, and a case that changes shared rows has to
// put them back or tolerate finding them. The fixture is a private base, so its helpers do not
// show as part of the test object's interface.
class TestFurnizoriEFacturi : public QObject, private FixturaValuta {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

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
    void tabInCadrulTransportului();
};

// The editor is loaded anew for each document: a press of a command runs it once however many
// times the editor was loaded before.
void TestFurnizoriEFacturi::unClicOSinguraComanda()
{
    // If a load connected the command again without dropping the earlier connection, the second
    // pass would count two boxes and the third three. The boxes are cleared after the load so that
    // the count holds the click alone.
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
    // The class left in the context once the editor is unloaded. The returns 78 and 88 have no
    // list of their own here and go back to 77 and 87, the invoices they belong to.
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
    // One load per class, then the parts of the screen that differ by class are read. isVisibleTo
    // asks whether a control would show if frmTrans did, since the frame is still hidden at this
    // point and isVisible would be false for everything in it.
    FurnizoriEFacturi &f = m->deschide(ec);
    QCOMPARE(f.Caption(), titlu);
    QCOMPARE((*f.y)(13)->Caption(), eticheta);
    QCOMPARE((*f.txt)(8)->isVisibleTo(f.frmTrans), complet);
    QCOMPARE(f.lblExtern->isVisibleTo(f.frmTrans), complet);
    // The divider runs between the last row shown and the commands under it.
    QCOMPARE((*f.Line1)(9)->Y1(), complet ? 4440.0 : 3165.0);
    QCOMPARE((*f.Line1)(9)->Y2(), (*f.Line1)(9)->Y1());
    // Two relative checks back up the fixed heights: the divider must lie above the first command
    // and below the last row in use, which is box 10 on the full screen and box 7 on the short
    // one.
    QVERIFY((*f.Line1)(9)->geometry().bottom() < (*f.cmd)(0)->geometry().top());
    QVERIFY((*f.Line1)(9)->geometry().top() > (*f.txt)(complet ? 10 : 7)->geometry().bottom());
    QCOMPARE(f.txtXtva->isReadOnly(), !tvaEditabil);
    QCOMPARE(f.chk->Locked(), !tvaEditabil);
    // The date is closed to input on 13, 79 and 89 and open on the other five classes.
    QCOMPARE(f.DataInv->isEnabled(), !(ec == 13 || ec == 79 || ec == 89));
    // Only the two return classes switch the net value box to Storno.
    QCOMPARE(f.txtVAlNet->Storno(), ec == 78 || ec == 88);
    QVERIFY(f.cmbValuta->ListCount() == 2);
    QCOMPARE(f.cmbValuta->List(0), QStringLiteral("EUR"));
    // The context is read after Unload because that is when the return class is swapped for the
    // browser's.
    f.Unload();
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), browser);
}

// The key hints along the bottom each read whole, none under its neighbour's background.
void TestFurnizoriEFacturi::cheileDeJosSeCitesc()
{
    FurnizoriEFacturi &f = m->deschide(87);
    // The window has to be shown first, so that the labels have their final places when
    // randNecitit measures them. It returns a text naming what cannot be read, and an empty one
    // when all is well, which is why the text doubles as the failure message.
    f.host()->show();
    const auto *curs = f.host()->findChild<platform::controls::Label *>(QStringLiteral("zT1"));
    QVERIFY(curs);
    const QString necitit = randNecitit(f.host(), curs);
    QVERIFY2(necitit.isEmpty(), qPrintable(necitit));
}

void TestFurnizoriEFacturi::doarDepoziteCustodie()
{
    // Every depot is marked before the load, because the list is filled then. Depots 1 and 2 are
    // set back straight after it and before the first check, since a failed QCOMPARE leaves the
    // function at once and would pass the marks on to later cases.
    m->executa(QStringLiteral("UPDATE Depozite SET Custodie = 1"));
    FurnizoriEFacturi &f = m->deschide(87);
    m->executa(QStringLiteral("UPDATE Depozite SET Custodie = 0 WHERE Depozit IN (1, 2)"));
    QCOMPARE(f.cmbDepozit->ListCount(), 1);
    // With no depot to offer, the list still holds its "Fara Dep." entry. Return on it must be
    // refused and leave DepozitCurent at 0.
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
    // An editor left by an earlier case would make the later isLoaded check pass without the
    // browser having opened anything, so it is unloaded and pending events are run first. The
    // browser is treated the same way.
    if (MediuValuta::editor().isLoaded())
        MediuValuta::editor().Unload();
    QCoreApplication::processEvents();
    aDocGrid &b = platform::forms::instance<aDocGrid>();
    if (b.isLoaded())
        b.Unload();
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 63;
    b.Load();
    // Action 0 is the add command. The browser unloads itself as it opens the editor, so the two
    // are never loaded together in this walk.
    b.cmdAction_Click(0);
    FurnizoriEFacturi &f = MediuValuta::editor();
    QVERIFY(f.isLoaded());
    QVERIFY(!b.isLoaded());
    QCOMPARE(f.Caption(), QStringLiteral("Facturi Externe Furnizori"));
    platform::forms::sendKey(f.txtTert, vbKey::Escape);
    QVERIFY(!f.isLoaded());
    // The browser is looked for after pending events have run, since its return need not happen
    // inside the key press itself.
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
    // The limit comes from the largest stored rate rounded to a whole number: 4.6 becomes 5, and
    // 10% more is 5.5. Unrounded it would be 5.06 and would already question 5.5. The limit itself
    // passes, and 5.51 is the first value that asks.
    QTest::newRow("4.6 is 5: 5.5 passes") << "EUR" << 5.5 << 0 << "" << true;
    QTest::newRow("above asks, No") << "EUR" << 5.51 << 7 << mare << false;
    QTest::newRow("above asks, Yes") << "EUR" << 5.51 << 6 << mare << true;
    // USD has NULL in the stored rates, so there is no limit and even 100 goes through without a
    // question.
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
    // The answer has to be set before the key, because the box is shown and answered inside
    // txtX_KeyDown.
    m->mesaj().setDefaultAnswer(raspuns);
    f.txtX->SetFocus();
    apasa([&](int &k, int s) { f.txtX_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), mesaj);
    if (!mesaj.isEmpty())
        QCOMPARE(m->mesaj().last().title, QStringLiteral("Rata Curs Valutar Gresit"));
    // Acceptance is read from a side effect: once the rate is taken, the net value box is
    // formatted in the chosen currency. After a refusal it must not carry that currency yet.
    QCOMPARE(f.txtVAlNet->Formatare() == valuta, acceptat);
}

void TestFurnizoriEFacturi::date()
{
    FurnizoriEFacturi &f = m->deschide(87);
    // The partner box's Tag carries the payment term. From 15 March 2009, 600 days lead to 5
    // November 2010.
    f.txtTert->setTag(QStringLiteral("600"));
    f.Calendar_DateClick(QDate(2009, 3, 10));
    // The calendar is put back on 10 March because the second click chooses the payment date. That
    // day lies before the document's 15 March and is refused, leaving lblDataPlata empty. The 15th
    // is then accepted, so a payment on the document's own day is allowed.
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
    // The depot's stored date equals the document's, which tests the boundary: a document on that
    // very day is already refused.
    m->executa(QStringLiteral("UPDATE Depozite SET Furnizori = '2009-03-15' WHERE Depozit = 1"));
    FurnizoriEFacturi &f = m->deschide(87);
    f.Calendar->setValue(QDate(2009, 3, 15));
    // Two clicks are needed, the first for the document date and the second for the payment date,
    // so that both labels are filled and the refusal has something to empty.
    f.Calendar_DateClick(QDate(2009, 3, 15));
    f.Calendar_DateClick(QDate(2009, 3, 15));
    f.cmbDepozit->setListIndex(0);
    apasa([&](int &k, int s) { f.cmbDepozit_KeyDown(k, s); }, vbKey::Return);
    // Set back before the checks, so a failing one cannot leave the date in place for later cases.
    m->executa(QStringLiteral("UPDATE Depozite SET Furnizori = NULL"));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QVERIFY(f.lblDataDocument->Caption().isEmpty());
    QVERIFY(f.lblDataPlata->Caption().isEmpty());
    // The refusal clears the context as well as the labels. A date left here would still be used
    // by the steps that read the context.
    QCOMPARE(ModulSubrutine::Context().DataDocCurent, DataZero);
}

void TestFurnizoriEFacturi::numarFurnizor_data()
{
    QTest::addColumn<QString>("numar");
    QTest::addColumn<bool>("tastat");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<bool>("pornit");
    QTest::addColumn<QString>("ramas");
    // The rows give the text, whether it is typed, the expected message, whether the document
    // starts, and what is left in the box. A malformed number stays for the user to correct, while
    // a number already used is emptied.
    QTest::newRow("aviz in lower case") << "aviz1" << false << "Serie sau numar invalide!" << false << "aviz1";
    QTest::newRow("empty") << "  " << false << "Serie sau numar invalide!" << false << "  ";
    QTest::newRow("used key: answer 6 empties it") << "FF 7" << false << "Acest document a fost introdus deja!" << false
                                                   << "";
    QTest::newRow("new") << "IMP 100" << false << "" << true << "IMP 100";
    // Typed, the blank and the quoting and wildcard characters never reach the key.
    QTest::newRow("typed INV 5 meets INV5") << "INV 5" << true << "Acest document a fost introdus deja!" << false
                                            << "";
    // The apostrophe, semicolon, percent sign, comma, quotation mark and blank all fall out, so
    // the nine-odd marks and letters typed here end as IMP71. That shorter text is also the key
    // stored for the document.
    QTest::newRow("typed marks dropped") << "I'M;P%,\"7 1" << true << "" << true << "IMP71";
}

void TestFurnizoriEFacturi::numarFurnizor()
{
    QFETCH(QString, numar);
    QFETCH(bool, tastat);
    QFETCH(QString, mesaj);
    QFETCH(bool, pornit);
    QFETCH(QString, ramas);
    // The used numbers are stored under EC 59 while the editor runs class 63, so the search for
    // duplicates must reach beyond its own class. The insert runs again for each data row against
    // the same database, hence ON CONFLICT DO NOTHING.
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
    // The header frame closes exactly when the document starts, so its fields can no longer change
    // under a stored document.
    QCOMPARE(f.frmAntet->isEnabled(), !pornit);
    if (pornit) {
        // Start has already written the header row, with the currency, the rate of 4 that
        // document() set by default, and the class. It is looked up by the text left in the box,
        // which for the typed row is IMP71.
        auto antet = m->legatura().Execute(QStringLiteral("SELECT [Tip Valuta], [Curs Valutar], EC FROM CapDocIntE"
                                                          " WHERE Document = ?"),
                                           {ramas});
        QVERIFY(!antet->Eof());
        QCOMPARE(antet->Fields(0).Value().toString(), QStringLiteral("EUR"));
        QCOMPARE(antet->Fields(1).Value().toDouble(), 4.0);
        QCOMPARE(antet->Fields(2).Value().toInt(), 63);
        // The grid holds one line right after Start, before the test has put any in.
        QCOMPARE(f.LiniiFacturi->LiniiDocument()->NumarElemente(), 1);
    }
}

void TestFurnizoriEFacturi::tertCuApostrof()
{
    FurnizoriEFacturi &f = m->deschide(87);
    // The slash at the end asks for a search and becomes the wildcard: "O'Brien/" is sent as
    // "O'Brien%".
    f.txtTert->setText(QStringLiteral("O'Brien/"));
    apasa([&](int &k, int s) { f.txtTert_KeyDown(k, s); }, vbKey::Return);
    FakeFereastraCautare *p = FakeFereastraCautare::last();
    QVERIFY(p);
    QCOMPARE(p->openings().last().numeLista, QStringLiteral("Tert Document"));
    // The text travels as a bound value, so the apostrophe never becomes part of the SQL. Running
    // the same statement below shows that it is valid, and it simply finds nobody.
    QCOMPARE(p->openings().last().valori, QVariantList{QStringLiteral("O'Brien%")});
    auto rs = m->legatura().Execute(p->openings().last().sql, p->openings().last().valori);
    QVERIFY(rs->Eof());
}

// A header box that held the focus while a list was open over the window hears no LostFocus when
// the header closes: it is black again all the same (it stayed dark grey).
void TestFurnizoriEFacturi::antetInchisNegru_data()
{
    QTest::addColumn<QString>("caseta");
    // The names are the controls' object names, which the test uses to find each box in the form.
    for (const char *nume : {"txtTert", "txtAgent", "txtDocument", "cmbValuta", "cmbDepozit", "txtX"})
        QTest::newRow(nume) << QString::fromLatin1(nume);
}

void TestFurnizoriEFacturi::antetInchisNegru()
{
    QFETCH(QString, caseta);
    FurnizoriEFacturi &f = m->deschide(87);
    f.host()->show();
    // Focus events reach a box only in an active window, so without this wait the box might never
    // turn grey and the test would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(f.host()->window()));
    QWidget *w = f.host()->findChild<QWidget *>(caseta);
    QVERIFY(w);
    w->setFocus();
    // The grey of a focused box is awaited first, so that the black checked afterwards is a real
    // change back and not the colour it had from the start.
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
    // pickWhere chooses the row by column name and value, then hands it to the lookup branch as a
    // user's choice would. Both editors are registered, so the values below also show which branch
    // took the row.
    QVERIFY(p && p->pickWhere(QStringLiteral("Cod Furnizor"), QStringLiteral("F1")));
    QCOMPARE(f.txtTert->Text(), QStringLiteral("F1"));
    QCOMPARE(f.txtClient->Caption(), QStringLiteral("Beta SA"));
    // The term, credit and price list come from the partner's row along with the name, and the
    // agent is filled as well, so one pick completes several header fields.
    QCOMPARE(f.txtTert->Tag(), QStringLiteral("15"));
    QCOMPARE(f.txtAgent->Text(), QStringLiteral("Mihai"));
    QCOMPARE(f.txtCredit->Valoare(), 500.0);
    QCOMPARE(f.Lp, QStringLiteral("LP"));
}

// The name of the control that has the focus ("" for none): the box a user sees the caret in.
static QString controlulCuFocus()
{
    // Focus often sits on an inner widget, such as the line edit Qt names qt_spinbox_lineedit
    // inside a spin box. Walking up to the first named parent reports the field itself.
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
    // The two return classes, 78 and 88, are not walked here.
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
    // Keys go to whatever holds the focus and not to a named box, so a focus that strays sends the
    // next key astray as it would for a user. The 60 ms wait lets focus moves queued by the key
    // take place before the caller looks.
    auto tasta = [](Qt::Key k) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, k);
        QTest::qWait(60);
    };
    // The second round starts from the state Escape leaves, so a field or a pending focus move
    // surviving the first document shows up here.
    for (int runda = 0; runda < 2; ++runda) {
        QTest::qWait(60);
        QCOMPARE(controlulCuFocus(), QStringLiteral("txtTert"));
        tasta(Qt::Key_Return);
        // Both sides head the partner's price list alike, whatever its table calls the column.
        QCOMPARE(FakeFereastraCautare::last()->columnNames().value(8), QStringLiteral("Lp"));
        // The pick fills the partner and moves the focus on to the agent, which is where the list
        // of steps begins.
        QVERIFY(FakeFereastraCautare::last()->pickWhere(client ? QStringLiteral("Cod Client")
                                                               : QStringLiteral("Cod Furnizor"),
                                                        client ? QStringLiteral("C1") : QStringLiteral("F1")));
        QTest::qWait(60);
        // Each pair is a key and the field that must hold the focus after it. Typing 4 stays in
        // the rate, and 4 is below the 5.5 limit, so no question breaks the walk. The calendar
        // takes Return twice, first for the document date and then for the payment date, and only
        // the second moves on to the depot.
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
        // A longer pause than the one after each key, to catch a delayed focus move that would
        // pull the caret back to an earlier field.
        QTest::qWait(300);
        QCOMPARE(controlulCuFocus(), QStringLiteral("txtDocument"));
        tasta(Qt::Key_Escape);
    }
    // The mouse is never needed and no box may appear: all values given on the way are valid ones.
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
    // The shares must add up to 100 within half a point. 60 + 40.5 = 100.5 still passes, and 60 +
    // 40.51 = 100.51 is refused.
    QTest::newRow("centres off by 0.5") << QList<double>{60, 40.5} << "P1" << 3 << 10.0 << "";
    QTest::newRow("centres off by 0.51") << QList<double>{60, 40.51} << "P1" << 3 << 10.0
                                         << "Repartizare pe centre incorecta !!";
    // Kinds 2, 5, 6 and 8 are not stocked and may carry a negative price. The other kinds from 0
    // to 7 are refused, so a new kind has to be placed in one of these two lists.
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
    // One line of quantity 10 is enough for either check. The centre rows are tied to it through
    // their last number, 1; with no centre rows at all the share check does not refuse.
    f.LiniiFacturi->PuneLinie(produs, QStringLiteral("x"), 10, pret, 0, 0, 19, quint8(fel), true);
    for (int i = 0; i < centre.size(); ++i)
        f.liniiCentre().Adauga(i + 1, QString(), QStringLiteral("CC%1").arg(i), QString(), i + 1, centre.at(i), 0, 0, 1,
                               1, QString());
    // The flag is an output: it stays false when the lines are accepted and turns true on a
    // refusal. It starts as false so that only SfarsitLinii can have set it.
    bool r = false;
    f.SfarsitLinii(r);
    QCOMPARE(r, !refuz.isEmpty());
    QCOMPARE(m->ultimulMesaj(), refuz);
    // Class 87 has no customs step, so accepted lines lead straight to the transport frame. After
    // a refusal it must stay hidden.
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
    // The tax frame opens on a net value of 100 at 5 percent, the figures of the line just put in.
    f.EditareTaxe(100, 5, QString(), false);
    QVERIFY(f.frmAccize1->isVisibleTo(f.host()));
    // The tax may not exceed the net value: 120 against 100 is refused, and the frame stays open
    // for another try.
    f.txtAccize->setValoare(120);
    f.cmdAcc_Click();
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Valoarea nu poate fi mai mare decat valoarea neta ! "));
    QVERIFY(f.frmAccize1->isVisibleTo(f.host()));
    f.txtAccize->setValoare(19);
    f.cmdAcc_Click();
    QVERIFY(!f.frmAccize1->isVisibleTo(f.host()));
    // On a net value of 100 an amount of 19 is also a rate of 19 percent, so the line reads 19 in
    // place of its former 5.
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
    // 0.125 and 0.375 are exact in binary, so they are true halves: the first goes down to 0.12
    // and the second up to 0.38. Rounding halves upwards would give 0.13 for the first.
    QTest::newRow("13 half to the even cent down") << 13 << "0.125" << 0.12 << 5.0 << "";
    // The discount column tells the two sides apart. A client line gets 5, the partner's 3 plus
    // the 2 in the row's last cell, while a supplier line gets the partner's 3 alone.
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
    // Set after deschide, which replaces the context and would wipe the discount.
    ModulSubrutine::Context().DiscountTert = 3;
    // The branch is looked up by list name and form, then called directly with a made-up row, so
    // no popup is needed. An empty branch would mean that this editor has none for the list.
    const shell::RamuraCautare ramura = shell::ramuraCautare(QStringLiteral("Coduri Produse"), &f);
    QVERIFY(bool(ramura));
    // The cells stand in the list's column order: the code is in column 1, the name in 2, the
    // customs code in 3, the VAT in 6, the kind in 7 and the price in 8, counted from 0.
    const QStringList celule{"1", "V1", "Motor", "8407", "0", "0", "19", "3", pretCelula, "2"};
    ramura(shell::RandAles{QStringLiteral("Coduri Produse"), celule.join(QLatin1Char(';')), celule, &f});
    const auto linii = f.LiniiFacturi->Linii();
    QCOMPARE(linii->NumarElemente(), 1);
    const auto *r = linii->Element(1);
    QCOMPARE(r->CodProdus(), QStringLiteral("V1"));
    // The quantity starts at 0, because the pick says which product and not how much of it.
    QCOMPARE(r->Cantitate(), 0.0);
    // The line keeps its price multiplied by the rate, so it is divided by the rate to compare
    // with the price in the list.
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
    // A line of quantity 0 and, after it, a service of kind 5 share the customs code 8407. Neither
    // may add to the customs value nor receive any duty.
    f.LiniiFacturi->PuneLinie(QStringLiteral("V2"), QStringLiteral("Piston"), 0, 100, 0, 0, 19, 0, true,
                              QStringLiteral("8407"), 0);
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 50, 0, 0, 19, 5, true,
                              QStringLiteral("8407"), 0);
    bool r = false;
    f.SfarsitLinii(r);
    QVERIFY(f.Dvi->isVisibleTo(f.host()));
    // Lines are gathered by customs code, so all of them make one total, and it counts 300 + 100 =
    // 400.
    QCOMPARE(f.Dvi->totaluri()->NumarElemente(), 1);
    QCOMPARE(f.Dvi->totaluri()->Element(1).Valoare, 400.0);
    // The duty is entered in lei and kept on the lines in the currency. 800 at a rate of 4 is 200,
    // split by value 300 to 100, which gives 150 and 50.
    f.Dvi->setTaxa(1, 800);
    f.Dvi->Confirma();
    const auto L = f.LiniiFacturi->LiniiDocument();
    QCOMPARE(L->Element(1)->TaxaVamala(), 150.0);
    QCOMPARE(L->Element(2)->TaxaVamala(), 50.0);
    QCOMPARE(L->Element(3)->TaxaVamala(), 0.0);
    QCOMPARE(L->Element(4)->TaxaVamala(), 0.0);
    // Confirming the duties is what opens the transport frame for an import.
    QVERIFY(f.frmTrans->isVisibleTo(f.host()));
    // Lines ended again and confirmed unchanged: the duty shown is the lines' own, in lei.
    f.frmTrans->hide();
    // The way back must be exact: 150 + 50 = 200, times the rate of 4, shows 800 again. If the
    // frame showed 200 instead, confirming it unchanged would divide by the rate once more.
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
    // The first line holds 300 of a total of 400, so it takes three quarters: 800 gives 600 and
    // 80.5 gives 60.375. The rate is 1 in this test, so no conversion hides the split.
    QTest::newRow("800") << "800" << 600.0;
    QTest::newRow("decimal comma") << "80,5" << 60.375;
    QTest::newRow("nan") << "nan" << -1.0;
    QTest::newRow("inf") << "inf" << -1.0;
    QTest::newRow("1e3") << "1e3" << -1.0;
    // Sixteen digits are one more than the 15 allowed. The next row has just 12 digits and is
    // still refused, so the decimals have a limit of their own.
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
    // The handler takes the place of a real message box, which would wait for a user, and answers
    // 1 for OK.
    platform::forms::setMsgBoxHandler([&](const QString &text, int, const QString &) { mesaje << text; return 1; });
    // The handler refers to the local list mesaje, so it must be gone before this function ends.
    // The guard removes it even when a failed check returns early.
    const auto inapoi = qScopeGuard([] { platform::forms::setMsgBoxHandler({}); });
    bool r = false;
    f.SfarsitLinii(r);
    QVERIFY(f.Dvi->isVisibleTo(f.host()));
    // Ending the lines must put the focus into the duty table by itself, as the typing below goes
    // to the focused widget and never names the cell.
    QWidget *celula = QApplication::focusWidget();
    QVERIFY(celula && f.Dvi->isAncestorOf(celula));
    for (const QChar c : tastat)   // the first key opens the cell's editor, which takes the rest
        platform::forms::typeText(QApplication::focusWidget(), QString(c));
    platform::forms::sendKey(QApplication::focusWidget(), vbKey::Return);
    const auto L = f.LiniiFacturi->LiniiDocument();
    // After a refusal the table stays open with its duty at 0 and keeps the focus, so the user can
    // type again. Confirming then spreads nothing, which shows that the refused text was not kept
    // anywhere.
    if (taxaLinie1 < 0) {
        QCOMPARE(mesaje.size(), 1);
        QVERIFY2(mesaje.first().contains(QLatin1String("cel mult 15 cifre")), qPrintable(mesaje.first()));
        QVERIFY(f.Dvi->isVisibleTo(f.host()));
        QCOMPARE(f.Dvi->totaluri()->Element(1).Taxa, 0.0);
        QVERIFY(f.Dvi->isAncestorOf(QApplication::focusWidget()));
        f.Dvi->Confirma();
        QCOMPARE(L->Element(1)->TaxaVamala(), 0.0);
    } else {
        // One Return both took the duty and confirmed the table, so it is closed already. The
        // second line has 100 against the first one's 300 and gets a third of its duty, 200 for
        // 600.
        QVERIFY(mesaje.isEmpty());
        QVERIFY(!f.Dvi->isVisibleTo(f.host()));
        QCOMPARE(L->Element(1)->TaxaVamala(), taxaLinie1);
        QCOMPARE(L->Element(2)->TaxaVamala(), taxaLinie1 / 3);
    }
}

// Tab past the transport frame's last command goes round the frame, never into the lines the
// frame hides, where keys would change lines the user cannot see; back to the lines, the grid
// takes the keys again.
void TestFurnizoriEFacturi::tabInCadrulTransportului()
{
    FurnizoriEFacturi &f = m->document(63, QStringLiteral("IMP L1"));
    QVERIFY(f.DocumentPornit());
    f.host()->show();
    // The window is made active so that setFocus and the Tab keys really move the application's
    // focus.
    QApplication::setActiveWindow(f.host()->window());
    // A service of kind 5 brings no customs step, so the import goes straight to the transport
    // frame.
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 30, 0, 0, 19, 5, false);
    bool r = false;
    f.SfarsitLinii(r);
    QVERIFY(f.frmTrans->isVisibleTo(f.host()));
    (*f.cmd)(3)->setFocus();
    // The focus is checked before each press, so a Tab that slips into the lines is reported with
    // its number in the chain. Fourteen presses start from command 3.
    for (int i = 0; i < 14; ++i) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QVERIFY2(!f.LiniiFacturi->isAncestorOf(w), qPrintable(QStringLiteral("Tab %1 went into the lines").arg(i)));
        QTest::keyClick(w, Qt::Key_Tab);
    }
    // Command 3 leads back to the lines, and the grid must take the focus again or the keyboard
    // would have nowhere to go.
    f.cmd_Click(3);
    QVERIFY(f.LiniiFacturi->isAncestorOf(QApplication::focusWidget()));
}

// The application object is made before the test and so destroyed after it, as widgets need it for
// as long as they exist. The forms themselves are created later, in initTestCase, and the moc file
// is included below because the Q_OBJECT class is declared in a source file.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestFurnizoriEFacturi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_furnizoriefacturi.moc"
