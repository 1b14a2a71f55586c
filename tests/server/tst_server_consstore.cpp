// ConsStore: what a custody or consignment invoice (or its return) may book while its lines
// are entered, called as the line grid and the custody pick call it.
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"

#include <QtTest>

using namespace platform::db;

namespace {

// Calls the stored procedure ConsStore against a test database and compares both the quantity it
// grants and the rows it leaves in Prod. Each case starts from the same small set of custody and
// consignment documents, which init rebuilds on a new connection. A case may add bookings, fills a
// Rezervare, and passes it to apelConsStore, which returns the granted quantity. The bookings and
// the Custodie or Consign view are then read over the same connection, so the reply, the stored
// rows and the remaining stock must agree.
struct Rezervare {
    bool schimbare = false;
    QString document;
    QString tert;
    QString produs;
    bool consignatie = false;
    int crt = 0;
    int ec = 72;
    int dep = 3;
    double nou = 0;
    // No case sets this, so 0 is sent even when the line already holds a booking of 3; the
    // expected grants hold regardless.
    double vechi = 0;
};

// Sends the whole reservation as one procedure call and returns the quantity granted. An error
// raised by the call is not caught here, which unknownClassIsRefused relies on.
double apelConsStore(Legatura &l, const Rezervare &r)
{
    Comanda c(&l);
    c.setCommandText(QStringLiteral("ConsStore"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    p.Append(c.CreateParameter(QStringLiteral("Tip"), adBoolean, adParamInput, 0, r.schimbare));
    p.Append(c.CreateParameter(QStringLiteral("Document"), adVarWChar, adParamInput, 50, r.document));
    p.Append(c.CreateParameter(QStringLiteral("Tert"), adVarWChar, adParamInput, 50, r.tert));
    p.Append(c.CreateParameter(QStringLiteral("CodProdus"), adVarWChar, adParamInput, 50, r.produs));
    p.Append(c.CreateParameter(QStringLiteral("TipC"), adBoolean, adParamInput, 0, r.consignatie));
    p.Append(c.CreateParameter(QStringLiteral("Crt"), adInteger, adParamInput, 0, r.crt));
    p.Append(c.CreateParameter(QStringLiteral("ec"), adInteger, adParamInput, 0, r.ec));
    p.Append(c.CreateParameter(QStringLiteral("Denumire"), adVarWChar, adParamInput, 50, QStringLiteral("Produs")));
    p.Append(c.CreateParameter(QStringLiteral("Discount"), adDouble, adParamInput, 0, 0.0));
    p.Append(c.CreateParameter(QStringLiteral("Tva"), adDouble, adParamInput, 0, 19.0));
    p.Append(c.CreateParameter(QStringLiteral("Pret"), adDouble, adParamInput, 0, 2.5));
    p.Append(c.CreateParameter(QStringLiteral("Dep"), adInteger, adParamInput, 0, r.dep));
    p.Append(c.CreateParameter(QStringLiteral("ocx"), adDouble, adParamInput, 0, r.nou));
    p.Append(c.CreateParameter(QStringLiteral("dll"), adDouble, adParamInput, 0, r.vechi));
    p.Append(c.CreateParameter(QStringLiteral("Stocul"), adDouble, adParamOutput));
    c.Execute();
    // The result is found by position, so Stocul must stay the last parameter appended; one added
    // after it would be read instead.
    return p.Item(p.Count() - 1).Value().toDouble();
}

}  // namespace

class TestConsStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void grants_data();
    void grants();
    void storedInvoiceWithEveryLineRemoved();
    void unknownClassIsRefused();

private:
    // Reads the first column of the first row without testing for an empty result, so the query
    // must yield a row.
    QString text(const QString &sql) { return l_->Execute(sql)->Fields(0).Value().toString(); }
    // The document's booking rows as "Crt=Cantitate", in order of Crt, quantities in tenths.
    QString rezervari(const QString &document)
    {
        // Rows numbered zero or below are left out, and a document without line bookings gives an
        // empty string. Two bookings of 3 read "1=3.0,2=3.0".
        QStringList randuri;
        for (auto rs = l_->Execute(QStringLiteral("SELECT Crt, Cantitate FROM Prod WHERE Document = ? AND Crt > 0"
                                                  " ORDER BY Crt"),
                                   {document});
             !rs->Eof(); rs->MoveNext())
            randuri << rs->Fields(0).Value().toString() + QLatin1Char('=') +
                           QString::number(rs->Fields(1).Value().toDouble(), 'f', 1);
        return randuri.join(QLatin1Char(','));
    }

    // Declared before the connection because members are destroyed in reverse order: the link goes
    // first, then the server fixture it was opened on.
    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
};

void TestConsStore::initTestCase()
{
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

// C1 holds 10 of P1 in custody at depot 3, of which the saved invoice FC 1 took 4; F2 left 10
// of P2 on consignment.
void TestConsStore::init()
{
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
    // There is no transaction to roll back, so rows left by the previous case are deleted here
    // before the fixture is inserted again.
    for (const char *t : {"Prod", "Linii_IESIRI", "CAP_IESIRI", "[Linii DocInt]", "CapDocInt"})
        l_->Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The custody note names depot 3 in DepCust while the invoice has it in Depozit; both match
    // the default dep of Rezervare. That leaves 10 - 4 = 6 to invoice.
    l_->Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, DepCust) VALUES"
                               " ('CU 1', 70, 1, '2009-03-01', 'C1', 3), ('FC 1', 72, 3, '2009-03-02', 'C1', 0)"));
    l_->Execute(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret) VALUES"
                               " ('CU 1', 1, 'P1', 10, 2.5), ('FC 1', 1, 'P1', 4, 2.5)"));
    l_->Execute(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor) VALUES"
                               " ('CS 1', 80, 1, '2009-03-01', 'F2')"));
    l_->Execute(QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea) VALUES ('CS 1', 1, 'P2', 10)"));
}

void TestConsStore::grants_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("crt");
    QTest::addColumn<double>("wanted");
    QTest::addColumn<double>("granted");
    QTest::addColumn<QString>("bookings");   // the document's Prod rows, "Crt=Cantitate" in order

    // A booking by another document for the same client, product and depot, which lowers what is
    // left: with 4 booked, 6 - 4 = 2 can still be granted.
    const QString altaRezerva = QStringLiteral("INSERT INTO Prod (Document, Crt, Tert, [Cod Produs], Ec, Dep, TipC,"
                                               " Cantitate) VALUES ('FC 6', 1, 'C1', 'P1', 72, 3, 0, %1)");
    const QString rezervaProprie = QStringLiteral("INSERT INTO Prod (Document, Crt, Tert, [Cod Produs], Ec, Dep, TipC,"
                                                  " Cantitate) VALUES ('FC 5', 1, 'C1', 'P1', 72, 3, 0, 3)");
    QTest::newRow("pick takes all still to invoice") << "" << false << "FC 5" << 72 << 0 << 0.0 << 6.0 << "1=6.0";
    QTest::newRow("pick after another booking") << altaRezerva.arg(4) << false << "FC 5" << 72 << 0 << 0.0 << 2.0
                                                << "1=2.0";
    QTest::newRow("nothing left: the line is still booked")
        << altaRezerva.arg(6) << false << "FC 5" << 72 << 0 << 0.0 << 0.0 << "1=0.0";
    QTest::newRow("pick appends after the last line") << rezervaProprie << false << "FC 5" << 72 << 0 << 0.0 << 3.0
                                                      << "1=3.0,2=3.0";
    QTest::newRow("change within what is left") << rezervaProprie << true << "FC 5" << 72 << 1 << 5.0 << 5.0 << "1=5.0";
    QTest::newRow("change above what is left") << rezervaProprie << true << "FC 5" << 72 << 1 << 20.0 << 6.0
                                               << "1=6.0";
    QTest::newRow("negative change") << rezervaProprie << true << "FC 5" << 72 << 1 << -2.0 << 0.0 << "1=0.0";
    // The limit for a return is the 4 already invoiced, not the 6 still in custody.
    QTest::newRow("return gives back at most what was invoiced") << "" << true << "RC 1" << 73 << 1 << 9.0 << 4.0
                                                                  << "1=4.0";
    // The 4 saved for FC 1 must not be counted beside its new booking, so the limit is the full 10
    // and 9 is granted whole.
    QTest::newRow("stored invoice counts once") << "" << true << "FC 1" << 72 << 1 << 9.0 << 9.0 << "1=9.0";
    QTest::newRow("consignment") << "" << false << "FF 1" << 82 << 0 << 0.0 << 10.0 << "1=10.0";
}

void TestConsStore::grants()
{
    QFETCH(QString, setup);
    QFETCH(bool, change);
    QFETCH(QString, document);
    QFETCH(int, ec);
    QFETCH(int, crt);
    QFETCH(double, wanted);
    QFETCH(double, granted);
    QFETCH(QString, bookings);
    if (!setup.isEmpty())
        l_->Execute(setup);

    Rezervare r;
    r.schimbare = change;
    r.document = document;
    // Class 82 is the only one here that reaches 80, so it alone switches the call to supplier F2
    // and product P2; 72 and 73 stay with client C1 and P1.
    r.consignatie = ec >= 80;
    r.tert = r.consignatie ? QStringLiteral("F2") : QStringLiteral("C1");
    r.produs = r.consignatie ? QStringLiteral("P2") : QStringLiteral("P1");
    r.ec = ec;
    r.crt = crt;
    r.nou = wanted;
    QCOMPARE(apelConsStore(*l_, r), granted);
    QCOMPARE(rezervari(document), bookings);
    // The lists see what is left once, whoever booked it.
    const QString vedere = r.consignatie ? QStringLiteral("Consign") : QStringLiteral("Custodie");
    // Taking the minimum checks every row of the view at once. For the stored invoice, counting
    // both the saved 4 and the booked 9 would give 10 - 4 - 9 = -3 and fail.
    QVERIFY(text(QStringLiteral("SELECT min([Ramas de facturat1]) FROM %1").arg(vedere)).toDouble() >= 0);
}

// The stored invoice FC 1 is opened, its only line changed and then removed (as the line grid
// removes a line's booking): a new pick may take everything, the saved 4 no longer count.
void TestConsStore::storedInvoiceWithEveryLineRemoved()
{
    Rezervare r;
    r.schimbare = true;
    r.document = QStringLiteral("FC 1");
    r.tert = QStringLiteral("C1");
    r.produs = QStringLiteral("P1");
    r.crt = 1;
    r.nou = 3;
    QCOMPARE(apelConsStore(*l_, r), 3.0);
    l_->Execute(QStringLiteral("DELETE FROM Prod WHERE Document = 'FC 1' AND Crt = 1"));
    // The same reservation becomes a pick. Its wanted quantity is still 3, yet 10 is expected,
    // which shows that a pick does not limit itself to that figure.
    r.schimbare = false;
    r.crt = 0;
    QCOMPARE(apelConsStore(*l_, r), 10.0);
    QCOMPARE(rezervari(QStringLiteral("FC 1")), QStringLiteral("1=10.0"));
    // All 10 are now booked, so nothing remains; if the saved 4 still counted, this would be -4.
    QCOMPARE(text(QStringLiteral("SELECT [Ramas de facturat1] FROM Custodie WHERE Client = 'C1'")).toDouble(), 0.0);
}

// A call with class 9 must fail with error 50010 and leave no booking behind.
void TestConsStore::unknownClassIsRefused()
{
    Rezervare r;
    r.document = QStringLiteral("FC 5");
    r.tert = QStringLiteral("C1");
    r.produs = QStringLiteral("P1");
    r.ec = 9;
    // Stays false if the call succeeds or fails with another number, so either outcome fails the
    // test.
    bool refuzat = false;
    try {
        apelConsStore(*l_, r);
    } catch (const platform::Eroare &e) {
        refuzat = e.Numar == 50010;
    }
    QVERIFY(refuzat);
    // The whole table can be counted because init emptied it and this case books nothing
    // beforehand.
    QCOMPARE(text(QStringLiteral("SELECT count(*) FROM Prod")), QStringLiteral("0"));
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestConsStore)
#include "tst_server_consstore.moc"
