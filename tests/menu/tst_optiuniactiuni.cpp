// The menu's options that act over it: the outside components opened into the main window's
// holders with their list names and operation texts, the utilities window replaced at each
// opening, the stock recomputation under its wait frame, the exchange-difference update in
// one transaction, the change of company, and every report option checked against the
// recording sink of report components.
#include "menutestsupport.h"

#include "menu/actiuni.h"
#include "menu/optiuniactiuni.h"
#include "shell/editoareexterne.h"
#include "shell/editorsabloane.h"
#include "shell/editorsetari.h"
#include "menu/executorproceduri.h"
#include "platform/components/fereastrainstrumente.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "platform/reports/reportfactory.h"
#include "server/proceduri.h"
#include "server/schema_pg.h"
#include "shell/ufrmlogin.h"
#include "tests/fixtures/fixtures.h"

#include <QDate>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>

using namespace menutest;
using platform::reports::Omitted;
using platform::reports::RecordingReportFactory;

namespace {

// Fails the statement whose text contains `text`, as a broken table would.
class EsecLa : public platform::db::StatementObserver {
public:
    // The text is matched as a case-sensitive substring, so every statement that holds it fails
    // for as long as the observer stays registered.
    explicit EsecLa(QString text) : text_(std::move(text)) {}
    // Throwing here raises the error before the statement runs, so the table itself needs no
    // damage. The number and text are those that exchangeDifferences later looks for in the
    // message box.
    void beforeStatement(const QString &sql, const QVariantList &) override {
        if (sql.contains(text_))
            throw platform::Eroare(-2147217900, QStringLiteral("Tabela blocata"), QStringLiteral("test"));
    }

private:
    QString text_;
};

// What the menu shows while the procedure runs.
class Martor : public platform::db::StatementObserver {
public:
    // Samples the wait frame while the option is still running, because the frame is hidden again
    // by the time ExecutaOptiunea returns. The caption is copied at the same moment.
    void beforeStatement(const QString &sql, const QVariantList &) override {
        if (sql.contains(QStringLiteral("RecalculeazaStocuri"))) {
            vizibil = meniu().frmAsteapta->isVisible();
            text = meniu().Label5->Caption();
        }
    }
    // Starts false, so a run that never issues the procedure's statement fails the check as surely
    // as one with a hidden frame.
    bool vizibil = false;
    QString text;
};

// The user's Escape once the recomputation has written depot 1's stock: pressed then, it is
// seen at the wait's next turn, a tenth of a second on.
class EscapeDupa : public platform::db::StatementObserver {
public:
    // Reacts once, to the first statement that starts with "UPDATE [1]". By then the recomputation
    // has written something, so a later stop has work to roll back.
    void afterStatement(const QString &sql, const QVariantList &, long, const platform::Eroare *) override {
        if (apasat || !sql.startsWith(QStringLiteral("UPDATE [1]")))
            return;
        apasat = true;
        // Posted rather than sent: the key waits in the queue until the wait next processes
        // events, as a real key press would. Qt's queue takes ownership of the event, which is why
        // it is made with new and not deleted here.
        QCoreApplication::postEvent(&main(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // Sleeps 150 ms, longer than the tenth of a second between two turns of the wait, so the
        // next turn is already due when the statement returns.
        QThread::msleep(150);
    }
    // Serves both as the guard against a second key press and as the test's proof that the key was
    // sent at all.
    bool apasat = false;
};

// The table prefix the reports should receive for the database that init() opens: the catalogue
// name followed by ".dbo.".
QString prefix() { return QStringLiteral("ALFA_2009.dbo."); }

}  // namespace

// One environment and one test server serve the whole run, while the connection, session and menu
// are set afresh before each test. Rows a test writes to the server therefore outlive it, and each
// test that adds some has to remove them itself.
class TstOptiuniActiuni : public QObject {
    Q_OBJECT

    std::unique_ptr<Mediu> mediu;
    // Its directory is the Data Source of each connection opened in init(), so it has to outlive
    // the tests that use them.
    std::unique_ptr<fixtures::ServerDeTest> server;

    // Asks the main window each time instead of keeping a reference, because init() replaces the
    // connection before every test.
    platform::db::Legatura &legatura() { return main().Legatura(); }

private Q_SLOTS:
    // The environment comes first because the procedures are registered on its vezi object. The
    // options and components are registered once, before any test calls ExecutaOptiunea.
    void initTestCase() {
        mediu = std::make_unique<Mediu>();
        // The menu works on a real company file; the rights check stays scripted.
        server::inregistreazaProceduri(*mediu->vezi);
        server = std::make_unique<fixtures::ServerDeTest>();
        menu::inregistreazaActiunileOptiunilor();
        shell::inregistreazaComponentele();
    }
    // The held utilities window goes while the environment still exists, and the server, whose
    // directory the connection points to, goes last.
    void cleanupTestCase() {
        main().fh.reset();
        mediu.reset();
        server.reset();
    }
    // Runs before every test and every data row. A new connection undoes what the last test did to
    // the old one, such as changeOfCompany moving its default database to another company.
    void init() {
        auto l = std::make_unique<platform::db::Legatura>();
        l->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server->dir()));
        main().setLegatura(std::move(l));
        main().setCaption(QStringLiteral("ALFA"));
        // These session values come back as report arguments: the date as 2009-03-31 and the
        // company number as 7, which reportOptions replaces with the fixture's own number.
        auto &s = ModulSubrutine::Sesiune();
        s.AnLucru = 2009;
        s.DataLucru = QDate(2009, 3, 31);
        s.IdSocietate = 7;
        s.IdUtilizator = 3;
        mediu->vezi->scriptReturn(QStringLiteral("Vezi"), 0);
        // The method given here is what option 3311 must hand on, so the "3311 LIFO" row of
        // specialOperationTexts depends on it.
        mediu->arataMeniul(QStringLiteral("LIFO"));
        // A failed check leaves its test at once, perhaps with an editor open and the main window
        // disabled. Enabling it here keeps that failure from spreading to the next test.
        main().setEnabled(true);
    }
    // Runs after failed tests too, so a window left in any of the four holders is released before
    // the next test opens its own.
    void cleanup() {
        main().fh.reset();
        main().objParametraj.reset();
        main().objOperSpec.reset();
        main().objConta.reset();
    }

    // 1. Settings options open the editor with the list name, not the caption; the main window
    // stays disabled until the editor's Iesire.
    void settingsListByName_data() {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("lista");
        QTest::newRow("41") << "41" << "Parametrii societate";
        QTest::newRow("442") << "442" << "Subgrupe Centre";
        QTest::newRow("4312") << "4312" << "Casierii";
        QTest::newRow("4326") << "4326" << "Depozite";
    }
    // The cast gives null both when the holder is empty and when it holds another kind of window,
    // so one check covers the two cases. Iesire must enable the main window and empty the holder
    // before click() returns, as nothing here waits for events.
    void settingsListByName() {
        QFETCH(QString, cod);
        QFETCH(QString, lista);
        meniu().ExecutaOptiunea(cod);
        auto *editor = qobject_cast<shell::EditorSetari *>(main().objParametraj.get());
        QVERIFY(editor);
        QCOMPARE(editor->numeLista(), lista);
        QVERIFY(editor->isVisible());
        QVERIFY(!main().Enabled());
        editor->cmdIesire->click();
        QVERIFY(main().Enabled());
        QVERIFY(main().objParametraj.isNull());
    }

    // Adds a depot through the editor the menu opened, then reads it back over the main window's
    // connection to show that the change is visible outside the editor.
    void depotAddedFromTheMenu() {
        meniu().ExecutaOptiunea(QStringLiteral("4326"));
        auto *editor = qobject_cast<shell::EditorSetari *>(main().objParametraj.get());
        QVERIFY(editor);
        // The values go in by position: the first is the depot's number and the second its name,
        // as the query below confirms. If the addition is refused, the editor's own message
        // becomes the failure text.
        QVERIFY2(editor->Adauga({QStringLiteral("9"), QStringLiteral("Depozit Sud"), QString(), QString(), QStringLiteral("0")}),
                 qPrintable(editor->mesaj()));
        editor->close();
        // Another screen's statement sees both the row and its stock table.
        QCOMPARE(legatura().Execute(QStringLiteral("SELECT [Denumire Depozit] FROM Depozite WHERE Depozit = 9"))
                     ->Fields(0).Value().toString(),
                 QStringLiteral("Depozit Sud"));
        // The stock table is named after the depot's number. A count of 0 shows that it exists and
        // is empty, since a missing table would raise an error instead.
        QCOMPARE(legatura().Execute(QStringLiteral("SELECT count(*) FROM [9]"))->Fields(0).Value().toInt(), 0);
        // The server is shared by all tests, so the depot is removed again through the procedure.
        legatura().Execute(QStringLiteral("exec StergeDepozit 9"));
    }

    // 2. The special operations: 3311 takes the company's valuation method.
    void specialOperationTexts_data() {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("operatie");
        QTest::newRow("31") << "31" << "validare";
        QTest::newRow("32") << "32" << "tr-JC";
        QTest::newRow("3311 LIFO") << "3311" << "LIFO";
        QTest::newRow("333") << "333" << "tr-tva";
        QTest::newRow("334") << "334" << "tr-121";
    }
    // All these options open the same runner in objOperSpec and differ only in the operation text
    // it is given. Closing it must enable the main window and empty the holder, as with the
    // settings editor.
    void specialOperationTexts() {
        QFETCH(QString, cod);
        QFETCH(QString, operatie);
        meniu().ExecutaOptiunea(cod);
        auto *runner = qobject_cast<menu::ExecutorProceduri *>(main().objOperSpec.get());
        QVERIFY(runner);
        QCOMPARE(runner->operatie(), operatie);
        QVERIFY(!main().Enabled());
        runner->cmdIesire->click();
        QVERIFY(main().Enabled());
        QVERIFY(main().objOperSpec.isNull());
    }

    // The third holder, objConta, follows the same rule when the window is closed directly and not
    // by a button.
    void predefinedEntriesEditor() {
        meniu().ExecutaOptiunea(QStringLiteral("421"));
        auto *editor = qobject_cast<shell::EditorSabloane *>(main().objConta.get());
        QVERIFY(editor);
        QVERIFY(!main().Enabled());
        editor->close();
        QVERIFY(main().Enabled());
        QVERIFY(main().objConta.isNull());
    }

    // 3. The utilities window: each opening replaces the one held; the main window stays enabled.
    void utilitiesReplaced() {
        meniu().ExecutaOptiunea(QStringLiteral("51"));
        // A QPointer becomes null when its object is destroyed, which lets the test tell a window
        // that was released from one that was merely replaced in the holder.
        QPointer<QObject> primul = main().fh.get();
        QVERIFY(qobject_cast<platform::components::FereastraInstrumente *>(primul.data()));
        QVERIFY(main().Enabled());
        meniu().ExecutaOptiunea(QStringLiteral("51"));
        QVERIFY(main().fh.get() != primul.data());
        // The replacement is checked at once but the release is waited for, since the old window
        // may be destroyed only when events are next processed.
        QTRY_VERIFY(primul.isNull());   // released
        QVERIFY(main().Enabled());

        // F2 on a section button makes the same call.
        QPointer<QObject> alDoilea = main().fh.get();
        // The key goes to the widget with the focus, so the window is activated and the button's
        // focus awaited before F2 is pressed.
        main().activateWindow();
        (*meniu().cmd)(0)->SetFocus();
        QTRY_VERIFY((*meniu().cmd)(0)->hasFocus());
        apasa(platform::forms::vbKey::F2);
        // If the second window is already gone, alDoilea.data() is null and the comparison alone
        // would pass with an empty holder. The first half of the condition demands that a window
        // is held.
        QVERIFY(main().fh.get() && main().fh.get() != alDoilea.data());
        QVERIFY(main().fh.get()->property("visible").toBool());
        QVERIFY(main().Enabled());
        static_cast<QWidget *>(main().fh.get())->close();
    }

    // 4. The stock recomputation.
    void stockRecomputationAnsweredNo() {
        mediu->mesaj->script(platform::components::CutieMesaj::Nu);
        // Forgets earlier calls, so the absence of RecalculeazaStocuri below speaks of this run
        // alone.
        mediu->vezi->clearCalls();
        meniu().ExecutaOptiunea(QStringLiteral("352"));
        QCOMPARE(mediu->mesaj->last().text, QStringLiteral("Operatiune de lunga durata! Doriti sa continuati?"));
        QCOMPARE(mediu->mesaj->last().icon, 32);
        QCOMPARE(mediu->mesaj->last().buttons, 4);
        QCOMPARE(mediu->mesaj->last().title, QStringLiteral("Atentie"));
        QVERIFY(!mediu->vezi->callNames().contains(QStringLiteral("RecalculeazaStocuri")));
        QVERIFY(!meniu().frmAsteapta->isVisible());
        QVERIFY(main().Enabled());
    }

    // The two options run the same procedure: 351 passes 0 as its first value and 352 passes 1,
    // each with its own text in the wait frame.
    void stockRecomputationRuns_data() {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("text");
        QTest::newRow("351") << "351" << 0 << "Recalculez Stocurile Temporare. Asteptati Va Rog ...";
        QTest::newRow("352") << "352" << 1 << "Recalculez Stocurile. Asteptati Va Rog ...";
    }
    void stockRecomputationRuns() {
        QFETCH(QString, cod);
        QFETCH(int, tip);
        QFETCH(QString, text);
        // A default answer serves both message boxes of a run, the question and the closing
        // success message. It is set back to OK at the end.
        mediu->mesaj->setDefaultAnswer(platform::components::CutieMesaj::Da);
        Martor martor;
        legatura().addStatementObserver(&martor);
        mediu->vezi->clearCalls();
        meniu().ExecutaOptiunea(cod);
        // The observer lives on this function's stack, so it is removed before any check can leave
        // the function and destroy it.
        legatura().removeStatementObserver(&martor);
        QVERIFY(martor.vizibil);
        QCOMPARE(martor.text, text);
        const auto &apeluri = mediu->vezi->calls();
        QVERIFY(!apeluri.isEmpty());
        // The last call is examined because others, such as the rights check, may be recorded
        // before it.
        QCOMPARE(apeluri.last().name, QStringLiteral("RecalculeazaStocuri"));
        QCOMPARE(apeluri.last().values.value(0).toInt(), tip);
        QVERIFY(!meniu().frmAsteapta->isVisible());
        // Placed on the screen's centre, under the "Gestiune" button.
        QCOMPARE(meniu().frmAsteapta->Left(), 15360 / 2 - meniu().frmAsteapta->Width() / 2);
        // The frame starts 100 units below the lower edge of the button: a button at 1000 with a
        // height of 500 would put it at 1600.
        QCOMPARE(meniu().frmAsteapta->Top(), (*meniu().cmd)(1)->Top() + (*meniu().cmd)(1)->Height() + 100);
        QCOMPARE(mediu->mesaj->last().text, QStringLiteral("Operatiune incheiata cu succes!"));
        QCOMPARE(mediu->mesaj->last().icon, 64);
        QCOMPARE(mediu->mesaj->last().title, QStringLiteral("Succes"));
        QVERIFY(main().Enabled());
        mediu->mesaj->setDefaultAnswer(platform::components::CutieMesaj::OK);
    }

    // Escape in the middle stops it: what it wrote rolls back, nothing is said, the menu is
    // usable; run again to its end, it writes the stock the documents give.
    void stockRecomputationCancelled() {
        mediu->mesaj->setDefaultAnswer(platform::components::CutieMesaj::Da);
        // Gives every row of depot 1 a marker value. It must survive the cancelled run and be gone
        // after the completed one.
        legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = 99"));
        // Joins the sum and the row count into one text, so three rows of 99 give "297/3". The
        // count also catches rows added or deleted without changing the sum.
        auto stocuri = [this] {
            auto rs = legatura().Execute(QStringLiteral("SELECT sum(Stoc), count(*) FROM [1]"));
            return rs->Fields(0).Value().toString() + QLatin1Char('/') + rs->Fields(1).Value().toString();
        };
        const QString inainte = stocuri();
        const int mesaje = mediu->mesaj->calls().size();
        EscapeDupa escape;
        legatura().addStatementObserver(&escape);
        meniu().ExecutaOptiunea(QStringLiteral("352"));
        legatura().removeStatementObserver(&escape);
        // Without this, the checks below would also pass for a run that never reached the update
        // of depot 1.
        QVERIFY(escape.apasat);
        QCOMPARE(stocuri(), inainte);
        QCOMPARE(mediu->mesaj->calls().size(), mesaje + 1);   // the question alone
        QVERIFY(!meniu().frmAsteapta->isVisible());
        // The button for giving up the wait must be gone from the menu, not just hidden, since
        // findChild finds hidden children too.
        QVERIFY(!meniu().findChild<QPushButton *>(QStringLiteral("cmdRenuntaAsteptarea")));
        QVERIFY(main().Enabled());

        // The observer is no longer registered, so this run gets no Escape and must reach its end
        // on the same connection that was just rolled back.
        meniu().ExecutaOptiunea(QStringLiteral("352"));
        QCOMPARE(mediu->mesaj->last().text, QStringLiteral("Operatiune incheiata cu succes!"));
        QCOMPARE(legatura().Execute(QStringLiteral("SELECT count(*) FROM [1] WHERE Stoc = 99"))->Fields(0).Value().toInt(), 0);
        mediu->mesaj->setDefaultAnswer(platform::components::CutieMesaj::OK);
    }

    // 5. Exchange differences: both updates or neither.
    void exchangeDifferences() {
        // A trigger marks every row the first update touches.
        legatura().Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS jurnal_test (Id INTEGER)"));
        // The trigger writes its log inside the transaction of the update that fired it, so a
        // rollback empties the log as well. That makes the log a measure of what was kept.
        server::schema::executaDefinitii(legatura(), {QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_test AFTER UPDATE ON IncasariDefalcate"
                                                                     " BEGIN INSERT INTO jurnal_test VALUES (NEW.Id); END")});
        // Two receipts with the same dates that differ in currency, one in EUR and one in ROL, so
        // the currency alone decides which one the update touches.
        legatura().Execute(QStringLiteral("INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare, DataI,"
                                          " NrDocumentIncasat, DataF, Suma, TipV) VALUES"
                                          " ('C1', 'INC 1', '2009-02-01', 'FC 1', '2009-01-20', 100, 'EUR'),"
                                          " ('C1', 'INC 2', '2009-02-01', 'FC 2', '2009-01-20', 50, 'ROL')"));
        // Counts receipts and not updates: a row logged several times counts once.
        auto numara = [this] {
            return legatura().Execute(QStringLiteral("SELECT count(DISTINCT Id) FROM jurnal_test"))->Fields(0).Value().toInt();
        };

        // The schema's own triggers may touch the rows as they go in: start from an empty log.
        legatura().Execute(QStringLiteral("DELETE FROM jurnal_test"));
        // Lets the update of IncasariDefalcate through and fails the one on PlatiDefalcate, the
        // point where a half-finished operation would show.
        EsecLa esec(QStringLiteral("UPDATE PlatiDefalcate"));
        legatura().addStatementObserver(&esec);
        meniu().ExecutaOptiunea(QStringLiteral("34"));
        legatura().removeStatementObserver(&esec);
        QCOMPARE(numara(), 0);   // the first update went back with the second
        QVERIFY(!legatura().inTransaction());
        // The message is the error's text, a spaced double dash and the error's number, both taken
        // from the exception thrown by EsecLa.
        QCOMPARE(mediu->mesaj->last().text, QStringLiteral("Tabela blocata   --   -2147217900"));
        QCOMPARE(mediu->mesaj->last().icon, 16);
        QCOMPARE(mediu->mesaj->last().title, QStringLiteral("Eroare"));
        QVERIFY(main().Enabled());

        // No validated note: every foreign-currency row after 1980 is touched.
        meniu().ExecutaOptiunea(QStringLiteral("34"));
        // Only the EUR receipt is logged; the ROL one is left alone. The log was empty before this
        // run because the failed one was rolled back.
        QCOMPARE(numara(), 1);
        QCOMPARE(mediu->mesaj->last().text, QStringLiteral("Operatiune incheiata cu succes!"));
        QVERIFY(main().Enabled());
        // A validated GI note after the receipt closes that period.
        legatura().Execute(QStringLiteral("INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, DataDocument, Validat)"
                                          " VALUES ('NOTA CONTABILA 1', 'GI', '2009-02-28', 1)"));
        meniu().ExecutaOptiunea(QStringLiteral("34"));
        QCOMPARE(numara(), 1);
        // The trigger goes before its log table. In the other order, an update of
        // IncasariDefalcate would fire a trigger that writes to a table no longer there.
        server::schema::executaDefinitii(legatura(), {QStringLiteral("DROP TRIGGER trg_test")});
        legatura().Execute(QStringLiteral("DELETE FROM IncasariDefalcate"));
        // The server refuses to delete a validated note; the fixture's note is unvalidated first.
        legatura().Execute(QStringLiteral("UPDATE zConta_CapInregistrari SET Validat = 0"));
        legatura().Execute(QStringLiteral("DELETE FROM zConta_CapInregistrari"));
        legatura().Execute(QStringLiteral("DROP TABLE jurnal_test"));
    }

    // 6. Change of company: the login comes back on the catalogue; the caption stays until a
    // new choice; a new company's values reach the next report.
    void changeOfCompany() {
        // Changing company unloads the menu and moves the existing connection to the catalogue
        // database, while the main window keeps its caption.
        meniu().ExecutaOptiunea(QStringLiteral("52"));
        QVERIFY(!meniu().isLoaded());
        QCOMPARE(legatura().DefaultDatabase().toLower(), QStringLiteral("admtessel"));
        QVERIFY(platform::forms::instance<ufrmLogin>().isLoaded());
        QCOMPARE(main().Caption(), QStringLiteral("ALFA"));
        // The login is closed without a choice, and the lines below set by hand the session,
        // caption and database a choice would give.
        platform::forms::instance<ufrmLogin>().Unload();

        // What the login sets for company BETA 2010.
        main().setCaption(QStringLiteral("BETA"));
        ModulSubrutine::Sesiune().AnLucru = 2010;
        ModulSubrutine::Sesiune().IdSocietate = server->IdSocietateBeta;
        legatura().setDefaultDatabase(QStringLiteral("BETA_2010"));
        // Option 52 unloaded the menu, so it has to be shown again before another option can run.
        mediu->arataMeniul();
        // The sink is not handed to anyone: constructing it is enough for the menu's reports to be
        // recorded in it.
        RecordingReportFactory sink;
        meniu().ExecutaOptiunea(QStringLiteral("3321"));
        QCOMPARE(sink.apeluri.size(), 1);
        // Option 3321 passes its own text, the connection, the date, the company number and the
        // prefix, in that order, so positions 3 and 4 carry the new company's values.
        QCOMPARE(sink.apeluri.first().argumente.value(3).toInt(), server->IdSocietateBeta);
        QCOMPARE(sink.apeluri.first().argumente.value(4).toString(), QStringLiteral("BETA_2010.dbo."));
    }

    // 7. Every report option against the recording sink: class, method and the arguments in
    // their order, omitted positions kept.
    void reportOptions_data() {
        // Builds one row per entry of the menu's report table. The code, class, method and literal
        // come from that table, while the argument order behind each layout letter is spelled out
        // here on its own.
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("clasa");
        QTest::addColumn<QString>("metoda");
        QTest::addColumn<QString>("argumente");   // the expected values, described
        // Arguments that cannot be written as plain text get a marker in angle brackets.
        // reportOptions turns the arguments it receives into the same markers, so both sides
        // compare as text.
        const QString c = QStringLiteral("<conn>");
        const QString d = QStringLiteral("2009-03-31");
        const QString p = prefix();
        const QString f = platform::os::programFolder();
        const QString o = QStringLiteral("<omis>");
        const QString s = QStringLiteral("<text conexiune>");
        auto lista = [](std::initializer_list<QString> v) { return QStringList(v).join(QStringLiteral("|")); };
        // Layouts made of shared values alone. Letter A, for example, reads
        // "<conn>|2009-03-31|ALFA_2009.dbo.|7". A new layout letter needs an entry here or in
        // cuText.
        const QHash<char, QString> liste = {
            {'A', lista({c, d, p, QStringLiteral("7")})},
            {'C', lista({c, d, p})},
            {'D', lista({c, d, QStringLiteral("ALFA"), QStringLiteral("7")})},
            {'K', lista({c, p, QStringLiteral("7")})},
            {'L', lista({c, QStringLiteral("ALFA"), d})},
            {'M', lista({c, d, QStringLiteral("ALFA"), QStringLiteral("7"), QStringLiteral("<denumire>")})},
            {'O', lista({c, d, p, QStringLiteral("7"), o, o, f})},
            {'P', lista({s, d, p})},
            {'Q', lista({p, c, d, QStringLiteral("7"), f})},
            {'R', lista({s, d, p, QStringLiteral("7"), f})},
            {'S', lista({f})},
        };
        // Layouts that also carry the option's own literal, whose place varies: first in B, second
        // in F, last in G. An unknown letter yields an empty expected text.
        auto cuText = [&](char l, const QString &t) {
            switch (l) {
            case 'B': return lista({t, c, d, p});
            case 'E': return lista({t, c, d, p, o, o, QStringLiteral("7"), f});
            case 'F': return lista({c, t, d, p});
            case 'G': return lista({c, d, p, QStringLiteral("7"), t});
            case 'H': return lista({t, c, d, p, QStringLiteral("7"), f});
            case 'I': return lista({t, c, d, QStringLiteral("7"), p});
            case 'J': return lista({t, c, p, QStringLiteral("7")});
            case 'N': return lista({t, c, d});
            default: return QString();
            }
        };
        QSet<QString> clase;
        for (const menu::OptiuneRaport &r : menu::optiuniRaport()) {
            const QString t = r.literal.metaType() == QMetaType::fromType<bool>()
                                  ? (r.literal.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                  : r.literal.toString();
            const QString asteptat = liste.contains(r.lista) ? liste.value(r.lista) : cuText(r.lista, t);
            // Each row is named after its option code, so a failure names the option directly.
            QTest::newRow(r.cod) << QString::fromLatin1(r.cod) << QString::fromLatin1(r.clasa)
                                 << QString::fromLatin1(r.metoda) << asteptat;
            clase.insert(QString::fromLatin1(r.clasa));
        }
        // Several options share a report class, hence 73 options but 55 classes. Both numbers
        // change when the table does.
        QCOMPARE(menu::optiuniRaport().size(), 73);
        QCOMPARE(clase.size(), 55);
    }
    void reportOptions() {
        QFETCH(QString, cod);
        QFETCH(QString, clasa);
        QFETCH(QString, metoda);
        QFETCH(QString, argumente);
        // The catalogue row 2165 reads.
        ModulSubrutine::Sesiune().IdSocietate = server->IdSocietate;
        // The company's name is read from the catalogue with the same number the session now
        // holds, to stand in for the "<denumire>" marker.
        const QString denumire = legatura().Execute(QStringLiteral("SELECT DenumireS FROM AdmTessel.Societati WHERE ID = ?"),
                                                    {server->IdSocietate})->Fields(0).Value().toString();
        const QString id = QString::number(server->IdSocietate);

        RecordingReportFactory sink;
        meniu().ExecutaOptiunea(cod);
        QCOMPARE(mediu->mesaj->calls().size(), 0);   // no failure shown
        // Exactly one object may be created and one method called on it. A second creation fails
        // the comparison even if the class is right.
        QCOMPARE(sink.creari, QStringList{clasa});
        QCOMPARE(sink.apeluri.size(), 1);
        const platform::reports::ApelInregistrat &a = sink.apeluri.first();
        QCOMPARE(a.metoda, metoda);
        QStringList primite;
        // The order of the tests matters: omitted positions and connections are recognised before
        // anything is read as text, and the connection text before the plain case. A connection
        // other than the menu's becomes "<alta>", which no expected list contains.
        for (const QVariant &v : a.argumente) {
            if (platform::reports::esteOmis(v))
                primite << QStringLiteral("<omis>");
            else if (platform::reports::legaturaDin(v))
                primite << (platform::reports::legaturaDin(v) == &legatura() ? QStringLiteral("<conn>") : QStringLiteral("<alta>"));
            else if (v.metaType() == QMetaType::fromType<QDate>())
                primite << v.toDate().toString(Qt::ISODate);
            else if (v.metaType() == QMetaType::fromType<bool>())
                primite << (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            else if (v.toString() == legatura().ConnectionString() && !v.toString().isEmpty())
                primite << QStringLiteral("<text conexiune>");
            else
                primite << v.toString();
        }
        // The "|7" in the expected text becomes the fixture's number: with 12, "ALFA_2009.dbo.|7"
        // turns into "ALFA_2009.dbo.|12". No other argument after a bar may therefore begin with
        // 7. The name goes in afterwards, so a 7 at its start is left alone.
        QCOMPARE(primite.join(QStringLiteral("|")),
                 QString(argumente).replace(QStringLiteral("|7"), QLatin1Char('|') + id).replace(QStringLiteral("<denumire>"), denumire));
        // The connection text carries no password.
        for (const QVariant &v : a.argumente)
            QVERIFY(!v.toString().contains(QStringLiteral("Password"), Qt::CaseInsensitive));
        // Every option closed after the call.
        QVERIFY(!optiune(1) || optiune(1)->isHidden());
    }

    // The connection text handed to 235 and 273 never carries a password, even where a server
    // engine with logins would put one in it.
    void connectionTextWithoutPassword() {
        const QString inainte = legatura().ConnectionString();
        // Puts a password into the live connection's text, so the two options have something to
        // leave out.
        legatura().setConnectionString(inainte + QStringLiteral(";Password=secret"));
        RecordingReportFactory sink;
        meniu().ExecutaOptiunea(QStringLiteral("235"));
        meniu().ExecutaOptiunea(QStringLiteral("273"));
        // Restored straight after the two runs, before any check can leave the function.
        legatura().setConnectionString(inainte);
        QCOMPARE(sink.apeluri.size(), 2);
        for (const auto &a : sink.apeluri) {
            // Shows that the rest of the connection text still arrives, since an empty argument
            // would also be free of the password. The next check looks for the password's value,
            // so it would be found under any keyword.
            QVERIFY(a.argumente.first().toString().contains(QStringLiteral("Initial Catalog=ALFA_2009")));
            QVERIFY(!a.argumente.first().toString().contains(QStringLiteral("secret")));
        }
    }

    // A class that cannot be created, or a 2165 company without its catalogue row: the
    // dispatcher's failure message, every option closed, the focus on the first section.
    void reportFailure_data() {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<bool>("faraClasa");
        QTest::newRow("class cannot be created") << "3321" << true;
        QTest::newRow("2165 without catalogue row") << "2165" << false;
    }
    void reportFailure() {
        QFETCH(QString, cod);
        QFETCH(bool, faraClasa);
        RecordingReportFactory sink;
        if (faraClasa)
            sink.failCreate(QStringLiteral("RaportEvidentaTva"));
        else
            ModulSubrutine::Sesiune().IdSocietate = 999999;
        // Opens a section first, so there are options on screen for the failure to close and the
        // check on optiune(1) means something.
        deschideSectiunea(2);
        meniu().ExecutaOptiunea(cod);
        QCOMPARE(sink.apeluri.size(), 0);
        QVERIFY(mediu->mesaj->last().text.contains(QStringLiteral("   --   ")));
        // Takes what follows the separator, the error number: a message ending in "   --   429"
        // gives "429". A class that cannot be created gives 429, a company without its catalogue
        // row 3021.
        QCOMPARE(mediu->mesaj->last().text.section(QStringLiteral("   --   "), 1),
                 faraClasa ? QStringLiteral("429") : QStringLiteral("3021"));
        QCOMPARE(mediu->mesaj->last().icon, 16);
        QCOMPARE(mediu->mesaj->last().title, QStringLiteral("Eroare"));
        QVERIFY(optiune(1)->isHidden());
        // Waited for, because the focus may settle only after further events are processed.
        QTRY_COMPARE(focus(), QStringLiteral("cmd(0)"));
    }
};

// These tests show real windows, so they need the full application object that QTEST_MAIN creates
// when widgets are in use.
QTEST_MAIN(TstOptiuniActiuni)
#include "tst_optiuniactiuni.moc"
