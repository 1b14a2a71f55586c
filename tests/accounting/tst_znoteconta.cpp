// The accounting note window on a fixture server: the header checks (validation date, rate,
// refused characters, Alt+D), the centre rows following the lines and their check, the end
// of the lines, the predefined entries, the save and load (classes, currency, partner text,
// re-save, validated, missing, failing), and the entries of the print from the window and
// from the browser through the recording report sink.
#include "accounting/notacontabila.h"
#include "accounting/zinregistrari.h"
#include "accounting/znoteconta.h"
#include "shell/fakes/fakedialoguri.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/shape.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniiinregistrari.h"
#include "platform/os/eroare.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "platform/reports/reportfactory.h"
#include "tests/fixtures/starecontroale.h"
#include "server/provisioning.h"
#include "tests/shell/clienttestsupport.h"

#include <QSqlQuery>

using platform::components::CutieMesaj;
using platform::linegrids::ColectieRanduri;
namespace vbKey = platform::forms::vbKey;

namespace {

// Stands in for the report component: takes the call as the real one would, draws nothing.
class Monografie : public platform::reports::ReportComponent {
public:
    // The same name that initTestCase registers the creator under and that printEntries expects in
    // the recorded call.
    QString className() const override { return QStringLiteral("RaportMonografie"); }
    // Dispatches by method name, as a late-bound object does. Only "Apel" is known; another name
    // raises error 438 instead of passing unnoticed, so a misspelt call from the program fails the
    // test.
    QVariant call(const QString &method, QVariantList &args) override
    {
        if (method != QLatin1String("Apel"))
            throw platform::Eroare(438, QStringLiteral("Object doesn't support this property or method"));
        // Both bounds are accepted: 3 and 6 arguments pass, 2 and 7 raise 450. The window's print
        // uses the full six, as printEntries checks.
        if (args.size() < 3 || args.size() > 6)
            throw platform::Eroare(450, QStringLiteral("Wrong number of arguments"));
        return {};
    }
};

}  // namespace

// All tests share one client with its server, the program-wide session and context, and the
// windows reached through forms::instance. Nothing is isolated by construction: init() resets the
// tables and the session before every test and data row, and cleanup() unloads the windows after
// it. A test that touches another table or another global has to reset it itself.
class TestZNoteConta : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void validationDate_data();
    void validationDate();
    void closedHeaderIsBlackAgain_data();
    void closedHeaderIsBlackAgain();
    void captionsAboveTheLines();
    void rateCheck_data();
    void rateCheck();
    void refusedCharacters_data();
    void refusedCharacters();
    void headerKeysMoveTheFocus_data();
    void headerKeysMoveTheFocus();
    void altDOpensTheOtherPaymentsEditor();
    void centreRowsFollowTheLines();
    void centreCheck_data();
    void centreCheck();
    void creditTotalZeroAsksToLeave();
    void predefinedEntries();
    void saveAndLoad_data();
    void saveAndLoad();
    void resaveReplacesTheNote();
    void noteOfAClosedPeriodIsNotSavedAgain();
    void secondNoteInTheSameWindow();
    void validatedMissingAndEmptyNotes();
    void failingSaveKeepsTheNote();
    void noteGoneMeanwhileIsNotSavedAgain();
    void concurrentSavesKeepTheirOwnLines();
    void printEntries_data();
    void printEntries();

private:
    // The journals' last validation dates live in the catalogue, read-only to the client, and in
    // the company-year, where the server keeps its closed periods; the notes are left unmarked,
    // as a period closed by its dates alone leaves them.
    void puneValidarea(const QVariant &data)
    {
        auto cat = client_->server().deschideCatalog();
        QSqlQuery q(cat->db());
        // One date goes to all three journal columns, so a test may open any of the journals and
        // meet the same limit. A null QVariant is bound as SQL NULL, which is how init() takes the
        // limit away.
        q.prepare(QStringLiteral("UPDATE Societati SET JC = ?, JV = ?, OD = ? WHERE ID = ?"));
        // The placeholders are positional: three dates first, then the company ID for the WHERE.
        for (int i = 0; i < 3; ++i)
            q.addBindValue(data);
        q.addBindValue(client_->server().IdSocietate);
        // On failure QVERIFY returns from this helper only: the copy below is skipped, the test is
        // marked failed, and the calling test still runs on.
        QVERIFY(q.exec());
        // Comes after the update because it takes the catalogue's database as an argument; called
        // earlier, it would find the previous dates there.
        server::copiazaDateValidare(client_->server().dir(), cat->db(), client_->server().IdSocietate);
    }
    zNoteConta &deschide(const QString &jurnal, bool storno = false);
    // Runs on the client's own connection, not on the server's catalogue handle used in
    // puneValidarea. Values are bound to the ? placeholders in order.
    void executa(const QString &sql, const QVariantList &v = {}) { client_->legatura().Execute(sql, v); }
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        // Reads the first column of the first row, so the query has to return a row. The callers
        // here ask for COUNT(*) or MAX(), which give one row even on an empty table.
        return client_->legatura().Execute(sql, v)->Fields(0).Value();
    }
    QStringList randuri(const QString &sql, const QVariantList &v = {});
    QString salveazaNota(const QString &jurnal, bool storno, const QList<accounting::LinieNota> &linii,
                         const QList<accounting::RandCentru> &centre = {}, double curs = 1);

    // Held by pointer so that the server and the connection start in initTestCase and end in
    // cleanupTestCase, while the application object exists, and not with the test object itself.
    std::unique_ptr<clienttest::Client> client_;
};

// Runs once, before the first test. What it sets up stays for the whole run, so nothing here may
// depend on a single test's data.
void TestZNoteConta::initTestCase()
{
    client_ = std::make_unique<clienttest::Client>();
    accounting::inregistreazaEcranele();
    // The factory belongs to the whole program. The creator is added only when the name is still
    // free, so one that is already registered is kept.
    auto &program = platform::reports::ReportFactory::program();
    if (!program.has(QStringLiteral("RaportMonografie")))
        program.setCreator(QStringLiteral("RaportMonografie"), [] { return std::make_unique<Monografie>(); });
    // The main window is shown and made active because several tests read
    // QApplication::focusWidget(), and Qt gives keyboard focus only within an active window.
    aMdiAlba::instance().show();
    QApplication::setActiveWindow(&aMdiAlba::instance());
}

// Qt Test calls this before each test function and again before each data row, so every row starts
// with no notes, no rates and no closed period.
void TestZNoteConta::init()
{
    client_->mesaj().clear();
    // validatedMissingAndEmptyNotes leaves a note with Validat = 1 behind; the mark is taken off
    // before the delete that follows.
    executa(QStringLiteral("UPDATE zConta_CapInregistrari SET Validat = 0"));
    // Only the headers are deleted here. The later exact counts on zContaLinii_I and YCR rely on a
    // note's lines and centre rows going with its header; noteGoneMeanwhileIsNotSavedAgain checks
    // this for the lines.
    executa(QStringLiteral("DELETE FROM zConta_CapInregistrari"));
    executa(QStringLiteral("DELETE FROM yC3"));
    // Leftover rates would change the highest rate that rateCheck works from, so each test inserts
    // the ones it needs.
    executa(QStringLiteral("DELETE FROM [Curs Valutar]"));
    puneValidarea(QVariant());
    // Tests that reopen a stored note set DocumentCurent and InModificare in this shared context;
    // a fresh one keeps those values out of the next test.
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Sesiune().AnLucru = 2009;
    // The working date shows up in results: printEntries expects 10-03-2009 on a note typed in the
    // window, while the notes stored by salveazaNota carry the 12th.
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 10);
    // altDOpensTheOtherPaymentsEditor disables the main window partway through; a test that stops
    // early there must not leave it disabled for the next.
    aMdiAlba::instance().setEnabled(true);
}

// Runs after a failed test too. Both windows are unloaded because leaving the editor can open the
// browser, so a test may end with either of them loaded.
void TestZNoteConta::cleanup()
{
    // Both are cast to the base type because the braces need one element type for the loop to run
    // over.
    for (platform::forms::Forma *f : {static_cast<platform::forms::Forma *>(&platform::forms::instance<zNoteConta>()),
                                      static_cast<platform::forms::Forma *>(&platform::forms::instance<zInregistrari>())})
        if (f->isLoaded())
            f->Unload();
    aMdiAlba::instance().setEnabled(true);
}

void TestZNoteConta::cleanupTestCase() { client_.reset(); }

// Returns the shared note window freshly loaded for a journal. A window still loaded is unloaded
// first, so state set through an earlier reference is gone. It does not load a stored note: for
// that the caller sets DocumentCurent and InModificare afterwards and then calls Incarca.
zNoteConta &TestZNoteConta::deschide(const QString &jurnal, bool storno)
{
    auto &n = platform::forms::instance<zNoteConta>();
    if (n.isLoaded())
        n.Unload();
    // The journal and the reversal flag are set between Unload and Load, so that they are in place
    // when the window loads and are not those of the previous one.
    n.TipNotabil = jurnal;
    n.StorneazaDocument = storno;
    n.Load();
    return n;
}

// Turns a result into one string per row with the columns joined by "|", so whole tables compare
// in one QCOMPARE, for example "1|6022|Combustibil|100|0". No rows give an empty list. The rows
// come in the order the database returns them, so a query with several needs an ORDER BY.
QStringList TestZNoteConta::randuri(const QString &sql, const QVariantList &v)
{
    QStringList out;
    auto rs = client_->legatura().Execute(sql, v);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList rand;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            rand << rs->Fields(i).Value().toString();
        out << rand.join(QLatin1Char('|'));
    }
    return out;
}

// Stores a note straight through accounting::SalveazaNota, without the window, and returns its
// key. No old key is given, so it counts as a new note. Tests use it to have something to reopen,
// and as the stored side of the print test.
QString TestZNoteConta::salveazaNota(const QString &jurnal, bool storno, const QList<accounting::LinieNota> &linii,
                                     const QList<accounting::RandCentru> &centre, double curs)
{
    accounting::NotaDeSalvat nota;
    nota.jurnal = jurnal;
    nota.numar = QStringLiteral("7");
    // Name and fiscal code joined by "*", the form the window stores for a journal with a partner;
    // resaveReplacesTheNote expects it split back into "Nota" and "RO9".
    nota.explicatie = QStringLiteral("Nota*RO9");
    nota.denumire = QStringLiteral("Nota");
    // Two days after the session's working date, so a result shows whether it took the note's own
    // date or the session's.
    nota.data = QDate(2009, 3, 12);
    nota.valuta = curs == 1 ? QStringLiteral("ROL") : QStringLiteral("EUR");
    nota.curs = curs;
    nota.storno = storno;
    nota.linii = linii;
    nota.centre = centre;
    return accounting::SalveazaNota(client_->legatura(), nota);
}

// ---- header ------------------------------------------------------------------------------------

void TestZNoteConta::validationDate_data()
{
    QTest::addColumn<QString>("validare");   // the journal's last validation date, empty: none
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("vizualizare");
    QTest::addColumn<bool>("refuzat");

    // The validation day itself is closed: the 10th is refused against a limit of the 10th, and
    // the 11th is the first date that passes.
    QTest::newRow("on the validation day") << "2009-03-10" << QDate(2009, 3, 10) << false << true;
    QTest::newRow("the next day") << "2009-03-10" << QDate(2009, 3, 11) << false << false;
    QTest::newRow("none set") << "" << QDate(2009, 1, 1) << false << false;
    // The 1st lies well inside the closed period and still passes, because a window that only
    // shows a note has no date to refuse.
    QTest::newRow("view only") << "2009-03-10" << QDate(2009, 3, 1) << true << false;
}

void TestZNoteConta::validationDate()
{
    QFETCH(QString, validare);
    QFETCH(QDate, data);
    QFETCH(bool, vizualizare);
    QFETCH(bool, refuzat);

    // An empty string in the data row stands for no limit and has to become a null value, not an
    // empty text in the date column.
    puneValidarea(validare.isEmpty() ? QVariant() : QVariant(validare));
    zNoteConta &n = deschide(QStringLiteral("OD"));
    n.Data->setValue(data);
    n.LiniiConta->setDoarVizualizare(vizualizare);
    // Prepares the answer to the predefined-entry question. In the refused row that question never
    // comes, since the date check stops before it.
    client_->mesaj().script(CutieMesaj::Nu, QStringLiteral("inregistrari predefinite"));
    n.VerificaAntetul();
    const auto &apeluri = client_->mesaj().calls();
    // An empty message list would not be a usable test for "not refused": the passing rows also
    // put up a box, the predefined-entry question. The title of the first message tells the two
    // apart.
    QCOMPARE(!apeluri.isEmpty() && apeluri.first().title == QLatin1String("DATA GRESITA"), refuzat);
    // After a refusal the header stays open so that the date can be corrected; after passing it is
    // closed and the lines take over.
    QCOMPARE(n.frmAntet->isEnabled(), refuzat);
    // Passing, a new note asks for a predefined entry; No gives one empty line.
    QCOMPARE(n.LiniiConta->Linii()->NumarElemente(), refuzat ? 0 : 1);
}

// A header box that held the focus while the predefined-entry question was up hears no LostFocus
// when the header closes behind the lines: it is black again all the same (the currency list
// stayed dark grey beside the lines).
void TestZNoteConta::closedHeaderIsBlackAgain_data()
{
    QTest::addColumn<QString>("caseta");
    for (const char *nume : {"cmb", "txt1"})
        QTest::newRow(nume) << QString::fromLatin1(nume);
}

void TestZNoteConta::closedHeaderIsBlackAgain()
{
    QFETCH(QString, caseta);
    zNoteConta &n = deschide(QStringLiteral("OD"));
    n.host()->show();
    // Focus events, and with them the colour change, reach a box only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(n.host()->window()));
    QWidget *w = caseta == QLatin1String("cmb") ? static_cast<QWidget *>(n.cmb.data()) : static_cast<QWidget *>((*n.txt)(1));
    w->setFocus();
    // The grey is waited for because it follows the focus events. It also proves that the box did
    // take the focus; without it the check for black would pass on a box that never changed.
    QTRY_COMPARE(clienttest::fondulCasetei(w), QColor(0x40, 0x40, 0x40));
    clienttest::inchideAntetulSubFereastra(n.frmAntet);
    // Compared at once, without waiting: the box must be black as soon as the header is closed.
    QCOMPARE(clienttest::fondulCasetei(w), QColor(Qt::black));
}

// The column captions stand above the lines, each over its column, and the grid draws no second
// heading of its own.
void TestZNoteConta::captionsAboveTheLines()
{
    zNoteConta &n = deschide(QStringLiteral("JC"));
    n.host()->show();
    QVERIFY(QTest::qWaitForWindowActive(n.host()->window()));
    platform::linegrids::LineGridDriver linii(*n.LiniiConta);
    QVERIFY(!linii.ownHeading());
    // The captions are compared as they are set, with the trailing space in the first two.
    QCOMPARE(linii.captionsAbove(), (QStringList{QStringLiteral("Cont "), QStringLiteral("Explicatie Cont "),
                                                 QStringLiteral("Suma Debitoare"), QStringLiteral("Suma Creditoare")}));
}

void TestZNoteConta::rateCheck_data()
{
    QTest::addColumn<double>("curs");
    QTest::addColumn<QString>("mesaj");   // the message shown, empty: none

    // The table's highest EUR rate is 4.6, rounded to 5: up to 5.5 passes without a question.
    QTest::newRow("zero") << 0.0 << "Valoarea cursului valutar incorecta!!";
    QTest::newRow("exactly a tenth above") << 5.5 << "";
    QTest::newRow("more than a tenth above") << 5.51 << "Valoarea cursului este cu 10% mai mare";
    // Only a rate that is too high is questioned. 4.4 lies under the table's 4.6 and passes in
    // silence.
    QTest::newRow("below") << 4.4 << "";
}

void TestZNoteConta::rateCheck()
{
    QFETCH(double, curs);
    QFETCH(QString, mesaj);

    // The two rates are picked so that the rows tell the rule apart. From 4.2, rounded to 4, the
    // limit would be 4.4 and the 5.5 row would be questioned; from 4.6 unrounded it would be 5.06,
    // with the same result. Only 4.6 rounded to 5 gives 5.5.
    executa(QStringLiteral("INSERT INTO [Curs Valutar] (Data, EUR) VALUES ('2009-03-01', 4.2), ('2009-03-02', 4.6)"));
    zNoteConta &n = deschide(QStringLiteral("JC"));
    n.cmb->setListIndex(1);
    QCOMPARE(n.cmb->Text(), QStringLiteral("EUR"));
    // isHidden() reads the control's own flag, so the check holds whether or not the window itself
    // is on screen. A currency other than ROL brings out the rate box and the button beside it.
    QVERIFY(!n.txtX->isHidden());
    QVERIFY(!n.cmdAlege->isHidden());
    n.txtX->setValoare(curs);
    // An answer to any question is ready, so the row with too high a rate cannot stall on its
    // message.
    client_->mesaj().setDefaultAnswer(CutieMesaj::Nu);
    // The key code is passed by reference, because a handler swallows a key by setting it to 0.
    // Here the Left key is what sets off the rate check.
    int k = vbKey::Left;
    n.txtX_KeyDown(k, 0);
    if (mesaj.isEmpty()) {
        QVERIFY(client_->mesaj().calls().isEmpty());
    } else {
        QCOMPARE(client_->mesaj().calls().size(), 1);
        // Only the beginning is compared, since the data rows hold just the start of the text.
        QVERIFY(client_->mesaj().last().text.startsWith(mesaj));
    }
    // V is swallowed before any check.
    client_->mesaj().clear();
    // With CtrlMask this is the paste shortcut; the handler must set the code to 0 so that nothing
    // is pasted into the rate box.
    int v = 86;
    n.txtX_KeyDown(v, platform::forms::CtrlMask);
    QCOMPARE(v, 0);
    QVERIFY(client_->mesaj().calls().isEmpty());
    // Back to lei: no rate box, rate 1.
    n.cmb->setListIndex(0);
    QVERIFY(n.txtX->isHidden());
    // The rate has to fall back to 1 and not keep the last value typed, because the stored amounts
    // are multiplied by it.
    QCOMPARE(n.txtX->Valoare(), 1.0);
}

void TestZNoteConta::refusedCharacters_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caracter");
    QTest::addColumn<bool>("refuzat");

    // Five characters in each of the three boxes: fifteen rows, all refused.
    for (const char *c : {"'", ";", "%", ",", "\""})
        for (int i = 0; i <= 2; ++i)
            QTest::addRow("%s in %d", c, i) << i << QString::fromLatin1(c) << true;
    // "*" separates the name from the fiscal code in the stored explanation, as in "Alfa
    // SRL*RO123". Typed inside either of them it would make the split ambiguous, so boxes 1 and 2
    // refuse it; the number is stored on its own and may hold it.
    QTest::newRow("* in the number") << 0 << "*" << false;
    QTest::newRow("* in the name") << 1 << "*" << true;
    QTest::newRow("* in the fiscal code") << 2 << "*" << true;
    QTest::newRow("a letter") << 1 << "a" << false;
}

void TestZNoteConta::refusedCharacters()
{
    QFETCH(int, index);
    QFETCH(QString, caracter);
    QFETCH(bool, refuzat);
    zNoteConta &n = deschide(QStringLiteral("JV"));
    int a = caracter.at(0).unicode();
    n.txt_KeyPress(index, a);
    // A refused character comes back as 0 through the reference; an accepted one is left as it
    // was.
    QCOMPARE(a == 0, refuzat);
    QCOMPARE((*n.txt)(1)->MaxLength(), 34);
}

// The header's boxes and its currency: Tab moves on with or without Shift, as Enter does; Up, and
// Left at the start of a box, go back.
void TestZNoteConta::headerKeysMoveTheFocus_data()
{
    using platform::forms::ShiftMask;
    QTest::addColumn<QString>("jurnal");
    QTest::addColumn<bool>("valuta");   // a currency other than ROL, so the rate box shows
    QTest::addColumn<QString>("pornire");
    QTest::addColumn<int>("tasta");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("focus");
    QTest::newRow("txt0 Tab") << "JV" << false << "txt0" << int(vbKey::Tab) << 0 << "txt1";
    // Shift+Tab goes forward to txt1, not back, which is the opposite of Qt's own focus order.
    QTest::newRow("txt0 Shift+Tab") << "JV" << false << "txt0" << int(vbKey::Tab) << ShiftMask << "txt1";
    QTest::newRow("txt1 Shift+Tab, partner") << "JC" << false << "txt1" << int(vbKey::Tab) << ShiftMask << "txt2";
    // OD has no partner, so the fiscal code box is skipped and the currency list comes straight
    // after the name.
    QTest::newRow("txt1 Shift+Tab, no partner") << "OD" << false << "txt1" << int(vbKey::Tab) << ShiftMask << "cmb";
    QTest::newRow("txt2 Enter") << "JC" << false << "txt2" << int(vbKey::Return) << 0 << "cmb";
    QTest::newRow("txt1 Up") << "JC" << false << "txt1" << int(vbKey::Up) << 0 << "txt0";
    // The rate box joins the path only when it is showing; the rows without a currency never lead
    // to it.
    QTest::newRow("cmb Tab, currency") << "JC" << true << "cmb" << int(vbKey::Tab) << 0 << "txtX";
    QTest::newRow("cmb Shift+Tab, currency") << "JC" << true << "cmb" << int(vbKey::Tab) << ShiftMask << "txtX";
    QTest::newRow("cmb Left") << "JC" << false << "cmb" << int(vbKey::Left) << 0 << "txt2";
}

void TestZNoteConta::headerKeysMoveTheFocus()
{
    QFETCH(QString, jurnal);
    QFETCH(bool, valuta);
    QFETCH(QString, pornire);
    QFETCH(int, tasta);
    QFETCH(int, shift);
    QFETCH(QString, focus);
    // The rate is inserted for every row, though only those with a currency choose EUR.
    executa(QStringLiteral("INSERT INTO [Curs Valutar] (Data, EUR) VALUES ('2009-03-01', 4.2)"));
    zNoteConta &n = deschide(jurnal);
    if (valuta)
        n.cmb->setListIndex(1);
    // Turns the names of the data rows into controls: "txt0" to "txt2" by their last digit, "txtX"
    // as the rate box, anything else as the currency list. "txtX" is kept out of the first branch
    // because it also begins with "txt" but has no digit at the end. The return type is written
    // out because the branches return different pointer types.
    auto control = [&n](const QString &nume) -> QWidget * {
        if (nume.startsWith(QLatin1String("txt")) && nume != QLatin1String("txtX"))
            return (*n.txt)(nume.back().digitValue());
        if (nume == QLatin1String("txtX"))
            return n.txtX;
        return n.cmb;
    };
    QWidget *start = control(pornire);
    QVERIFY(platform::forms::focusOn(start));
    // The key goes to the widget that really has the focus, which may be an inner part of the
    // control and not the control itself.
    platform::forms::sendKey(QApplication::focusWidget(), tasta, shift);
    QWidget *acum = QApplication::focusWidget();
    QWidget *asteptat = control(focus);
    // For the same reason the expected control counts as focused when the focus lies on one of its
    // children.
    QVERIFY2(acum == asteptat || asteptat->isAncestorOf(acum),
             qPrintable(QStringLiteral("focus on %1").arg(acum ? acum->objectName() : QStringLiteral("nothing"))));
}

void TestZNoteConta::altDOpensTheOtherPaymentsEditor()
{
    using shell::FakeEditorDecontariDiverse;
    FakeEditorDecontariDiverse::installInFactory();
    // Takes the fake out of the factory however the test ends, also when a failed check returns
    // early; left installed, it would serve the tests that follow.
    const auto guard = qScopeGuard([] { FakeEditorDecontariDiverse::uninstallFromFactory(); });
    zNoteConta &od = deschide(QStringLiteral("OD"));
    // Alt+D in the OD journal must do nothing: no editor is opened and the main window stays
    // enabled.
    int k = 68;
    od.Form_KeyDown(k, platform::forms::AltMask);
    QVERIFY(!od.Metallica);
    QVERIFY(aMdiAlba::instance().Enabled());

    zNoteConta &jc = deschide(QStringLiteral("JC"));
    // Set again because the handler takes the code by reference and may have changed it in the
    // first call.
    k = 68;
    jc.Form_KeyDown(k, platform::forms::AltMask);
    QVERIFY(jc.Metallica);
    // The main window is locked while the other editor is up, so the note cannot be left
    // underneath it.
    QVERIFY(!aMdiAlba::instance().Enabled());
    auto *editor = FakeEditorDecontariDiverse::last();
    QCOMPARE(int(editor->openings().last().tip), 1);
    QCOMPARE(editor->openings().last().editare, 0);
    // Plays the closing of the editor; the note window must answer by enabling the main window
    // again.
    editor->raiseFaUnload();
    QVERIFY(aMdiAlba::instance().Enabled());
}

// ---- lines and centres --------------------------------------------------------------------------

void TestZNoteConta::centreRowsFollowTheLines()
{
    zNoteConta &n = deschide(QStringLiteral("OD"));
    for (int i = 1; i <= 3; ++i) {
        // PuneLinie takes the credit before the debit, so each line here has 0 credit and 10
        // debit. The tenth argument of Adauga below is the number of the line that the centre row
        // belongs to.
        n.LiniiConta->PuneLinie(QStringLiteral("60%1").arg(i), QStringLiteral("L%1").arg(i), 0, 10, true);
        n.RanduriCentre->Adauga(i, QString(), QStringLiteral("G"), QStringLiteral("C%1").arg(i), 1, 10, 0, 0, 1, i, QString());
    }
    // Lists the centre rows as "line:centre". Accize holds the line number and DenumireProdus the
    // centre; the elements are counted from 1.
    auto linii = [&n] {
        QStringList out;
        for (int i = 1; i <= n.RanduriCentre->NumarElemente(); ++i)
            out << QStringLiteral("%1:%2").arg(int(n.RanduriCentre->Element(i)->Accize())).arg(n.RanduriCentre->Element(i)->DenumireProdus());
        return out;
    };
    // Ctrl+Delete on line 2: its rows go, line 3's follow it to number 2.
    n.LiniiConta->mergiLa(2, 0);
    QVERIFY(n.LiniiConta->trateazaTasta(vbKey::Delete, platform::forms::CtrlMask));
    QCOMPARE(linii(), (QStringList{"1:C1", "2:C3"}));
    // Ctrl+Insert on line 1 moves every row down.
    n.LiniiConta->mergiLa(1, 0);
    QVERIFY(n.LiniiConta->trateazaTasta(vbKey::Insert, platform::forms::CtrlMask));
    QCOMPARE(linii(), (QStringList{"2:C1", "3:C3"}));
}

void TestZNoteConta::centreCheck_data()
{
    QTest::addColumn<double>("centre");   // the centres' amount for a line of 100
    QTest::addColumn<bool>("refuzat");
    // The tolerance is half a unit, limit included: 100 - 99.5 = 0.5 passes, 100 - 99.49 = 0.51 is
    // refused.
    QTest::newRow("0.5 short") << 99.5 << false;
    QTest::newRow("0.51 short") << 99.49 << true;
    QTest::newRow("exact") << 100.0 << false;
}

void TestZNoteConta::centreCheck()
{
    QFETCH(double, centre);
    QFETCH(bool, refuzat);
    zNoteConta &n = deschide(QStringLiteral("OD"));
    n.LiniiConta->PuneLinie(QStringLiteral("6022"), QStringLiteral("Cheltuieli"), 0, 100, true);
    n.LiniiConta->PuneLinie(QStringLiteral("401"), QStringLiteral("Furnizori"), 100, 0, true);
    // The totals are handed over directly, credit first, as the grid's event would do. With a
    // credit of zero the end of the lines would ask about leaving, and the centre check would not
    // be what is tested.
    n.LiniiConta_Totaluri(100, 100);
    n.RanduriCentre->Adauga(1, QString(), QStringLiteral("G"), QStringLiteral("C1"), 1, centre, 0, 0, 1, 1, QString());
    n.LiniiConta_SfarsitLinii();
    QCOMPARE(client_->mesaj().calls().size(), refuzat ? 1 : 0);
    if (refuzat)
        QCOMPARE(client_->mesaj().last().text, QStringLiteral("Repartizare pe centre incorecta !!"));
    // The save menu is shown only when the centres agree with their lines.
    QCOMPARE(n.frmTip->isHidden(), refuzat);
}

void TestZNoteConta::creditTotalZeroAsksToLeave()
{
    zNoteConta &n = deschide(QStringLiteral("OD"));
    n.LiniiConta->PuneLinie(QStringLiteral("6022"), QStringLiteral("Cheltuieli"), 0, 100, true);
    // Credit 0 against debit 100: an entry with only one side, which cannot be saved.
    n.LiniiConta_Totaluri(0, 100);
    // The same question is answered both ways. No keeps the window with its lines and shows no
    // save menu; Yes, further down, closes it and brings up the browser on the OD list.
    client_->mesaj().script(CutieMesaj::Nu);
    n.LiniiConta_SfarsitLinii();
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acesta nu este o inregistrare valida! \r\nDoriti iesirea fara salvare ? "));
    QVERIFY(n.isLoaded());
    QVERIFY(n.frmTip->isHidden());
    client_->mesaj().script(CutieMesaj::Da);
    n.LiniiConta_SfarsitLinii();
    QVERIFY(!n.isLoaded());
    auto &browser = platform::forms::instance<zInregistrari>();
    QVERIFY(browser.isLoaded());
    QCOMPARE(browser.TipGrid, 3);
}

void TestZNoteConta::predefinedEntries()
{
    // init() does not empty the two tables of predefined entries, hence the update on conflict
    // here and the delete before the lines go in.
    executa(QStringLiteral("INSERT INTO zConta_IDef (IdInregistrare, Descriere) VALUES (71, 'Cu linii'), (72, 'Fara')"
                           " ON CONFLICT (IdInregistrare) DO UPDATE SET Descriere = excluded.Descriere"));
    executa(QStringLiteral("DELETE FROM ZConta_LiniiDef WHERE CrtInreg IN (71, 72)"));
    // The line with Ordine 2 is inserted first, so the expected 6022 before 401 proves that the
    // lines are put in by Ordine and not in the order they were stored.
    executa(QStringLiteral("INSERT INTO ZConta_LiniiDef (CrtInreg, Cont, DEnum, Ordine) VALUES"
                           " (71, '401', 'Furnizori', 2), (71, '6022', 'Combustibil', 1)"));
    for (int id : {71, 72}) {
        zNoteConta &n = deschide(QStringLiteral("OD"));
        // Opening the window may already have called the grid; the record is emptied so that only
        // the calls caused by the choice are read.
        n.LiniiConta->golesteApeluri();
        n.frmCAuta->show();
        // Calls the handler directly, as if a row of the search list had been chosen. The entry's
        // ID is the third value of the row.
        aMdiAlba::instance().GridFiltru_ApasaGrid(QStringLiteral("Inregistrari Predefinite"), QString(),
                                                  {QStringLiteral("1"), QStringLiteral("x"), QString::number(id)});
        QStringList puse;
        // Keeps only the PuneLinie calls, each as "account,flag" from the first and the fifth
        // argument.
        for (const auto &a : n.LiniiConta->apeluri())
            if (a.nume == QLatin1String("PuneLinie"))
                puse << QStringLiteral("%1,%2").arg(a.argumente.value(0).toString(), a.argumente.value(4).toBool() ? "T" : "F");
        // Entry 71 gives its two accounts, each with the flag true. Entry 72 has no lines and
        // gives a single line without an account and with the flag false, so the user still has
        // one to type in.
        QCOMPARE(puse, (id == 71 ? QStringList{"6022,T", "401,T"} : QStringList{",F"}));
        QVERIFY(n.frmCAuta->isHidden());
        QCOMPARE(n.LiniiConta->Linii()->NumarElemente(), id == 71 ? 2 : 1);
    }
}

// ---- save and load ------------------------------------------------------------------------------

void TestZNoteConta::saveAndLoad_data()
{
    QTest::addColumn<QString>("jurnal");
    QTest::addColumn<bool>("storno");
    QTest::addColumn<bool>("cuCentre");
    QTest::addColumn<double>("curs");
    QTest::addColumn<int>("clasa");   // yC3.Ec, 0: no yC3 row

    QTest::newRow("no centre rows") << "OD" << false << false << 1.0 << 0;
    // A reversal changes the class in the JV journal: 153 here, against 152 for the plain note two
    // rows down.
    QTest::newRow("JV reversal with centres") << "JV" << true << true << 1.0 << 153;
    QTest::newRow("JC at rate 4.5") << "JC" << false << true << 4.5 << 150;
    // 100 x 4.98 is 498.00000000000006 as a double: the lines and centre rows keep 498.
    QTest::newRow("JV at rate 4.98") << "JV" << false << true << 4.98 << 152;
}

// Follows one note all the way: typed into the window, saved, compared table by table, then loaded
// into a new window. The amounts are typed in the note's currency and stored multiplied by the
// rate, so 100 at 4.5 is kept as 450 and has to come back as 100.
void TestZNoteConta::saveAndLoad()
{
    QFETCH(QString, jurnal);
    QFETCH(bool, storno);
    QFETCH(bool, cuCentre);
    QFETCH(double, curs);
    QFETCH(int, clasa);

    executa(QStringLiteral("INSERT INTO [Curs Valutar] (Data, EUR) VALUES ('2009-03-01', 4.5)"));
    zNoteConta &n = deschide(jurnal, storno);
    (*n.txt)(0)->setText(QStringLiteral("F 12"));
    (*n.txt)(1)->setText(QStringLiteral("Alfa SRL"));
    (*n.txt)(2)->setText(QStringLiteral("RO123"));
    if (curs != 1) {
        n.cmb->setListIndex(1);
        n.txtX->setValoare(curs);
    }
    n.LiniiConta->PuneLinie(QStringLiteral("6022"), QStringLiteral("Combustibil"), 0, 100, true);
    n.LiniiConta->PuneLinie(QStringLiteral("401"), QStringLiteral("Furnizori"), 100, 0, true);
    if (cuCentre) {
        n.RanduriCentre->Adauga(1, QString(), QStringLiteral("G1"), QStringLiteral("C1"), 1, 60, 0, 0, 1, 1, QString());
        n.RanduriCentre->Adauga(2, QString(), QStringLiteral("G1"), QStringLiteral("C2"), 2, 40, 0, 0, 1, 1, QString());
    }
    // Runs the save command directly, without passing through the end of the lines or its checks.
    n.cmd_Click(2);
    QVERIFY2(client_->mesaj().calls().isEmpty(), qPrintable(client_->mesaj().last().text));
    // A new note: saved, the window ready for the next one.
    QVERIFY(n.isLoaded());
    QCOMPARE(n.LiniiConta->Linii()->NumarElemente(), 0);
    // The reversal flag is cleared with the rest; otherwise the next note typed here would be
    // saved as a reversal too.
    QVERIFY(!n.StorneazaDocument);
    QCOMPARE(n.RanduriCentre->NumarElemente(), 0);
    // The key comes from the context if the save left one there, otherwise from the table, which
    // holds only this note. The number is 1 because init() has removed all earlier notes.
    const QString cheie = ModulSubrutine::Context().DocumentCurent.isEmpty()
                              ? valoare(QStringLiteral("SELECT MAX(IdDocument) FROM zConta_CapInregistrari")).toString()
                              : ModulSubrutine::Context().DocumentCurent;
    QCOMPARE(cheie, QStringLiteral("NOTA CONTABILA 1"));
    // Only JC and JV keep a partner. In OD the fiscal code is typed as well, but it must not be
    // stored, nor come back on loading.
    const bool cuTert = jurnal != QLatin1String("OD");
    QCOMPARE(randuri(QStringLiteral("SELECT Jurnal, NumarDocument, ExplicatieDoc, TipValuta, RataCurs, Storno, Validat"
                                    " FROM zConta_CapInregistrari")),
             QStringList{QStringLiteral("%1|F 12|%2|%3|%4|%5|0")
                             .arg(jurnal, cuTert ? QStringLiteral("Alfa SRL*RO123") : QStringLiteral("Alfa SRL"),
                                  curs == 1 ? QStringLiteral("ROL") : QStringLiteral("EUR"))
                             .arg(curs)
                             .arg(storno ? 1 : 0)});
    // arg() writes a double with six significant digits, so the expected text for 100 * 4.98 is
    // "498". A stored 498.00000000000006 would be read back with all its digits and fail the
    // comparison.
    QCOMPARE(randuri(QStringLiteral("SELECT Crt, Cont, TitluCont, Debit, Credit FROM zContaLinii_I ORDER BY Crt")),
             (QStringList{QStringLiteral("1|6022|Combustibil|%1|0").arg(100 * curs),
                          QStringLiteral("2|401|Furnizori|0|%1").arg(100 * curs)}));
    // One row per note, for the account with the centres, under the partner's name without the
    // fiscal code.
    QCOMPARE(randuri(QStringLiteral("SELECT Ec, Cont, Denumire FROM yC3")),
             clasa ? QStringList{QStringLiteral("%1|6022|Alfa SRL").arg(clasa)} : QStringList{});
    // Each centre row is stored twice, once with the code G1 and Tip 0 and once with the centre
    // itself and Tip 1, so two rows give four.
    QCOMPARE(valoare(QStringLiteral("SELECT COUNT(*) FROM YCR")).toInt(), cuCentre ? 4 : 0);
    if (cuCentre)
        QCOMPARE(randuri(QStringLiteral("SELECT CrtD, Crt, CodC, Valoare, Tip FROM YCR ORDER BY Crt, Tip")),
                 (QStringList{QStringLiteral("1|1|G1|%1|0").arg(60 * curs), QStringLiteral("1|1|C1|%1|1").arg(60 * curs),
                              QStringLiteral("1|2|G1|%1|0").arg(40 * curs), QStringLiteral("1|2|C2|%1|1").arg(40 * curs)}));

    // Loaded again: the header split back, the amounts in the note's currency, the centre rows.
    n.Unload();
    // Opened without the reversal flag, so the value checked below can only have come from the
    // stored note.
    zNoteConta &m = deschide(jurnal);
    ModulSubrutine::Context().DocumentCurent = cheie;
    ModulSubrutine::Context().InModificare = true;
    // dinSesiune() is called with no argument: the key and the edit flag reach it through the
    // context, which therefore has to be filled in before this call.
    m.Incarca(shell::DocumentDeschis::dinSesiune());
    QVERIFY(m.isLoaded());
    QCOMPARE((*m.txt)(1)->Text(), QStringLiteral("Alfa SRL"));
    QCOMPARE((*m.txt)(2)->Text(), cuTert ? QStringLiteral("RO123") : QString());
    QCOMPARE(m.txtX->Valoare(), curs);
    QCOMPARE(m.StorneazaDocument, storno);
    QCOMPARE(!m.Rosu->isHidden(), storno);
    // The line shows the amount in the note's currency again, 450 / 4.5 = 100, while the debit
    // total below it stays in lei at 450.
    QCOMPARE(m.LiniiConta->Linii()->Element(1)->Pret(), 100.0);
    QCOMPARE(m.lblDEbit->Valoare(), 100 * curs);
    QCOMPARE(m.RanduriCentre->NumarElemente(), cuCentre ? 2 : 0);
    if (cuCentre) {
        // Shows what each field of a centre row carries here: the group code in CodProdus, the
        // centre in DenumireProdus, the amount in Pret, the line number in Accize and the row's
        // own number in Cantitate.
        const auto *r = m.RanduriCentre->Element(2);
        QCOMPARE(r->CodProdus(), QStringLiteral("G1"));
        QCOMPARE(r->DenumireProdus(), QStringLiteral("C2"));
        QCOMPARE(r->Pret(), 40.0);
        QCOMPARE(int(r->Accize()), 1);
        QCOMPARE(r->Cantitate(), 2.0);
    }
}

// A new note saved leaves the window open for the next one: it starts from an empty grid with
// the date focused, and is stored as a note of its own, with its own lines only.
void TestZNoteConta::secondNoteInTheSameWindow()
{
    zNoteConta &n = deschide(QStringLiteral("OD"));
    // The next note starts on the screen of a freshly opened editor.
    const QMap<QString, QString> proaspat = fixtures::stareaControalelor(n.host());
    const QStringList conturi{QStringLiteral("6022"), QStringLiteral("5121")};
    // Two rounds in the same window with different debit accounts, so a line left over from the
    // first note would show up in the second.
    for (const QString &cont : conturi) {
        (*n.txt)(0)->setText(QStringLiteral("F ") + cont);
        (*n.txt)(1)->setText(QStringLiteral("Alfa SRL"));
        n.LiniiConta->PuneLinie(cont, QStringLiteral("Debit"), 0, 100, true);
        n.LiniiConta->PuneLinie(QStringLiteral("401"), QStringLiteral("Furnizori"), 100, 0, true);
        n.cmd_Click(2);
        QVERIFY(n.isLoaded());
        QVERIFY(aMdiAlba::instance().Enabled());
        QCOMPARE(n.LiniiConta->Linii()->NumarElemente(), 0);
        QVERIFY(n.frmAntet->isEnabled());
        QCOMPARE((*n.txt)(0)->Text(), QString());
        // The date must hold the focus, so that the next note can be typed without the mouse.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(n.Data.data()));
        // Both rounds are compared with the same first picture of the controls; an empty text
        // means no difference.
        const QString d = fixtures::deosebiri(proaspat, fixtures::stareaControalelor(n.host()));
        QVERIFY2(d.isEmpty(), qPrintable(d));
    }
    // Each note as "number:accounts in line order".
    QStringList note;
    for (const QString &rand : randuri(QStringLiteral("SELECT h.NumarDocument, l.Cont FROM zConta_CapInregistrari h"
                                                       " JOIN zContaLinii_I l ON l.Document = h.IdDocument"
                                                       " ORDER BY h.NumarDocument, l.Crt"))) {
        // The colon is part of the prefix, so a note whose number merely begins like another's is
        // not joined to it.
        const QString numar = rand.section(QLatin1Char('|'), 0, 0) + QLatin1Char(':');
        const QString cont = rand.section(QLatin1Char('|'), 1);
        if (!note.isEmpty() && note.last().startsWith(numar))
            note.last() += QLatin1Char(',') + cont;
        else
            note << numar + cont;
    }
    // Sorted by number as text, the second note, F 5121, comes before the first, F 6022.
    QCOMPARE(note, (QStringList{QStringLiteral("F 5121:5121,401"), QStringLiteral("F 6022:6022,401")}));
}

void TestZNoteConta::resaveReplacesTheNote()
{
    // A LinieNota lists the debit before the credit, the reverse of PuneLinie: 6022 has a debit of
    // 100, 401 a credit of 100.
    const QString veche = salveazaNota(QStringLiteral("JC"), false,
                                       {{1, "6022", "Combustibil", 100, 0}, {2, "401", "Furnizori", 0, 100}},
                                       {{1, 1, "G1", "C1", 100}});
    zNoteConta &n = deschide(QStringLiteral("JC"));
    ModulSubrutine::Context().DocumentCurent = veche;
    ModulSubrutine::Context().InModificare = true;
    n.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE((*n.txt)(1)->Text(), QStringLiteral("Nota"));
    QCOMPARE((*n.txt)(2)->Text(), QStringLiteral("RO9"));
    // In a grid line Pret holds the debit and Cantitate the credit. Both sides and the centre row
    // are raised to 120, so the note stays balanced and the centres still cover their line.
    n.LiniiConta->Linii()->Element(1)->setPret(120);
    n.LiniiConta->Linii()->Element(2)->setCantitate(120);
    n.RanduriCentre->Element(1)->setPret(120);
    n.cmd_Click(2);
    // Under the new key only; the window closed back to the browser.
    QVERIFY(!n.isLoaded());
    // A changed note is written under a new key while the old one still exists, hence 2, and the
    // old rows must be gone from all four tables, not only from the header.
    QCOMPARE(randuri(QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari")), QStringList{"NOTA CONTABILA 2"});
    QCOMPARE(randuri(QStringLiteral("SELECT DISTINCT Document FROM zContaLinii_I")), QStringList{"NOTA CONTABILA 2"});
    QCOMPARE(randuri(QStringLiteral("SELECT Document FROM yC3")), QStringList{"NOTA CONTABILA 2"});
    QCOMPARE(randuri(QStringLiteral("SELECT Document, Valoare FROM YCR WHERE Tip = 0")), QStringList{"NOTA CONTABILA 2|120"});
    // The old key no longer exists, so the context must not go on pointing to it.
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, QString());
    QCOMPARE(platform::forms::instance<zInregistrari>().TipGrid, 1);
}

// A stored note dated in a period closed since: Escape from its header offers the save menu past
// the header check, and the save refuses the date as that check does; the note stays stored.
void TestZNoteConta::noteOfAClosedPeriodIsNotSavedAgain()
{
    const QString veche = salveazaNota(QStringLiteral("JC"), false,
                                       {{1, "6022", "Combustibil", 100, 0}, {2, "401", "Furnizori", 0, 100}});
    // Set after the note is stored, since the case is a period closed later: the 12th now falls
    // before the 15th.
    puneValidarea(QStringLiteral("2009-03-15"));
    zNoteConta &n = deschide(QStringLiteral("JC"));
    ModulSubrutine::Context().DocumentCurent = veche;
    ModulSubrutine::Context().InModificare = true;
    n.Incarca(shell::DocumentDeschis::dinSesiune());
    int esc = vbKey::Escape;
    // The first argument is the index of the box, here the document number.
    n.txt_KeyDown(0, esc, 0);
    QVERIFY(!n.frmTip->isHidden());
    // These changes must not reach the database on the refused save, and must still be in the
    // window for the second one.
    n.LiniiConta->Linii()->Element(1)->setPret(120);
    n.LiniiConta->Linii()->Element(2)->setCantitate(120);
    n.cmd_Click(2);
    QVERIFY(n.isLoaded());
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QVERIFY(n.frmTip->isHidden());
    // The save menu gives way to the header, open again so that the date can be changed.
    QVERIFY(n.frmAntet->isEnabled());
    QCOMPARE(randuri(QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari")), QStringList{veche});
    QCOMPARE(randuri(QStringLiteral("SELECT Debit FROM zContaLinii_I WHERE Crt = 1")), QStringList{"100"});

    // Another date, after the closed period, goes through the header to the lines and saves.
    n.Data->setValue(QDate(2009, 3, 16));
    n.VerificaAntetul();
    QVERIFY(!n.frmAntet->isEnabled());
    n.cmd_Click(2);
    QVERIFY(!n.isLoaded());
    QCOMPARE(randuri(QStringLiteral("SELECT DataDocument FROM zConta_CapInregistrari")).size(), 1);
    // The 120 typed before the refusal is what gets stored, so nothing had to be entered twice.
    // The single header row above shows that the old copy was replaced.
    QCOMPARE(randuri(QStringLiteral("SELECT Debit FROM zContaLinii_I WHERE Crt = 1")), QStringList{"120"});
}

void TestZNoteConta::validatedMissingAndEmptyNotes()
{
    const QString cheie = salveazaNota(QStringLiteral("OD"), false, {{1, "6022", "X", 5, 0}, {2, "401", "Y", 0, 5}});
    // The mark is set in the table after saving, so the window meets a note that was validated
    // since.
    executa(QStringLiteral("UPDATE zConta_CapInregistrari SET Validat = 1"));
    zNoteConta &n = deschide(QStringLiteral("OD"));
    ModulSubrutine::Context().DocumentCurent = cheie;
    ModulSubrutine::Context().InModificare = true;
    n.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest Document nu poate fi modificat !"));
    QVERIFY(n.LiniiConta->DoarVizualizare());
    QVERIFY(!n.Data->isEnabled());
    QVERIFY((*n.txt)(0)->Locked());
    // On a note that is only shown, the save command just closes the window. An actual save would
    // have moved the note to a new key, and the key below is unchanged.
    n.cmd_Click(2);
    QVERIFY(!n.isLoaded());
    QCOMPARE(randuri(QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari")), QStringList{cheie});

    struct Caz {
        const char *cheie;
        const char *mesaj;
    };
    // GOL has a header but no lines; LIPSA has no row at all. The two must give different
    // messages, and in both cases the window closes and the browser comes back.
    executa(QStringLiteral("INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, DataDocument, RataCurs) VALUES"
                           " ('GOL', 'OD', '2009-03-01', 1)"));
    for (const Caz &c : {Caz{"LIPSA", "Acest document a fost sters!!"}, Caz{"GOL", "Acest document nu contine linii!!"}}) {
        // Without this, last() could still return the message of the previous case.
        client_->mesaj().clear();
        zNoteConta &m = deschide(QStringLiteral("OD"));
        ModulSubrutine::Context().DocumentCurent = QString::fromLatin1(c.cheie);
        ModulSubrutine::Context().InModificare = true;
        m.Incarca(shell::DocumentDeschis::dinSesiune());
        QCOMPARE(client_->mesaj().last().text, QString::fromLatin1(c.mesaj));
        QVERIFY(!m.isLoaded());
        QVERIFY(platform::forms::instance<zInregistrari>().isLoaded());
    }
}

void TestZNoteConta::failingSaveKeepsTheNote()
{
    const QString cheie = salveazaNota(QStringLiteral("OD"), false, {{1, "6022", "X", 5, 0}, {2, "401", "Y", 0, 5}});
    zNoteConta &n = deschide(QStringLiteral("OD"));
    ModulSubrutine::Context().DocumentCurent = cheie;
    ModulSubrutine::Context().InModificare = true;
    n.Incarca(shell::DocumentDeschis::dinSesiune());
    // An explanation the server refuses (more than 50 characters): nothing changes.
    (*n.txt)(1)->setText(QString(60, QLatin1Char('x')));
    // Gives the refused save a centre row to write besides the header and the lines.
    n.RanduriCentre->Adauga(1, QString(), QStringLiteral("G"), QStringLiteral("C"), 1, 5, 0, 0, 1, 1, QString());
    n.cmd_Click(2);
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Eroare"));
    QVERIFY(n.isLoaded());
    // The note stays the current document, so the user can shorten the text and save again.
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, cheie);
    // A save puts the note under a new key and removes the old one. Finding the old key with its
    // old text, and still two lines, shows that no part of the replacement has remained.
    QCOMPARE(randuri(QStringLiteral("SELECT IdDocument, ExplicatieDoc FROM zConta_CapInregistrari")),
             QStringList{cheie + QStringLiteral("|Nota*RO9")});
    QCOMPARE(valoare(QStringLiteral("SELECT COUNT(*) FROM zContaLinii_I")).toInt(), 2);
    QCOMPARE(valoare(QStringLiteral("SELECT COUNT(*) FROM yC3")).toInt(), 0);
}

void TestZNoteConta::noteGoneMeanwhileIsNotSavedAgain()
{
    // Both computers opened the same note; the other one saved it first (its header now stands
    // under a new key), or deleted it from the journal list. Saving here would make a second copy
    // of the note, or bring a deleted one back: the save is refused and nothing is written.
    struct Caz {
        const char *nume;
        bool salvataAiurea;
    };
    for (const Caz &c : {Caz{"saved elsewhere", true}, Caz{"deleted elsewhere", false}}) {
        // init() runs once for the whole test, so the second case has to clear the first one's
        // note here.
        executa(QStringLiteral("DELETE FROM zConta_CapInregistrari"));
        const QString cheie = salveazaNota(QStringLiteral("OD"), false, {{1, "6022", "X", 5, 0}, {2, "401", "Y", 0, 5}},
                                           {{1, 1, "G1", "C1", 5}});
        zNoteConta &n = deschide(QStringLiteral("OD"));
        ModulSubrutine::Context().DocumentCurent = cheie;
        ModulSubrutine::Context().InModificare = true;
        n.Incarca(shell::DocumentDeschis::dinSesiune());
        // A second connection to the same server plays the other computer.
        platform::db::Legatura alta;
        alta.Open(client_->connectionString());
        // The keys that must be left at the end: the other computer's new one in the first case,
        // none in the second.
        QStringList ramase;
        if (c.salvataAiurea) {
            accounting::NotaDeSalvat nota;
            nota.jurnal = QStringLiteral("OD");
            nota.data = QDate(2009, 3, 12);
            nota.explicatie = QStringLiteral("Alt calculator");
            nota.linii = {{1, QStringLiteral("6022"), QStringLiteral("X"), 7, 0}, {2, QStringLiteral("401"), QStringLiteral("Y"), 0, 7}};
            // Naming the old key makes this save a replacement: the note now stands under the
            // returned key, and the one held by the window no longer exists.
            nota.cheieVeche = cheie;
            ramase << accounting::SalveazaNota(alta, nota);
        } else {
            alta.Execute(QStringLiteral("DELETE FROM zConta_CapInregistrari WHERE IdDocument = ?"), {cheie});
        }
        alta.Close();
        client_->mesaj().clear();
        n.cmd_Click(2);
        QVERIFY2(!client_->mesaj().calls().isEmpty(), c.nume);
        QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest document a fost sters!!"));
        QCOMPARE(client_->mesaj().last().title, QStringLiteral("Inregistrare Stearsa"));
        QVERIFY2(n.isLoaded(), c.nume);
        QCOMPARE(randuri(QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari")), ramase);
        // Two lines for each note left, so 2 or 0. The zero also shows that deleting a header
        // takes its lines with it.
        QCOMPARE(valoare(QStringLiteral("SELECT COUNT(*) FROM zContaLinii_I")).toInt(), ramase.size() * 2);
        QCOMPARE(valoare(QStringLiteral("SELECT COUNT(*) FROM yC3")).toInt(), 0);
        // The window stayed open after the refusal, so it is closed by command before the next
        // case loads another note.
        n.cmd_Click(3);
        QVERIFY(!n.isLoaded());
    }
}

void TestZNoteConta::concurrentSavesKeepTheirOwnLines()
{
    // Two computers' connections on one server, their saves interleaved.
    platform::db::Legatura alta;
    alta.Open(client_->connectionString());
    QStringList chei;
    // Even turns save on the client's connection, odd ones on the other. Note i gets i + 1 lines,
    // all on account 60i, so both the count and the account tell whose lines they are.
    for (int i = 0; i < 6; ++i) {
        accounting::NotaDeSalvat nota;
        nota.jurnal = QStringLiteral("OD");
        nota.data = QDate(2009, 3, 12);
        nota.explicatie = QStringLiteral("PC%1").arg(i % 2 + 1);
        for (int l = 1; l <= i + 1; ++l)
            nota.linii << accounting::LinieNota{l, QStringLiteral("60%1").arg(i), nota.explicatie, 1, 1};
        chei << accounting::SalveazaNota(i % 2 ? alta : client_->legatura(), nota);
    }
    // A set drops duplicates, so six entries mean that no two saves were given the same key.
    QCOMPARE(QSet<QString>(chei.begin(), chei.end()).size(), 6);
    // When the lowest and the highest account are equal, no line of another note has slipped in.
    // Note 3, for example, must read "4|603|603".
    for (int i = 0; i < 6; ++i)
        QCOMPARE(randuri(QStringLiteral("SELECT COUNT(*), MIN(Cont), MAX(Cont) FROM zContaLinii_I WHERE Document = ?"),
                         {chei.at(i)}),
                 QStringList{QStringLiteral("%1|60%2|60%2").arg(i + 1).arg(i)});
}

// ---- print ---------------------------------------------------------------------------------------

void TestZNoteConta::printEntries_data()
{
    QTest::addColumn<QStringList>("linii");        // "account:debit:credit"
    QTest::addColumn<QStringList>("fereastra");    // entries "debit>credit=amount/expl"
    QTest::addColumn<QString>("tipFereastra");
    QTest::addColumn<int>("randuriBrowser");
    QTest::addColumn<QString>("tipBrowser");

    // The same note is printed in two ways, and the type can differ between them: the window sends
    // INTRARE here and the browser IESIRE.
    QTest::newRow("two lines, debit first") << QStringList{"6022:100:0", "401:0:100"} << QStringList{"6022>401=100/L1"}
                                            << "INTRARE" << 1 << "IESIRE";
    // The only debit is set against each credit in turn, with the credit's amount and the
    // explanation of the debit line.
    QTest::newRow("one debit, three credits")
        << QStringList{"6022:90:0", "401:0:30", "462:0:30", "5311:0:30"}
        << QStringList{"6022>401=30/L1", "6022>462=30/L1", "6022>5311=30/L1"} << "INTRARE" << 3 << "INTRARE";
    // Neither side has a single line to pair the others with, so each line is printed against its
    // own account, with no explanation.
    QTest::newRow("two and two") << QStringList{"6022:50:0", "6023:50:0", "401:0:50", "462:0:50"}
                                 << QStringList{"6022>6022=50/", "6023>6023=50/", "401>401=50/", "462>462=50/"}
                                 << "IESIRE" << 4 << "INTRARE";
    // The credit of 40 is on the same account as the single debit and would pair 6022 with itself.
    // It is left out, so 60 of the 100 is printed.
    QTest::newRow("a line with the single line's account")
        << QStringList{"6022:100:0", "401:0:60", "6022:0:40"} << QStringList{"6022>401=60/L1"} << "INTRARE" << 1
        << "INTRARE";
}

void TestZNoteConta::printEntries()
{
    QFETCH(QStringList, linii);
    QFETCH(QStringList, fereastra);
    QFETCH(QString, tipFereastra);
    QFETCH(int, randuriBrowser);
    QFETCH(QString, tipBrowser);

    // Has to exist before the print, since it records the calls made from then on.
    platform::reports::RecordingReportFactory inregistrare;
    zNoteConta &n = deschide(QStringLiteral("OD"));
    (*n.txt)(0)->setText(QStringLiteral("5"));
    (*n.txt)(1)->setText(QStringLiteral("Nota"));
    QList<accounting::LinieNota> deSalvat;
    int crt = 0;
    for (const QString &l : linii) {
        const QStringList p = l.split(QLatin1Char(':'));
        ++crt;
        // The same line is built for both sides of the test, with the amounts in opposite order:
        // PuneLinie takes the credit first, LinieNota the debit first. The data row "6022:100:0"
        // is account, debit, credit.
        n.LiniiConta->PuneLinie(p[0], QStringLiteral("L%1").arg(crt), p[2].toDouble(), p[1].toDouble(), true);
        deSalvat << accounting::LinieNota{crt, p[0], QStringLiteral("L%1").arg(crt), p[1].toDouble(), p[2].toDouble()};
    }
    n.TiparesteNota(false);
    QCOMPARE(inregistrare.apeluri.size(), 1);
    const auto &apel = inregistrare.apeluri.first();
    QCOMPARE(apel.clasa, QStringLiteral("RaportMonografie"));
    QCOMPARE(apel.metoda, QStringLiteral("Apel"));
    QCOMPARE(apel.argumente.size(), 6);
    QCOMPARE(apel.argumente.at(1).toString(), tipFereastra);
    QCOMPARE(apel.argumente.at(2).toBool(), false);
    QCOMPARE(apel.argumente.at(3).toString(), QStringLiteral("ROL"));
    QStringList intrari;
    // value(0) gives an empty recordset when none was passed, so the comparison fails with a
    // readable difference instead of an index error. Columns 3 to 6 are the debit account, the
    // credit account, the amount and the explanation.
    for (const QVariantList &r : apel.recordseturi.value(0).randuri)
        intrari << QStringLiteral("%1>%2=%3/%4")
                       .arg(r.value(3).toString().trimmed(), r.value(4).toString().trimmed())
                       .arg(r.value(5).toDouble())
                       .arg(r.value(6).toString().trimmed());
    QCOMPARE(intrari, fereastra);
    if (!apel.recordseturi.value(0).randuri.isEmpty()) {
        // The typed note carries the session's date, written with dashes, and its number and name
        // joined as "5 - Nota".
        QCOMPARE(apel.recordseturi.value(0).randuri.first().value(0).toString().trimmed(), QStringLiteral("10-03-2009"));
        QCOMPARE(apel.recordseturi.value(0).randuri.first().value(1).toString().trimmed(), QStringLiteral("5 - Nota"));
    }

    // The same note stored, previewed from the browser's current row.
    const QString cheie = salveazaNota(QStringLiteral("OD"), false, deSalvat);
    // Forgets the window's print, so that the count of one below refers to the browser's call
    // alone.
    inregistrare.goleste();
    accounting::VizualizeazaNota(client_->legatura(), cheie);
    QCOMPARE(inregistrare.apeluri.size(), 1);
    const auto &b = inregistrare.apeluri.first();
    QCOMPARE(b.argumente.at(1).toString(), tipBrowser);
    QCOMPARE(b.argumente.at(2).toBool(), false);
    QCOMPARE(b.recordseturi.value(0).randuri.size(), randuriBrowser);
    // The stored note has the date given by salveazaNota, the 12th, and the browser writes it with
    // slashes, not with the dashes of the window.
    QCOMPARE(b.recordseturi.value(0).randuri.first().value(0).toString(), QStringLiteral("12/03/2009"));
}

// Builds the application object that the widgets need and runs the tests. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestZNoteConta)
#include "tst_znoteconta.moc"
