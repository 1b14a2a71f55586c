// Provisioning and the login check: who gets in, which short names become files, and which
// numbers may name a depot stock table.
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/demo.h"
#include "server/depozite.h"
#include "server/executie.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/provisioning.h"
#include "server/roluri.h"
#include "server/schema.h"
#include "server/administrare.h"
#include "server/parole.h"
#include "tests/fixtures/fixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <climits>

class TestProvisioning : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void verifyLogin_data();
    void verifyLogin();
    void verifyLoginWipesThePassword();
    void namesInEveryAlphabetAreOneUserInAnyCase_data();
    void namesInEveryAlphabetAreOneUserInAnyCase();
    void whatTheLoginCannotKeepWholeIsRefused_data();
    void whatTheLoginCannotKeepWholeIsRefused();
    void aCostOutOfRangeIsSaidAtOnce_data();
    void aCostOutOfRangeIsSaidAtOnce();
    void anUnreadableStoredValueIsSaidAtOnce_data();
    void anUnreadableStoredValueIsSaidAtOnce();
    void aRefusedStatementIsTheOnlyMessage();
    void shortName_data();
    void shortName();
    void addCompanyLeavesNothingHalfMade();
    void initServerRefusesANewerCatalogue();
    void maintainMigratesAnOlderFileKeepingItsRows();
    void maintainGivesTheClientRoleWhatItAdds();
    void aNewCompanysTablesAreReadThroughTheirIndexes();
    void aReadingOfEveryColumnTitlesThemAsTheirTableSpellsThem();
    void theDemosNewRowsTakeKeysAfterItsOwn_data();
    void theDemosNewRowsTakeKeysAfterItsOwn();
    void theDemosPieceWorkFitsItsPayroll();
    void theDemosDocumentsHaveLines_data();
    void theDemosDocumentsHaveLines();
    void newerCatalogueIsRefused();
    void depotStockTable_data();
    void depotStockTable();

private:
    // The login's refusal of the user "scump" whose stored password is `pastrat`: its message,
    // or "" when the login went on or took its time.
    QString refuzLaLogin(const QString &pastrat);
    // The demo company, made at its first use and shared by the cases that look at it: each
    // making one of its own took most of this test's time on a busy PostgreSQL server.
    const server::DemoCreat &demo();

    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<fixtures::ServerGol> serverDemo_;
    server::DemoCreat demo_;
};

const server::DemoCreat &TestProvisioning::demo()
{
    if (!serverDemo_) {
        serverDemo_ = std::make_unique<fixtures::ServerGol>();
        demo_ = server::createDemo(serverDemo_->nume(), 2009);
    }
    return demo_;
}

void TestProvisioning::initTestCase()
{
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

void TestProvisioning::verifyLogin_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<bool>("beta");   // log into BETA instead of ALFA
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right password") << "ion" << false << QByteArray("p1") << true;
    QTest::newRow("user name ignores case and blanks") << " ION " << false << QByteArray("p1") << true;
    QTest::newRow("wrong password") << "ion" << false << QByteArray("p2") << false;
    QTest::newRow("password case counts") << "ion" << false << QByteArray("P1") << false;
    QTest::newRow("empty password") << "ion" << false << QByteArray() << false;
    QTest::newRow("unknown user") << "nimeni" << false << QByteArray("p1") << false;
    QTest::newRow("user of another company") << "ana" << false << QByteArray("p2") << false;
    QTest::newRow("right password, other company") << "ion" << true << QByteArray("p1") << false;
    QTest::newRow("apostrophes in the user name") << "ion' OR '1'='1" << false << QByteArray("p1") << false;
    QTest::newRow("apostrophes in the password") << "ion" << false << QByteArray("' OR '1'='1") << false;
}

void TestProvisioning::verifyLogin()
{
    QFETCH(QString, userName);
    QFETCH(bool, beta);
    QFETCH(QByteArray, password);
    QFETCH(bool, accepted);

    auto cat = server_->deschideCatalog();
    const int societate = beta ? server_->IdSocietateBeta : server_->IdSocietate;
    const auto user = server::verifyLogin(cat->db(), userName, societate, password);
    QCOMPARE(user.has_value(), accepted);
    if (accepted) {
        QCOMPARE(user->Id, server_->IdUtilizator);
        QCOMPARE(user->nume, QStringLiteral("Ion"));
        QCOMPARE(user->prenume, QStringLiteral("Popescu"));
        QCOMPARE(user->cnp, QStringLiteral("1800101080011"));
    }
}

void TestProvisioning::verifyLoginWipesThePassword()
{
    auto cat = server_->deschideCatalog();
    // Accepted or refused, the caller is left without the typed password.
    QByteArray parola("p1");
    QVERIFY(server::verifyLogin(cat->db(), QStringLiteral("ion"), server_->IdSocietate, parola));
    QVERIFY(parola.isEmpty());

    QByteArray gresita("nu");
    QVERIFY(!server::verifyLogin(cat->db(), QStringLiteral("nimeni"), server_->IdSocietate, gresita));
    QVERIFY(gresita.isEmpty());
}

// Made with one case and typed with the other, a name logs in on both engines, whatever its
// alphabet, and add-user takes no second user of that name in other letters.
void TestProvisioning::namesInEveryAlphabetAreOneUserInAnyCase_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("typed");
    QTest::newRow("S with comma") << QStringLiteral("Ștefan") << QStringLiteral("ștefan");
    QTest::newRow("T with comma") << QStringLiteral("țara") << QStringLiteral("ȚARA");
    QTest::newRow("A with breve") << QStringLiteral("Ăla") << QStringLiteral("ăla");
    QTest::newRow("A with circumflex") << QStringLiteral("âmbru") << QStringLiteral("ÂMBRU");
    QTest::newRow("I with circumflex") << QStringLiteral("Înger") << QStringLiteral("înger");
    QTest::newRow("Greek, final sigma") << QStringLiteral("Σοφοκλής") << QStringLiteral("ΣΟΦΟΚΛΉΣ");
    QTest::newRow("Cyrillic") << QStringLiteral("ЖАННА") << QStringLiteral("жанна");
    QTest::newRow("a combining comma typed") << QStringLiteral("Ștefania") << QStringLiteral("S\u0326tefania");
    // Older keyboard layouts type S and T with a cedilla: one letter with the comma-below form.
    QTest::newRow("S with comma typed with cedilla") << QStringLiteral("Ștefan") << QStringLiteral("ŞTEFAN");
    QTest::newRow("s with cedilla typed with comma") << QStringLiteral("ştefan") << QStringLiteral("ȘTEFAN");
    QTest::newRow("T with comma typed with cedilla") << QStringLiteral("ȚEPEȘ") << QStringLiteral("ţepeş");
    QTest::newRow("t with cedilla typed with comma") << QStringLiteral("ţepeş") << QStringLiteral("Țepeș");
    QTest::newRow("a combining cedilla typed") << QStringLiteral("Țuțu") << QStringLiteral("T\u0327ut\u0327u");
}

void TestProvisioning::namesInEveryAlphabetAreOneUserInAnyCase()
{
    QFETCH(QString, made);
    QFETCH(QString, typed);
    QByteArray parola("parola-nume");
    const int id = server::addUser(server_->dir(), server_->IdSocietate, made, parola);
    const auto sterge = qScopeGuard([&] { server::removeUser(server_->dir(), id); });

    auto cat = server_->deschideCatalog();
    for (const QString &nume : {made, typed}) {
        QByteArray tastata("parola-nume");
        const auto user = server::verifyLogin(cat->db(), nume, server_->IdSocietate, tastata);
        QVERIFY2(user, qPrintable(nume));
        QCOMPARE(user->Id, id);
    }
    QByteArray alta("alta");
    try {
        server::addUser(server_->dir(), server_->IdSocietate, typed, alta);
        QFAIL("a second user of the same name was made");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, platform::err::IncalcareIntegritate);
    }
}

// Refused at add-user and reset-password: what bcrypt would not read whole (past 72 bytes, a
// NUL), a name longer than the login's field or holding a control character or an invisible
// formatting character (which would show the name other than it is).
void TestProvisioning::whatTheLoginCannotKeepWholeIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("72 bytes") << QStringLiteral("lung72") << QByteArray(72, 'a') << true;
    QTest::newRow("72 bytes of letters with diacritics") << QStringLiteral("diacritice")
                                                         << QStringLiteral("ș").repeated(36).toUtf8() << true;
    QTest::newRow("73 bytes") << QStringLiteral("lung73") << QByteArray(73, 'a') << false;
    QTest::newRow("a NUL inside") << QStringLiteral("nul") << QByteArray("ab\0cd", 5) << false;
    QTest::newRow("50-character name") << QString(50, QLatin1Char('m')) << QByteArray("p") << true;
    QTest::newRow("51-character name") << QString(51, QLatin1Char('m')) << QByteArray("p") << false;
    QTest::newRow("10,000-character name") << QString(10000, QLatin1Char('m')) << QByteArray("p") << false;
    QTest::newRow("a tab in the name") << QStringLiteral("a\tb") << QByteArray("p") << false;
    QTest::newRow("a right-to-left override in the name") << QStringLiteral("bidi\u202Eomed") << QByteArray("p") << false;
    QTest::newRow("a zero-width joiner in the name") << QStringLiteral("io\u200Dn") << QByteArray("p") << false;
    QTest::newRow("a byte-order mark before the name") << QStringLiteral("\uFEFFion") << QByteArray("p") << false;
    QTest::newRow("a language tag in the name") << QStringLiteral("ion") + QString::fromUcs4(U"\U000E0001")
                                                << QByteArray("p") << false;
}

void TestProvisioning::whatTheLoginCannotKeepWholeIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, password);
    QFETCH(bool, accepted);
    QByteArray deScris = password;
    int id = 0;
    try {
        id = server::addUser(server_->dir(), server_->IdSocietate, name, deScris);
    } catch (const platform::Eroare &e) {
        QVERIFY2(!accepted, qPrintable(e.Descriere));
        QCOMPARE(e.Numar, platform::err::ArgumentGresit);
    }
    QVERIFY(deScris.isEmpty());
    QCOMPARE(id != 0, accepted);
    if (!accepted) {
        // reset-password refuses the same password for a user that exists (the rows that refuse
        // a name give a good password).
        if (password != QByteArray("p")) {
            QByteArray noua = password;
            QVERIFY_THROWS_EXCEPTION(platform::Eroare, server::resetPassword(server_->dir(), server_->IdUtilizator, noua));
        }
        return;
    }
    const auto sterge = qScopeGuard([&] { server::removeUser(server_->dir(), id); });
    auto cat = server_->deschideCatalog();
    QByteArray tastata = password;
    QVERIFY(server::verifyLogin(cat->db(), name, server_->IdSocietate, tastata));
    // Nor does a longer password that begins with it log in.
    QByteArray maiLunga = password + "x";
    QVERIFY(!server::verifyLogin(cat->db(), name, server_->IdSocietate, maiLunga));
}

// A stored hash whose cost is out of range (edited by hand, or damaged) would hold the login
// for hours: the login says so at once, on both engines.
void TestProvisioning::aCostOutOfRangeIsSaidAtOnce_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("bcrypt cost 31") << QStringLiteral("$2b$31$abcdefghijklmnopqrstuu");
    QTest::newRow("Argon2id, four billion passes") << QStringLiteral("$argon2id$v=19$m=65536,t=4000000000,p=1$Pe1kJaP7CbEN0jkaZ3s+fA");
    QTest::newRow("Argon2id, a terabyte") << QStringLiteral("$argon2id$v=19$m=1073741824,t=2,p=1$Pe1kJaP7CbEN0jkaZ3s+fA");
}

void TestProvisioning::aCostOutOfRangeIsSaidAtOnce()
{
    QFETCH(QString, setting);
    // As the server keeps it: a folder the whole hash, a server the setting and a stored key.
    const QString pastrat = setting + (server_->estePostgres() ? QStringLiteral("$sk=") + QString(64, QLatin1Char('0'))
                                                                : QStringLiteral("$rok4EDm2moLbwiPmLEkW5DY/ZNVF+PAwtcUTpOYyJUA"));
    const QString mesaj = refuzLaLogin(pastrat);
    QVERIFY2(mesaj.contains(QLatin1String("cost")), qPrintable(mesaj));
}

// Any other stored value the login cannot read (damaged, of another algorithm, cut short) would
// refuse every password as a wrong one: it too is said at once, naming the cause and the command
// that mends it, on both engines. Each row as each engine keeps it: a folder the whole hash, a
// server the setting and a stored key.
void TestProvisioning::anUnreadableStoredValueIsSaidAtOnce_data()
{
    QTest::addColumn<QString>("onAFolder");
    QTest::addColumn<QString>("onAServer");
    const QString cheie = QStringLiteral("$sk=") + QString(64, QLatin1Char('0'));
    const QString hash = QStringLiteral("$rok4EDm2moLbwiPmLEkW5DY/ZNVF+PAwtcUTpOYyJUA");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("garbage") << QStringLiteral("garbage") << QStringLiteral("garbage");
    QTest::newRow("an unknown bcrypt variant") << QStringLiteral("$2x$31$abcdefghijklmnopqrstuu") + hash
                                               << QStringLiteral("$2x$31$abcdefghijklmnopqrstuu") + cheie;
    QTest::newRow("Argon2id without its version")
        << QStringLiteral("$argon2id$m=65536,t=2,p=1$Pe1kJaP7CbEN0jkaZ3s+fA") + hash
        << QStringLiteral("$argon2id$m=65536,t=2,p=1$Pe1kJaP7CbEN0jkaZ3s+fA") + cheie;
    QTest::newRow("cut one digit short") << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$Pe1kJaP7CbEN0jkaZ3s+fA") + hash.chopped(1)
                                         << QStringLiteral("$2b$12$abcdefghijklmnopqrstuu") + cheie.chopped(1);
}

void TestProvisioning::anUnreadableStoredValueIsSaidAtOnce()
{
    QFETCH(QString, onAFolder);
    QFETCH(QString, onAServer);
    const QString mesaj = refuzLaLogin(server_->estePostgres() ? onAServer : onAFolder);
    QVERIFY2(mesaj.contains(QLatin1String("nu o poate citi")) && mesaj.contains(QLatin1String("velmora-server reset-password")),
             qPrintable(mesaj));
}

QString TestProvisioning::refuzLaLogin(const QString &pastrat)
{
    QByteArray parola("p");
    const int id = server::addUser(server_->dir(), server_->IdSocietate, QStringLiteral("scump"), parola);
    const auto sterge = qScopeGuard([&] { server::removeUser(server_->dir(), id); });
    auto cat = server_->deschideCatalog();
    server::executa(cat->db(), QStringLiteral("UPDATE Useri SET Password = ? WHERE Id = ?"), {pastrat, id});

    QElapsedTimer ceas;
    ceas.start();
    QByteArray tastata("p");
    QString mesaj;
    try {
        server::verifyLogin(cat->db(), QStringLiteral("SCUMP"), server_->IdSocietate, tastata);
    } catch (const platform::Eroare &e) {
        mesaj = e.Descriere;
    }
    // Said at once: no hash was made, nor any wait.
    if (ceas.elapsed() >= 1000)
        qWarning("the login took %lld ms", ceas.elapsed());
    return ceas.elapsed() < 1000 ? mesaj : QString();
}

namespace {
QStringList avertismente;
void tineAvertismentul(QtMsgType tip, const QMessageLogContext &, const QString &text)
{
    if (tip != QtDebugMsg && tip != QtInfoMsg)
        avertismente << text;
}
}  // namespace

// A statement refused inside velmora-server's transaction (reset-password as the office role,
// say) is the tool's one message: the driver has nothing of its own to print as the transaction
// ends ("Unable to free statement: ... current transaction is aborted").
void TestProvisioning::aRefusedStatementIsTheOnlyMessage()
{
    auto cat = server_->deschideCatalog();
    avertismente.clear();
    const QtMessageHandler vechi = qInstallMessageHandler(tineAvertismentul);
    const auto inapoi = qScopeGuard([vechi] { qInstallMessageHandler(vechi); });
    {
        server::TranzactieScriere t(cat->db());
        QVERIFY_THROWS_EXCEPTION(platform::Eroare,
                                 server::executa(cat->db(), QStringLiteral("INSERT INTO Useri (Id, UserName, Password, IdSocietate)"
                                                                            " VALUES (?, 'dublura', 'x', ?)"),
                                                 {server_->IdUtilizator, server_->IdSocietate}));
    }
    QVERIFY2(avertismente.isEmpty(), qPrintable(avertismente.join(QLatin1Char('\n'))));
    // The connection goes on as before.
    QCOMPARE(server::valoareScalara(cat->db(), QStringLiteral("SELECT Id FROM Useri WHERE Id = ?"), {server_->IdUtilizator})
                 .toInt(),
             server_->IdUtilizator);
}

void TestProvisioning::shortName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");

    QTest::newRow("letters") << "ALFA" << true;
    QTest::newRow("digits and underscore") << "Alfa_2" << true;
    QTest::newRow("blank inside") << "a b" << false;
    QTest::newRow("statement separator") << "x;drop" << false;
    QTest::newRow("quote") << "x'y" << false;
    QTest::newRow("path") << "../x" << false;
    QTest::newRow("dot") << "x.y" << false;
    QTest::newRow("trailing blank") << "ALFA " << false;
    QTest::newRow("trailing newline") << "ALFA\n" << false;
    QTest::newRow("letter with a diacritic") << QString::fromUtf8("Bra\u0219ov") << false;
    QTest::newRow("empty") << "" << false;
}

void TestProvisioning::shortName()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);

    QCOMPARE(server::numeSocietateValid(name), valid);
    if (valid)
        return;

    // The tool refuses it before any file is made...
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    server::initServer(dir.path());
    try {
        server::addCompany(dir.path(), name, 2024);
        QFAIL("the short name was accepted");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, platform::err::ArgumentGresit);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("AdmTessel.sqlite")});

    // ...and the catalogue refuses it too, whoever writes the row.
    server::ConexiuneFisier cat(server::caleCatalog(dir.path()));
    try {
        server::executa(cat.db(),
                        QStringLiteral("INSERT INTO Societati (Societate, Exercitiu, ModalitateCalcul) VALUES (?, 2024, 'CUMP')"),
                        {name});
        QFAIL("the catalogue took the short name");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, platform::err::IncalcareIntegritate);
    }
}

void TestProvisioning::addCompanyLeavesNothingHalfMade()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    server::initServer(dir.path());
    server::ConexiuneFisier cat(server::caleCatalog(dir.path()));
    auto societati = [&] {
        return server::valoareScalara(cat.db(), QStringLiteral("SELECT COUNT(*) FROM Societati")).toInt();
    };

    // A file left in the folder without its catalogue row is never overwritten.
    const QString ramas = server::caleBazaSocietate(dir.path(), QStringLiteral("GAMA"), 2024);
    {
        QFile f(ramas);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("date vechi");
    }
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, server::addCompany(dir.path(), QStringLiteral("GAMA"), 2024));
    QCOMPARE(societati(), 0);
    QFile f(ramas);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("date vechi"));

    // The same company-year in another case is the same company-year (and on a case-sensitive
    // file system it would otherwise get a second file).
    const int id = server::addCompany(dir.path(), QStringLiteral("DELTA"), 2024);
    QVERIFY(id > 0);
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, server::addCompany(dir.path(), QStringLiteral("delta"), 2024));
    QCOMPARE(societati(), 1);
    QVERIFY(!QFile::exists(server::caleBazaSocietate(dir.path(), QStringLiteral("delta"), 2024)));

    // A year that is no fiscal year, and an unknown valuation method.
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, server::addCompany(dir.path(), QStringLiteral("ETA"), 0));
    QVERIFY_THROWS_EXCEPTION(platform::Eroare,
                             server::addCompany(dir.path(), QStringLiteral("ETA"), 2024, QStringLiteral("MEDIU")));
    QCOMPARE(societati(), 1);
}

void TestProvisioning::initServerRefusesANewerCatalogue()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    server::initServer(dir.path());
    server::initServer(dir.path());   // running it again changes nothing
    {
        server::ConexiuneFisier cat(server::caleCatalog(dir.path()));
        QCOMPARE(server::valoareScalara(cat.db(), QStringLiteral("PRAGMA user_version")).toInt(),
                 server::VersiuneSchemaCatalog);
        server::executa(cat.db(), QStringLiteral("PRAGMA user_version = %1").arg(server::VersiuneSchemaCatalog + 1));
    }
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, server::initServer(dir.path()));
}

void TestProvisioning::depotStockTable_data()
{
    QTest::addColumn<int>("depozit");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("first depot") << 1 << true;
    QTest::newRow("last depot") << 255 << true;
    QTest::newRow("zero") << 0 << false;
    QTest::newRow("negative") << -1 << false;
    QTest::newRow("past one byte") << 256 << false;
    QTest::newRow("largest int") << INT_MAX << false;
    QTest::newRow("smallest int") << INT_MIN << false;
}

void TestProvisioning::depotStockTable()
{
    QFETCH(int, depozit);
    QFETCH(bool, accepted);

    server::ConexiuneFisier db(QStringLiteral(":memory:"), server::ConexiuneFisier::Mod::Creeaza);
    auto tabele = [&] {
        return server::valoareScalara(db.db(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"))
            .toInt();
    };
    if (!accepted) {
        try {
            server::creeazaTabelStocDepozit(db.db(), depozit);
            QFAIL("the number was accepted");
        } catch (const platform::Eroare &e) {
            QCOMPARE(e.Numar, platform::err::ArgumentGresit);
        }
        QVERIFY_THROWS_EXCEPTION(platform::Eroare, server::numeTabelStocDepozit(depozit));
        QCOMPARE(tabele(), 0);
        return;
    }

    server::creeazaTabelStocDepozit(db.db(), depozit);
    server::creeazaTabelStocDepozit(db.db(), depozit);   // already there: nothing happens
    QCOMPARE(tabele(), 1);
    QSqlQuery q = server::executa(db.db(), QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                                  {QString::number(depozit)});
    QStringList coloane;
    while (q.next())
        coloane << q.value(0).toString();
    QCOMPARE(coloane, (QStringList{"COD", "Stoc", "R", "C"}));
}

// A company-year database of the first version (without the list indexes) gains them through
// "maintain", keeps its rows and gets planner statistics; one of a newer version is refused.
void TestProvisioning::maintainMigratesAnOlderFileKeepingItsRows()
{
    fixtures::ServerDeTest srv;
    const bool postgres = server::esteServerPostgres(srv.dir());
    const char *indexuri[] = {"CAP_IESIRI_Data_Client", "CapDocInt_Data_Furnizor", "Magazine_Denumire"};
    const auto numar = [](server::ConexiuneFisier &c, const QString &sql, const QVariantList &valori = {}) {
        return server::valoareScalara(c.db(), sql, valori).toInt();
    };
    const auto areIndex = [&](server::ConexiuneFisier &c, const char *index) {
        return postgres ? numar(c, QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema()"
                                                  " AND indexname = ?"),
                                {QString::fromLatin1(index).toLower()})
                        : numar(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                                {QString::fromLatin1(index)});
    };
    // The planner's statistics of the headers' table.
    const auto areStatistici = [&](server::ConexiuneFisier &c) {
        return postgres ? numar(c, QStringLiteral("SELECT COUNT(*) FROM pg_stats WHERE schemaname = current_schema()"
                                                  " AND tablename = 'cap_iesiri'")) > 0
                        : numar(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")) == 1;
    };
    int inainte = 0;
    {
        server::ConexiuneFisier soc(srv.caleSocietate());
        server::executa(soc.db(), QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului],"
                                                 " Client, [Denumire Client]) VALUES ('FC 7', 9, 1, '2009-02-03', 'C1', 'Alfa')"));
        for (const char *i : indexuri)
            server::executa(soc.db(), QStringLiteral("DROP INDEX %1").arg(QLatin1String(i)));
        if (!postgres)
            server::executa(soc.db(), QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
        server::puneVersiuneSchema(soc.db(), 1);
        inainte = numar(soc, QStringLiteral("SELECT COUNT(*) FROM CAP_IESIRI"));
    }
    const QStringList facute = server::maintainServer(srv.dir());
    QVERIFY(facute.contains(srv.caleSocietate()));
    QVERIFY(facute.contains(srv.caleSocietateBeta()));
    {
        server::ConexiuneFisier soc(srv.caleSocietate());
        QCOMPARE(server::versiuneSchema(soc.db()), server::VersiuneSchemaSocietate);
        for (const char *i : indexuri)
            QCOMPARE(areIndex(soc, i), 1);
        QCOMPARE(numar(soc, QStringLiteral("SELECT COUNT(*) FROM CAP_IESIRI")), inainte);
        QCOMPARE(numar(soc, QStringLiteral("SELECT COUNT(*) FROM CAP_IESIRI WHERE Document = 'FC 7'")), 1);
        QVERIFY(areStatistici(soc));
        server::puneVersiuneSchema(soc.db(), server::VersiuneSchemaSocietate + 1);
    }
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, server::maintainServer(srv.dir()));
}

// A client role granted once keeps the rights grant-role gives on what init and maintain add
// later, whoever's default privileges made it: a company table is the client's to read and
// write, a catalogue table only to read.
void TestProvisioning::maintainGivesTheClientRoleWhatItAdds()
{
    if (!fixtures::pePostgres())
        QSKIP("PostgreSQL only: the roles of a server");
    fixtures::ServerDeTest srv;
    const QString rol = QStringLiteral("velmora_t_client_%1").arg(QCoreApplication::applicationPid());
    fixtures::executaPeServerPostgres(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(rol));
    const QString baza = srv.dir().section(QLatin1Char('/'), -1);
    const auto fara = qScopeGuard([&] {
        fixtures::executaPeServerPostgres(QStringLiteral("DROP OWNED BY %1").arg(rol), baza);
        fixtures::executaPeServerPostgres(QStringLiteral("DROP ROLE %1").arg(rol));
    });
    server::acordaRolClient(srv.dir(), rol);
    {
        // Tables made later by a role whose default privileges do not name the client (another
        // administrator's): here the owner's own defaults taken back.
        auto cat = srv.deschideCatalog();
        for (const char *drept : {"SELECT, INSERT, UPDATE, DELETE ON TABLES", "USAGE, SELECT, UPDATE ON SEQUENCES"})
            server::executaNetradus(cat->db(), QStringLiteral("ALTER DEFAULT PRIVILEGES REVOKE %1 FROM %2")
                                                    .arg(QLatin1String(drept), rol));
        server::executaNetradus(cat->db(), QStringLiteral("DROP TABLE useri CASCADE"));
        server::executaNetradus(cat->db(), QStringLiteral("DROP TABLE alfa_2009.pregie CASCADE"));
    }
    server::maintainServer(srv.dir());
    auto cat = srv.deschideCatalog();
    const auto poate = [&](const char *tabel, const char *drept) {
        return server::valoareScalara(cat->db(), QStringLiteral("SELECT has_table_privilege(CAST(? AS NAME), CAST(? AS TEXT), CAST(? AS TEXT))"),
                                      {rol, QLatin1String(tabel), QLatin1String(drept)})
            .toBool();
    };
    QVERIFY(poate("alfa_2009.pregie", "SELECT"));
    QVERIFY(poate("alfa_2009.pregie", "INSERT"));
    // The users are listed, their password hashes are not, and only velmora-server writes them;
    // nor does the client role write the rights; the closed periods' dates it moves (forward
    // only: their triggers), never taking their row away.
    QVERIFY(!poate("admtessel.useri", "SELECT"));
    QVERIFY(!poate("admtessel.useri", "INSERT"));
    QVERIFY(!poate("admtessel.useri", "UPDATE"));
    const auto coloana = [&](const char *c) {
        return server::valoareScalara(cat->db(), QStringLiteral("SELECT has_column_privilege(CAST(? AS NAME), 'admtessel.useri', CAST(? AS TEXT), 'SELECT')"),
                                      {rol, QLatin1String(c)})
            .toBool();
    };
    QVERIFY(coloana("username"));
    QVERIFY(!coloana("password"));
    QVERIFY(poate("alfa_2009.drepturi", "SELECT"));
    QVERIFY(!poate("alfa_2009.drepturi", "DELETE"));
    QVERIFY(poate("alfa_2009.perioadevalidate", "UPDATE"));
    QVERIFY(!poate("alfa_2009.perioadevalidate", "DELETE"));
}

// A new company's tables are empty; the first rows written are found through their keys, not by
// reading the table (a foreign key's check looks its parent up so on every row written, and a
// session keeps the plan it first made).
void TestProvisioning::aNewCompanysTablesAreReadThroughTheirIndexes()
{
    fixtures::ServerDeTest srv;
    server::ConexiuneFisier soc(srv.caleSocietate());
    server::executa(soc.db(), QStringLiteral("INSERT INTO mf_Coduri (Cod, Descriere) VALUES ('MF1', 'Activ')"));
    const bool postgres = server::esteServerPostgres(srv.dir());
    const QString explica = postgres ? QStringLiteral("EXPLAIN (COSTS OFF) ") : QStringLiteral("EXPLAIN QUERY PLAN ");
    QSqlQuery q = server::executa(soc.db(), explica + QStringLiteral("SELECT Descriere FROM mf_Coduri WHERE Cod = 'MF1'"));
    QStringList plan;
    while (q.next())
        plan << q.value(q.record().count() - 1).toString();
    QVERIFY2(plan.join(QLatin1Char(' ')).contains(QLatin1String("index"), Qt::CaseInsensitive),
             qPrintable(plan.join(QLatin1Char('|'))));
}

// A reading that names no column of its own ("SELECT *") titles the columns as the table's
// definition spells them, on a server velmora-server made as on a folder: PostgreSQL keeps
// every name in lower case, and a list showed "denumire magazin" where the folder shows
// "Denumire Magazin".
void TestProvisioning::aReadingOfEveryColumnTitlesThemAsTheirTableSpellsThem()
{
    fixtures::ServerDeTest srv;
    platform::db::Legatura legatura;
    legatura.Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(srv.dir()));
    const auto titluri = [&](const QString &sql) {
        auto rs = legatura.Execute(sql);
        QStringList t;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            t << rs->Fields(i).Name();
        return t;
    };
    const QStringList magazine = titluri(QStringLiteral("SELECT * FROM Magazine WHERE 1 = 0"));
    for (const char *nume : {"Magazin", "Denumire Magazin", "Cod Fiscal", "Termen De Plata"})
        QVERIFY2(magazine.contains(QLatin1String(nume)), qPrintable(magazine.join(QLatin1Char('|'))));
    const QStringList societati = titluri(QStringLiteral("SELECT * FROM AdmTessel.Societati WHERE 1 = 0"));
    for (const char *nume : {"Societate", "Exercitiu"})
        QVERIFY2(societati.contains(QLatin1String(nume)), qPrintable(societati.join(QLatin1Char('|'))));
}

// The demo writes its agents, banks and cash desks with their keys; a row a card adds then
// without a key takes the next free one on either engine, not one of the demo's.
void TestProvisioning::theDemosNewRowsTakeKeysAfterItsOwn_data()
{
    QTest::addColumn<QString>("tabel");
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<QString>("insert");
    QTest::newRow("agent") << "Agenti" << "Agent" << "INSERT INTO Agenti ([Denumire Agent]) VALUES ('Nou')";
    QTest::newRow("bank") << "Banci" << "[Cod Banca]" << "INSERT INTO Banci (Descriere) VALUES ('Nou')";
    QTest::newRow("cash desk") << "Casierii" << "[Cod Casierie]"
                               << "INSERT INTO Casierii ([Denumire Casierie]) VALUES ('Nou')";
}

void TestProvisioning::theDemosNewRowsTakeKeysAfterItsOwn()
{
    QFETCH(QString, tabel);
    QFETCH(QString, cheie);
    QFETCH(QString, insert);
    server::ConexiuneFisier soc(demo().caleBaza);
    const QString maxim = QStringLiteral("SELECT MAX(%1) FROM %2").arg(cheie, tabel);
    const qlonglong inainte = server::valoareScalara(soc.db(), maxim).toLongLong();
    QVERIFY(inainte > 0);
    server::executa(soc.db(), insert);
    QCOMPARE(server::valoareScalara(soc.db(), maxim).toLongLong(), inainte + 1);
}

// The demo's piece-work names a demo employee, one of its operation codes and its production
// order, and none waits for validation in a month whose payroll the demo has calculated (the
// calculation refuses such a month).
void TestProvisioning::theDemosPieceWorkFitsItsPayroll()
{
    server::ConexiuneFisier soc(demo().caleBaza);
    QVERIFY(server::valoareScalara(soc.db(), QStringLiteral("SELECT COUNT(*) FROM sal_acord")).toInt() > 0);
    QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT COUNT(*) FROM sal_acord a WHERE NOT EXISTS"
                                                             " (SELECT 1 FROM sal_pers p WHERE p.Cod = a.Marca)"))
                 .toInt(),
             0);
    QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT COUNT(*) FROM sal_acord a WHERE NOT EXISTS"
                                                             " (SELECT 1 FROM Sal_AcordCod c WHERE c.Cod = a.Cod)"))
                 .toInt(),
             0);
    // ... and a production order the lists show (dated, for a product), not a bare row of its own.
    QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT COUNT(*) FROM sal_acord a WHERE NOT EXISTS"
                                                             " (SELECT 1 FROM pC c WHERE c.Id = a.Comanda"
                                                             " AND c.DataDoc IS NOT NULL AND c.Cod IS NOT NULL)"))
                 .toInt(),
             0);
    QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT COUNT(*) FROM pC WHERE DataDoc IS NULL")).toInt(), 0);
    QSqlQuery calculate = server::executa(soc.db(), QStringLiteral("SELECT DISTINCT T FROM sal_sal"));
    while (calculate.next()) {
        const QDate inceput(2009, calculate.value(0).toInt(), 1);
        QCOMPARE(server::valoareScalara(soc.db(),
                                        QStringLiteral("SELECT COUNT(*) FROM sal_acord WHERE V = 0 AND Data BETWEEN ? AND ?"),
                                        {inceput.toString(Qt::ISODate), inceput.addMonths(1).addDays(-1).toString(Qt::ISODate)})
                     .toInt(),
                 0);
    }
}

// Every document the demo stores opens with lines: a header without any (goods or text lines)
// is refused by the editors' load ("Acest document nu contine linii!!").
void TestProvisioning::theDemosDocumentsHaveLines_data()
{
    QTest::addColumn<QString>("antet");
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<QString>("linii");
    QTest::addColumn<QString>("cheieLinii");
    QTest::newRow("client documents") << "CAP_IESIRI" << "Document" << "Linii_IESIRI" << "Document";
    QTest::newRow("supplier documents") << "CapDocInt" << "Document" << "[Linii DocInt]" << "Document";
    QTest::newRow("currency documents") << "CapDocIntE" << "Document" << "[Linii DocIntE]" << "Document";
    QTest::newRow("receipt notes") << "[Cap INTRARI]" << "IdDocument" << "[Linii Intrari]" << "IdDocument";
    QTest::newRow("orders") << "CC" << "Document" << "CL" << "Document";
    QTest::newRow("accounting notes") << "zConta_CapInregistrari" << "IdDocument" << "zContaLinii_I" << "Document";
}

void TestProvisioning::theDemosDocumentsHaveLines()
{
    QFETCH(QString, antet);
    QFETCH(QString, cheie);
    QFETCH(QString, linii);
    QFETCH(QString, cheieLinii);
    server::ConexiuneFisier soc(demo().caleBaza);
    QSqlQuery faraLinii = server::executa(
        soc.db(), QStringLiteral("SELECT h.%1 FROM %2 h WHERE NOT EXISTS (SELECT 1 FROM %3 l WHERE l.%4 = h.%1)"
                                 " AND NOT EXISTS (SELECT 1 FROM [Linii_Text] t WHERE t.Document = h.%1)")
                      .arg(cheie, antet, linii, cheieLinii));
    QStringList goale;
    while (faraLinii.next())
        goale << faraLinii.value(0).toString();
    QCOMPARE(goale, QStringList());
}

// A catalogue made by a newer program is left alone on either engine: maintain stops with a
// message instead of bringing it "up" to an older schema.
void TestProvisioning::newerCatalogueIsRefused()
{
    fixtures::ServerDeTest srv;
    {
        server::ConexiuneFisier c(srv.caleCatalog());
        QCOMPARE(server::versiuneSchema(c.db()), server::VersiuneSchemaCatalog);
        server::puneVersiuneSchema(c.db(), server::VersiuneSchemaCatalog + 1);
    }
    try {
        server::maintainServer(srv.dir());
        QFAIL("a newer catalogue was taken");
    } catch (const platform::Eroare &e) {
        QVERIFY2(e.Descriere.contains(QStringLiteral("versiune mai noua")), qPrintable(e.Descriere));
    }
    server::ConexiuneFisier c(srv.caleCatalog());
    QCOMPARE(server::versiuneSchema(c.db()), server::VersiuneSchemaCatalog + 1);
}

QTEST_GUILESS_MAIN(TestProvisioning)
#include "tst_server_provisioning.moc"
