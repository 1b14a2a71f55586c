// The stored procedures Start (its lock side), AlteDoc and Vezi, called as the client calls
// them: a command on the company connection with the parameters appended by position.
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "server/blocare.h"
#include "server/conexiune.h"
#include "server/proceduri.h"
#include "server/provisioning.h"
#include "tests/fixtures/fixtures.h"

#include <QDateTime>
#include <QtTest>

using namespace platform::db;

namespace {

// The computer the single-connection tests act as. The expected lists and one INSERT spell "PC1"
// out, so changing the value here alone makes them fail.
const QString Eu = QStringLiteral("PC1");

// A lock row of another computer, and how long ago that computer's heartbeat was (no Crashed
// row at all when negative).
struct BlocareStrain {
    QString document;
    QString calculator;
    QString tert;
    // Seconds between that computer's last heartbeat and now. 0 is a heartbeat of this moment; -1
    // adds a lock whose computer has no heartbeat row.
    int secundeDeLaPuls = 0;
};

}  // namespace
// Both metatypes are needed by addColumn and QFETCH. The macro specialises a Qt template and must
// stand at global scope, which is why the unnamed namespace closes before it and opens again
// after.
Q_DECLARE_METATYPE(BlocareStrain)
Q_DECLARE_METATYPE(QList<BlocareStrain>)

namespace {

// The time `secunde` from now (UTC), as Crashed keeps a heartbeat.
QString acumUtc(int secunde = 0)
{
    // UTC keeps the value independent of the machine's time zone. With a negative argument the
    // time lies in the past: acumUtc(-121) called at 12:02:01 gives 12:00:00 of the same day.
    return QDateTime::currentDateTimeUtc().addSecs(secunde).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Adds to what the tables already hold and clears nothing, so a test can call it again midway. The
// locks must have distinct keys, while several locks may belong to one computer.
void puneBlocari(Legatura &l, const QList<BlocareStrain> &blocari)
{
    for (const BlocareStrain &b : blocari) {
        // An empty partner is stored as NULL, not as an empty text, so the row stands for a lock
        // taken without a partner.
        l.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName, Tert) VALUES (?, ?, ?)"),
                  {b.document, b.calculator, b.tert.isEmpty() ? QVariant() : QVariant(b.tert)});
        // One computer has one heartbeat row however many locks it holds, so a second lock of PC2
        // updates the row instead of failing on the key. The last entry's age is the one kept.
        if (b.secundeDeLaPuls >= 0)
            l.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES (?, ?)"
                                     " ON CONFLICT (ComputerName) DO UPDATE SET Data = excluded.Data"),
                      {b.calculator, acumUtc(-b.secundeDeLaPuls)});
    }
}

// "document=computer" for every lock row, in key order.
QStringList blocari(Legatura &l)
{
    QStringList out;
    // The fixed order lets the tests compare whole lists. Keys sort as text, so "FC 12" comes
    // before "FC 7".
    auto rs = l.Execute(QStringLiteral("SELECT Document, ComputerName FROM Lockup ORDER BY Document"));
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Fields(0).Value().toString() + QLatin1Char('=') + rs->Fields(1).Value().toString();
    return out;
}

// Names the computers that have a heartbeat row, whatever its age. The tests use it to see whether
// a call recorded its caller or removed a dead computer.
QStringList calculatoareCuPuls(Legatura &l)
{
    QStringList out;
    auto rs = l.Execute(QStringLiteral("SELECT ComputerName FROM Crashed ORDER BY ComputerName"));
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Fields(0).Value().toString();
    return out;
}

// Start with the 24 parameters in the client's order; the unused ones 0 or empty.
int apelStart(Legatura &l, const QString &calculator, int operatie, const QString &document,
          const QString &client = {}, QString *intoarce = nullptr)
{
    // Parameters are matched by position, so the order of the Append calls is the contract with
    // the procedure. Moving one line shifts every value after it, even though each parameter
    // carries a name.
    Comanda c(&l);
    c.setCommandText(QStringLiteral("Start"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    // Day zero of OLE Automation dates, sent as the payment date where there is none.
    const QDate zero(1899, 12, 30);
    // The return value is appended first, so Item(0) holds the procedure's answer after Execute.
    p.Append(c.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    p.Append(c.CreateParameter(QStringLiteral("Name"), adVarWChar, adParamInput, 50, calculator));
    p.Append(c.CreateParameter(QStringLiteral("Document"), adVarWChar, adParamInput, 50, document));
    p.Append(c.CreateParameter(QStringLiteral("Dep"), adInteger, adParamInput, 0, 1));
    p.Append(c.CreateParameter(QStringLiteral("Operatiune"), adInteger, adParamInput, 0, operatie));
    p.Append(c.CreateParameter(QStringLiteral("ec"), adUnsignedTinyInt, adParamInput, 0, 5));
    p.Append(c.CreateParameter(QStringLiteral("IdTop"), adInteger, adParamInput, 0, 0));
    p.Append(c.CreateParameter(QStringLiteral("DataDoc"), adDBTimeStamp, adParamInput, 0, QDate(2009, 3, 5)));
    p.Append(c.CreateParameter(QStringLiteral("DataPlatii"), adDBTimeStamp, adParamInput, 0, zero));
    p.Append(c.CreateParameter(QStringLiteral("Agent"), adInteger, adParamInput, 0, 0));
    p.Append(c.CreateParameter(QStringLiteral("DenumireAgent"), adVarWChar, adParamInput, 50, QString()));
    // The declared size is 12 but a longer text is still passed on. The tests of over-long partner
    // codes count on the refusal coming from the call, with the error reaching the caller.
    p.Append(c.CreateParameter(QStringLiteral("Client"), adVarWChar, adParamInput, 12, client));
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
    // An output parameter carries no value in; it is filled by Execute and so is read only
    // afterwards.
    p.Append(c.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));
    c.Execute();
    if (intoarce)
        *intoarce = p.Item(QStringLiteral("IntoarceDocument")).Value().toString();
    return p.Item(0).Value().toInt();
}

// Asks for a document key and a partner together. The answer is 0 when the lock was taken and 1
// when the key or the partner was refused; unlike Start, it has no separate answer for a live and
// a dead holder.
int apelAlteDoc(Legatura &l, const QString &calculator, const QString &document, const QString &tert)
{
    Comanda c(&l);
    c.setCommandText(QStringLiteral("AlteDoc"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    p.Append(c.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    p.Append(c.CreateParameter(QStringLiteral("Name"), adVarWChar, adParamInput, 50, calculator));
    p.Append(c.CreateParameter(QStringLiteral("Document"), adVarWChar, adParamInput, 50, document));
    p.Append(c.CreateParameter(QStringLiteral("Tert"), adVarWChar, adParamInput, 12, tert));
    c.Execute();
    return p.Item(0).Value().toInt();
}

// Asks whether a user may use a code with a letter in one company-year: 0 means allowed, 1
// refused. The test for a missing catalogue expects an exception instead of either answer.
int apelVezi(Legatura &l, const QString &nr, const QString &tip, qint64 user, qint64 idSoc)
{
    Comanda c(&l);
    c.setCommandText(QStringLiteral("Vezi"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    p.Append(c.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    p.Append(c.CreateParameter(QStringLiteral("nr"), adVarWChar, adParamInput, 50, nr));
    p.Append(c.CreateParameter(QStringLiteral("tip"), adVarWChar, adParamInput, 1, tip));
    p.Append(c.CreateParameter(QStringLiteral("user"), adBigInt, adParamInput, 0, user));
    p.Append(c.CreateParameter(QStringLiteral("IdSoc"), adBigInt, adParamInput, 0, idSoc));
    c.Execute();
    return p.Item(0).Value().toInt();
}

// Runs the call and gives the number of the platform::Eroare it threw, or 0 when it threw none. A
// test that expects an error must therefore compare with a number other than 0. Exceptions of
// other types pass through.
template <typename F>
int numarEroare(F &&f)
{
    try {
        f();
    } catch (const platform::Eroare &e) {
        return e.Numar;
    }
    return 0;
}

}  // namespace

// One test server serves the whole class, while each test row gets a fresh connection and empty
// lock tables from init. The data methods describe the rows present beforehand, the call and the
// state expected afterwards; most tests set up with puneBlocari, call through an apel helper and
// read the tables back. What a test changes outside Lockup and Crashed it must undo itself, by a
// rollback or by limiting it to its connection.
class TestProceduri : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void startLocks_data();
    void startLocks();
    void startAnswerOneIsGivenOnce();
    void startRefusesCallsThatDoNotFit_data();
    void startRefusesCallsThatDoNotFit();
    void startInsideTheCallersTransaction();
    void alteDoc_data();
    void alteDoc();
    void twoConnectionsAsTwoComputers();
    void vezi_data();
    void vezi();
    void veziWithoutTheCatalogue();
    void failuresSayWhatToChange_data();
    void failuresSayWhatToChange();

private:
    // Declared before l_ because members are destroyed in reverse order: the connection goes
    // first, then the server it is open on.
    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
    QString connectionString_;
    int idAdministrator_ = 0;
};

void TestProceduri::initTestCase()
{
    // Done before the first command that calls Start, AlteDoc or Vezi by name.
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
    // addUser empties the array it is given, so the password needs a variable of its own.
    QByteArray parola("p3");
    // The final true makes this user the administrator whom vezi expects to be allowed with no
    // rights rows. The fixture's own user serves for the ordinary case.
    idAdministrator_ = server::addUser(server_->dir(), server_->IdSocietate, QStringLiteral("sef"), parola, {}, {}, {},
                                       true);
    connectionString_ = QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir());
}

void TestProceduri::init()
{
    // The limit is a setting of the process and outlives a test: startAnswerOneIsGivenOnce lowers
    // it to 30 seconds, which would turn the 100-second holders of startLocks into dead ones.
    server::setPragBlocareSecunde(server::PragBlocareImplicit);
    // A new connection drops what an earlier test left on the old one, such as a detached
    // catalogue, a page limit or a one-second time-out.
    l_ = std::make_unique<Legatura>();
    l_->Open(connectionString_);
    // Several tests commit their locks, so both tables are emptied before each row. The expected
    // lists name the full contents and would fail on a leftover.
    l_->Execute(QStringLiteral("DELETE FROM Lockup; DELETE FROM Crashed"));
}

// One row per situation of the key asked for: free, held by this computer, by a live computer,
// by one whose heartbeat stopped, by one that never beat.
void TestProceduri::startLocks_data()
{
    QTest::addColumn<QList<BlocareStrain>>("before");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QStringList>("locksAfter");
    QTest::addColumn<QStringList>("heartbeatsAfter");

    // A live bystander on another key. It must survive every call, also one that purges a dead
    // computer's rows.
    const QList<BlocareStrain> altele{{QStringLiteral("FC 7"), QStringLiteral("PC3"), {}, 5}};
    // The blanks around the key are dropped in both the stored row and the returned text. Success
    // also records the caller's heartbeat, so PC1 appears beside PC3.
    QTest::newRow("10, free key with blanks")
        << altele << 10 << "  FC 12 " << 0 << "FC 12" << QStringList{"FC 12=PC1", "FC 7=PC3"} << QStringList{"PC1", "PC3"};
    // Keys match without regard to case: "fc 12" finds the row "FC 12", which keeps its spelling,
    // while the returned text keeps the caller's.
    QTest::newRow("10, already this computer's")
        << QList<BlocareStrain>{{QStringLiteral("FC 12"), Eu, {}, 100}} << 10 << "fc 12" << 0 << "fc 12"
        << QStringList{"FC 12=PC1"} << QStringList{"PC1"};
    // A heartbeat 100 seconds old still counts as live and one of 121 does not, so the default
    // limit lies between them. The refused caller gets no heartbeat row.
    QTest::newRow("10, held by a live computer")
        << QList<BlocareStrain>{{QStringLiteral("FC 12"), QStringLiteral("PC2"), {}, 100}} << 10 << "fc 12" << 2 << ""
        << QStringList{"FC 12=PC2"} << QStringList{"PC2"};
    // The purge takes all of the dead computer's locks, FC 13 included, along with its heartbeat.
    // The caller gets neither the lock nor a heartbeat row from this call.
    QTest::newRow("10, held by a computer silent for 121 s")
        << (QList<BlocareStrain>{{QStringLiteral("FC 12"), QStringLiteral("PC2"), {}, 121},
                                 {QStringLiteral("FC 13"), QStringLiteral("PC2"), {}, 121}} + altele)
        << 10 << "FC 12" << 1 << "" << QStringList{"FC 7=PC3"} << QStringList{"PC3"};
    QTest::newRow("10, held by a computer without a heartbeat row")
        << QList<BlocareStrain>{{QStringLiteral("FC 12"), QStringLiteral("PC2"), {}, -1}} << 10 << "FC 12" << 1 << ""
        << QStringList{} << QStringList{};
    // The same live holder gives 7 for operation 11 where operation 10 gives 2.
    QTest::newRow("11, held by a live computer")
        << QList<BlocareStrain>{{QStringLiteral("F-1"), QStringLiteral("PC2"), {}, 0}} << 11 << "F-1" << 7 << ""
        << QStringList{"F-1=PC2"} << QStringList{"PC2"};
    QTest::newRow("12, held by a computer no longer live")
        << QList<BlocareStrain>{{QStringLiteral("FC 1"), QStringLiteral("PC2"), {}, 600}} << 12 << "FC 1" << 1 << ""
        << QStringList{} << QStringList{};
}

void TestProceduri::startLocks()
{
    QFETCH(QList<BlocareStrain>, before);
    QFETCH(int, operation);
    QFETCH(QString, document);
    QFETCH(int, answer);
    QFETCH(QString, returned);
    QFETCH(QStringList, locksAfter);
    QFETCH(QStringList, heartbeatsAfter);

    puneBlocari(*l_, before);
    QString intoarce;
    // The helper overwrites intoarce even after a refusal, so the comparison below also proves
    // that a refused call returns an empty document.
    QCOMPARE(apelStart(*l_, Eu, operation, document, {}, &intoarce), answer);
    QCOMPARE(intoarce, returned);
    QCOMPARE(blocari(*l_), locksAfter);
    QCOMPARE(calculatoareCuPuls(*l_), heartbeatsAfter);
}

// A dead computer's lock refuses once (its rows are purged and stay purged), then the key is
// free; the limit is the server's setting.
void TestProceduri::startAnswerOneIsGivenOnce()
{
    // The 31-second heartbeat below would be live under the default limit, so the answer 1 shows
    // that the setting is really used. The 29-second one further down checks the other side of 30.
    server::setPragBlocareSecunde(30);
    puneBlocari(*l_, {{QStringLiteral("FC 12"), QStringLiteral("PC2"), {}, 31}});
    QCOMPARE(apelStart(*l_, Eu, 10, QStringLiteral("FC 12")), 1);
    // The first call removed PC2's row, so this one finds the key free and takes it.
    QCOMPARE(apelStart(*l_, Eu, 10, QStringLiteral("FC 12")), 0);
    QCOMPARE(blocari(*l_), QStringList{"FC 12=PC1"});

    puneBlocari(*l_, {{QStringLiteral("FC 13"), QStringLiteral("PC3"), {}, 29}});
    QCOMPARE(apelStart(*l_, Eu, 10, QStringLiteral("FC 13")), 2);
}

// A call that does not fit the declaration, or asks for what this server does not do, is an
// error and changes nothing.
void TestProceduri::startRefusesCallsThatDoNotFit_data()
{
    QTest::addColumn<QString>("computer");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("client");
    QTest::addColumn<int>("error");

    QTest::newRow("partner code of 13 characters") << Eu << 10 << "FC 1" << QString(13, 'C') << 50010;
    QTest::newRow("key of 51 characters") << Eu << 10 << QString(51, 'K') << "" << 50010;
    // Blanks are trimmed before the check, so a key of three blanks counts as missing and gives
    // the same error as a missing computer name.
    QTest::newRow("empty key") << Eu << 10 << "   " << "" << 50013;
    QTest::newRow("no computer name") << "" << 10 << "FC 1" << "" << 50013;
    QTest::newRow("stock document numbering not built yet") << Eu << 2 << "" << "" << 50015;
    // apelStart sends 5 for ec in every call, and operation 5 does not accept that class.
    QTest::newRow("client class numbered as a supplier document") << Eu << 5 << "F-1" << "" << 50010;
    // With no lock row in the way, operation 11 gets past the lock check and stops at the deletion
    // itself. The same call on a held key answers 7 in startLocks.
    QTest::newRow("deletion of a free document not built yet") << Eu << 11 << "F-1" << "" << 50015;
    QTest::newRow("unknown operation") << Eu << 13 << "FC 1" << "" << 50011;
}

void TestProceduri::startRefusesCallsThatDoNotFit()
{
    QFETCH(QString, computer);
    QFETCH(int, operation);
    QFETCH(QString, document);
    QFETCH(QString, client);
    QFETCH(int, error);

    QCOMPARE(numarEroare([&] { apelStart(*l_, computer, operation, document, client); }), error);
    // init left both tables empty, so empty lists here prove that the refused call wrote no lock
    // and no heartbeat.
    QCOMPARE(blocari(*l_), QStringList{});
    QCOMPARE(calculatoareCuPuls(*l_), QStringList{});

    // Too few parameters: the command names Start but sends only four.
    Comanda c(l_.get());
    c.setCommandText(QStringLiteral("Start"));
    c.setCommandType(adCmdStoredProc);
    // Four parameters against the 24 of apelStart, with no return value among them.
    for (const char *nume : {"Name", "Document", "Dep", "Operatiune"})
        c.Parameters().Append(c.CreateParameter(QLatin1String(nume), adVariant, adParamInput, 0, 1));
    QCOMPARE(numarEroare([&] { c.Execute(); }), 50010);
}

// Called inside a save: a refusal midway leaves the caller's own writes alone, and the
// caller's rollback takes the lock back with the rest.
void TestProceduri::startInsideTheCallersTransaction()
{
    {
        Tranzactie t(*l_);
        l_->Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('INVENTAR 1', 'PC1')"));
        QCOMPARE(numarEroare([&] { apelStart(*l_, Eu, 11, QStringLiteral("F-1")); }), 50015);
        // The refusal must not end the caller's transaction. The Start that follows also shows
        // that the transaction can still write after the error.
        QVERIFY(l_->inTransaction());
        QCOMPARE(apelStart(*l_, Eu, 10, QStringLiteral("INVENTAR 2")), 0);
        t.commit();
    }
    // The list stands in parentheses because the macro would otherwise split its arguments at the
    // comma inside the braces.
    QCOMPARE(blocari(*l_), (QStringList{"INVENTAR 1=PC1", "INVENTAR 2=PC1"}));
    {
        // No commit follows, so leaving the block rolls back and INVENTAR 3 disappears, although
        // Start had answered 0.
        Tranzactie t(*l_);
        QCOMPARE(apelStart(*l_, Eu, 10, QStringLiteral("INVENTAR 3")), 0);
    }
    QCOMPARE(blocari(*l_), (QStringList{"INVENTAR 1=PC1", "INVENTAR 2=PC1"}));
}

// The key and the partner: one computer at a time settles a partner.
void TestProceduri::alteDoc_data()
{
    QTest::addColumn<QList<BlocareStrain>>("before");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("locksAfter");

    // A key that no row holds yet. It begins with 0 and so sorts before the FC and PLATA keys in
    // the expected lists.
    const QString nou = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    QTest::newRow("new document, partner free")
        << QList<BlocareStrain>{{QStringLiteral("PLATA 03051"), QStringLiteral("PC2"), QStringLiteral("F002"), 0}}
        << nou << "F001" << 0 << QStringList{nou + "=PC1", "PLATA 03051=PC2"};
    QTest::newRow("stored key held by a live computer")
        << QList<BlocareStrain>{{QStringLiteral("PLATA 03051"), QStringLiteral("PC2"), {}, 0}} << "plata 03051" << "F001"
        << 1 << QStringList{"PLATA 03051=PC2"};
    // The key is free, yet the partner decides: "f001" matches the F001 held under FC 5, again
    // without regard to case.
    QTest::newRow("partner held by a live computer under another key")
        << QList<BlocareStrain>{{QStringLiteral("FC 5"), QStringLiteral("PC2"), QStringLiteral("F001"), 0}} << nou
        << "f001" << 1 << QStringList{"FC 5=PC2"};
    // The answer is still 1, as with a live holder, but the dead computer's row is gone
    // afterwards, so a second call would find the partner free.
    QTest::newRow("partner held by a computer no longer live")
        << QList<BlocareStrain>{{QStringLiteral("FC 5"), QStringLiteral("PC2"), QStringLiteral("F001"), 500}} << nou
        << "F001" << 1 << QStringList{};
    // An empty partner must not match a lock stored without one; otherwise two payments with no
    // partner would block each other.
    QTest::newRow("no partner: only the key counts")
        << QList<BlocareStrain>{{QStringLiteral("FC 5"), QStringLiteral("PC2"), {}, 0}} << nou << "" << 0
        << QStringList{nou + "=PC1", "FC 5=PC2"};
    QTest::newRow("this computer's own partner lock")
        << QList<BlocareStrain>{{QStringLiteral("FC 5"), Eu, QStringLiteral("F001"), 0}} << nou << "F001" << 0
        << QStringList{nou + "=PC1", "FC 5=PC1"};
}

void TestProceduri::alteDoc()
{
    QFETCH(QList<BlocareStrain>, before);
    QFETCH(QString, document);
    QFETCH(QString, partner);
    QFETCH(int, answer);
    QFETCH(QStringList, locksAfter);

    puneBlocari(*l_, before);
    QCOMPARE(apelAlteDoc(*l_, Eu, document, partner), answer);
    QCOMPARE(blocari(*l_), locksAfter);
    if (answer == 0) {
        // Each case answered 0 asks for the key nou, stored as sent, so the exact comparison finds
        // its row. COALESCE lets a lock without a partner compare equal to the empty text.
        auto rs = l_->Execute(QStringLiteral("SELECT COALESCE(Tert, '') FROM Lockup WHERE Document = ?"), {document});
        QCOMPARE(rs->Fields(0).Value().toString(), partner);
        QVERIFY(calculatoareCuPuls(*l_).contains(Eu));
    }
}

// Two connections on one file, each acting as a computer. Each call ends its transaction
// before returning, so neither ever waits for the other: a lock left open would show as a
// time-out within a second.
void TestProceduri::twoConnectionsAsTwoComputers()
{
    Legatura a, b;
    for (Legatura *l : {&a, &b}) {
        l->Open(connectionString_);
        l->setCommandTimeout(1);
    }
    QCOMPARE(apelStart(a, QStringLiteral("A"), 10, QStringLiteral("FC 1")), 0);
    QCOMPARE(apelStart(b, QStringLiteral("B"), 10, QStringLiteral("FC 1")), 2);
    QCOMPARE(apelAlteDoc(a, QStringLiteral("A"), QStringLiteral("PLATA 1"), QStringLiteral("F001")), 0);
    QCOMPARE(apelAlteDoc(b, QStringLiteral("B"), QStringLiteral("PLATA 2"), QStringLiteral("F001")), 1);

    // A stops beating: once its heartbeat is older than the limit, B is refused once, then served.
    a.Execute(QStringLiteral("UPDATE Crashed SET Data = ? WHERE ComputerName = 'A'"), {acumUtc(-121)});
    // The refusal purges both of A's locks, FC 1 and PLATA 1. That is why AlteDoc for F001
    // succeeds below at its first try, with no refusal of its own.
    QCOMPARE(apelStart(b, QStringLiteral("B"), 10, QStringLiteral("FC 1")), 1);
    QCOMPARE(apelStart(b, QStringLiteral("B"), 10, QStringLiteral("FC 1")), 0);
    QCOMPARE(apelAlteDoc(b, QStringLiteral("B"), QStringLiteral("PLATA 2"), QStringLiteral("F001")), 0);
    QCOMPARE(blocari(a), (QStringList{"FC 1=B", "PLATA 2=B"}));
}

// Rights of user ion (not an administrator) in ALFA, one set of rows per case.
void TestProceduri::vezi_data()
{
    QTest::addColumn<QStringList>("rights");   // "code letter permis"
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("answer");

    // Each entry splits at the blanks into code, letter and 1 for granted or 0 for denied; *
    // stands for any code or letter. These two grant everything except letter V on codes beginning
    // with 24.
    const QStringList toateFara24V{"* * 1", "24 V 0"};
    QTest::newRow("every right") << toateFara24V << "141" << "B" << 0;
    QTest::newRow("denied code and letter") << toateFara24V << "24" << "V" << 1;
    QTest::newRow("denial covers longer codes") << toateFara24V << "2411" << "V" << 1;
    QTest::newRow("denial of one letter only") << toateFara24V << "24" << "B" << 0;
    QTest::newRow("letter in lower case, blanks around") << toateFara24V << " 24 " << "v" << 1;
    // A right covers its own code and longer ones that begin with it, not shorter ones: 241 says
    // nothing about 24, so the user is refused as if there were no row.
    QTest::newRow("a prefix of the code is not covered") << QStringList{"241 * 1"} << "24" << "B" << 1;
    QTest::newRow("nothing granted") << QStringList{} << "1" << "B" << 1;
    // Both rows cover 141, and 14 is the longer match, so its grant beats the denial on 1. The
    // letter decides between rows of the same code, as the next two cases show.
    QTest::newRow("longer code wins over a denial") << QStringList{"1 * 0", "14 B 1"} << "141" << "B" << 0;
    QTest::newRow("exact letter wins over *") << QStringList{"14 * 1", "14 S 0"} << "14" << "S" << 1;
    QTest::newRow("exact letter wins over *, grant") << QStringList{"14 * 0", "14 S 1"} << "14" << "S" << 0;
    QTest::newRow("grant on another letter") << QStringList{"14 A 1"} << "14" << "M" << 1;
}

void TestProceduri::vezi()
{
    QFETCH(QStringList, rights);
    QFETCH(QString, code);
    QFETCH(QString, letter);
    QFETCH(int, answer);

    // init does not clear Drepturi, so the changes to it are made in a transaction that is never
    // committed.
    Tranzactie t(*l_);
    l_->Execute(QStringLiteral("DELETE FROM Drepturi"));
    for (const QString &r : rights) {
        const QStringList p = r.split(QLatin1Char(' '));
        l_->Execute(QStringLiteral("INSERT INTO Drepturi (IdUtilizator, IdSocietate, Cod, Tip, Permis) VALUES (?, ?, ?, ?, ?)"),
                    {server_->IdUtilizator, server_->IdSocietate, p[0], p[1], p[2].toInt()});
    }
    QCOMPARE(apelVezi(*l_, code, letter, server_->IdUtilizator, server_->IdSocietate), answer);

    // Whatever the rows say, a user is refused in another company-year and when unknown.
    QCOMPARE(apelVezi(*l_, code, letter, server_->IdUtilizator, server_->IdSocietateBeta), 1);
    QCOMPARE(apelVezi(*l_, code, letter, 9999, server_->IdSocietate), 1);
    // An administrator needs no rows.
    QCOMPARE(apelVezi(*l_, code, letter, idAdministrator_, server_->IdSocietate), 0);
    // The rows of the test go with the rollback.
}

// The rights are the server's to decide: without the catalogue it cannot, and says so by an
// error rather than an answer.
void TestProceduri::veziWithoutTheCatalogue()
{
    // Lives until the end of the test, so the renamed schema gets its name back by rollback after
    // the check has run.
    std::unique_ptr<Tranzactie> ascunde;
    if (l_->motor() == platform::db::Motor::PostgreSQL) {
        // The catalogue is a schema beside the company's: renamed away until the rollback.
        ascunde = std::make_unique<Tranzactie>(*l_);
        l_->Execute(QStringLiteral("ALTER SCHEMA admtessel RENAME TO admtessel_ascuns"));
    } else {
        // Detaching affects this connection alone; the next init opens another one that has the
        // catalogue again.
        l_->Execute(QStringLiteral("DETACH DATABASE AdmTessel"));
    }
    QVERIFY(numarEroare([&] { apelVezi(*l_, QStringLiteral("1"), QStringLiteral("B"), server_->IdUtilizator,
                                   server_->IdSocietate); }) != 0);
}

// The failures a save or a Start can meet reach the user as a sentence that says what to do,
// never as the engine's or the procedure's own words (which stay in the error's Detaliu).
void TestProceduri::failuresSayWhatToChange_data()
{
    // Picks the branch that provokes the failure in failuresSayWhatToChange. A name not listed
    // there falls into the last branch, the one for the time-out.
    QTest::addColumn<QString>("cale");
    QTest::addColumn<int>("numar");
    QTest::addColumn<QString>("text");
    QTest::newRow("over-long text to a procedure")
        << "lung" << 50010 << "Textul pentru Client este prea lung: cel mult 12 caractere. Scurtati-l si incercati din nou.";
    QTest::newRow("empty key to a procedure")
        << "cheie" << 50013 << "Nu este completat campul Document. Completati-l si incercati din nou.";
    // A foreign key and a missing value share one error number, so the text alone tells these two
    // rows apart.
    QTest::newRow("foreign key")
        << "fk" << int(platform::err::IncalcareIntegritate)
        << "Documentul foloseste un cod care nu exista (sau a fost sters) in baza de date. "
           "Alegeti codul din lista si incercati din nou.";
    QTest::newRow("missing value")
        << "nul" << int(platform::err::IncalcareIntegritate)
        << "Lipseste o valoare obligatorie. Completati toate campurile si incercati din nou.";
    QTest::newRow("disk full")
        << "plin" << int(platform::err::EroareSql) << "Discul serverului este plin. Eliberati spatiu pe disc si incercati din nou.";
    QTest::newRow("time-out")
        << "ocupat" << int(platform::err::TimpExpirat)
        << "Timpul de asteptare a expirat: baza de date este folosita de alt calculator. "
           "Asteptati putin si incercati din nou.";
}

void TestProceduri::failuresSayWhatToChange()
{
    QFETCH(QString, cale);
    QFETCH(int, numar);
    QFETCH(QString, text);
    Legatura altul;
    // Declared after altul so that it is destroyed first: the open transaction rolls back while
    // its connection still exists.
    std::unique_ptr<Tranzactie> tinut;
    if (cale == QLatin1String("ocupat")) {
        altul.Open(connectionString_);
        tinut = std::make_unique<Tranzactie>(altul);
        // The other computer's open write holds this computer's heartbeat row: a folder's file
        // is locked whole by it, a server's row by its uncommitted insert.
        altul.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES (?, ?)"), {Eu, acumUtc()});
        // Set after the other write is in place; it keeps the wait for the held row to about a
        // second.
        l_->setCommandTimeout(1);
    }
    platform::Eroare primita;
    try {
        if (cale == QLatin1String("lung"))
            apelStart(*l_, Eu, 10, QStringLiteral("FC 1"), QString(10000, QLatin1Char('C')));
        else if (cale == QLatin1String("cheie"))
            apelStart(*l_, Eu, 10, QString());
        else if (cale == QLatin1String("fk"))
            l_->Execute(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs]) VALUES ('FC 404', 1, 'P1')"));
        else if (cale == QLatin1String("nul"))
            l_->Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 1', NULL)"));
        else if (cale == QLatin1String("plin")) {
            if (l_->motor() == platform::db::Motor::PostgreSQL) {
                // The server's own report of a full disk (SQLSTATE 53100), as a write would get it.
                l_->Execute(QStringLiteral("DO $plin$ BEGIN RAISE EXCEPTION 'could not extend file' USING ERRCODE = 'disk_full';"
                                           " END $plin$"));
            }
            // No page left to grow into, as on a full disk.
            l_->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Umplutura (Text TEXT)"));
            // Counted after the table is created, so its own page is included. Capping the file at
            // its present size leaves the 200,000-character row nowhere to grow, and the cap ends
            // with this connection.
            const int pagini = l_->Execute(QStringLiteral("PRAGMA page_count"))->Fields(0).Value().toInt();
            l_->Execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pagini));
            l_->Execute(QStringLiteral("INSERT INTO Umplutura (Text) VALUES (?)"), {QString(200000, QLatin1Char('D'))});
        } else {
            // The same row as the other computer's uncommitted one: the write waits, then times out.
            std::unique_ptr<Tranzactie> scriere;
            if (l_->motor() == platform::db::Motor::PostgreSQL)
                scriere = std::make_unique<Tranzactie>(*l_);
            l_->Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES (?, ?)"), {Eu, acumUtc()});
        }
        // Reached only if the chosen statement succeeded. QFAIL returns from the test, so the
        // comparisons below do not run on an empty error.
        QFAIL("the failure did not happen");
    } catch (const platform::Eroare &e) {
        primita = e;
    }
    QCOMPARE(primita.Numar, numar);
    // The whole sentence is compared, so rewording a message for the user means changing its row
    // in the data method too.
    QCOMPARE(primita.Descriere, text);
    QVERIFY(!primita.Detaliu.isEmpty());   // the engine's words are kept for the log
}

// Runs the tests without a graphical display. The class is declared in a .cpp file, so the moc
// file must be included after it.
QTEST_GUILESS_MAIN(TestProceduri)
#include "tst_server_proceduri.moc"
