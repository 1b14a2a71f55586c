// Start's deletions (operations 11 and 12), called as the browser calls them: the document and
// its lines go, the stock its lines moved comes back, invoiced notes get their class back, and
// the refusals leave everything as it was, with no lock row of the key.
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

// The computer name the calls run under. The checks on Lockup and Crashed spell it out as the
// literal 'PC1', so changing it here means changing those queries too.
const QString Eu = QStringLiteral("PC1");

// Calls the stored procedure with its full parameter list and hands back its return code. The
// tests vary the operation, the class and the document; the other inputs are fixed neutral values.
// An error raised by the procedure is not turned into a code: it leaves Execute() as a
// platform::Eroare, which missingDocumentIsNothingToDo() relies on.
int apelStart(Legatura &l, int operatie, int ec, const QString &document, const QString &calculator = Eu)
{
    Comanda c(&l);
    c.setCommandText(QStringLiteral("Start"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    // 1899-12-30 is day zero of ADO dates, so both date parameters go in as an empty date rather
    // than as null.
    const QDate zero(1899, 12, 30);
    // The return value has to be appended first, because the function reads it back as Item(0)
    // after the call.
    p.Append(c.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    p.Append(c.CreateParameter(QStringLiteral("Name"), adVarWChar, adParamInput, 50, calculator));
    p.Append(c.CreateParameter(QStringLiteral("Document"), adVarWChar, adParamInput, 50, document));
    p.Append(c.CreateParameter(QStringLiteral("Dep"), adInteger, adParamInput, 0, 1));
    p.Append(c.CreateParameter(QStringLiteral("Operatiune"), adInteger, adParamInput, 0, operatie));
    p.Append(c.CreateParameter(QStringLiteral("ec"), adUnsignedTinyInt, adParamInput, 0, ec));
    p.Append(c.CreateParameter(QStringLiteral("IdTop"), adInteger, adParamInput, 0, 0));
    p.Append(c.CreateParameter(QStringLiteral("DataDoc"), adDBTimeStamp, adParamInput, 0, zero));
    p.Append(c.CreateParameter(QStringLiteral("DataPlatii"), adDBTimeStamp, adParamInput, 0, zero));
    p.Append(c.CreateParameter(QStringLiteral("Agent"), adInteger, adParamInput, 0, 0));
    p.Append(c.CreateParameter(QStringLiteral("DenumireAgent"), adVarWChar, adParamInput, 50, QString()));
    p.Append(c.CreateParameter(QStringLiteral("Client"), adVarWChar, adParamInput, 12, QStringLiteral("C1")));
    p.Append(c.CreateParameter(QStringLiteral("DenumireClient"), adVarWChar, adParamInput, 50, QString()));
    p.Append(c.CreateParameter(QStringLiteral("DebitMaxim"), adDouble, adParamInput, 0, 0.0));
    p.Append(c.CreateParameter(QStringLiteral("SoldTotal"), adDouble, adParamInput, 0, 0.0));
    p.Append(c.CreateParameter(QStringLiteral("TipV"), adVarWChar, adParamInput, 50, QString()));
    p.Append(c.CreateParameter(QStringLiteral("CursV"), adDouble, adParamInput, 0, 0.0));
    p.Append(c.CreateParameter(QStringLiteral("DocTransferat"), adVarWChar, adParamInput, 50, QString()));
    p.Append(c.CreateParameter(QStringLiteral("TipBon"), adInteger, adParamInput, 0, 0));
    p.Append(c.CreateParameter(QStringLiteral("DescriereDepozit"), adVarWChar, adParamInput, 50, QString()));
    p.Append(c.CreateParameter(QStringLiteral("CatreDep"), adInteger, adParamInput, 0, 0));
    p.Append(c.CreateParameter(QStringLiteral("DesDepozit"), adVarWChar, adParamInput, 50, QString()));
    p.Append(c.CreateParameter(QStringLiteral("Primitor"), adVarWChar, adParamInput, 50, QString()));
    p.Append(c.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));
    c.Execute();
    return p.Item(0).Value().toInt();
}

}  // namespace

// Each case stores its rows with plain SQL, calls apelStart() and then compares row counts and
// stock. The cases run without a transaction around them, so what one leaves behind is visible to
// the next, and init() has to bring the shared tables back to a known state.
class TestStartStergere : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void deletesAndGivesStockBack_data();
    void deletesAndGivesStockBack();
    void invoiceGivesItsNotesTheirClassBack();
    void usedStockIsNotTakenBack_data();
    void usedStockIsNotTakenBack();
    void refusals_data();
    void refusals();
    void missingDocumentIsNothingToDo();

private:
    // Each depot is a table named by its number, so the number is put into the SQL text while the
    // product code is bound as a value. The product must have a row in that depot, since the first
    // row is read without a check.
    double stoc(const QString &cod, int depozit = 1)
    {
        return l_->Execute(QStringLiteral("SELECT Stoc FROM [%1] WHERE COD = ?").arg(depozit), {cod})
            ->Fields(0).Value().toDouble();
    }
    // Reads the first column of the first row. That suits the count(*) queries it is given, which
    // return one row even when nothing matches.
    int numara(const QString &sql) { return l_->Execute(sql)->Fields(0).Value().toInt(); }

    // Declared before the connection on purpose to keep: members are destroyed in reverse order,
    // so the connection goes before the server it was opened on.
    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
};

// Runs once for the class. The databases under server_->dir() are therefore shared by all the
// cases.
void TestStartStergere::initTestCase()
{
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

// QtTest calls this before each test function and again for each data row. Assigning the new
// Legatura destroys the previous one, so the old connection is gone before the new one opens.
void TestStartStergere::init()
{
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
    // These are the tables shared between the tests. PlatiDefalcate and the tables for classes 2
    // and 4 are not in the list: the tests that fill them empty them on their own, and a new test
    // that uses them must do the same.
    for (const char *t : {"Lockup", "Crashed", "RelatedF", "Linii_IESIRI", "CAP_IESIRI", "[Linii DocInt]", "CapDocInt",
                          "IncasariDefalcate"})
        l_->Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Done after the deletes, so that the starting stock is 10 for every product of depot 1
    // whatever the deletes or the previous case did to it. Depot 2 is not reset here.
    l_->Execute(QStringLiteral("UPDATE [1] SET Stoc = 10"));
}

// The entry move of the lines is undone on the header's depot: taken stock comes back, given
// stock goes, and classes that moved nothing move nothing.
void TestStartStergere::deletesAndGivesStockBack_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("ec");
    QTest::addColumn<double>("stockAfter");
    // The two lines carry 3 + 1 = 4 pieces of P1. Storing them directly leaves the stock at 10, so
    // undoing an issue gives 10 + 4 = 14, undoing an entry gives 10 - 4 = 6, and a class that
    // moved nothing stays at 10.
    QTest::newRow("client invoice had taken") << 12 << 9 << 14.0;
    QTest::newRow("client return had given") << 12 << 10 << 6.0;
    QTest::newRow("invoice from notes moved nothing") << 12 << 11 << 10.0;
    QTest::newRow("supplier invoice had given") << 11 << 59 << 6.0;
    QTest::newRow("supplier return had taken") << 11 << 60 << 14.0;
    QTest::newRow("custody invoice had taken") << 12 << 72 << 14.0;
    QTest::newRow("custody return moved nothing") << 12 << 73 << 10.0;
    QTest::newRow("consignment invoice moved nothing") << 11 << 82 << 10.0;
    QTest::newRow("consignment return moved nothing") << 11 << 83 << 10.0;
}

// One body serves both operations: the operation picks the pair of header and line tables, and the
// data row supplies the class and the expected stock.
void TestStartStergere::deletesAndGivesStockBack()
{
    QFETCH(int, operation);
    QFETCH(int, ec);
    QFETCH(double, stockAfter);
    // For the classes in this table, operation 12 works on the IESIRI tables and 11 on the DocInt
    // ones. The table names are placed in the SQL text because names cannot be bound as
    // parameters.
    const bool client = operation == 12;
    const QString antet = client ? QStringLiteral("CAP_IESIRI") : QStringLiteral("CapDocInt");
    const QString linii = client ? QStringLiteral("Linii_IESIRI") : QStringLiteral("[Linii DocInt]");
    l_->Execute(QStringLiteral("INSERT INTO %1 (Document, EC, Depozit, [Data Documentului]) VALUES ('D-1', ?, 1, '2009-03-01')")
                    .arg(antet),
                {ec});
    // Two lines of the same product, so the move has to be summed over the lines. If just one of
    // them were undone, the stock would change by 3 or 1 instead of 4.
    l_->Execute(QStringLiteral("INSERT INTO %1 (Document, Crt, [Cod Produs], Cantitatea) VALUES ('D-1', 1, 'P1', 3),"
                               " ('D-1', 2, 'P1', 1)").arg(linii));
    l_->Execute(QStringLiteral("INSERT INTO Prod (Document, Crt) VALUES ('D-1', 1)"));

    QCOMPARE(apelStart(*l_, operation, ec, QStringLiteral("D-1")), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM %1").arg(antet)), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM %1").arg(linii)), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Prod WHERE Document = 'D-1'")), 0);
    QCOMPARE(stoc(QStringLiteral("P1")), stockAfter);
    // P3 is not on the document. Its unchanged stock shows that the move is limited to the
    // products of the lines.
    QCOMPARE(stoc(QStringLiteral("P3")), 10.0);
    // No lock of the key is left; the computer's heartbeat row stays for its own release.
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Lockup")), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Crashed WHERE ComputerName = 'PC1'")), 1);
}

// RelatedF ties each note (DocP) to the invoice made from it (DocT). Deleting the invoice has to
// follow those links before they are gone, and the class of each note drops by two: 57 becomes 55
// and 58 becomes 56.
void TestStartStergere::invoiceGivesItsNotesTheirClassBack()
{
    l_->Execute(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Transferat) VALUES"
                               " ('AV-1', 57, 1, '2009-03-01', 'S'), ('AV-2', 58, 1, '2009-03-01', 'S'),"
                               " ('FF-1', 61, 1, '2009-03-02', 'S')"));
    l_->Execute(QStringLiteral("INSERT INTO RelatedF (DocP, DocT) VALUES ('AV-1', 'FF-1'), ('AV-2', 'FF-1')"));
    QCOMPARE(apelStart(*l_, 11, 61, QStringLiteral("FF-1")), 0);
    QStringList clase;
    // The ORDER BY makes the joined text predictable. Because it lists all the headers left, the
    // absence of FF-1 from it also proves that the invoice was deleted.
    for (auto rs = l_->Execute(QStringLiteral("SELECT Document, EC FROM CapDocInt ORDER BY Document")); !rs->Eof();
         rs->MoveNext())
        clase << rs->Fields(0).Value().toString() + QLatin1Char('=') + rs->Fields(1).Value().toString();
    QCOMPARE(clase.join(QLatin1Char(',')), QStringLiteral("AV-1=55,AV-2=56"));
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM RelatedF")), 0);
}

// Goods a document brought into a depot and issued since are not there to take back: the
// delete is refused and changes nothing, rather than leave that depot below zero. P1's free
// stock in depot 1 is 8 (10, 2 reserved); each document brought 4 of it.
void TestStartStergere::usedStockIsNotTakenBack_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("ec");
    QTest::addColumn<double>("issued");   // taken since from the depot the goods went into
    QTest::addColumn<int>("answer");
    QTest::newRow("receipt, goods still there") << 11 << 2 << 0.0 << 0;
    // 10 - 5 issued leaves 5, and 2 of them are reserved, so 3 are free against the 4 to take
    // back. Without the reservation 5 would be enough, so this row also checks that reserved goods
    // are not counted as available.
    QTest::newRow("receipt, goods issued since") << 11 << 2 << 5.0 << 7;
    QTest::newRow("client return, goods issued since") << 12 << 10 << 5.0 << 7;
    // The destination holds exactly the 4 pieces to take back, which is enough. In the next row
    // one has been issued, and 3 against 4 is refused.
    QTest::newRow("transfer, goods still at the destination") << 11 << 4 << 0.0 << 0;
    QTest::newRow("transfer, destination issued one") << 11 << 4 << 1.0 << 7;
    QTest::newRow("custody note, goods still in custody") << 12 << 70 << 0.0 << 0;
    QTest::newRow("custody note, custody depot issued one") << 12 << 70 << 1.0 << 7;
}

// Stores a document of the class under test, takes the issued quantity out of the depot that
// received the goods, then deletes. On answer 0 the move must be undone in full; on any other
// answer both depots and the document must be untouched.
void TestStartStergere::usedStockIsNotTakenBack()
{
    QFETCH(int, operation);
    QFETCH(int, ec);
    QFETCH(double, issued);
    QFETCH(int, answer);
    // init() does not empty these tables, and D-1 would still be there after a refused case.
    for (const char *t : {"LiniiBonC", "CapBonConsum", "LiniiTransfer", "CapTransF"})
        l_->Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // With depot 2 empty, the P1 found there later can come from this document's lines alone.
    l_->Execute(QStringLiteral("DELETE FROM [2]"));
    // The row stays from one case to the next, and classes repeat in the data table, so a second
    // insert must be allowed to do nothing.
    l_->Execute(QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Ec)"
                               " VALUES (?, 'Tip', 'Bon Consum', ?) ON CONFLICT DO NOTHING"), {ec, ec == 4 ? 4 : 2});
    QString antet, linii;
    // The depot whose stock the delete has to reduce: depot 1 for a receipt or a client return,
    // depot 2 for a transfer or a custody note.
    int primitor = 1;
    if (ec == 4) {
        antet = QStringLiteral("CapTransF");
        linii = QStringLiteral("LiniiTransfer");
        primitor = 2;
        l_->Execute(QStringLiteral("INSERT INTO CapTransF (IdTransfer, Data, Depozit, TipTransfer, CatreDepozit)"
                                   " VALUES ('D-1', '2009-03-01', 1, 4, 2)"));
    } else if (ec == 2) {
        antet = QStringLiteral("CapBonConsum");
        linii = QStringLiteral("LiniiBonC");
        l_->Execute(QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Ec)"
                                   " VALUES ('D-1', '2009-03-01', 1, 2, 2)"));
    } else {
        antet = QStringLiteral("CAP_IESIRI");
        linii = QStringLiteral("Linii_IESIRI");
        // A custody note's goods leave depot 1 for the custody depot 2.
        primitor = ec == 70 ? 2 : 1;
        l_->Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, DepCust, [Data Documentului])"
                                   " VALUES ('D-1', ?, 1, ?, '2009-03-01')"), {ec, ec == 70 ? 2 : 0});
    }
    // A transfer's or a custody note's lines bring the goods into the other depot as they are
    // stored.
    l_->Execute(QStringLiteral("INSERT INTO %1 (Document, Crt, [Cod Produs], Cantitatea) VALUES ('D-1', 1, 'P1', 3),"
                               " ('D-1', 2, 'P1', 1)").arg(linii));
    // Confirms the starting point: 3 + 1 pieces did arrive in depot 2. Otherwise a refusal could
    // come from goods that never got there.
    if (primitor == 2)
        QCOMPARE(stoc(QStringLiteral("P1"), 2), 4.0);
    l_->Execute(QStringLiteral("UPDATE [%1] SET Stoc = Stoc - ? WHERE COD = 'P1'").arg(primitor), {issued});
    // Read after the lines are stored and the issue is taken, since both can change stock. The
    // later checks are relative to these values. When the receiving depot is 1, the two are the
    // same number.
    const double sursaInainte = stoc(QStringLiteral("P1"), 1);
    const double primitorInainte = stoc(QStringLiteral("P1"), primitor);

    QCOMPARE(apelStart(*l_, operation, ec, QStringLiteral("D-1")), answer);
    // The header tables name their key differently, while the line tables call it Document in all
    // three cases.
    const QString cheie = ec == 4 ? QStringLiteral("IdTransfer") : ec == 2 ? QStringLiteral("IdBonConsum")
                                                                            : QStringLiteral("Document");
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'D-1'").arg(antet, cheie)), answer == 0 ? 0 : 1);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM %1").arg(linii)), answer == 0 ? 0 : 2);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Lockup")), 0);
    if (answer != 0) {
        QCOMPARE(stoc(QStringLiteral("P1"), 1), sursaInainte);
        QCOMPARE(stoc(QStringLiteral("P1"), primitor), primitorInainte);
    } else if (primitor == 2) {
        QCOMPARE(stoc(QStringLiteral("P1"), 2), 0.0);                   // taken back from the destination
        QCOMPARE(stoc(QStringLiteral("P1"), 1), sursaInainte + 4.0);   // given back to the source
    } else {
        // Reached by the receipt whose goods are still there: its 4 pieces leave depot 1.
        QCOMPARE(stoc(QStringLiteral("P1"), 1), sursaInainte - 4.0);
    }
}

// Refused: answer 7 or 11, nothing deleted, no lock row of the key.
void TestStartStergere::refusals_data()
{
    // SQL statements, separated by semicolons, that refusals() runs after storing a plain document
    // D-1 of class 59. The updates need no WHERE, since D-1 is then the single row of CapDocInt.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("answer");
    QTest::newRow("validated") << "UPDATE CapDocInt SET Validat = 1" << 59 << 7;
    QTest::newRow("taken into stock") << "UPDATE CapDocInt SET Transferat = 'T'" << 59 << 7;
    QTest::newRow("distributed into notes") << "UPDATE CapDocInt SET Transferat = 'R'" << 59 << 7;
    // The setup changes the stored class, so the call passes 57 as well; the class sent has to
    // match the document for the refusal to be about the invoicing.
    QTest::newRow("note already invoiced") << "UPDATE CapDocInt SET EC = 57" << 57 << 7;
    // Two rows are needed: the lock on D-1, and a heartbeat stamped with the current UTC time that
    // marks PC2 as live.
    QTest::newRow("another live computer holds it")
        << "INSERT INTO Lockup (Document, ComputerName) VALUES ('D-1', 'PC2');"
           " INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', GETUTCDATE())"
        << 59 << 7;
    QTest::newRow("paid by another document")
        << "INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma) VALUES ('F1', 'OP-1', 'D-1', 5)"
        << 59 << 11;
}

void TestStartStergere::refusals()
{
    QFETCH(QString, setup);
    QFETCH(int, ec);
    QFETCH(int, answer);
    // Cleared here as well as at the end, because a failed QCOMPARE returns from the function and
    // skips the last line.
    l_->Execute(QStringLiteral("DELETE FROM PlatiDefalcate"));
    l_->Execute(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Transferat)"
                               " VALUES ('D-1', 59, 1, '2009-03-01', 'N')"));
    l_->Execute(QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea) VALUES ('D-1', 1, 'P1', 3)"));
    // The split is purely textual, so a setup statement must not contain a semicolon inside a
    // literal.
    for (const QString &sql : setup.split(u';', Qt::SkipEmptyParts))
        l_->Execute(sql.trimmed());
    // 1 when PC2 holds the document and 0 in the other rows. Comparing it after the call shows
    // that a refusal leaves another computer's lock in place.
    const int blocariStraine = numara(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName <> 'PC1'"));

    QCOMPARE(apelStart(*l_, 11, ec, QStringLiteral("D-1")), answer);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM CapDocInt")), 1);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM [Linii DocInt]")), 1);
    QCOMPARE(stoc(QStringLiteral("P1")), 10.0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = 'PC1'")), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName <> 'PC1'")), blocariStraine);
    l_->Execute(QStringLiteral("DELETE FROM PlatiDefalcate"));
}

void TestStartStergere::missingDocumentIsNothingToDo()
{
    QCOMPARE(apelStart(*l_, 12, 9, QStringLiteral("NU-EXISTA")), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Lockup")), 0);

    // A class the operation does not delete is an error, and the call leaves nothing behind.
    l_->Execute(QStringLiteral("DELETE FROM Crashed"));
    // Set when the call throws error 50015. No exception, or an error with a different number,
    // leaves it false and fails the check below. Crashed was emptied first because the successful
    // call above may have left its heartbeat row.
    bool eroare = false;
    try {
        // Class 9 is valid for operation 12, as the call above shows, but not for 11.
        apelStart(*l_, 11, 9, QStringLiteral("NU-EXISTA"));
    } catch (const platform::Eroare &e) {
        eroare = e.Numar == 50015;
    }
    QVERIFY(eroare);
    // Unlike a successful delete, which keeps the heartbeat row, the failed call must leave
    // neither a lock nor a heartbeat.
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Lockup")) + numara(QStringLiteral("SELECT count(*) FROM Crashed")), 0);
}

QTEST_GUILESS_MAIN(TestStartStergere)
#include "tst_server_start_stergere.moc"
