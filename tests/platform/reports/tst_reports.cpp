// The report registry and the menu's placeholder components: creation by class name, calls by
// method name with their argument lists checked, the recording sink, and the PDF the layout
// engine writes (read back with pdftotext).
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/forma.h"
#include "platform/os/eroare.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportmeniu.h"
#include "platform/reports/reportfactory.h"

#include <QDate>
#include <QDir>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform::reports;

namespace {

// Returns the laid-out text of the whole PDF, with a form feed after each page, which the
// page-splitting test relies on. It is empty when pdftotext cannot start.
QString textPdf(const QString &cale)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Marks an argument position the caller left out. The position still takes its place in the list,
// so the arguments after it keep their index.
QVariant omis() { return QVariant::fromValue(Omitted{}); }

}  // namespace

class TestReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyMenuClassIsRegistered();
    void callChecks_data();
    void callChecks();
    void placeholderWritesTitleAndValues();
    void longTableRepeatsItsHeaderOnEveryPage();
    void recordingSinkKeepsArgumentsAndRecordsets();
    void scriptedFailures();
    void printThatDoesNotGoOut_data();
    void printThatDoesNotGoOut();
    void thePreviewTurnsItsPagesByKeys();
    void thePreviewKeepsItsKeysFromABusyScreen();

private:
    // Passed to the reports by address; these tests never open it, since they look only at how the
    // argument is recognised and carried along.
    platform::db::Legatura legatura_;
    // Shared by the tests that write PDFs; it is removed together with the test object, after the
    // last of them.
    QTemporaryDir folder_;
};

void TestReports::initTestCase()
{
    // Qt Test runs initTestCase before the other slots, so the standard registry is filled by the
    // time they create reports by name.
    registerMenuReports();
    QVERIFY(folder_.isValid());
}

void TestReports::everyMenuClassIsRegistered()
{
    // A class added to or removed from the menu list changes this count, so the number has to be
    // updated along with the list.
    QCOMPARE(rapoarteMeniu().size(), 55);
    for (const DefinitieRaportMeniu &d : rapoarteMeniu()) {
        auto c = ReportFactory::standard().create(QLatin1String(d.clasa));
        QCOMPARE(c->className(), QLatin1String(d.clasa));
    }
    // A name that was not registered must raise 429 rather than return an empty pointer.
    try {
        ReportFactory::standard().create(QStringLiteral("RaportInexistent"));
        QFAIL("an unknown class was created");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, 429);
    }
}

void TestReports::callChecks_data()
{
    QTest::addColumn<QString>("clasa");
    QTest::addColumn<QString>("metoda");
    QTest::addColumn<QVariantList>("argumente");
    QTest::addColumn<int>("eroare");   // 0: accepted

    // The argument wraps the address of a member, which stays valid while the rows are in use.
    const QVariant conn = argumentLegatura(&legatura_);
    const QVariant data = QDate(2009, 3, 31);
    const QVariant prefix = QStringLiteral("ALFA_2009.dbo.");
    QTest::newRow("list I accepted") << "RaportEvidentaTva" << "Apel"
                                     << QVariantList{QStringLiteral("Jurnal Cumparari"), conn, data, 7, prefix} << 0;
    QTest::newRow("method by name, any case") << "RaportEvidentaTva" << "apel"
                                              << QVariantList{QStringLiteral("x"), conn, data, 7, prefix} << 0;
    // Eight positions with the fifth and sixth omitted: the omitted ones count towards the length,
    // so this is accepted and not taken for a list that is too short.
    QTest::newRow("list E with omitted positions")
        << "RaportIstoricPartener" << "Apel"
        << QVariantList{QStringLiteral("Cartela Client"), conn, data, prefix, omis(), omis(), 7, QStringLiteral("/opt")} << 0;
    QTest::newRow("unknown method 438") << "RaportEvidentaTva" << "Incarca"
                                        << QVariantList{QStringLiteral("x"), conn, data, 7, prefix} << 438;
    // Four values where the accepted rows for the same method pass five, with the prefix missing
    // at the end.
    QTest::newRow("one argument short 450") << "RaportEvidentaTva" << "Apel"
                                            << QVariantList{QStringLiteral("x"), conn, data, 7} << 450;
    // The count is right here, so only the check of each position's kind can raise the 13: a text
    // stands where the number goes, and the other way round.
    QTest::newRow("id and prefix swapped 13") << "RaportEvidentaTva" << "Apel"
                                              << QVariantList{QStringLiteral("x"), conn, data, prefix, 7} << 13;
    QTest::newRow("connection text where the connection goes 13")
        << "RaportDisponibil" << "Apel" << QVariantList{QStringLiteral("Data Source=x"), data, prefix, 7} << 13;
    // The integer 0 is not accepted in place of false, although a QVariant could convert it.
    QTest::newRow("flag must be a flag 13") << "RaportSolduriParteneri" << "Incarca"
                                            << QVariantList{conn, 0, data, prefix} << 13;
}

void TestReports::callChecks()
{
    QFETCH(QString, clasa);
    QFETCH(QString, metoda);
    QFETCH(QVariantList, argumente);
    QFETCH(int, eroare);
    // Accepted calls go on to run the report, so its output is sent nowhere; this test is about
    // the argument checks alone.
    Randare::setDestinatie(Destinatie::Nicaieri);
    // Stays 0 when nothing is raised, which is the value the accepted rows expect.
    int primit = 0;
    try {
        ReportFactory::standard().createAndCall(clasa, metoda, argumente);
    } catch (const platform::Eroare &e) {
        primit = e.Numar;
    }
    // Restored before the comparison because QCOMPARE leaves the method on a mismatch, and the
    // static setting would then carry over to the following tests.
    Randare::setDestinatie(Destinatie::Automat);
    QCOMPARE(primit, eroare);
}

void TestReports::placeholderWritesTitleAndValues()
{
    // Headless, the preview becomes a PDF in the output folder.
    Randare::setFolderIesire(folder_.path());
    // The connection text carries a password on purpose: the checks below want the catalogue name
    // printed and the password absent from the page.
    QVariantList args{QStringLiteral("Data Source=/srv/x;Initial Catalog=ALFA_2009;Password=secret"),
                      QDate(2009, 3, 31), QStringLiteral("ALFA_2009.dbo.")};
    ReportFactory::standard().createAndCall(QStringLiteral("RaportDesfasuratorLivrari"), QStringLiteral("Incarca"), args);
    const QString cale = Randare::ultimulFisier();
    QVERIFY(cale.startsWith(folder_.path()));
    // Only the start of the file name is fixed: the class name and a dash. What follows is left
    // open.
    QVERIFY(QFileInfo(cale).fileName().startsWith(QStringLiteral("RaportDesfasuratorLivrari-")));
    const QString text = textPdf(cale);
    QVERIFY2(text.contains(QStringLiteral("Desfasurator livrari")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("31/03/2009")));
    QVERIFY(text.contains(QStringLiteral("ALFA_2009.dbo.")));
    QVERIFY(text.contains(QStringLiteral("Initial Catalog=ALFA_2009")));
    QVERIFY(!text.contains(QStringLiteral("secret")));
    QVERIFY(text.contains(QStringLiteral("nu are inca continut")));
    // The notice reads whole from the left margin, not squeezed right-aligned into the narrow
    // value column of a total, where the start of it was cut off the page.
    QProcess p;
    // With -bbox pdftotext writes each word with its coordinates instead of plain text, which
    // makes it possible to check where on the page the notice begins.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), cale, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Gives the first captured number of the pattern, or -1 when nothing matches, so that a
    // missing word cannot be mistaken for one at the left edge, position 0.
    const auto stanga = [&](const QString &re) {
        const auto m = QRegularExpression(re).match(html);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    const double latime = stanga(QStringLiteral("<page width=\"([0-9.]+)\""));
    const double acest = stanga(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>Acest</word>"));
    // The notice's first word must start in the left quarter of the page: on a page 600 units
    // wide, before 150. The first two conditions reject the -1 of a pattern that was not found.
    QVERIFY2(latime > 0 && acest >= 0 && acest < latime / 4, qPrintable(html));
}

void TestReports::longTableRepeatsItsHeaderOnEveryPage()
{
    DocumentRaport d;
    d.titlu = QStringLiteral("Lista lunga");
    d.coloane = {QStringLiteral("Cod"), QStringLiteral("Denumire")};
    // Two hundred rows are enough to need at least three pages, so there is a middle page as well
    // as a first and a last one to check for the header.
    for (int i = 1; i <= 200; ++i)
        d.linii << QStringList{QStringLiteral("P%1").arg(i), QStringLiteral("Produs %1").arg(i)};
    d.totaluri << qMakePair(QStringLiteral("Total"), QStringLiteral("200"));
    const QString cale = QDir(folder_.path()).filePath(QStringLiteral("lung.pdf"));
    Randare::scriePdf(d, cale);
    // A form feed also follows the last page, so the split leaves an empty piece at the end;
    // skipping it keeps n equal to the number of pages.
    const QStringList pagini = textPdf(cale).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    const int n = int(pagini.size());
    QVERIFY2(n >= 3, qPrintable(QString::number(n)));
    for (int p = 0; p < n; ++p) {
        QVERIFY(pagini.at(p).contains(QStringLiteral("Denumire")));
        // The footer gives the page number and the total, so the total has to be known when the
        // first page is drawn: with three pages, the first reads "Pagina 1 din 3".
        QVERIFY(pagini.at(p).contains(QStringLiteral("Pagina %1 din %2").arg(p + 1).arg(n)));
    }
    // The last row and the total share the final page, so no row is lost at a page break and the
    // total follows the table.
    QVERIFY(pagini.last().contains(QStringLiteral("P200")));
    QVERIFY(pagini.last().contains(QStringLiteral("Total")));
}

void TestReports::recordingSinkKeepsArgumentsAndRecordsets()
{
    RecordingReportFactory sink;
    // Constructing the sink is enough to make it the standard factory, so code that asks for
    // ReportFactory::standard() reaches it without being told.
    QCOMPARE(&ReportFactory::standard(), static_cast<ReportFactory *>(&sink));
    auto rs = std::make_shared<platform::db::Recordset>();
    rs->Fields().Append(QStringLiteral("Cod"), platform::db::adVarWChar, 20);
    rs->Open();
    rs->AddNew();
    rs->Fields(0).setValue(QStringLiteral("A"));
    rs->Update();
    rs->AddNew();
    rs->Fields(0).setValue(QStringLiteral("B"));
    rs->Update();   // left on its last row, as in-memory sets are

    QVariantList args{QStringLiteral("Cartela Client"), argumentLegatura(&legatura_), QDate(2009, 1, 1),
                      QStringLiteral("ALFA_2009.dbo."), omis(), omis(), 7, QStringLiteral("/opt")};
    sink.createAndCall(QStringLiteral("RaportIstoricPartener"), QStringLiteral("Apel"), args);
    QCOMPARE(sink.creari, QStringList{QStringLiteral("RaportIstoricPartener")});
    QCOMPARE(sink.apeluri.size(), 1);
    const ApelInregistrat &a = sink.apeluri.first();
    QCOMPARE(a.argumente.size(), 8);
    // omise runs parallel to argumente: true at positions 4 and 5, where omis() was passed, and
    // false at the other six.
    QCOMPARE(a.omise, (QList<bool>{false, false, false, false, true, true, false, false}));
    // The connection must come back as the same object, so pointers are compared.
    QCOMPARE(legaturaDin(a.argumente.at(1)), &legatura_);
    QVERIFY(Randare::ultimulFisier().isEmpty());   // the sink draws nothing

    // A recordset argument is copied from its first row, whatever row it was handed on.
    QVariantList cuRecordset{QVariant::fromValue(rs)};
    // The error is tolerated, not required: what matters is that the call reaches the record
    // before or despite the argument check.
    try {
        sink.createAndCall(QStringLiteral("RaportFormulareLibere"), QStringLiteral("AvizView"), cuRecordset);
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, 13);   // a folder text was expected; the call is recorded all the same
    }
    // value(0) gives an empty copy when no record set was kept, so the comparisons below fail
    // cleanly instead of reading out of range.
    const RecordsetCopiat r = sink.apeluri.last().recordseturi.value(0);
    QCOMPARE(r.campuri, QStringList{QStringLiteral("Cod")});
    // Both rows are present and A comes first, although the set was handed over standing on B; a
    // copy begun at the current row would hold B alone.
    QCOMPARE(r.randuri.size(), 2);
    QCOMPARE(r.randuri.first().first().toString(), QStringLiteral("A"));
}

void TestReports::scriptedFailures()
{
    RecordingReportFactory sink;
    // The two kinds of failure are separate: failCreate stops the report from being created, while
    // failCall lets it be created and raises the given number and text from the named method.
    sink.failCreate(QStringLiteral("RaportDisponibil"));
    sink.failCall(QStringLiteral("RaportAngajati"), QStringLiteral("Apel"), 5, QStringLiteral("Eroare in raport"));
    QVariantList a{argumentLegatura(&legatura_), QDate(2009, 1, 1), QStringLiteral("ALFA_2009.dbo."), 7};
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, sink.createAndCall(QStringLiteral("RaportDisponibil"), QStringLiteral("Apel"), a));
    QVariantList b{argumentLegatura(&legatura_), QDate(2009, 1, 1), QStringLiteral("ALFA"), 7};
    try {
        sink.createAndCall(QStringLiteral("RaportAngajati"), QStringLiteral("Apel"), b);
        QFAIL("the scripted failure did not raise");
    } catch (const platform::Eroare &e) {
        // Number and description must arrive unchanged, since a caller may show the one and decide
        // on the other.
        QCOMPARE(e.Numar, 5);
        QCOMPARE(e.Descriere, QStringLiteral("Eroare in raport"));
    }
}

// A print the printer does not take is reported as such, to the caller and to the program's
// handler; a preview and a PDF are not prints that can be refused.
void TestReports::printThatDoesNotGoOut_data()
{
    // The destination travels as an int and is cast back to Destinatie in the test. iesit is the
    // expected return value of arata.
    QTest::addColumn<int>("destinatie");
    QTest::addColumn<bool>("tipareste");
    QTest::addColumn<bool>("folderBun");
    QTest::addColumn<bool>("iesit");
    QTest::newRow("print, no printer") << int(Destinatie::FaraImprimanta) << true << true << false;
    // Same destination as the row above, but with tipareste false nothing is sent to a printer, so
    // the missing printer does not count as a refusal.
    QTest::newRow("preview, no printer") << int(Destinatie::FaraImprimanta) << false << true << true;
    QTest::newRow("print to PDF") << int(Destinatie::Pdf) << true << true << true;
    QTest::newRow("print to a PDF that cannot be written") << int(Destinatie::Pdf) << true << false << false;
}

void TestReports::printThatDoesNotGoOut()
{
    QFETCH(int, destinatie);
    QFETCH(bool, tipareste);
    QFETCH(bool, folderBun);
    QFETCH(bool, iesit);
    DocumentRaport d;
    d.titlu = QStringLiteral("Factura");
    QStringList refuzate;
    // The handler notes the class name of each refused print. It holds a reference to the local
    // refuzate, so it must be removed before this method ends.
    Randare::setLaTiparireRefuzata([&refuzate](const DocumentRaport &, const QString &clasa) { refuzate << clasa; });
    Randare::setDestinatie(Destinatie(destinatie));
    // A file where the folder should be: nothing can be written under it.
    Randare::setFolderIesire(folderBun ? folder_.path() : QStringLiteral("/dev/null/rapoarte"));
    // Stays false when arata raises, which matches the false that the unwritable row expects.
    bool intors = false;
    try {
        intors = Randare::arata(d, QStringLiteral("RaportDocumentFiscal"), tipareste);
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, 75);
    }
    // Both settings are static, so they are reset ahead of the comparisons, which leave the method
    // on the first mismatch.
    Randare::setDestinatie(Destinatie::Automat);
    Randare::setLaTiparireRefuzata({});
    QCOMPARE(intors, iesit);
    // Only the print without a printer calls the handler. For the unwritable folder folderBun is
    // false, so the list must be empty: that failure is reported as error 75 and not as a refusal.
    QCOMPARE(refuzate, folderBun && !iesit ? QStringList{QStringLiteral("RaportDocumentFiscal")} : QStringList{});
}

// A keyboard user reaches every page of a long document in the preview window, from its pages
// or from its boxes (where Ctrl+Home and Ctrl+End stay the text's own keys).
void TestReports::thePreviewTurnsItsPagesByKeys()
{
    QPrinter printer;
    QPrintPreviewDialog previzualizare(&printer);
    // The dialog has no content of its own and asks for it through this signal. A new page is
    // started before pages 2 and 3 only, as one before page 1 would leave a blank sheet and make
    // four.
    QObject::connect(&previzualizare, &QPrintPreviewDialog::paintRequested, [](QPrinter *p) {
        QPainter painter(p);
        for (int pagina = 1; pagina <= 3; ++pagina) {
            if (pagina > 1)
                p->newPage();
            painter.drawText(100, 100, QString::number(pagina));
        }
    });
    Randare::tastePrevizualizare(previzualizare);
    previzualizare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&previzualizare));
    auto *pagini = previzualizare.findChild<QPrintPreviewWidget *>();
    QVERIFY(pagini);
    // Retried for a while, because the preview may not have laid out its pages at the moment the
    // window appears.
    QTRY_COMPARE(pagini->pageCount(), 3);
    // The page box is the one that takes whole numbers (the zoom box takes a percentage).
    QLineEdit *casetaPagina = nullptr;
    for (auto *caseta : previzualizare.findChildren<QLineEdit *>())
        if (qobject_cast<const QIntValidator *>(caseta->validator()))
            casetaPagina = caseta;
    QVERIFY(casetaPagina);
    // The steps run in order and each starts from the page the previous one left. From page 1 they
    // give 2, 3, 3, 2, 1, 1, 3; the repeated 3 and 1 show that turning past either end stays on
    // that page.
    const struct {
        QWidget *focus;
        QKeyCombination tasta;
        int pagina;
    } pasi[] = {
        {pagini, Qt::Key_PageDown, 2},
        {casetaPagina, Qt::Key_PageDown, 3},
        {pagini, Qt::Key_PageDown, 3},
        {casetaPagina, Qt::Key_PageUp, 2},
        {pagini, Qt::CTRL | Qt::Key_Home, 1},
        {pagini, Qt::Key_PageUp, 1},
        {pagini, Qt::CTRL | Qt::Key_End, 3},
    };
    for (const auto &pas : pasi) {
        // Focus is moved at each step, because the keys must work both from the page view and from
        // the page box.
        pas.focus->setFocus();
        QTest::keyClick(pas.focus, pas.tasta.key(), pas.tasta.keyboardModifiers());
        QTRY_COMPARE(pagini->currentPage(), pas.pagina);
        // The window's page box names the page shown.
        QCOMPARE(casetaPagina->text(), QString::number(pas.pagina));
    }
}

namespace {
// A screen busy behind its preview: its key preview swallows every key (as the document list
// does while it shows a document) and logs it.
class EcranOcupat : public platform::forms::Forma {
public:
    EcranOcupat() : Forma(QStringLiteral("EcranOcupat")) {}
    // A QPointer turns null when the widget is destroyed with its host, so it never dangles.
    QPointer<QWidget> grila;
    QStringList taste;
    // The key is logged before it is zeroed. KeyCode is passed by reference, and setting it to 0
    // tells the caller that the key has been used up.
    void Form_KeyDown(int &KeyCode, int) override
    {
        taste << QString::number(KeyCode);
        KeyCode = 0;
    }

protected:
    void createControls(QWidget *host) override
    {
        host->resize(400, 300);
        // Lets the screen see keys ahead of its controls. Without it Form_KeyDown could stay
        // silent for reasons unrelated to the preview, and the empty log would prove little.
        setKeyPreview(true);
        grila = new QWidget(host);
        grila->setGeometry(10, 10, 200, 100);
    }
};
}  // namespace

// A preview owned by a widget of a screen takes its own keys: Escape closes it even while the
// screen behind swallows every key, and the screen hears none of them.
void TestReports::thePreviewKeepsItsKeysFromABusyScreen()
{
    EcranOcupat ecran;
    // Load has to come before the dialog is built, because grila, the dialog's parent, is created
    // with the screen's controls.
    ecran.Load();
    QVERIFY(platform::forms::showActive(ecran.host()));
    QPrinter printer;
    QPrintPreviewDialog previzualizare(&printer, ecran.grila);
    Randare::tastePrevizualizare(previzualizare);
    previzualizare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&previzualizare));
    auto *pagini = previzualizare.findChild<QPrintPreviewWidget *>();
    QVERIFY(pagini);
    // The key goes to the page view inside the dialog, where a user's focus would be, and not to
    // the dialog directly.
    pagini->setFocus();
    QTest::keyClick(pagini, Qt::Key_Escape);
    QTRY_VERIFY(!previzualizare.isVisible());
    // Rejected is the result of a dialog dismissed by Escape, which tells this closing apart from
    // one that accepted it.
    QCOMPARE(previzualizare.result(), int(QDialog::Rejected));
    // An empty log shows that Escape was not even offered to the screen; a closed window alone
    // would not prove that.
    QCOMPARE(ecran.taste, QStringList{});
    ecran.Unload();
}

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
