// The trade documents' tables: what a header takes with it when deleted, the custody,
// consignment and last-purchase views the product lists read, and the rebuilding of an older
// file's order lines.
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/provisioning.h"
#include "server/schema.h"
#include "tests/fixtures/fixtures.h"

#include <QtTest>

namespace {

// Checks the trade documents' tables of a company file with raw SQL: cascading deletes, the
// Custodie, Consign and LastPrice views, and the upgrade of files at a lower schema version. The
// free functions insert headers, lines and bookings, and the tests compare what the views or
// tables then return with sums worked out by hand. The delete and view tests share one server, and
// each run gets its own connection with an open transaction that is rolled back at the end. The
// two upgrade tests ignore that connection: they build a folder of their own, put an older table
// shape and version number in it, close it, run the upgrade and open it again.
int numar(const QSqlDatabase &db, const QString &sql, const QVariantList &valori = {})
{
    return server::valoareScalara(db, sql, valori).toInt();
}

// Used for quantities and prices. A NULL result converts to 0, so an expected 0 alone does not
// prove that a value was stored.
double real(const QSqlDatabase &db, const QString &sql, const QVariantList &valori = {})
{
    return server::valoareScalara(db, sql, valori).toDouble();
}

// Writes a client-side header only; its lines are added separately under the same document key.
// The two depot arguments are not interchangeable: the custody test puts the custody depot in
// depCust for EC 70 and 71, but in depozit, with depCust 0, for EC 72 and 73.
void antetClient(const QSqlDatabase &db, const QString &doc, int ec, int depozit, const QString &client, int depCust,
                 const QString &data = QStringLiteral("2009-03-05"))
{
    server::executa(db,
                    QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, DepCust)"
                                   " VALUES (?, ?, ?, ?, ?, ?)"),
                    {doc, ec, depozit, data, client, depCust});
}

// The supplier-side counterpart, with the depot fixed at 1 because the tests that use it do not
// vary the depot. The date matters only to lastPurchaseDate, which passes its own; the consignment
// test leaves all its documents on the default day.
void antetFurnizor(const QSqlDatabase &db, const QString &doc, int ec, const QString &furnizor,
                   const QString &data = QStringLiteral("2009-03-05"))
{
    server::executa(db,
                    QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor)"
                                   " VALUES (?, ?, 1, ?, ?)"),
                    {doc, ec, data, furnizor});
}

// Adds one line to whichever lines table is named. A table name cannot be bound as a parameter, so
// it is pasted into the SQL, and a name with a space must arrive already in brackets, as "[Linii
// DocInt]" does. The default price of 1 differs from the prices the view tests expect, so a price
// taken from the wrong document shows up.
void linie(const QSqlDatabase &db, const QString &tabel, const QString &doc, int crt, const QString &cod, double q,
           double pret = 1)
{
    server::executa(db,
                    QStringLiteral("INSERT INTO %1 (Document, Crt, [Cod Produs], Cantitatea, Pret, TVA, Discount)"
                                   " VALUES (?, ?, ?, ?, ?, 19, 0)")
                        .arg(tabel),
                    {doc, crt, cod, q, pret});
}

// Books a quantity in Prod for a document that need not have a saved header: FC 3 and FF 2 exist
// only as bookings. The tests use tipC 0 with the custody invoice types and 1 with the consignment
// ones.
void rezervare(const QSqlDatabase &db, const QString &doc, int crt, const QString &tert, const QString &cod, int ec,
               int dep, int tipC, double q)
{
    server::executa(db,
                    QStringLiteral("INSERT INTO Prod (Document, Crt, Tert, [Cod Produs], Ec, Dep, TipC, Cantitate)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {doc, crt, tert, cod, ec, dep, tipC, q});
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, apart from the specially named
// ones: initTestCase runs once at the start, init and cleanup run around each test and each data
// row, and a slot ending in _data supplies the rows of the test whose name it extends.
class TestDocumente : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void deletingAHeaderRemovesItsChildren_data();
    void deletingAHeaderRemovesItsChildren();
    void custodyStillToInvoice();
    void consignmentStillToInvoice();
    void lastPurchaseDate();
    void olderFileKeepsItsOrderLines();
    void olderFileKeepsItsOrderHeaders();

private:
    // Declared before soc_ so that it is destroyed after it: members go in reverse order, and the
    // connection must not outlive the server folder or database it is open on.
    std::unique_ptr<fixtures::ServerDeTest> server_;
    // Set by init and emptied by cleanup, so it is valid only while a test runs.
    std::unique_ptr<server::ConexiuneFisier> soc_;
};

// The server is made once because the tests that write to it undo their changes by rollback, so
// they can share it.
void TestDocumente::initTestCase()
{
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

// Each test works inside a transaction that is rolled back.
void TestDocumente::init()
{
    // A new connection for each run, so no session state passes from one test to the next. BEGIN
    // has to be the first statement on it, or the rows inserted before it would stay in the shared
    // company file.
    soc_ = std::make_unique<server::ConexiuneFisier>(server_->caleSocietate());
    server::executa(soc_->db(), QStringLiteral("BEGIN"));
}

// Qt Test calls this after a failed or skipped test too, so a failing comparison does not leave
// its rows for the next test. The rollback must come before the reset, while the connection still
// exists.
void TestDocumente::cleanup()
{
    server::executa(soc_->db(), QStringLiteral("ROLLBACK"));
    soc_.reset();
}

// Each row pairs an insert and a delete that take the document key as their single bound value, so
// the test body can run them without knowing the header table.
void TestDocumente::deletingAHeaderRemovesItsChildren_data()
{
    QTest::addColumn<QString>("insertAntet");   // %1 is the key
    QTest::addColumn<QString>("stergere");
    QTest::addColumn<QString>("linii");          // the header's own lines table, "" when none here
    QTest::newRow("client document") << QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit,"
                                                        " [Data Documentului]) VALUES (?, 5, 1, '2009-03-05')")
                                     << QStringLiteral("DELETE FROM CAP_IESIRI WHERE Document = ?")
                                     << QStringLiteral("Linii_IESIRI");
    QTest::newRow("supplier document") << QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit,"
                                                          " [Data Documentului]) VALUES (?, 55, 1, '2009-03-05')")
                                       << QStringLiteral("DELETE FROM CapDocInt WHERE Document = ?")
                                       << QStringLiteral("[Linii DocInt]");
    // The only row whose header also carries a currency and a rate. The test body recognises this
    // row by the table name in its delete statement.
    QTest::newRow("currency document") << QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit,"
                                                          " [Data Documentului], [Tip Valuta], [Curs Valutar])"
                                                          " VALUES (?, 13, 1, '2009-03-05', 'EUR', 4.9)")
                                       << QStringLiteral("DELETE FROM CapDocIntE WHERE Document = ?")
                                       << QStringLiteral("[Linii DocIntE]");
}

// Text lines, centre rows (with their amounts), bookings and invoice links hang on the key alone;
// the header's delete takes exactly its own.
void TestDocumente::deletingAHeaderRemovesItsChildren()
{
    QFETCH(QString, insertAntet);
    QFETCH(QString, stergere);
    QFETCH(QString, linii);
    const QSqlDatabase &db = soc_->db();
    // Two documents get identical children. D 1 is deleted and D 2 is the control: a delete that
    // ignored the key would also empty D 2's rows and fail the second check.
    for (const QString &doc : {QStringLiteral("D 1"), QStringLiteral("D 2")}) {
        server::executa(db, insertAntet, {doc});
        // The product line goes in the lines table of the header's own kind, while the inserts
        // that follow use tables common to all three kinds of header.
        server::executa(db, QStringLiteral("INSERT INTO %1 (Document, Crt, [Cod Produs], Cantitatea) VALUES (?, 1, 'P1', 2)")
                                .arg(linii),
                        {doc});
        server::executa(db, QStringLiteral("INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES (?, 2, 'nota')"), {doc});
        server::executa(db, QStringLiteral("INSERT INTO yC3 (Document, Data, Ec) VALUES (?, '2009-03-05', 5)"), {doc});
        // Two rows that differ only in Tip, so the key is bound twice. Both must go with the
        // header.
        server::executa(db, QStringLiteral("INSERT INTO YCR (Document, CrtD, Crt, CodC, Valoare, Tip) VALUES"
                                           " (?, 1, 1, 'MAG1', 10, 0), (?, 1, 1, 'MAG1', 10, 1)"),
                        {doc, doc});
        // Both documents are linked to the same DocP, so removing D 1's link by DocP instead of
        // DocT would take D 2's link as well.
        server::executa(db, QStringLiteral("INSERT INTO RelatedF (DocP, DocT) VALUES ('AV 9', ?)"), {doc});
    }
    server::executa(db, stergere, {QStringLiteral("D 1")});

    for (const QString &tabel : {linii, QStringLiteral("[Linii_Text]"), QStringLiteral("yC3"), QStringLiteral("YCR")}) {
        QCOMPARE(numar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE Document = 'D 1'").arg(tabel)), 0);
        // Asks for more than zero instead of an exact number because YCR holds two rows per
        // document and the other tables one. The table name is the failure message, since the loop
        // hides which table failed.
        QVERIFY2(numar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE Document = 'D 2'").arg(tabel)) > 0,
                 qPrintable(tabel));
    }
    // An invoice's links go with it; a currency document has none of its own.
    if (!stergere.contains(QLatin1String("CapDocIntE")))
        QCOMPARE(numar(db, QStringLiteral("SELECT count(*) FROM RelatedF WHERE DocT = 'D 1'")), 0);
    // Checked for all three kinds: whatever happens to D 1's link, D 2's must remain.
    QCOMPARE(numar(db, QStringLiteral("SELECT count(*) FROM RelatedF WHERE DocT = 'D 2'")), 1);
}

// Given in custody to C1 at depot 3: 10, then 2 taken back; invoiced 4 (saved), 1 returned;
// a new invoice being entered books 2; a stored invoice being changed counts by its bookings only.
void TestDocumente::custodyStillToInvoice()
{
    const QSqlDatabase &db = soc_->db();
    antetClient(db, QStringLiteral("CU 1"), 70, 1, QStringLiteral("C1"), 3, QStringLiteral("2009-03-01"));
    linie(db, QStringLiteral("Linii_IESIRI"), QStringLiteral("CU 1"), 1, QStringLiteral("P1"), 10, 1.5);
    // A later delivery with quantity 0 leaves the quantities alone and changes only the price, so
    // the price check below tests the choice of document by itself.
    antetClient(db, QStringLiteral("CU 2"), 70, 1, QStringLiteral("C1"), 3, QStringLiteral("2009-03-02"));
    linie(db, QStringLiteral("Linii_IESIRI"), QStringLiteral("CU 2"), 1, QStringLiteral("P1"), 0, 1.75);
    // Dated 2009-03-05 with price 1, later than both deliveries. The expected 1.75 therefore also
    // shows that a return does not set the price.
    antetClient(db, QStringLiteral("RC 1"), 71, 1, QStringLiteral("C1"), 3);
    linie(db, QStringLiteral("Linii_IESIRI"), QStringLiteral("RC 1"), 1, QStringLiteral("P1"), 2);
    antetClient(db, QStringLiteral("FC 1"), 72, 3, QStringLiteral("C1"), 0);
    linie(db, QStringLiteral("Linii_IESIRI"), QStringLiteral("FC 1"), 1, QStringLiteral("P1"), 4);
    antetClient(db, QStringLiteral("FC 2"), 73, 3, QStringLiteral("C1"), 0);
    linie(db, QStringLiteral("Linii_IESIRI"), QStringLiteral("FC 2"), 1, QStringLiteral("P1"), 1);
    // Another client and another depot stay apart.
    antetClient(db, QStringLiteral("CU 3"), 70, 1, QStringLiteral("C2"), 3);
    linie(db, QStringLiteral("Linii_IESIRI"), QStringLiteral("CU 3"), 1, QStringLiteral("P1"), 50);

    // Reads one column of the row for C1, depot 3 and P1. The column is a parameter because two
    // names are nearly alike: "Ramas de facturat1" is what is left to invoice, while "Ramas De
    // Facturat", without the 1, is what has been invoiced.
    auto ramas = [&](const char *coloana) {
        return real(db, QStringLiteral("SELECT [%1] FROM Custodie WHERE Client = 'C1' AND DepCust = 3"
                                       " AND [Cod Produs] = 'P1'")
                            .arg(QLatin1String(coloana)));
    };
    // 10 delivered, less 2 returned, less 4 invoiced, plus 1 given back on an invoice return,
    // leaves 5.
    QCOMPARE(ramas("Ramas de facturat1"), 10.0 - 2 - 4 + 1);
    // Invoiced net of returns: 4 - 1 = 3.
    QCOMPARE(ramas("Ramas De Facturat"), 4.0 - 1);
    // The latest delivery gives the price.
    QCOMPARE(ramas("Pret"), 1.75);

    // FC 3 has no saved header or line, only this booking of 2, and the view must count it at
    // once: the remainder falls from 5 to 3 and the invoiced quantity rises from 3 to 5.
    rezervare(db, QStringLiteral("FC 3"), 1, QStringLiteral("C1"), QStringLiteral("P1"), 72, 3, 0, 2);
    QCOMPARE(ramas("Ramas de facturat1"), 3.0);
    QCOMPARE(ramas("Ramas De Facturat"), 5.0);

    // FC 1 is opened for change: its saved 4 are now its booking, changed to 1.
    rezervare(db, QStringLiteral("FC 1"), 1, QStringLiteral("C1"), QStringLiteral("P1"), 72, 3, 0, 1);
    // FC 1 now counts with its booked 1 in place of its saved 4, and FC 3 still with 2, so the
    // remainder is 6. Counting both the line and the booking of FC 1 would give 2.
    QCOMPARE(ramas("Ramas de facturat1"), 10.0 - 2 - (1 + 2) + 1);
    // C2's remainder is the full 50, untouched by the invoices and bookings of C1 for the same
    // product.
    QCOMPARE(real(db, QStringLiteral("SELECT [Ramas de facturat1] FROM Custodie WHERE Client = 'C2'")), 50.0);
}

void TestDocumente::consignmentStillToInvoice()
{
    const QSqlDatabase &db = soc_->db();
    antetFurnizor(db, QStringLiteral("CS 1"), 80, QStringLiteral("F2"));
    linie(db, QStringLiteral("[Linii DocInt]"), QStringLiteral("CS 1"), 1, QStringLiteral("P2"), 10, 5);
    antetFurnizor(db, QStringLiteral("CS 2"), 81, QStringLiteral("F2"));
    linie(db, QStringLiteral("[Linii DocInt]"), QStringLiteral("CS 2"), 1, QStringLiteral("P2"), 1);
    antetFurnizor(db, QStringLiteral("FF 1"), 82, QStringLiteral("F2"));
    linie(db, QStringLiteral("[Linii DocInt]"), QStringLiteral("FF 1"), 1, QStringLiteral("P2"), 6);
    // A custody booking of the same product is no consignment.
    rezervare(db, QStringLiteral("FC 9"), 1, QStringLiteral("F2"), QStringLiteral("P2"), 72, 0, 0, 7);
    // An invoice return that exists only as a booking, so its 2 go back to the quantity left to
    // invoice.
    rezervare(db, QStringLiteral("FF 2"), 1, QStringLiteral("F2"), QStringLiteral("P2"), 83, 0, 1, 2);

    // 10 received, less 1 returned, less 6 invoiced, plus 2 from the booked return, leaves 5. The
    // 7 booked under tipC 0 must not appear in it.
    QCOMPARE(real(db, QStringLiteral("SELECT [Ramas de facturat1] FROM Consign WHERE Furnizor = 'F2'")), 10.0 - 1 - 6 + 2);
    // Here the booking lowers the invoiced quantity: 6 - 2 = 4.
    QCOMPARE(real(db, QStringLiteral("SELECT [Ramas De Facturat] FROM Consign WHERE Furnizor = 'F2'")), 6.0 - 2);
    // All the documents share one date, and only CS 1 has price 5; the return and the invoice have
    // the default 1.
    QCOMPARE(real(db, QStringLiteral("SELECT Pret FROM Consign WHERE Furnizor = 'F2'")), 5.0);
}

// Only purchases count; a return or a later supplier order does not move the date.
void TestDocumente::lastPurchaseDate()
{
    const QSqlDatabase &db = soc_->db();
    antetFurnizor(db, QStringLiteral("F-1"), 55, QStringLiteral("F1"), QStringLiteral("2009-02-01"));
    linie(db, QStringLiteral("[Linii DocInt]"), QStringLiteral("F-1"), 1, QStringLiteral("P1"), 1);
    // EC 59 must count as a purchase as well as 55: if it did not, the answer would be 2009-02-01.
    antetFurnizor(db, QStringLiteral("F-2"), 59, QStringLiteral("F1"), QStringLiteral("2009-03-01"));
    linie(db, QStringLiteral("[Linii DocInt]"), QStringLiteral("F-2"), 1, QStringLiteral("P1"), 1);
    // The latest of the three dates, on a type that must be left out: a plain maximum over all
    // documents would give 2009-04-01.
    antetFurnizor(db, QStringLiteral("F-3"), 56, QStringLiteral("F1"), QStringLiteral("2009-04-01"));
    linie(db, QStringLiteral("[Linii DocInt]"), QStringLiteral("F-3"), 1, QStringLiteral("P1"), 1);
    QCOMPARE(server::valoareScalara(db, QStringLiteral("SELECT DataMax FROM LastPrice WHERE [Cod Produs] = 'P1'")).toString(),
             QStringLiteral("2009-03-01"));
}

// A file of an earlier version has order lines under the old column names: applying the schema
// rebuilds the table with the order form's columns and keeps every row.
void TestDocumente::olderFileKeepsItsOrderLines()
{
    if (server::esteServerPostgres(server_->dir()))
        QSKIP("Files of older versions exist only in a server folder: a PostgreSQL server starts at this version");
    // A folder of its own, because the dropped tables and the upgrade are committed and would
    // otherwise spoil the company file the other tests share.
    fixtures::ServerDeTest folder;
    {
        // Lives only inside this block, so the connection is gone before the upgrade opens the
        // same file.
        server::ConexiuneFisier f(folder.caleSocietate());
        // The order matters: the old CL must exist before its rows, and the CC header must be
        // there before the lines that refer to it. The version number is lowered last, and it is
        // what makes the upgrade treat the file as an old one.
        server::executaToate(f.db(), {
            QStringLiteral("DROP TABLE CL"),
            QStringLiteral("CREATE TABLE CL (Document TEXT NOT NULL COLLATE NOCASE REFERENCES CC (Document)"
                           " ON DELETE CASCADE, Crt INTEGER NOT NULL, [Cod Produs] TEXT NOT NULL COLLATE NOCASE,"
                           " [Denumire Produs] TEXT, Cantitatea REAL, Pret REAL, UNIQUE (Document, Crt))"),
            QStringLiteral("INSERT INTO CC (Document, Ec, Data, Depozit) VALUES ('COMANDA 0', 161, '2009-03-05', 1)"),
            QStringLiteral("INSERT INTO CL VALUES ('COMANDA 0', 1, 'P1', 'Surub', 4, 1.5), ('COMANDA 0', 2, 'P2', NULL, 2, NULL)"),
            QStringLiteral("PRAGMA user_version = 2"),
        });
    }
    // What "velmora-server init" runs on an existing folder.
    QCOMPARE(server::actualizeazaSocietatile(folder.dir()),
             (QStringList{folder.caleSocietate(), folder.caleSocietateBeta()}));

    server::ConexiuneFisier f(folder.caleSocietate());
    QCOMPARE(numar(f.db(), QStringLiteral("PRAGMA user_version")), server::VersiuneSchemaSocietate);
    // Reads the old columns under their new names: Cod Produs as Cod, Denumire Produs as Denumire,
    // Cantitatea as Cantitate. Price comes before quantity here, the reverse of the old table, so
    // a copy by position would swap 1.5 and 4.
    QSqlQuery q = server::executa(f.db(), QStringLiteral("SELECT Document, Crt, Cod, Denumire, Pret, Cantitate, C FROM CL"
                                                         " ORDER BY Crt"));
    QVERIFY(q.next());
    QCOMPARE(q.value(2).toString(), QStringLiteral("P1"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("Surub"));
    QCOMPARE(q.value(4).toDouble(), 1.5);
    QCOMPARE(q.value(5).toDouble(), 4.0);
    // C has no counterpart in the old table, so a copied row must read as 0.
    QCOMPARE(q.value(6).toInt(), 0);
    QVERIFY(q.next());
    QCOMPARE(q.value(2).toString(), QStringLiteral("P2"));
    QVERIFY(!q.next());
    // Ends the read on CL before the same connection changes the tables.
    q.finish();
    // The rebuilt table still goes with its order.
    server::executa(f.db(), QStringLiteral("DELETE FROM CC WHERE Document = 'COMANDA 0'"));
    // The delete names only the header, so zero lines proves that the rebuilt CL still has its
    // cascading reference to CC.
    QCOMPARE(numar(f.db(), QStringLiteral("SELECT count(*) FROM CL")), 0);

    // A file of a newer program is not touched.
    server::executa(f.db(), QStringLiteral("PRAGMA user_version = %1").arg(server::VersiuneSchemaSocietate + 1));
    // One above the current version is the smallest number that has to be refused.
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, server::creeazaSchemaSocietate(f.db()));
}

// A file whose order headers still have a mandatory depot and no balance: the headers are rebuilt
// with the order form's columns, every header keeps its lines, and a currency the rates table
// did not know is added to it rather than the order lost.
void TestDocumente::olderFileKeepsItsOrderHeaders()
{
    if (server::esteServerPostgres(server_->dir()))
        QSKIP("Files of older versions exist only in a server folder: a PostgreSQL server starts at this version");
    fixtures::ServerDeTest folder;
    {
        server::ConexiuneFisier f(folder.caleSocietate());
        // CL is dropped before CC because it refers to it, and is then made again in its present
        // shape, so at version 8 only the headers are old. The rows cover the difficult cases: an
        // apostrophe in a name, a currency missing from the rates table, and a header whose
        // currency and value are NULL.
        server::executaToate(f.db(), {
            QStringLiteral("DROP TABLE CL"),
            QStringLiteral("DROP TABLE CC"),
            QStringLiteral("CREATE TABLE CC (Document TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Ec INTEGER NOT NULL,"
                           " Data TEXT NOT NULL, Data2 TEXT, Depozit INTEGER NOT NULL, Tert TEXT COLLATE NOCASE,"
                           " Denumire TEXT, Agent INTEGER, DenumireA TEXT, Valoare REAL, Valuta TEXT, Lp TEXT)"),
            server::schema::tabelCL(QStringLiteral("CL")),
            QStringLiteral("INSERT INTO CC (Document, Ec, Data, Data2, Depozit, Tert, Denumire, Valoare, Valuta, Lp)"
                           " VALUES ('COMANDA 0', 161, '2009-03-05', '2009-03-09', 1, 'C1', 'O''Neil', 12.5, 'XYZ', 'LP 0'),"
                           " ('COMANDA 1', 160, '2009-03-06', NULL, 2, 'F1', 'Furnizor', NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Pret, Cantitate, C) VALUES ('COMANDA 0', 1, 'P1', 2.5, 5, 1),"
                           " ('COMANDA 0', 2, 'P2', 1, 1, 0), ('COMANDA 1', 1, 'P3', 3, 2, 0)"),
            QStringLiteral("PRAGMA user_version = 8"),
        });
    }
    server::actualizeazaSocietatile(folder.dir());

    server::ConexiuneFisier f(folder.caleSocietate());
    QCOMPARE(numar(f.db(), QStringLiteral("PRAGMA user_version")), server::VersiuneSchemaSocietate);
    // The subquery counts the lines of each order, which catches a rebuild that drops the old CC
    // and lets the cascade empty CL.
    QSqlQuery q = server::executa(f.db(), QStringLiteral("SELECT Document, Depozit, Denumire, Valoare, Sold, LP, Valuta,"
                                                         " (SELECT count(*) FROM CL WHERE CL.Document = CC.Document)"
                                                         " FROM CC ORDER BY Document"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toInt(), 1);
    // The doubled quote in the insert is SQL escaping; the stored name has one apostrophe and must
    // come through the copy unchanged.
    QCOMPARE(q.value(2).toString(), QStringLiteral("O'Neil"));
    QCOMPARE(q.value(3).toDouble(), 12.5);
    QCOMPARE(q.value(4).toDouble(), 0.0);
    QCOMPARE(q.value(5).toString(), QStringLiteral("LP 0"));
    QCOMPARE(q.value(6).toString(), QStringLiteral("XYZ"));
    QCOMPARE(q.value(7).toInt(), 2);
    QVERIFY(q.next());
    // COMANDA 1 had no currency, and the rebuild fills in ROL.
    QCOMPARE(q.value(6).toString(), QStringLiteral("ROL"));
    QCOMPARE(q.value(7).toInt(), 1);
    QVERIFY(!q.next());
    q.finish();
    // Only the first line of COMANDA 0 was marked with C = 1, so the lines kept their own values
    // as well as their number.
    QCOMPARE(numar(f.db(), QStringLiteral("SELECT count(*) FROM CL WHERE C = 1")), 1);
    // Exactly one row: the unknown currency was added, and not twice.
    QCOMPARE(numar(f.db(), QStringLiteral("SELECT count(*) FROM LpVal WHERE Valuta = 'XYZ'")), 1);
    // "Fara Dep." now saves without a depot; a currency the rates table lacks is refused.
    server::executa(f.db(), QStringLiteral("INSERT INTO CC (Document, Depozit, Data, Ec, Valuta)"
                                           " VALUES ('COMANDA 2', NULL, '2009-03-07', 161, 'ROL')"));
    // Adding an unknown currency belongs to the upgrade alone; an ordinary insert with one must
    // throw.
    QVERIFY_THROWS_EXCEPTION(platform::Eroare,
                             server::executa(f.db(), QStringLiteral("INSERT INTO CC (Document, Data, Ec, Valuta)"
                                                                    " VALUES ('COMANDA 3', '2009-03-07', 161, 'ABC')")));
    // The lines still go with their order.
    server::executa(f.db(), QStringLiteral("DELETE FROM CC WHERE Document = 'COMANDA 0'"));
    // Of the three lines, the two of COMANDA 0 are gone and the one of COMANDA 1 remains. COMANDA
    // 2 never had lines.
    QCOMPARE(numar(f.db(), QStringLiteral("SELECT count(*) FROM CL")), 1);
}

// Provides a main with a core application and no GUI, so the test runs without a display. The moc
// file is included after it because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_GUILESS_MAIN(TestDocumente)
#include "tst_server_documente.moc"
