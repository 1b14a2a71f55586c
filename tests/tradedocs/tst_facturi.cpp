// The trade editor: per-class layout, life cycle, header entry (partner, depot, dates, series
// and number).
#include "tradedocstestsupport.h"

using namespace tradedocstest;
using platform::components::FakeFereastraCautare;

// Drives the trade editor through its key handlers and checks captions, dates, focus, messages and
// database rows for a range of document classes. A case opens the editor on a numeric class
// through the fixture's m, fills the header by keys or by hand, and reads the outcome from the
// widgets, the recorded messages and ModulSubrutine::Context(). That context is shared state: the
// class, the depot and the document date live there, so a case that skips the earlier header steps
// sets them itself. The header runs from partner, agent and depot through document date and
// payment date to series or number. Lookups are fakes and messages are recorded, so no case waits
// for a user.
class TestFacturi : public QObject, private FixturaFacturi {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    // Qt Test runs init() and cleanup() around every data row as well as around every plain test,
    // so a row must not count on what the row before it left in the editor.
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    // Qt Test pairs a slot with the one of the same name plus _data: the latter builds the table,
    // then the test runs once for each row.
    void clase_data();
    void clase();
    void inchidereSiResetare_data();
    void inchidereSiResetare();
    void inchidereRefuzataCuNir();
    void faraDepozitObisnuit();
    void cautareTert_data();
    void cautareTert();
    void alegereTert();
    void antetulPeTaste_data();
    void antetulPeTaste();
    void apostrofInTert();
    void dataValidarii();
    void propuneriDataPlatii_data();
    void propuneriDataPlatii();
    void dataPlatiiInainteaDocumentului();
    void rateSiExercitii();
    void exercitiiCorectateDinCadru();
    void returAvansTreceDeTermen();
    void primaRataTastata();
    void serieRefuzata_data();
    void serieRefuzata();
    void caractereNumar();
    void dataAsteptataSeVede();
};

// ---- classes ---------------------------------------------------------------------------------

void TestFacturi::clase_data()
{
    // QFETCH in clase() finds these columns by name and checks their type, so a column and its
    // fetch have to change together.
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QString>("z12");
    QTest::addColumn<bool>("rosu");
    QTest::addColumn<QString>("z16");
    QTest::addColumn<QString>("z28");
    QTest::addColumn<QString>("z29");
    QTest::addColumn<bool>("dataInv");
    QTest::addColumn<bool>("serie");
    // In this table the red flag goes with the returns (10, 56, 86), the open date box with
    // instalments and advance income (74, 75), and the visible series box with the supplier
    // classes (56, 86).
    QTest::newRow("10 client return") << 10 << "Retur Clienti" << "Cod Client:" << true << "Data Platii:"
                                      << "Data Platii:" << "Termen Plata:" << false << false;
    QTest::newRow("56 supplier note return") << 56 << "Retur Aviz Furnizori" << "Cod Furnizor:" << true
                                             << "Data Transfer :" << "Data Transfer :" << "Nr Zile Transfer:" << false
                                             << true;
    QTest::newRow("74 instalments") << 74 << "Factura Clienti" << "Cod Client:" << false << "Data Ultimei Rate:"
                                    << "Data Primei Rate:" << "Nr. Rate:" << true << false;
    QTest::newRow("75 advance income") << 75 << "Factura Clienti" << "Cod Client:" << false << "Data Platii:"
                                       << "Venit din data:" << "Nr. Exercitii:" << true << false;
    QTest::newRow("86 advance expense return") << 86 << "Retur Furnizori" << "Cod Furnizor:" << true
                                               << "Data Platii:" << "Data Platii:" << "Termen Plata:" << false << true;
}

void TestFacturi::clase()
{
    QFETCH(int, ec);
    QFETCH(QString, titlu);
    QFETCH(QString, z12);
    QFETCH(bool, rosu);
    QFETCH(QString, z16);
    QFETCH(QString, z28);
    QFETCH(QString, z29);
    QFETCH(bool, dataInv);
    QFETCH(bool, serie);
    Facturi &e = m->deschide(ec);
    QCOMPARE(e.Caption(), titlu);
    QCOMPARE((*e.z)(12)->Caption(), z12);
    QCOMPARE(e.txtVAlTOT->Storno(), rosu);
    // isVisibleTo() asks whether the widget would show if the host did, so the layout can be
    // checked without putting the window on the screen.
    QCOMPARE(e.Rosu->isVisibleTo(e.host()), rosu);
    QCOMPARE(e.lblValTOT->ForeColor(), rosu ? quint32(0x0000FF) : quint32(0x00FF00));
    QCOMPARE((*e.z)(16)->Caption(), z16);
    QCOMPARE((*e.z)(28)->Caption(), z28);
    QCOMPARE((*e.z)(29)->Caption(), z29);
    QCOMPARE(e.DataInv->isEnabled(), dataInv);
    QCOMPARE(e.txtSerie->isVisibleTo(e.host()), serie);
    // The captions above the lines are the only column heading, each over its own column.
    platform::linegrids::LineGridDriver linii(*e.LiniiFacturi);
    QVERIFY(!linii.ownHeading());
    // The list comparison covers order and number too: a heading that is added, dropped or moved
    // fails here.
    QCOMPARE(linii.captionsAbove(), (QStringList{QStringLiteral("Cod Produs"), QStringLiteral("Denumire Produs"),
                                                 QStringLiteral("Cantitate"), QStringLiteral("Pret"),
                                                 QStringLiteral("%"), QStringLiteral("Valoare Neta"),
                                                 QStringLiteral("TVA")}));
}

// ---- life cycle ------------------------------------------------------------------------------

void TestFacturi::inchidereSiResetare_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("dinAviz");
    // The class code expected in the context after the editor closes, and in the next column after
    // a reset. They can differ: class 12 made from "AV 3" closes to 5 but resets to 9, while the
    // same class with no origin gives 9 both times.
    QTest::addColumn<int>("laInchidere");
    QTest::addColumn<int>("dupaResetare");
    QTest::newRow("12 from return notes") << 12 << "AV 3" << 5 << 9;
    QTest::newRow("12 plain") << 12 << "" << 9 << 9;
    QTest::newRow("11 plain") << 11 << "" << 9 << 11;
    QTest::newRow("61 from notes") << 61 << "AF 1" << 55 << 61;
    QTest::newRow("73 custody return") << 73 << "" << 72 << 72;
    QTest::newRow("7 taken note") << 7 << "" << 5 << 7;
}

// Takes the two ways out of the header in one run, the reset first because it leaves the editor
// loaded for the close that follows.
void TestFacturi::inchidereSiResetare()
{
    QFETCH(int, ec);
    QFETCH(QString, dinAviz);
    QFETCH(int, laInchidere);
    QFETCH(int, dupaResetare);
    ContextDocument &c = ModulSubrutine::Context();

    Facturi &e = m->deschide(ec);
    e.DinAviz = dinAviz;
    // Escape on the depot resets the header for a new document of the family.
    apasa([&](int &k, int s) { e.cmbDepozit_KeyDown(0, k, s); }, vbKey::Escape);
    QCOMPARE(int(c.EcCurent), dupaResetare);
    QCOMPARE(e.Lp, QStringLiteral("LP"));

    // The reset may have changed the class (12 is 9 by now), so the row's class and origin are put
    // back; otherwise the close would be tested for the wrong document.
    c.EcCurent = quint8(ec);
    e.DinAviz = dinAviz;
    // Escape on the partner closes the editor for the browser's list.
    apasa([&](int &k, int s) { e.txtTert_KeyDown(k, s); }, vbKey::Escape);
    QVERIFY(!e.isLoaded());
    QCOMPARE(int(c.EcCurent), laInchidere);
    QCOMPARE(e.EsteStorno, quint8(1));
}

// Unload goes by the class in the shared context at that moment, not by the one the editor was
// opened on: opened as 9, it refuses while the context says 64 and closes once 9 is back.
void TestFacturi::inchidereRefuzataCuNir()
{
    Facturi &e = m->deschide(9);
    ModulSubrutine::Context().EcCurent = 64;
    QVERIFY(!e.Unload());
    QVERIFY(e.isLoaded());
    ModulSubrutine::Context().EcCurent = 9;
    QVERIFY(e.Unload());
}

// ---- partner, agent, depot -------------------------------------------------------------------

void TestFacturi::faraDepozitObisnuit()
{
    // Must come before the editor opens, so that its depot list is filled while no ordinary depot
    // exists.
    m->executa(QStringLiteral("UPDATE Depozite SET Custodie = 1"));
    Facturi &e = m->deschide(5);
    // Put back before the first check, because a failing QCOMPARE leaves the function at once. It
    // also shows that Enter below is refused on the list as read at opening, although depots 1 and
    // 2 are ordinary again.
    m->executa(QStringLiteral("UPDATE Depozite SET Custodie = 0 WHERE Depozit IN (1, 2)"));
    QCOMPARE((*e.cmbDepozit)(0)->ListCount(), 1);
    QCOMPARE((*e.cmbDepozit)(0)->Text(), QStringLiteral("Fara Dep."));
    apasa([&](int &k, int s) { e.cmbDepozit_KeyDown(0, k, s); }, vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nu exista depozite valide!"));
    // The refused Enter must leave no depot chosen in the context.
    QCOMPARE(int(ModulSubrutine::Context().DepozitCurent), 0);

    // With ordinary depots the first one is proposed and Enter takes it.
    Facturi &d = m->deschide(5);
    QCOMPARE((*d.cmbDepozit)(0)->Text(), QStringLiteral("1-Central"));
    apasa([&](int &k, int s) { d.cmbDepozit_KeyDown(0, k, s); }, vbKey::Return);
    QCOMPARE(int(ModulSubrutine::Context().DepozitCurent), 1);
}

void TestFacturi::cautareTert_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QStringList>("coduri");
    // Inactive partners and partners whose agent is gone are never offered; names sort.
    QTest::newRow("empty lists all") << "" << QStringList{"C1", "C5", "C2"};
    // A slash stands for any run of characters: "/lf/" finds the three names that contain the
    // fragment, "Alfa/" only the two that begin with it, and text without a slash has to be the
    // whole name.
    QTest::newRow("fragment between slashes") << "/lf/" << QStringList{"C1", "C5", "C2"};
    QTest::newRow("plain name matches itself") << "Alfa SRL" << QStringList{"C1"};
    QTest::newRow("prefix with slash") << "Alfa/" << QStringList{"C1", "C5"};
}

void TestFacturi::cautareTert()
{
    QFETCH(QString, tastat);
    QFETCH(QStringList, coduri);
    Facturi &e = m->deschide(9);
    e.txtTert->setText(tastat);
    // Sent to the widget rather than to the handler, so the connection between the two is tested
    // as well.
    platform::forms::sendKey(e.txtTert, vbKey::Return);
    // The main window stays disabled while a lookup is open; here that is the sign that one was
    // opened.
    QVERIFY(!aMdiAlba::instance().Enabled());
    QCOMPARE(FakeFereastraCautare::last()->openings().last().numeLista, QStringLiteral("Tert Document"));
    QCOMPARE(m->coloanaPopup(), coduri);
}

void TestFacturi::alegereTert()
{
    Facturi &e = m->deschide(9);
    // A value the pick has to overwrite, so that the check for "LP" below cannot pass on what was
    // there before.
    e.Lp = QStringLiteral("X");
    int k = vbKey::Return;
    e.txtTert_KeyDown(k, 0);
    QVERIFY(FakeFereastraCautare::last()->pickWhere(QStringLiteral("Cod Client"), QStringLiteral("C1")));
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE(e.txtTert->Text(), QStringLiteral("C1"));
    QCOMPARE(e.txtClient->Caption(), QStringLiteral("Alfa SRL"));
    QCOMPARE(e.txtCodFiscal->Caption(), QStringLiteral("RO1"));
    // The tags carry what the boxes do not show: on the partner the payment term in days, which
    // propuneriDataPlatii() sets by hand, and on the agent the agent's code.
    QCOMPARE(e.txtTert->Tag(), QStringLiteral("30"));
    QCOMPARE(e.txtAgent->Text(), QStringLiteral("Mihai"));
    QCOMPARE(e.txtAgent->Tag(), QStringLiteral("5"));
    QCOMPARE(e.txtCredit->Valoare(), 1000.0);
    QCOMPARE(ModulSubrutine::Context().DiscountTert, 3.0);
    QCOMPARE(e.Lp, QStringLiteral("LP"));
    // Filling the agent box from the pick must not count as an edit by the user.
    QVERIFY(!e.txtAgent->DataChanged());

    // The agent came with the partner: Enter goes on to the depot without a lookup.
    const int deschise = FakeFereastraCautare::created();
    // The number of windows created is compared, since last() would still return the partner's
    // lookup and could not tell whether a new one was opened.
    k = vbKey::Return;
    e.txtAgent_KeyDown(k, 0);
    QCOMPARE(FakeFereastraCautare::created(), deschise);
    QVERIFY(aMdiAlba::instance().Enabled());
}

// The header walked by keys as a user walks it, twice in one session (the second document after
// Escape gave the first one up): after every key, and after the pause a user takes before the
// next one, the focus is in the field the header's order names, never back in an earlier one.
void TestFacturi::antetulPeTaste_data()
{
    QTest::addColumn<int>("ec");
    for (int ec : {5, 9, 55, 59, 70, 74})
        QTest::addRow("%d", ec) << ec;
}

void TestFacturi::antetulPeTaste()
{
    QFETCH(int, ec);
    // Decides the path through the header: which lookup column and partner are picked, and whether
    // the last field is the number box (client) or the series box (supplier).
    const bool client = tradedocs::clasaClient(ec);
    Facturi &e = m->deschide(ec);
    // The user's window is in front, whatever window an earlier case left active.
    QVERIFY(platform::forms::showActive(&aMdiAlba::instance()));
    // Accepts a child of the field too, because a composite control may hand the focus to an inner
    // editor.
    const auto areFocus = [](QWidget *camp) {
        QWidget *w = QApplication::focusWidget();
        return w && (w == camp || camp->isAncestorOf(w));
    };
    // Sends Enter to whatever has the focus, as a real keyboard would, then lets the event loop
    // run so that late focus changes are done. The QVERIFY here leaves only the lambda: the
    // failure is recorded, but the caller goes on.
    const auto tasta = [] {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key_Return);
        QTest::qWait(60);
    };
    // The field expected after each Enter, starting from the agent. The calendar stands twice
    // because it takes two dates: the first Enter on it fixes the document date and keeps the
    // focus there, the second fixes the payment date and moves on.
    QList<QWidget *> pasi = {(*e.cmbDepozit)(0)};
    // placeholder
    if ((*e.cmbDepozit)(1)->isVisible())
        pasi << (*e.cmbDepozit)(1);
    pasi << e.Calendar << e.Calendar << (client ? static_cast<QWidget *>(e.txtDocument) : e.txtSerie);
    for (int runda = 0; runda < 2; ++runda) {
        QTest::qWait(60);
        QVERIFY(areFocus(e.txtTert));
        tasta();
        QVERIFY(FakeFereastraCautare::last()->pickWhere(client ? QStringLiteral("Cod Client")
                                                               : QStringLiteral("Cod Furnizor"),
                                                        client ? QStringLiteral("C1") : QStringLiteral("F1")));
        QTest::qWait(60);
        QVERIFY(areFocus(e.txtAgent));
        // Key i is pressed in the field before and must lead to pasi[i], so the message names the
        // step that was not reached.
        for (int i = 0; i < pasi.size(); ++i) {
            tasta();
            QVERIFY2(areFocus(pasi[i]), qPrintable(QStringLiteral("step %1").arg(i)));
        }
        QVERIFY(!e.lblDataPlata->Caption().isEmpty());
        // A longer pause than after the other keys, to catch a delayed focus change that would
        // pull the user back to an earlier field.
        QTest::qWait(300);
        QVERIFY(areFocus(pasi.last()));
        // Gives the document up; the next round then expects the focus in the partner box again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    QVERIFY(m->mesaj().calls().isEmpty());
}

// An apostrophe in a name has to reach the search as plain text: the lookup opens with an empty
// list, and the query neither fails nor is turned down for its characters.
void TestFacturi::apostrofInTert()
{
    Facturi &e = m->deschide(9);
    e.txtTert->setText(QStringLiteral("O'Brien/"));
    int k = vbKey::Return;
    e.txtTert_KeyDown(k, 0);
    QCOMPARE(m->coloanaPopup(), QStringList{});
    // Only the message about forbidden characters fails the case; another message would be let
    // through.
    for (const auto &apel : m->mesaj().calls())
        QVERIFY2(!apel.text.contains(QStringLiteral("Caractere nepermise")), qPrintable(apel.text));
    QVERIFY(!aMdiAlba::instance().Enabled());
}

// ---- dates -----------------------------------------------------------------------------------

void TestFacturi::dataValidarii()
{
    // The limit is inclusive: with depot 1 validated to 10 March, a document of the 10th is
    // refused and one of the 11th accepted.
    m->executa(QStringLiteral("UPDATE Depozite SET Clienti = '2009-03-10' WHERE Depozit = 1"));
    Facturi &e = m->deschide(9);
    // Set by hand because the case skips the depot step, and the limit is read for the current
    // depot.
    ModulSubrutine::Context().DepozitCurent = 1;
    e.Calendar->setValue(QDate(2009, 3, 10));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(m->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QVERIFY(m->ultimulMesaj().startsWith(
        QStringLiteral("Data documentului introdus nu poate fi mai mica decit data ultimei validari \r\n"
                       "Data ultimei validari : 10/03/2009\r\nData document introdus : 10/03/2009")));
    // A refused date must not show as chosen.
    QCOMPARE(e.lblDataDocument->Caption(), QString());
    e.Calendar->setValue(QDate(2009, 3, 11));
    // The accepted date comes by a click, so the mouse path is covered along with the Enter used
    // above.
    e.Calendar_DateClick(QDate(2009, 3, 11));
    QCOMPARE(e.lblDataDocument->Caption(), QStringLiteral("11/03/2009"));
    QCOMPARE(ModulSubrutine::Context().DataDocCurent, QDate(2009, 3, 11));
    // Lifts the limit again; other cases date documents on 1 March 2009 in this depot, which it
    // would refuse.
    m->executa(QStringLiteral("UPDATE Depozite SET Clienti = NULL"));
}

// The date still to choose shows its box dark grey; a chosen one is black.
void TestFacturi::dataAsteptataSeVede()
{
    Facturi &e = m->deschide(9);
    e.host()->show();
    ModulSubrutine::Context().DepozitCurent = 1;
    e.Calendar->setValue(QDate(2009, 3, 11));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(clienttest::culoareaCasetei(e.lblDataPlata), QColor(0x40, 0x40, 0x40));
    QCOMPARE(clienttest::culoareaCasetei(e.lblDataDocument), QColor(Qt::black));
    // Enter with the calendar untouched accepts the payment date that the first Enter proposed.
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(clienttest::culoareaCasetei(e.lblDataPlata), QColor(Qt::black));
}

void TestFacturi::propuneriDataPlatii_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("termen");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QDate>("propusa");
    // 20 January plus 30 days would be 19 February, so the proposal stops at 31 January 2010. In
    // the next row, 1 March plus 30 days fits and gives 31 March.
    QTest::newRow("invoice capped at the calendar's end") << 9 << "30" << QDate(2010, 1, 20) << QDate(2010, 1, 31);
    QTest::newRow("invoice with its term") << 9 << "30" << QDate(2009, 3, 1) << QDate(2009, 3, 31);
    // A term that cannot be read as a number counts as 0 days, so the document's own date is
    // proposed.
    QTest::newRow("term that is no number") << 59 << "abc" << QDate(2009, 3, 1) << QDate(2009, 3, 1);
    QTest::newRow("note three days") << 5 << "0" << QDate(2009, 3, 1) << QDate(2009, 3, 4);
    QTest::newRow("custody note April") << 70 << "0" << QDate(2009, 4, 15) << QDate(2009, 5, 1);
    // The return ignores the partner's term of 30 days and proposes its own date.
    QTest::newRow("return stays") << 10 << "30" << QDate(2009, 4, 15) << QDate(2009, 4, 15);
}

void TestFacturi::propuneriDataPlatii()
{
    QFETCH(int, ec);
    QFETCH(QString, termen);
    QFETCH(QDate, data);
    QFETCH(QDate, propusa);
    Facturi &e = m->deschide(ec);
    ModulSubrutine::Context().DepozitCurent = 1;
    // Stands in for a partner pick, which would leave the term in this tag.
    e.txtTert->setTag(termen);
    e.Calendar->setValue(data);
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(e.Calendar->Value(), propusa);
    // The next Enter accepts it, and the transport frame's date and count follow.
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(ModulSubrutine::Context().DataPlatiiCurenta, propusa);
    // The count follows the accepted date, not the term: in the capped row it is 11, the days from
    // 20 to 31 January, although the term says 30.
    QCOMPARE((*e.txt)(1)->Text(), QString::number(data.daysTo(propusa)));
}

void TestFacturi::dataPlatiiInainteaDocumentului()
{
    Facturi &e = m->deschide(9);
    ModulSubrutine::Context().DepozitCurent = 1;
    e.Calendar->setValue(QDate(2009, 3, 11));
    // The first Enter fixes the document date at 11 March; from here the same calendar and the
    // same key mean the payment date.
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    e.Calendar->setValue(QDate(2009, 3, 10));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Data Platii  nu poate fi mai mica decit cea a documentului !\r\n"
                                               "Alegeti alta data !"));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Filtrare Gresita"));
    // The refusal leaves the payment date open, so the next Enter on the calendar is again taken
    // for it.
    QCOMPARE(e.lblDataPlata->Caption(), QString());
    // The same day as the document is accepted.
    e.Calendar->setValue(QDate(2009, 3, 11));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(e.lblDataPlata->Caption(), QStringLiteral("11/03/2009"));
}

void TestFacturi::rateSiExercitii()
{
    Facturi &e = m->deschide(74);
    ModulSubrutine::Context().DepozitCurent = 1;
    e.Calendar->setValue(QDate(2009, 3, 15));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    e.Calendar->setValue(QDate(2009, 6, 14));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    // The count fits the calendar months touched, both ends included: March to June gives 4.
    // primaRataTastata() moves the first instalment to 1 May and gets 2.
    QCOMPARE((*e.txt)(1)->Text(), QStringLiteral("4"));
    QCOMPARE(e.DataInv->Value().date(), QDate(2009, 3, 15));
    // 1 July lies after the last instalment of 14 June, so the check refuses it and sets the count
    // to 0.
    e.DataInv->setValue(QDate(2009, 7, 1));
    // The handler answers through this reference, where true means refused. It is set to false
    // before each call so that an earlier answer cannot pass for a new one.
    bool refuz = false;
    e.DataInv_Validate(refuz);
    QVERIFY(refuz);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Data Invalida!!"));
    QCOMPARE((*e.txt)(1)->Text(), QStringLiteral("0"));

    Facturi &a = m->deschide(75);
    // The advance is checked against the document date in the context, set here because the
    // calendar steps are skipped. An empty count is refused, a count of 2 passes.
    ModulSubrutine::Context().DataDocCurent = QDate(2009, 3, 1);
    (*a.txt)(1)->setText(QString());
    refuz = false;
    a.DataInv_Validate(refuz);
    QVERIFY(refuz);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nr De Exercitii Invalid!!"));
    (*a.txt)(1)->setText(QStringLiteral("2"));
    refuz = false;
    a.DataInv_Validate(refuz);
    QVERIFY(!refuz);
}

// An advance's date accepted with a count of 0: the refusal sends the keys to the count, which
// keeps them until it is a number of years; a date before the document's stays to be corrected
// in the date box.
void TestFacturi::exercitiiCorectateDinCadru()
{
    Facturi &a = m->deschide(85);
    a.host()->show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below need this wait.
    QVERIFY(QTest::qWaitForWindowActive(a.host()->window()));
    ModulSubrutine::Context().DataDocCurent = QDate(2009, 3, 1);
    // Shown by hand, because a control in a hidden frame cannot take the focus.
    a.frmTrans->show();
    a.DataInv->setValue(QDate(2009, 3, 15));
    (*a.txt)(1)->setText(QStringLiteral("0"));
    a.DataInv->SetFocus();
    // The date's key goes out as the control's own signal and so passes through its connection;
    // the count's key below calls the handler directly with index 1.
    const auto dinData = [&](int tasta) { apasa([&](int &k, int s) { Q_EMIT a.DataInv->KeyDown(k, s); }, tasta); };
    const auto dinNumar = [&](int tasta) { apasa([&](int &k, int s) { a.txt_KeyDown(1, k, s); }, tasta); };
    dinData(vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nr De Exercitii Invalid!!"));
    // Polls, because the focus may move only after the handler has returned.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*a.txt)(1)));
    // The next refusal has the same text, so the old message is removed to make sure a new one was
    // shown.
    m->mesaj().clear();
    dinNumar(vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nr De Exercitii Invalid!!"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*a.txt)(1)));
    (*a.txt)(1)->setText(QStringLiteral("2"));
    m->mesaj().clear();
    dinNumar(vbKey::Return);
    QVERIFY(m->mesaj().calls().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(a.txtX));

    // The count is still a valid 2, so this refusal comes from the date alone, 20 February being
    // before the document's 1 March. It has the same text, but the focus stays in the date box.
    a.DataInv->setValue(QDate(2009, 2, 20));
    a.DataInv->SetFocus();
    dinData(vbKey::Tab);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nr De Exercitii Invalid!!"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(a.DataInv));
}

// The return of an advance shows the payment term in the count's box, its date box shut: the
// keys go on to the buttons whatever the term, where the advance itself would be refused.
void TestFacturi::returAvansTreceDeTermen()
{
    for (const int ec : {76, 86}) {
        Facturi &r = m->deschide(ec);
        r.host()->show();
        QVERIFY(QTest::qWaitForWindowActive(r.host()->window()));
        // The shut date box sets these classes apart from the advance in
        // exercitiiCorectateDinCadru(), where the same count of 0 is refused.
        QVERIFY(!r.DataInv->isEnabled());
        ModulSubrutine::Context().DataDocCurent = QDate(2009, 3, 1);
        r.frmTrans->show();
        (*r.txt)(1)->setText(QStringLiteral("0"));
        (*r.txt)(1)->SetFocus();
        m->mesaj().clear();
        apasa([&](int &k, int s) { r.txt_KeyDown(1, k, s); }, vbKey::Tab);
        // The loop has no data rows, so the message says which class failed.
        QVERIFY2(m->mesaj().calls().isEmpty(), qPrintable(QString::number(ec)));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(r.txtX));
    }
}

// The first instalment date typed over the shown one and entered: the check and the count of
// instalments use the typed date.
void TestFacturi::primaRataTastata()
{
    Facturi &e = m->deschide(74);
    e.host()->show();
    QVERIFY(QTest::qWaitForWindowActive(e.host()->window()));
    ModulSubrutine::Context().DepozitCurent = 1;
    e.Calendar->setValue(QDate(2009, 3, 15));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    e.Calendar->setValue(QDate(2009, 6, 14));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    e.frmTrans->show();
    // The date shown before typing equals the document's, which would give a count of 4; the 2
    // expected below can only come from the typed date.
    e.DataInv->setValue(QDate(2009, 3, 15));
    e.DataInv->SetFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.DataInv));
    m->mesaj().clear();
    // Read day first with a two-digit year: 1 May 2009.
    platform::forms::typeText(e.DataInv, QStringLiteral("01/05/09"));
    platform::forms::sendKey(e.DataInv, vbKey::Return);
    QVERIFY(m->mesaj().calls().isEmpty());
    QCOMPARE(e.DataInv->Value().date(), QDate(2009, 5, 1));
    QCOMPARE((*e.txt)(1)->Text(), QStringLiteral("2"));
    // A typed date after the last instalment is refused by the check, not let through.
    e.DataInv->SetFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.DataInv));
    platform::forms::typeText(e.DataInv, QStringLiteral("01/07/09"));
    platform::forms::sendKey(e.DataInv, vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Data Invalida!!"));
    QCOMPARE((*e.txt)(1)->Text(), QStringLiteral("0"));
}

// ---- series and number -----------------------------------------------------------------------

void TestFacturi::serieRefuzata_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<bool>("refuzata");
    // A forbidden word is found anywhere in the series, at the start in "nir7" and inside
    // "xCorectie"; "NI" is only a part of one and passes.
    QTest::newRow("nir7") << "nir7" << true;
    QTest::newRow("xCorectie") << "xCorectie" << true;
    QTest::newRow("part of a word") << "NI" << false;
    QTest::newRow("plain") << "FF" << false;
}

void TestFacturi::serieRefuzata()
{
    QFETCH(QString, serie);
    QFETCH(bool, refuzata);
    Facturi &e = m->deschide(59);
    e.txtSerie->setText(serie);
    apasa([&](int &k, int s) { e.txtSerie_KeyDown(k, s); }, vbKey::Return);
    // The calls are checked first, so the last message is asked for only when there is one. A
    // different message does not count as this refusal.
    const bool mesaj = !m->mesaj().calls().isEmpty() &&
                       m->ultimulMesaj() == QLatin1String("Documentul nu poate contine seria specificata !");
    QCOMPARE(mesaj, refuzata);
    // Entering a series, accepted or refused, must not yet lock or store a document.
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(), 0);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CapDocInt")).toInt(), 0);
}

void TestFacturi::caractereNumar()
{
    Facturi &e = m->deschide(59);
    // The handler gets the character by reference and swallows the key by setting it to 0; a
    // character it lets through comes back unchanged.
    for (int c : {int('\''), int(';'), int('%')}) {
        int a = c;
        e.txtSerie_KeyPress(a);
        QCOMPARE(a, 0);
    }
    int a = 'A';
    e.txtSerie_KeyPress(a);
    QCOMPARE(a, int('A'));
    // A supplier's number is digits only.
    a = 'x';
    e.txtDocument_KeyPress(a);
    QCOMPARE(a, 0);
    a = '7';
    e.txtDocument_KeyPress(a);
    QCOMPARE(a, int('7'));
    // An empty series sends Enter on the number back to the series, without a message.
    e.txtDocument->setText(QStringLiteral("12"));
    apasa([&](int &k, int s) { e.txtDocument_KeyDown(k, s); }, vbKey::Return);
    QVERIFY(m->mesaj().calls().isEmpty());

    // In a client class the same box takes letters, since it also serves to search for a series; a
    // blank is still swallowed.
    Facturi &c = m->deschide(9);
    a = 'x';
    c.txtDocument_KeyPress(a);
    QCOMPARE(a, int('x'));
    a = ' ';
    c.txtDocument_KeyPress(a);
    QCOMPARE(a, 0);
}

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included after it;
// without that the program does not link.
QTEST_MAIN(TestFacturi)
#include "tst_facturi.moc"
