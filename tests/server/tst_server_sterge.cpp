// The server's Sterge: a master-data record goes only when nothing uses it, with the rows that
// only describe it; a record still used is refused with its kind's text and stays. And the
// table function fisatdetaliat, which explodes a technical sheet through its sub-sheets.
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/proc_sterge.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"

#include <QtTest>
#include <memory>

using namespace platform::db;

namespace {

// Runs the procedure for one record. There is no return value to read: a normal return means
// success, and a refusal leaves Execute() as a platform::Eroare. Agents are named by varInt with a
// blank varString; the other kinds in these tests are named by varString with varInt 0.
void sterge(Legatura &l, int what, int varInt, const QString &varString, const QString &numeSoc = QStringLiteral("ALFA_2009"))
{
    Comanda c(&l);
    c.setCommandText(QStringLiteral("Sterge"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    p.Append(c.CreateParameter(QStringLiteral("NumeSoc"), adVarWChar, adParamInput, 50, numeSoc));
    p.Append(c.CreateParameter(QStringLiteral("what"), adInteger, adParamInput, 0, what));
    p.Append(c.CreateParameter(QStringLiteral("varInt"), adInteger, adParamInput, 0, varInt));
    p.Append(c.CreateParameter(QStringLiteral("varString"), adVarWChar, adParamInput, 50, varString));
    c.Execute();
}

// Gives a count as long, which is why the expected values are written 0L and 1L: QCOMPARE wants
// both sides of the same type.
long numara(Legatura &l, const QString &sql, const QVariantList &valori = {})
{
    return l.Execute(sql, valori)->Fields(0).Value().toLongLong();
}

}  // namespace

// Each case works inside one transaction that init() opens and cleanup() rolls back, so the tests
// can delete shared master data freely. The procedure and the checks use the same connection and
// therefore see the uncommitted rows.
class TestSterge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void refusesWhatIsInUse_data();
    void refusesWhatIsInUse();
    void deletesWhatIsFree_data();
    void deletesWhatIsFree();
    void productGoesWithItsStockRows();
    void wrongCompanyAndUnknownKind();
    void fisaDetaliata();

private:
    // Must stay ahead of l_: members are destroyed in reverse order, so a connection still open
    // goes before its server.
    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
};

// Runs once; the server fixture is shared by the class, and the rollback after each case keeps its
// data unchanged.
void TestSterge::initTestCase()
{
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

void TestSterge::init()
{
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
    l_->BeginTrans();   // every case starts from the same rows
    // Parents are inserted before the rows that name them: group, subgroup, product, then the
    // uses. Each blocked record is given its own kind of use, so a refusal points to one check: P4
    // is on a sheet line, P5 on an order, P6 on a price list, F300 and C300 on corrections. P1
    // gets no stock here, so its case depends on stock the fixture already holds.
    for (const char *sql : {
             "INSERT INTO Agenti (Agent, [Denumire Agent], Inactiv) VALUES (5, 'Ion', 0), (7, 'Ana', 0)",
             "INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MARFA', 0)",
             "INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('G1')",
             "INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('SG1', 'G1')",
             "INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA)"
             " VALUES ('P1', 'Cu stoc', 'MARFA', 'SG1', 19), ('P9', 'Fara stoc', 'MARFA', 'SG1', 19),"
             " ('P4', 'Pe fisa', 'MARFA', 'SG1', 19), ('P5', 'Comandat', 'MARFA', 'SG1', 19),"
             " ('P6', 'In lista de preturi', 'MARFA', 'SG1', 19)",
             "INSERT INTO CC (Document, Ec, Data, Depozit) VALUES ('COMANDA 0', 161, '2009-01-05', 1)",
             "INSERT INTO CL (Document, Crt, Cod, Cantitate) VALUES ('COMANDA 0', 1, 'P5', 2)",
             "INSERT INTO LP (Lp, Denumire) VALUES ('LP 0', 'Lista')",
             "INSERT INTO LPL (Lp, Cod, Pret, Valuta, Crt) VALUES ('LP 0', 'P6', 3, 'ROL', 1)",
             "INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit) VALUES ('P9', 1, 1), ('P9', 2, 1)"
             " ON CONFLICT ([Cod Produs], IdDepozit, Luna) DO UPDATE SET [SI Luna Cantitativ] = NULL,"
             " [Stoc Cantitativ] = NULL, PretDescarcare = NULL, Pump = NULL",
             "INSERT INTO pFT (Cod, Denumire, Cantitate) VALUES ('PF', 'Fisa', 1)",
             "INSERT INTO pLFT (CodP, Crt, Cod, Cantitate, Tip) VALUES ('PF', 1, 'P4', 2, 'P')",
             "INSERT INTO Magazine (Magazin, [Denumire Magazin], Agent) VALUES ('C100', 'Client folosit', 5),"
             " ('C200', 'Client liber', NULL)",
             "INSERT INTO Furnizori (Furnizor, [Denumire Furnizor]) VALUES ('F100', 'Furnizor liber'),"
             " ('F300', 'Furnizor cu corectii')",
             "INSERT INTO Magazine (Magazin, [Denumire Magazin]) VALUES ('C300', 'Client cu corectii')",
             "INSERT INTO LiniiCorectii (Document, Crt, Data, [Cod Tert], Valoare, EC) VALUES"
             " ('COR 1', 1, '2009-01-05', 'F300', 5, 202), ('COR 2', 1, '2009-01-05', 'C300', 5, 200)",
             "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES"
             " ('FC 1', 5, 1, '2009-01-05', 'C100')",
             "INSERT INTO zContaGrupa (Grupa) VALUES ('4')",
             "INSERT INTO zContaSubGrupa (SubGrupa, Grupa) VALUES ('41', '4')",
             "INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) VALUES ('4111', 'Clienti', '41'), ('401', 'Furnizori', '41')",
             "INSERT INTO [Categorie Client] ([Categorie Client], Cont) VALUES ('CAT1', '4111')",
         })
        l_->Execute(QString::fromLatin1(sql));
}

// QtTest calls this after each data row, also when the row failed, so a failed check does not leak
// rows into the next case.
void TestSterge::cleanup()
{
    // Guards against rolling back when no transaction is open any more.
    if (l_->inTransaction())
        l_->RollbackTrans();
    l_.reset();
}

// Each kind's refusal: error 50021 with its text, and the record is still there.
void TestSterge::refusesWhatIsInUse_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<int>("varInt");
    QTest::addColumn<QString>("varString");
    QTest::addColumn<QString>("text");
    // A query that must still count one row after the refusal.
    QTest::addColumn<QString>("stillThere");
    // Agent 5 is in use through client C100, whose Agent column names him.
    QTest::newRow("agent of a client") << 0 << 5 << " " << "Agentul este folosit in documente sau la terti si nu poate fi sters!"
                                       << "SELECT COUNT(*) FROM Agenti WHERE Agent = 5";
    QTest::newRow("client with an invoice") << 2 << 0 << "C100" << "Clientul are documente si nu poate fi sters!"
                                            << "SELECT COUNT(*) FROM Magazine WHERE Magazin = 'C100'";
    QTest::newRow("product in stock") << 3 << 0 << "P1" << "Produsul este folosit in documente sau are stoc si nu poate fi sters!"
                                      << "SELECT COUNT(*) FROM CoduriProdus WHERE [Cod Produs] = 'P1'";
    QTest::newRow("product on a sheet") << 3 << 0 << "P4" << "Produsul este folosit in documente sau are stoc si nu poate fi sters!"
                                        << "SELECT COUNT(*) FROM CoduriProdus WHERE [Cod Produs] = 'P4'";
    QTest::newRow("product on an order") << 3 << 0 << "P5" << "Produsul este folosit in documente sau are stoc si nu poate fi sters!"
                                         << "SELECT COUNT(*) FROM CoduriProdus WHERE [Cod Produs] = 'P5'";
    QTest::newRow("product on a price list") << 3 << 0 << "P6"
                                             << "Produsul este folosit in documente sau are stoc si nu poate fi sters!"
                                             << "SELECT COUNT(*) FROM CoduriProdus WHERE [Cod Produs] = 'P6'";
    // The correction line COR 1 is the one use given to F300. Suppliers and clients share the [Cod
    // Tert] column of that table, and the next row covers the client side with C300.
    QTest::newRow("supplier with a balance correction") << 1 << 0 << "F300" << "Furnizorul are documente si nu poate fi sters!"
                                                       << "SELECT COUNT(*) FROM Furnizori WHERE Furnizor = 'F300'";
    QTest::newRow("client with a balance correction") << 2 << 0 << "C300" << "Clientul are documente si nu poate fi sters!"
                                                     << "SELECT COUNT(*) FROM Magazine WHERE Magazin = 'C300'";
    // 4111 is the account of category CAT1. Account 401 has the same subgroup but no category, and
    // it is the one deletesWhatIsFree() removes.
    QTest::newRow("account of a category") << 4 << 0 << "4111" << "Contul este folosit si nu poate fi sters!"
                                           << "SELECT COUNT(*) FROM zConta_Plan WHERE Cont = '4111'";
}

// Checks the error number and the exact text, then that the record survived.
void TestSterge::refusesWhatIsInUse()
{
    QFETCH(int, what);
    QFETCH(int, varInt);
    QFETCH(QString, varString);
    QFETCH(QString, text);
    QFETCH(QString, stillThere);
    try {
        sterge(*l_, what, varInt, varString);
        // QFAIL records the failure and returns from the test, so the handler below deals with
        // errors from the procedure and not with this line.
        QFAIL("the delete was not refused");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, server::EroareInFolosinta);
        QCOMPARE(e.Descriere, text);
    }
    // Counted in the transaction opened by init(). A refusal that rolled all of it back would also
    // take away the rows added there, and the count would be 0 instead of 1.
    QCOMPARE(numara(*l_, stillThere), 1L);
}

// Codes compare without case and trailing blanks; a record already gone is a success too.
void TestSterge::deletesWhatIsFree_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<int>("varInt");
    QTest::addColumn<QString>("varString");
    // A query that must count zero after the call.
    QTest::addColumn<QString>("gone");
    QTest::newRow("agent") << 0 << 7 << " " << "SELECT COUNT(*) FROM Agenti WHERE Agent = 7";
    // Stored as C200 and asked for in lower case with a trailing blank; the row must go all the
    // same.
    QTest::newRow("client, other case") << 2 << 0 << "c200 " << "SELECT COUNT(*) FROM Magazine WHERE Magazin = 'C200'";
    QTest::newRow("supplier") << 1 << 0 << "F100" << "SELECT COUNT(*) FROM Furnizori WHERE Furnizor = 'F100'";
    QTest::newRow("account") << 4 << 0 << "401" << "SELECT COUNT(*) FROM zConta_Plan WHERE Cont = '401'";
    // The sum is zero only if both the sheet and its lines are gone, so orphan lines would fail
    // the case.
    QTest::newRow("sheet with its lines") << 8 << 0 << "PF" << "SELECT (SELECT COUNT(*) FROM pFT) + (SELECT COUNT(*) FROM pLFT)";
    // The count is zero before the call too. What this row really checks is that deleting a
    // missing record raises no error.
    QTest::newRow("missing agent") << 0 << 99 << " " << "SELECT COUNT(*) FROM Agenti WHERE Agent = 99";
}

// There is no handler here: a refusal would escape as an exception and fail the test, so reaching
// the count already means the call succeeded.
void TestSterge::deletesWhatIsFree()
{
    QFETCH(int, what);
    QFETCH(int, varInt);
    QFETCH(QString, varString);
    QFETCH(QString, gone);
    sterge(*l_, what, varInt, varString);
    QCOMPARE(numara(*l_, gone), 0L);
}

// P9 starts with two StatisticaProduse rows from init() and a depot row holding zero. Such rows do
// not count as use, and they must be removed together with the product.
void TestSterge::productGoesWithItsStockRows()
{
    // The row may exist already, so the conflict branch sets its quantities to zero. A stock left
    // above zero would turn the delete into a refusal.
    l_->Execute(QStringLiteral("INSERT INTO [1] (COD, Stoc) VALUES ('P9', 0)"
                               " ON CONFLICT (COD) DO UPDATE SET Stoc = 0, R = 0, C = 0"));
    sterge(*l_, 3, 0, QStringLiteral("P9"));
    QCOMPARE(numara(*l_, QStringLiteral("SELECT COUNT(*) FROM CoduriProdus WHERE [Cod Produs] = 'P9'")), 0L);
    QCOMPARE(numara(*l_, QStringLiteral("SELECT COUNT(*) FROM StatisticaProduse WHERE [Cod Produs] = 'P9'")), 0L);
    QCOMPARE(numara(*l_, QStringLiteral("SELECT COUNT(*) FROM [1] WHERE COD = 'P9'")), 0L);
    // Other products' stock rows stay.
    QVERIFY(numara(*l_, QStringLiteral("SELECT COUNT(*) FROM [1]")) > 0);
}

// Agent 7 is free, so with the wrong company name nothing but that name stops the delete. The
// other two calls send the right name in lower case and must fail on the kind instead, which shows
// that the company check ignores case.
void TestSterge::wrongCompanyAndUnknownKind()
{
    for (const auto &[what, numeSoc, numar] : {std::tuple{0, QStringLiteral("BETA_2010"), server::EroareBazaGresita},
                                               std::tuple{5, QStringLiteral("alfa_2009"), server::EroareTipStergere},
                                               std::tuple{12, QStringLiteral("alfa_2009"), server::EroareTipStergere}}) {
        try {
            sterge(*l_, what, 7, QStringLiteral(" "), numeSoc);
            QFAIL("not refused");
        } catch (const platform::Eroare &e) {
            QCOMPARE(e.Numar, numar);
        }
    }
    // None of the refused calls may have deleted the agent that the first one named.
    QCOMPARE(numara(*l_, QStringLiteral("SELECT COUNT(*) FROM Agenti WHERE Agent = 7")), 1L);
}

// A 'P' line whose product has an active sheet is exploded with its quantity per unit; a
// cycle between sheets stops and gives the line as it is.
void TestSterge::fisaDetaliata()
{
    // A sheet's Cantitate is how many units its lines produce, so A's lines are for 2 units and
    // B's for 4. A contains B, which gives two levels to explode, while X and Y contain each other
    // and form the cycle.
    for (const char *sql : {
             "INSERT INTO pFT (Cod, Denumire, Cantitate) VALUES ('A', 'A', 2), ('B', 'B', 4), ('X', 'X', 1), ('Y', 'Y', 1)",
             "INSERT INTO pLFT (CodP, Crt, Cod, Cantitate, Pret, Tip) VALUES ('A', 1, 'B', 2, 10, 'P'), ('A', 2, 'M1', 4, 3, 'R'),"
             " ('B', 1, 'M2', 8, 5, 'R'), ('B', 2, 'OP', 2, 1, 'O'), ('X', 1, 'Y', 1, 1, 'P'), ('Y', 1, 'X', 1, 1, 'P')",
         })
        l_->Execute(QString::fromLatin1(sql));
    // The query has no ORDER BY and the list is compared in order, so the function's own row order
    // is checked: B's lines come where B stood, ahead of M1. Prices are taken from the lines that
    // remain, and the 10 on the line for B does not appear.
    auto rs = l_->Execute(QStringLiteral("SELECT CodPF, CodS, TipS, CantS, PretS FROM fisatdetaliat(?)"), {QStringLiteral("A")});
    QStringList randuri;
    for (; !rs->Eof(); rs->MoveNext())
        randuri << QStringLiteral("%1 %2 %3 %4 %5").arg(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                                                         rs->Fields(2).Value().toString(), rs->Fields(3).Value().toString(),
                                                         rs->Fields(4).Value().toString());
    // A unit of A needs 1 B (2/2), so 8/4 * 1 = 2 M2 and 0.5 OP; and 4/2 = 2 M1.
    QCOMPARE(randuri, (QStringList{"A M2 R 2 5", "A OP O 0.5 1", "A M1 R 2 3"}));

    // X leads to Y, whose line leads back to X. The expansion stops there and returns that line
    // unexpanded, so the code in the first row is X itself.
    auto ciclu = l_->Execute(QStringLiteral("SELECT CodS FROM fisatdetaliat('X')"));
    QVERIFY(!ciclu->Eof());
    QCOMPARE(ciclu->Fields(0).Value().toString(), QStringLiteral("X"));
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included after it because a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same unit.
QTEST_GUILESS_MAIN(TestSterge)
#include "tst_server_sterge.moc"
