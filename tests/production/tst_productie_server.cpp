// The server's side of production on a fixture file: Start 20, LiniiFt, StrFisaT, OPStrFisaT,
// and the per-depot triggers that reverse a deleted note.
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/dialect.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"

#include <QtTest>

using namespace platform::db;

// Drives the production procedures and triggers through one shared connection to a test server and
// checks the result with plain SQL. The tables named in the per-test reset are emptied and depot 1
// is set to a stock of 10, so expected stocks and note numbers are counted from a known start.
// Small helpers wrap the stored procedures and write sheets straight into their tables, which lets
// a test store a cycle that a procedure is then asked to find. Answers come back as return values
// or output parameters, and side effects are read from notes, lines and stock.
class TestProductieServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void start20();
    void liniiFtActualizeazaNotele();
    void referinteCirculare_data();
    void referinteCirculare();
    void referinteCirculareLaSalvare_data();
    void referinteCirculareLaSalvare();
    void referintaCircularaLunga_data();
    void referintaCircularaLunga();
    void componenteleFiselor();
    void stergereaNoteiInverseazaStocul();
    void depozitNouPrimesteTriggerii();

private:
    // Gives the first column of the first row. A query without rows and a NULL column both come
    // back as a null QVariant, so an isNull() check alone does not prove that the row exists.
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = l_->Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // Stock of a code in depot 1, whose table is named by its number. An unknown code reads as 0,
    // not as an error.
    double stoc(const QString &cod) { return valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = ?"), {cod}).toDouble(); }
    // Shares its name with the test slot. Only the overload without parameters stands under
    // Q_SLOTS, so Qt Test runs that one and leaves this one as a helper.
    QPair<int, QString> start20(const QString &produs, double cantitate, const QString &comanda);
    qint64 liniiFt(int crt, const QString &cod, double cantitate, double pret, const QString &tip, const QString &fisa,
                   bool da);
    int strFisaT();
    void fisa(const QString &cod, double cantitate, const QList<QStringList> &linii, int inactiv = 0);

    std::unique_ptr<fixtures::ServerDeTest> server_;
    // Declared after server_ so that it is destroyed first: the connection closes while the server
    // it points to still exists.
    std::unique_ptr<Legatura> l_;
};

// Runs once for the whole class. The procedures are registered before any test calls one by name,
// and the connection opens on the folder that the test server supplies, so server_ has to exist
// first.
void TestProductieServer::initTestCase()
{
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
}

// Runs before each test and each data row. pLFT is not named here, so the tests count on a sheet's
// lines no longer counting once its pFT row is gone; otherwise a cycle from one row would spoil
// the next.
void TestProductieServer::init()
{
    // The order matters: lines go before their notes, and notes before the orders in pC that their
    // pc column refers to. The stock is set last, so whatever a delete trigger may have moved is
    // overwritten.
    for (const char *sql : {"DELETE FROM pNpL", "DELETE FROM pNp", "DELETE FROM pC", "DELETE FROM pFT", "DELETE FROM Lockup",
                            "UPDATE [1] SET Stoc = 10, R = 0"})
        l_->Execute(QString::fromLatin1(sql));
}

// Calls Start with operation 20 and gives back its return value and the new note's key. The
// general document parameters carry production data here: Client is the product made, SoldTotal
// its quantity, DescriereDepozit the order and Primitor the drawn-up-by text.
QPair<int, QString> TestProductieServer::start20(const QString &produs, double cantitate, const QString &comanda)
{
    Comanda c(l_.get());
    c.setCommandText(QStringLiteral("Start"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    auto in = [&](const char *n, int t, int s, const QVariant &v) { p.Append(c.CreateParameter(QLatin1String(n), t, adParamInput, s, v)); };
    // Has to be appended first, because the result is read as Item(0).
    p.Append(c.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    in("Name", adVarWChar, 50, QStringLiteral("PC1"));
    in("Document", adVarWChar, 50, QString());
    in("Dep", adInteger, 0, 1);
    in("Operatiune", adInteger, 0, 20);
    in("ec", adUnsignedTinyInt, 0, 90);
    in("IdTop", adInteger, 0, 0);
    in("DataDoc", adDBTimeStamp, 0, QDate(2009, 3, 15));
    in("DataPlatii", adDBTimeStamp, 0, QDate(2009, 3, 15));
    in("Agent", adInteger, 0, 0);
    in("DenumireAgent", adVarWChar, 50, QString());
    in("Client", adVarWChar, 12, produs);
    in("DenumireClient", adVarWChar, 50, QStringLiteral("Produs"));
    in("DebitMaxim", adDouble, 0, 0.0);
    in("SoldTotal", adDouble, 0, cantitate);
    in("TipV", adVarWChar, 50, QString());
    in("CursV", adDouble, 0, 0.0);
    in("DocTransferat", adVarWChar, 50, QString());
    in("TipBon", adInteger, 0, 0);
    in("DescriereDepozit", adVarWChar, 50, comanda);
    in("CatreDep", adInteger, 0, 0);
    in("DesDepozit", adVarWChar, 50, QString());
    in("Primitor", adVarWChar, 50, QStringLiteral("Ion 'Nea' Pop"));
    // Has to stay the last parameter, because the key is read by position from the end; a new
    // input belongs above it.
    p.Append(c.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));
    c.Execute();
    return {p.Item(0).Value().toInt(), p.Item(p.Count() - 1).Value().toString().trimmed()};
}

// Stores one sheet line through LiniiFt and returns the IdL it was given. `da` decides whether
// notes already made from the sheet are brought in line with it. The code doubles as the name,
// since no test looks at the name.
qint64 TestProductieServer::liniiFt(int crt, const QString &cod, double cantitate, double pret, const QString &tip,
                                     const QString &fisa, bool da)
{
    Comanda c(l_.get());
    c.setCommandText(QStringLiteral("LiniiFt"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    p.Append(c.CreateParameter(QStringLiteral("Key"), adInteger, adParamInput, 0, crt));
    p.Append(c.CreateParameter(QStringLiteral("CodProdus"), adVarWChar, adParamInput, 50, cod));
    p.Append(c.CreateParameter(QStringLiteral("Denumire"), adVarWChar, adParamInput, 50, cod));
    p.Append(c.CreateParameter(QStringLiteral("Cantiate"), adDouble, adParamInput, 0, cantitate));
    p.Append(c.CreateParameter(QStringLiteral("Pret"), adDouble, adParamInput, 0, pret));
    p.Append(c.CreateParameter(QStringLiteral("Accize"), adInteger, adParamInput, 0, 1));
    p.Append(c.CreateParameter(QStringLiteral("tText"), adVarWChar, adParamInput, 1, tip));
    p.Append(c.CreateParameter(QStringLiteral("CodP"), adVarWChar, adParamInput, 50, fisa));
    p.Append(c.CreateParameter(QStringLiteral("Da"), adBoolean, adParamInput, 0, da));
    p.Append(c.CreateParameter(QStringLiteral("NrLinie"), adBigInt, adParamOutput));
    c.Execute();
    return p.Item(QStringLiteral("NrLinie")).Value().toLongLong();
}

// Takes no sheet code: it judges all the stored sheets together and answers 1 when they hold a
// cycle, 0 when they do not. One leftover cycle would therefore change the answer of every later
// call.
int TestProductieServer::strFisaT()
{
    Comanda c(l_.get());
    c.setCommandText(QStringLiteral("StrFisaT"));
    c.setCommandType(adCmdStoredProc);
    c.Parameters().Append(c.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    c.Execute();
    return c.Parameters().Item(0).Value().toInt();
}

// A sheet and its lines: each line is {kind, code, quantity}.
void TestProductieServer::fisa(const QString &cod, double cantitate, const QList<QStringList> &linii, int inactiv)
{
    l_->Execute(QStringLiteral("INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep, Intocmit, Inactiv) VALUES (?, ?, ?, 0, 1, '', ?)"),
                {cod, cod, cantitate, inactiv});
    int crt = 0;
    // Lines are numbered from 1 in list order. value() gives an empty string past the end of a
    // list, so a line written without its quantity is stored with 0 instead of failing.
    for (const QStringList &x : linii)
        l_->Execute(QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip) VALUES (?, ?, ?, ?, ?, 1, 0, ?)"),
                    {cod, ++crt, x.value(1), x.value(1), x.value(2).toDouble(), x.value(0)});
}

void TestProductieServer::start20()
{
    // Taken before the first start, so the later checks do not depend on the 10 set by the reset.
    const double inainte = stoc(QStringLiteral("P1"));
    const auto [r1, cheie1] = start20(QStringLiteral("P1"), 4, QString());
    QCOMPARE(r1, 0);
    QCOMPARE(cheie1, QStringLiteral("PRODUCTIE 1"));
    // The product made enters the depot; no order is NULL; the drawn-up-by text as sent.
    QCOMPARE(stoc(QStringLiteral("P1")), inainte + 4);
    QVERIFY(valoare(QStringLiteral("SELECT pc FROM pNp WHERE Id = ?"), {cheie1}).isNull());
    QCOMPARE(valoare(QStringLiteral("SELECT Intocmit || '|' || Ec || '|' || V || '|' || Data FROM pNp WHERE Id = ?"), {cheie1})
                 .toString(),
             QStringLiteral("Ion 'Nea' Pop|90|0|2009-03-15"));
    QCOMPARE(valoare(QStringLiteral("SELECT ComputerName FROM Lockup WHERE Document = ?"), {cheie1}).toString(),
             QStringLiteral("PC1"));
    l_->Execute(QStringLiteral("INSERT INTO pC (Id, DataDoc, Cod, Denumire, Cantitate) VALUES ('OP 1', '2009-01-01', 'P1', 'x', 5)"));
    // The lock on the first note is still held by PC1 here; it does not stop the same computer
    // from starting a second one.
    const auto [r2, cheie2] = start20(QStringLiteral("P1"), 1, QStringLiteral("OP 1"));
    QCOMPARE(r2, 0);
    QCOMPARE(cheie2, QStringLiteral("PRODUCTIE 2"));
    QCOMPARE(valoare(QStringLiteral("SELECT pc FROM pNp WHERE Id = ?"), {cheie2}).toString(), QStringLiteral("OP 1"));
    // An unknown order is refused by the database and nothing stays.
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, start20(QStringLiteral("P1"), 1, QStringLiteral("OP 9")));
    // Two notes and 4 + 1 pieces: the refused third start left neither a header nor its one piece
    // in the stock.
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt(), 2);
    QCOMPARE(stoc(QStringLiteral("P1")), inainte + 5);
}

void TestProductieServer::liniiFtActualizeazaNotele()
{
    // The sheet makes 2 pieces and both notes below make 6, so a sheet quantity has to be tripled
    // on its way to a note.
    fisa(QStringLiteral("P3"), 2, {});
    l_->Execute(QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Cantitate, Dep, V) VALUES ('N1', '2009-03-01', 'P3', 6, 1, 0),"
                               " ('N2', '2009-03-01', 'P3', 6, 1, 1)"));
    // N1 has V 0 (open) and N2 has V 1 (validated). All three lines hold the same code, so only
    // the kind and the state of the note can tell them apart.
    l_->Execute(QStringLiteral("INSERT INTO pNpL (Id, Crt, Cod, Tip, Cantitate, Pret, Scriptic, PretScriptic) VALUES"
                               " ('N1', 1, 'P1', 'P', 3, 1, 3, 1), ('N1', 2, 'P1', 'R', 3, 1, 3, 1), ('N2', 1, 'P1', 'P', 3, 1, 3, 1)"));
    // With `da` false the sheet line is stored, but the open note keeps its price of 1.
    const qint64 id = liniiFt(1, QStringLiteral("P1"), 4, 2.5, QStringLiteral("P"), QStringLiteral("P3"), false);
    QCOMPARE(valoare(QStringLiteral("SELECT IdL FROM pLFT WHERE CodP = 'P3' AND Crt = 1")).toLongLong(), id);
    QCOMPARE(valoare(QStringLiteral("SELECT PretScriptic FROM pNpL WHERE Id = 'N1' AND Crt = 1")).toDouble(), 1.0);
    liniiFt(2, QStringLiteral("P1"), 4, 2.5, QStringLiteral("P"), QStringLiteral("P3"), true);
    // The open note's material line follows the sheet (6 x 4 / 2); its residue and the
    // validated note do not.
    QCOMPARE(valoare(QStringLiteral("SELECT Scriptic FROM pNpL WHERE Id = 'N1' AND Crt = 1")).toDouble(), 12.0);
    QCOMPARE(valoare(QStringLiteral("SELECT PretScriptic FROM pNpL WHERE Id = 'N1' AND Crt = 1")).toDouble(), 2.5);
    QCOMPARE(valoare(QStringLiteral("SELECT PretScriptic FROM pNpL WHERE Id = 'N1' AND Crt = 2")).toDouble(), 1.0);
    QCOMPARE(valoare(QStringLiteral("SELECT PretScriptic FROM pNpL WHERE Id = 'N2'")).toDouble(), 1.0);
}

// Each row gives the lines of sheets A and B, whether B is inactive, and the expected answer. P1
// has no sheet of its own, so a path that reaches it ends there.
void TestProductieServer::referinteCirculare_data()
{
    QTest::addColumn<QList<QStringList>>("a");
    QTest::addColumn<QList<QStringList>>("b");
    QTest::addColumn<int>("bInactiva");
    QTest::addColumn<int>("raspuns");
    const QStringList bInA{QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("1")};
    QTest::newRow("no cycle") << QList<QStringList>{bInA} << QList<QStringList>{{"P", "P1", "1"}} << 0 << 0;
    QTest::newRow("A holds B, B holds A") << QList<QStringList>{bInA} << QList<QStringList>{{"P", "A", "1"}} << 0 << 1;
    QTest::newRow("an inactive sheet still counts") << QList<QStringList>{bInA} << QList<QStringList>{{"P", "A", "1"}} << 1 << 1;
    QTest::newRow("a residue is no edge") << QList<QStringList>{bInA} << QList<QStringList>{{"R", "A", "1"}} << 0 << 0;
    QTest::newRow("a sheet holding itself") << QList<QStringList>{{"P", "A", "1"}} << QList<QStringList>{} << 0 << 1;
    // Closes as A > B > C > A, with the last step coming from the sheet C that the test itself
    // writes.
    QTest::newRow("through a third sheet") << QList<QStringList>{bInA} << QList<QStringList>{{"P", "C", "1"}} << 0 << 1;
}

void TestProductieServer::referinteCirculare()
{
    QFETCH(QList<QStringList>, a);
    QFETCH(QList<QStringList>, b);
    QFETCH(int, bInactiva);
    QFETCH(int, raspuns);
    fisa(QStringLiteral("A"), 1, a);
    fisa(QStringLiteral("B"), 1, b, bInactiva);
    fisa(QStringLiteral("C"), 1, {{"P", "A", "1"}});
    // C holds A in every row, but its sheet is kept only for the row that needs it. The choice
    // hangs on the row's name, so renaming the row means changing this text too; otherwise C is
    // deleted and the answer becomes 0 where 1 is expected.
    if (QString::fromLatin1(QTest::currentDataTag()) != QLatin1String("through a third sheet"))
        l_->Execute(QStringLiteral("DELETE FROM pFT WHERE Cod = 'C'"));
    QCOMPARE(strFisaT(), raspuns);
}

// Each row names the sheet saved again and its complete new lines as {kind, code}; the quantity is
// filled in as 1 by the test.
void TestProductieServer::referinteCirculareLaSalvare_data()
{
    QTest::addColumn<QString>("salvata");
    QTest::addColumn<QList<QStringList>>("linii");
    QTest::addColumn<int>("raspuns");
    QTest::newRow("the end of the chain holds its start") << "D" << QList<QStringList>{{"P", "A"}} << 1;
    // The cycle is A > B > C > A. The line of kind O comes first, so the check has to get past it
    // to reach the material.
    QTest::newRow("a middle sheet holds the start") << "C" << QList<QStringList>{{"O", "CUPT"}, {"P", "A"}} << 1;
    QTest::newRow("codes in another case") << "d" << QList<QStringList>{{"p", "a"}} << 1;
    // D is now reached twice, directly and through B and C. Meeting a sheet a second time by
    // another path is not a cycle.
    QTest::newRow("the start holds the end once more") << "A" << QList<QStringList>{{"P", "B"}, {"P", "D"}} << 0;
    QTest::newRow("a branch that comes back to nothing") << "B" << QList<QStringList>{{"P", "C"}, {"P", "E"}} << 0;
    // F > E > F lies wholly outside the chain from A, so a search that started only at A would
    // miss it.
    QTest::newRow("the branch's end holds the branch") << "F" << QList<QStringList>{{"P", "E"}} << 1;
    QTest::newRow("the end holds the start as a residue") << "D" << QList<QStringList>{{"R", "A"}} << 0;
}

void TestProductieServer::referinteCirculareLaSalvare()
{
    QFETCH(QString, salvata);
    QFETCH(QList<QStringList>, linii);
    QFETCH(int, raspuns);
    // A > B > C > D, and a branch E > F that no sheet of the chain reaches back from.
    fisa(QStringLiteral("A"), 1, {{"P", "B", "1"}});
    fisa(QStringLiteral("B"), 1, {{"P", "C", "1"}});
    fisa(QStringLiteral("C"), 1, {{"P", "D", "1"}});
    fisa(QStringLiteral("D"), 1, {{"P", "P1", "1"}});
    fisa(QStringLiteral("E"), 1, {{"P", "F", "1"}});
    fisa(QStringLiteral("F"), 1, {});
    // The starting sheets hold no cycle, so a 1 further down can only come from the lines saved
    // there.
    QCOMPARE(strFisaT(), 0);
    {
        // A stored sheet saved again, as the screen does: its lines go and are written anew.
        Tranzactie t(*l_);
        l_->Execute(QStringLiteral("DELETE FROM pLFT WHERE CodP = ?"), {salvata});
        int crt = 0;
        for (const QStringList &x : linii)
            liniiFt(++crt, x.value(1), 1, 1, x.value(0), salvata, false);
        // Asked inside the open transaction, where the new lines are visible but not yet final.
        // The block then ends without a commit, which undoes the save for the rows that answer 0
        // as well.
        QCOMPARE(strFisaT(), raspuns);
    }
    // Rolled back: what was stored before holds no cycle, whatever the refused save wrote.
    QCOMPARE(strFisaT(), 0);
    // One row deletes and rewrites this very line; a count of 1 shows that it came back exactly
    // once.
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pLFT WHERE CodP = 'A' AND Cod = 'B'")).toInt(), 1);
}

void TestProductieServer::referintaCircularaLunga_data()
{
    QTest::addColumn<bool>("inchisa");
    QTest::addColumn<int>("raspuns");
    QTest::newRow("the last of 30 sheets holds the first") << true << 1;
    QTest::newRow("a chain of 30 sheets") << false << 0;
}

void TestProductieServer::referintaCircularaLunga()
{
    QFETCH(bool, inchisa);
    QFETCH(int, raspuns);
    // S00 > S01 > ... > S29, deeper than any explosion of a sheet goes.
    const auto cod = [](int i) { return QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')); };
    for (int i = 0; i < 30; ++i) {
        // Sheets 0 to 28 hold the next one. Sheet 29 holds S00, which closes a ring of 30, or P1,
        // which has no sheet and ends the chain.
        const QString material = i < 29 ? cod(i + 1) : (inchisa ? cod(0) : QStringLiteral("P1"));
        fisa(cod(i), 1, {{"P", material, "1"}});
    }
    QCOMPARE(strFisaT(), raspuns);
}

void TestProductieServer::componenteleFiselor()
{
    // A holds B and P1; B holds P2 and A (a cycle, cut); D holds P1.
    fisa(QStringLiteral("A"), 1, {{"P", "B", "1"}, {"P", "P1", "1"}, {"R", "P3", "1"}});
    fisa(QStringLiteral("B"), 1, {{"P", "P2", "1"}, {"P", "A", "1"}});
    fisa(QStringLiteral("D"), 1, {{"P", "P1", "2"}});
    // An empty argument asks for all the sheets. The order is fixed by the query because the pairs
    // are compared as a list.
    auto rs = l_->Execute(QStringLiteral("SELECT CodPF || '>' || CodS FROM OPStrFisaT('') ORDER BY 1"));
    QStringList perechi;
    for (; !rs->Eof(); rs->MoveNext())
        perechi << rs->Fields(0).Value().toString();
    // Components at any depth are listed, each pair once: A>P2 comes through B, and A>A through
    // the cycle. A>P1 appears once although P1 is reached both directly and by going round. The
    // residue P3 is missing, as it is no component.
    QCOMPARE(perechi, (QStringList{"A>A", "A>B", "A>P1", "A>P2", "B>A", "B>B", "B>P1", "B>P2", "D>P1"}));
    // With a code given, only that sheet's pairs come back, here D>P1.
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM OPStrFisaT('D')")).toInt(), 1);
}

void TestProductieServer::stergereaNoteiInverseazaStocul()
{
    // Starting the note already raises P3 from 10 to 12; the deletion has to take those 2 out
    // again.
    const auto [r, cheie] = start20(QStringLiteral("P3"), 2, QString());
    QCOMPARE(r, 0);
    // Written straight into the table, so the stocks of P1 and P2 do not move and both stand at 10
    // when the deletion begins.
    l_->Execute(QStringLiteral("INSERT INTO pNpL (Id, Crt, Cod, Tip, Cantitate) VALUES (?, 1, 'P1', 'P', 4), (?, 2, 'P2', 'R', 1),"
                               " (?, 3, 'P1', 'O', 7)"),
                {cheie, cheie, cheie});
    l_->Execute(QStringLiteral("INSERT INTO yC3 (Document, Cod) VALUES (?, 'x')"), {cheie});
    // A re-save (Ec 90) moves nothing.
    l_->Execute(QStringLiteral("DELETE FROM pNpL WHERE Id = ? AND Crt = 3"), {cheie});
    QCOMPARE(stoc(QStringLiteral("P1")), 10.0);
    // The mark has to come before the deletes, since with Ec at 90 they would leave the stock
    // alone. Ec is a column of the header, so the header goes last.
    l_->Execute(QStringLiteral("UPDATE pNp SET Ec = 255 WHERE Id = ?"), {cheie});
    l_->Execute(QStringLiteral("DELETE FROM pNpL WHERE Id = ?"), {cheie});
    l_->Execute(QStringLiteral("DELETE FROM pNp WHERE Id = ?"), {cheie});
    // 10 + 4. The line of 7 removed earlier under Ec 90 has no part in it.
    QCOMPARE(stoc(QStringLiteral("P1")), 14.0);   // the material back
    QCOMPARE(stoc(QStringLiteral("P2")), 9.0);    // the residue out again
    QCOMPARE(stoc(QStringLiteral("P3")), 10.0);   // the product made out again
    // The row in yC3 was never deleted by the test; it goes together with the note.
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM yC3 WHERE Document = ?"), {cheie}).toInt(), 0);
}

// Creates depot 7 and looks for its own triggers by name. The reset does not remove the depot, so
// it stays for whatever runs afterwards; Qt Test runs the slots in the order they are declared,
// and this one is last.
void TestProductieServer::depozitNouPrimesteTriggerii()
{
    Comanda c(l_.get());
    c.setCommandText(QStringLiteral("AdaugaDepozit"));
    c.setCommandType(adCmdStoredProc);
    c.Parameters().Append(c.CreateParameter(QStringLiteral("Depozit"), adInteger, adParamInput, 0, 7));
    c.Parameters().Append(c.CreateParameter(QStringLiteral("Denumire"), adVarWChar, adParamInput, 50, QStringLiteral("Sapte")));
    c.Parameters().Append(c.CreateParameter(QStringLiteral("Custodie"), adInteger, adParamInput, 0, 0));
    c.Execute();
    // The dialect supplies both the query text and its values, so the test need not know how the
    // database in use lists its triggers.
    const InterogareStructura q = l_->dialect().triggere();
    QStringList triggere;
    for (auto rs = l_->Execute(q.sql, q.valori); !rs->Eof(); rs->MoveNext())
        triggere << rs->Fields(0).Value().toString().toLower();
    // Besides the two of depot 7, one trigger of depot 1 and one without a depot number are looked
    // for, to show that adding a depot leaves them in place. The second argument prints the
    // missing name on failure.
    for (const char *nume : {"trg_np_7_ad", "trg_nph_7_ad", "trg_np_1_ad", "trg_pnp_ad"})
        QVERIFY2(triggere.contains(QLatin1String(nume)), nume);
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestProductieServer)
#include "tst_productie_server.moc"
