// velmora-server as a user runs it: the demo folder, adding a company and a user, and the
// refusals, checked on the files it leaves.
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/proceduri.h"
#include "server/provisioning.h"
#include "server/validare.h"
#include "tests/fixtures/copil.h"
#include "tests/fixtures/fixtures.h"
#include "tests/fixtures/servergol.h"

#include <QDirIterator>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Rezultat {
    int cod = -1;
    QString iesire;
    QString erori;
};

QString programServer()
{
    // CTest gives the test's own folder; the program is built in <build>/app.
    const QString bin = qEnvironmentVariable("VELMORA_TEST_BIN", QCoreApplication::applicationDirPath());
    return QDir(bin + QStringLiteral("/../../app")).absoluteFilePath(QStringLiteral("velmora-server"));
}

Rezultat ruleaza(const QStringList &argumente, const QByteArray &intrare = {})
{
    QProcess p;
    fixtures::legaDeParinte(p);
    p.start(programServer(), argumente);
    if (!p.waitForStarted())
        return {};
    p.write(intrare);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    Rezultat r;
    r.cod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.iesire = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.erori = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every byte the folder holds, databases with their journals included.
QByteArray continutFolder(const QString &dir)
{
    QByteArray tot;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            tot += f.readAll();
    }
    return tot;
}

// What the demo leaves on a server, on either engine: the user demo of the company,
// administrator, every right, and only a hash stored; depots with stock; the documents a new
// user starts from.
void verificaDemo(const QString &dir, int an)
{
    const QString societate = server::caleBazaSocietate(dir, QStringLiteral("DEMO"), an);
    server::ConexiuneFisier cat(server::caleCatalog(dir));
    QSqlQuery q = server::executa(cat.db(),
                                  QStringLiteral("SELECT u.Id, u.Password, u.Administrator, s.ID, s.ModalitateCalcul"
                                                 " FROM Useri u JOIN Societati s ON s.ID = u.IdSocietate"
                                                 " WHERE u.UserName = 'demo' AND s.Societate = 'DEMO' AND s.Exercitiu = ?"),
                                  {an});
    QVERIFY(q.next());
    const int idUtilizator = q.value(0).toInt();
    const QString hash = q.value(1).toString();
    // A folder keeps libsodium's Argon2id hash; a PostgreSQL server the bcrypt hash
    // velmora-server made, which the login proves without the hash reaching the client role.
    QVERIFY2(hash.startsWith(QLatin1String(server::estePostgres(cat.db()) ? "$2b$12$" : "$argon2id$")), qPrintable(hash));
    QCOMPARE(q.value(2).toInt(), 1);
    const int idSocietate = q.value(3).toInt();
    QCOMPARE(q.value(4).toString(), QStringLiteral("CUMP"));
    q.finish();
    QByteArray parola("demo");
    QVERIFY(server::verifyLogin(cat.db(), QStringLiteral("demo"), idSocietate, parola));

    // Its rights are kept in the company-year.
    server::ConexiuneFisier soc(societate);
    QCOMPARE(server::valoareScalara(soc.db(),
                                    QStringLiteral("SELECT COUNT(*) FROM Drepturi WHERE IdUtilizator = ? AND IdSocietate = ?"
                                                   " AND Cod = '*' AND Tip = '*' AND Permis = 1"),
                                    {idUtilizator, idSocietate})
                 .toInt(),
             1);

    // Depots with their stock tables.
    QVERIFY(server::valoareScalara(soc.db(), QStringLiteral("SELECT COUNT(*) FROM Depozite")).toInt() >= 2);
    QVERIFY(server::valoareScalara(soc.db(), QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble() > 0);

    // The trade documents a new user starts from: a stocked finished product, a price list of
    // the year with its client and currency, a series with cash receipts, custody still to
    // invoice in depot 3, consignment, a supplier delivery note and a client order.
    const QStringList verificari{
        QStringLiteral("SELECT count(*) FROM [1] s JOIN CoduriProdus p ON p.[Cod Produs] = s.COD JOIN TipuriProduse t"
                       " ON t.[Tip Produs] = p.[Tip Produs] WHERE t.Fel IN (3, 4, 7, 8) AND s.Stoc - s.R > 0"),
        QStringLiteral("SELECT count(*) FROM CoduriProdus p JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
                       " WHERE t.Fel = 5"),
        QStringLiteral("SELECT count(*) FROM LP l JOIN Magazine m ON m.Lp = l.Lp JOIN LPL x ON x.Lp = l.Lp"
                       " JOIN LpVal v ON v.Valuta = x.Valuta WHERE v.Valuta <> 'ROL' AND ? BETWEEN l.VDL AND l.VPL"),
        QStringLiteral("SELECT count(*) FROM SeriiDocumente WHERE TipFactura = 'Cu chitante'"),
        QStringLiteral("SELECT count(*) FROM Custodie WHERE DepCust = 3 AND [Ramas de facturat1] > 0"),
        QStringLiteral("SELECT count(*) FROM Consign WHERE [Ramas de facturat1] > 0"),
        QStringLiteral("SELECT count(*) FROM CapDocInt WHERE EC = 55"),
        QStringLiteral("SELECT count(*) FROM CC JOIN CL ON CL.Document = CC.Document WHERE CC.Ec = 161"
                       " AND CC.Data2 >= ?"),
        QStringLiteral("SELECT count(DISTINCT Tip) FROM SeriiDocumente WHERE CurrentDoc IS NULL OR CurrentDoc < LastDoc"),
    };
    const QString azi = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
    for (const QString &sql : verificari)
        QVERIFY2(server::valoareScalara(soc.db(), sql, QVariantList(sql.count(QLatin1Char('?')), azi)).toInt() > 0,
                 qPrintable(sql));
    // Every account the demo's settings and records name is in its chart: a lookup of one in
    // "Plan Conturi" finds it, and an editor that checks its account against the chart takes it
    // (a predefined entry's, a bank's, a VAT rate's, a product type's, a partner category's, a
    // kind of other payment or receipt, an other payment's, a correction's, a note line's, a
    // fixed asset's and its transactions', a cost-centre row's).
    const QString contFaraPlan = QStringLiteral(
        "SELECT min(c.Cont) FROM (SELECT Cont FROM ZConta_LiniiDef UNION SELECT Cont FROM Banci"
        " UNION SELECT [Cont Tva Deductibil] FROM TVA UNION SELECT Cont FROM TipuriBonConsum"
        " UNION SELECT Cont FROM TipuriProduse UNION SELECT [Cont Cheltuiala] FROM TipuriProduse"
        " UNION SELECT [Cont Venit] FROM TipuriProduse UNION SELECT Cont FROM [Categorie Client]"
        " UNION SELECT Cont FROM [Categorie Furnizor] UNION SELECT Cont FROM AlteIncasari"
        " UNION SELECT Cont FROM AltePlati UNION SELECT ContOp FROM CapApi UNION SELECT Cont FROM LiniiCorectii"
        " UNION SELECT Cont FROM zContaLinii_I UNION SELECT ContA FROM mf_Coduri UNION SELECT ContAm FROM mf_Coduri"
        " UNION SELECT ContC FROM mf_Coduri UNION SELECT ContR FROM mf_Coduri UNION SELECT ContD FROM mf_tranzactii"
        " UNION SELECT ContC FROM mf_tranzactii UNION SELECT Cont FROM yC3 UNION SELECT Cont FROM YCR) c"
        " WHERE c.Cont <> '' AND NOT EXISTS (SELECT 1 FROM zConta_Plan p WHERE p.Cont = c.Cont)");
    QCOMPARE(server::valoareScalara(soc.db(), contFaraPlan).toString(), QString());
    // Every supplier and currency header has a transfer state: the document lists show it.
    for (const char *tabel : {"CapDocInt", "CapDocIntE"})
        QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT count(*) FROM %1 WHERE Transferat NOT IN"
                                                                 " ('S', 'N', 'T', 'F', 'R', 'D')")
                                                      .arg(QLatin1String(tabel)))
                     .toInt(),
                 0);
}

}  // namespace

class TestServerCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void demoMakesTheFolder();
    void demoOnPostgres();
    void addCompanyAndUser();
    void administration();
    void refusals_data();
    void refusals();
    void badUserAsksNoPassword_data();
    void badUserAsksNoPassword();
    void validateOfAPeriodClosedFurther_data();
    void validateOfAPeriodClosedFurther();
    void validateAndValidareAtOnceBothEnd();
};

void TestServerCli::initTestCase()
{
    QVERIFY2(QFileInfo(programServer()).isExecutable(), qPrintable(programServer()));
}

void TestServerCli::demoMakesTheFolder()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString dir = tmp.filePath(QStringLiteral("servers/demo"));   // made when missing
    const int an = QDate::currentDate().year();

    const Rezultat r = ruleaza({QStringLiteral("demo"), dir});
    QVERIFY2(r.cod == 0, qPrintable(r.erori));
    const QString societate = server::caleBazaSocietate(dir, QStringLiteral("DEMO"), an);
    QCOMPARE(r.iesire, societate);
    QVERIFY(QFileInfo(server::caleCatalog(dir)).isFile());
    QVERIFY(QFileInfo(societate).isFile());

    // Other local users can neither read nor list it; the folder's group works in it.
    struct stat folder {};
    QCOMPARE(::stat(QFile::encodeName(dir).constData(), &folder), 0);
    QCOMPARE(folder.st_mode & 0777, mode_t(0770));
    QVERIFY(folder.st_mode & S_ISGID);   // new files (WAL companions) take the folder's group
    const QStringList fisiere = QDir(dir).entryList(QDir::Files);
    QVERIFY(fisiere.size() >= 2);
    for (const QString &nume : fisiere) {
        struct stat f {};
        QCOMPARE(::stat(QFile::encodeName(QDir(dir).filePath(nume)).constData(), &f), 0);
        QVERIFY2((f.st_mode & 0777) == 0660, qPrintable(nume + QStringLiteral(" %1").arg(f.st_mode & 0777, 0, 8)));
        QCOMPARE(f.st_gid, folder.st_gid);
    }

    server::ConexiuneFisier cat(server::caleCatalog(dir));
    verificaDemo(dir, an);
    if (QTest::currentTestFailed())
        return;

    // A second run finds the company-year there and refuses, changing nothing.
    const Rezultat doi = ruleaza({QStringLiteral("demo"), dir});
    QCOMPARE(doi.cod, 1);
    QCOMPARE(server::valoareScalara(cat.db(), QStringLiteral("SELECT COUNT(*) FROM Useri")).toInt(), 1);
}

// The demo on the run's PostgreSQL server, beside the companies already there: the same demo as
// in a folder, and a second run refused.
void TestServerCli::demoOnPostgres()
{
    fixtures::ServerDeTest srv;
    if (!server::esteServerPostgres(srv.dir()))
        QSKIP("The run's engine is the folder (demoMakesTheFolder)");
    const int an = QDate::currentDate().year();
    const Rezultat r = ruleaza({QStringLiteral("demo"), srv.dir()});
    QVERIFY2(r.cod == 0, qPrintable(r.erori));
    QCOMPARE(r.iesire, server::caleBazaSocietate(srv.dir(), QStringLiteral("DEMO"), an));
    verificaDemo(srv.dir(), an);
    if (QTest::currentTestFailed())
        return;

    const Rezultat doi = ruleaza({QStringLiteral("demo"), srv.dir()});
    QCOMPARE(doi.cod, 1);
    server::ConexiuneFisier cat(server::caleCatalog(srv.dir()));
    QCOMPARE(server::valoareScalara(cat.db(), QStringLiteral("SELECT COUNT(*) FROM Useri WHERE UserName = 'demo'")).toInt(), 1);
}

void TestServerCli::addCompanyAndUser()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString dir = tmp.path();
    const QByteArray parola("Zq7-parola-secreta");

    QCOMPARE(ruleaza({QStringLiteral("init"), dir}).cod, 0);
    const Rezultat societate = ruleaza({QStringLiteral("add-company"), dir, QStringLiteral("ALFA"),
                                        QStringLiteral("2009"), QStringLiteral("--method"), QStringLiteral("lifo")});
    QVERIFY2(societate.cod == 0, qPrintable(societate.erori));
    bool ok = false;
    const int idSocietate = societate.iesire.toInt(&ok);
    QVERIFY(ok);
    QVERIFY(QFileInfo(server::caleBazaSocietate(dir, QStringLiteral("ALFA"), 2009)).isFile());

    // The password comes on standard input, never on the command line.
    const Rezultat user = ruleaza({QStringLiteral("add-user"), dir, QString::number(idSocietate), QStringLiteral("ion"),
                                   QStringLiteral("--nume"), QStringLiteral("Ion"), QStringLiteral("--prenume=Pop")},
                                  parola + "\r\n");
    QVERIFY2(user.cod == 0, qPrintable(user.erori));
    const int idUtilizator = user.iesire.toInt(&ok);
    QVERIFY(ok);
    QVERIFY(!continutFolder(dir).contains(parola));

    {
        server::ConexiuneFisier cat(server::caleCatalog(dir));
        QCOMPARE(server::valoareScalara(cat.db(), QStringLiteral("SELECT ModalitateCalcul FROM Societati WHERE ID = ?"),
                                        {idSocietate})
                     .toString(),
                 QStringLiteral("LIFO"));
        QByteArray tastata = parola;   // the line end is not part of the password
        const auto u = server::verifyLogin(cat.db(), QStringLiteral("ion"), idSocietate, tastata);
        QVERIFY(u);
        QCOMPARE(u->Id, idUtilizator);
        QCOMPARE(u->nume, QStringLiteral("Ion"));
        QCOMPARE(u->prenume, QStringLiteral("Pop"));
    }

    // A right withheld from the user.
    QCOMPARE(ruleaza({QStringLiteral("grant"), dir, QString::number(idUtilizator), QStringLiteral("24"),
                      QStringLiteral("v"), QStringLiteral("--deny")})
                 .cod,
             0);
    server::ConexiuneFisier soc(server::caleBazaSocietate(dir, QStringLiteral("ALFA"), 2009));
    QCOMPARE(server::valoareScalara(soc.db(),
                                    QStringLiteral("SELECT Permis FROM Drepturi WHERE IdUtilizator = ? AND IdSocietate = ?"
                                                   " AND Cod = '24' AND Tip = 'V'"),
                                    {idUtilizator, idSocietate})
                 .toInt(),
             0);
}

// The administrator's commands on the run's engine (a folder or the PostgreSQL server): the
// lists, a password reset, a dead computer's locks cleared, a user removed with its rights.
void TestServerCli::administration()
{
    fixtures::ServerDeTest srv;
    const QString dir = srv.dir();
    const QString societate = QString::number(srv.IdSocietate);

    const Rezultat societati = ruleaza({QStringLiteral("list-companies"), dir});
    QVERIFY2(societati.cod == 0, qPrintable(societati.erori));
    const QStringList linii = societati.iesire.split(QLatin1Char('\n'));
    QVERIFY2(std::any_of(linii.begin(), linii.end(),
                         [&](const QString &l) { return l.startsWith(societate + QStringLiteral("\tALFA\t2009\t")); }),
             qPrintable(societati.iesire));

    const Rezultat nou = ruleaza({QStringLiteral("add-user"), dir, societate, QStringLiteral("ana")}, "veche-1\n");
    QVERIFY2(nou.cod == 0, qPrintable(nou.erori));
    const QString id = nou.iesire;
    const auto utilizatori = [&] { return ruleaza({QStringLiteral("list-users"), dir}).iesire.split(QLatin1Char('\n')); };
    QVERIFY2(utilizatori().contains(QStringLiteral("%1\t%2\tana\t0").arg(id, societate)), qPrintable(utilizatori().join('|')));
    QCOMPARE(ruleaza({QStringLiteral("grant"), dir, id, QStringLiteral("24"), QStringLiteral("V")}).cod, 0);

    // A new password: the old one no longer opens, the new one does.
    QCOMPARE(ruleaza({QStringLiteral("reset-password"), dir, id}, "noua-2\n").cod, 0);
    {
        server::ConexiuneFisier cat(server::caleCatalog(dir));
        QByteArray veche("veche-1"), noua("noua-2");
        QVERIFY(!server::verifyLogin(cat.db(), QStringLiteral("ana"), srv.IdSocietate, veche));
        const auto u = server::verifyLogin(cat.db(), QStringLiteral("ana"), srv.IdSocietate, noua);
        QVERIFY(u);
        QCOMPARE(QString::number(u->Id), id);
    }
    QCOMPARE(ruleaza({QStringLiteral("reset-password"), dir, QStringLiteral("9999")}, "x\n").cod, 1);

    // A dead computer's lock, heartbeat and open move go, and the move's stock comes back.
    {
        server::ConexiuneFisier soc(srv.caleSocietate());
        for (const char *sql : {"INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('FC 9', 1, 'PC-MORT')",
                                "INSERT INTO Crashed (ComputerName, Data) VALUES ('PC-MORT', '2009-03-05 10:00:00')",
                                "INSERT INTO MiscariDeschise (ComputerName, Document, Depozit, Cod, Cantitate)"
                                " VALUES ('PC-MORT', 'FC 9', 1, 'P1', -4)",
                                "UPDATE [1] SET Stoc = Stoc - 4 WHERE COD = 'P1'"})
            server::executa(soc.db(), QString::fromLatin1(sql));
    }
    const double inainte = server::valoareScalara(server::ConexiuneFisier(srv.caleSocietate()).db(),
                                                  QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'"))
                               .toDouble();
    const Rezultat curatat = ruleaza({QStringLiteral("clear-locks"), dir, QStringLiteral("PC-MORT")});
    QVERIFY2(curatat.cod == 0, qPrintable(curatat.erori));
    QVERIFY2(curatat.iesire.contains(QStringLiteral("ALFA_2009"), Qt::CaseInsensitive), qPrintable(curatat.iesire));
    {
        server::ConexiuneFisier soc(srv.caleSocietate());
        for (const char *tabel : {"Lockup", "Crashed", "MiscariDeschise"})
            QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT count(*) FROM %1 WHERE ComputerName = 'PC-MORT'")
                                                          .arg(QLatin1String(tabel)))
                         .toInt(),
                     0);
        QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble(),
                 inainte + 4);
    }

    // The user and its rights go.
    QCOMPARE(ruleaza({QStringLiteral("remove-user"), dir, id}).cod, 0);
    QVERIFY2(!utilizatori().contains(QStringLiteral("%1\t%2\tana\t0").arg(id, societate)), qPrintable(utilizatori().join(QLatin1Char('|'))));
    server::ConexiuneFisier soc(srv.caleSocietate());
    QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT count(*) FROM Drepturi WHERE IdUtilizator = ?"), {id.toInt()})
                 .toInt(),
             0);
}

// Each case runs on a fresh folder holding a catalogue, company 1 "ALFA" 2009 and nothing else.
void TestServerCli::refusals_data()
{
    QTest::addColumn<QStringList>("args");   // DIR stands for the folder
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");

    const QString dir = QStringLiteral("DIR");
    QTest::newRow("short name with a blank") << QStringList{"add-company", dir, "a b", "2024"} << QByteArray() << 1;
    QTest::newRow("short name with a semicolon") << QStringList{"add-company", dir, "x;drop", "2024"} << QByteArray()
                                                 << 1;
    QTest::newRow("short name with a path") << QStringList{"add-company", dir, "../x", "2024"} << QByteArray() << 1;
    QTest::newRow("year not a number") << QStringList{"add-company", dir, "BETA", "2o24"} << QByteArray() << 2;
    QTest::newRow("unknown valuation method") << QStringList{"add-company", dir, "BETA", "2024", "--method", "MEDIU"}
                                              << QByteArray() << 1;
    QTest::newRow("password on the command line") << QStringList{"add-user", dir, "1", "ion", "--password=p1"}
                                                  << QByteArray("p1\n") << 2;
    QTest::newRow("empty password") << QStringList{"add-user", dir, "1", "ion"} << QByteArray("\n") << 1;
    QTest::newRow("unknown company") << QStringList{"add-user", dir, "99", "ion"} << QByteArray("p1\n") << 1;
    QTest::newRow("right of an unknown kind") << QStringList{"grant", dir, "1", "24", "Q"} << QByteArray() << 1;
    QTest::newRow("locks of a computer that holds none") << QStringList{"clear-locks", dir, "PC-NECUNOSCUT"} << QByteArray()
                                                         << 1;
    QTest::newRow("missing argument") << QStringList{"add-company", dir, "BETA"} << QByteArray() << 2;
    QTest::newRow("unknown command") << QStringList{"drop", dir} << QByteArray() << 2;
    QTest::newRow("no command") << QStringList{} << QByteArray() << 2;
}

void TestServerCli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    server::initServer(tmp.path());
    server::addCompany(tmp.path(), QStringLiteral("ALFA"), 2009);
    args.replaceInStrings(QRegularExpression(QStringLiteral("^DIR$")), tmp.path());

    const Rezultat r = ruleaza(args, input);
    QCOMPARE(r.cod, exitCode);
    QVERIFY(!r.erori.isEmpty());

    // Nothing was added: no other file, no catalogue row.
    QStringList fisiere = QDir(tmp.path()).entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    fisiere.sort();
    QCOMPARE(fisiere, (QStringList{QStringLiteral("ALFA_2009.sqlite"), QStringLiteral("AdmTessel.sqlite")}));
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("../x_2024.sqlite"))));
    server::ConexiuneFisier cat(server::caleCatalog(tmp.path()));
    QCOMPARE(server::valoareScalara(cat.db(), QStringLiteral("SELECT COUNT(*) FROM Societati")).toInt(), 1);
    QCOMPARE(server::valoareScalara(cat.db(), QStringLiteral("SELECT COUNT(*) FROM Useri")).toInt(), 0);
    server::ConexiuneFisier soc(server::caleBazaSocietate(tmp.path(), QStringLiteral("ALFA"), 2009));
    QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT COUNT(*) FROM Drepturi")).toInt(), 0);
}

// Each case runs on the run's engine, on a server whose company ALFA has the user "ion".
void TestServerCli::badUserAsksNoPassword_data()
{
    QTest::addColumn<QStringList>("args");   // DIR and COMPANY stand for the server and ALFA's id
    QTest::addColumn<QString>("reason");     // what standard error says; empty: the password is asked
    QTest::newRow("a name too long") << QStringList{"add-user", "DIR", "COMPANY", QString(51, QLatin1Char('a'))}
                                     << "prea lung (cel mult 50 caractere)";
    QTest::newRow("a control character") << QStringList{"add-user", "DIR", "COMPANY", QStringLiteral("io\u0007n")}
                                         << "caractere de control";
    QTest::newRow("a right-to-left override") << QStringList{"add-user", "DIR", "COMPANY", QStringLiteral("ion\u202Egpj")}
                                              << "caractere de formatare invizibile";
    QTest::newRow("the company's user in other letters") << QStringList{"add-user", "DIR", "COMPANY", "ION"}
                                                         << "Utilizatorul ION exista deja";
    QTest::newRow("an unknown company") << QStringList{"add-user", "DIR", "99", "maria"} << "Societatea cu Id 99 nu exista";
    QTest::newRow("the password of an unknown user") << QStringList{"reset-password", "DIR", "9999"}
                                                     << "Utilizatorul cu Id 9999 nu exista";
    // The harness's own check: a name that can be added is asked its password on the terminal.
    QTest::newRow("a new name is asked its password") << QStringList{"add-user", "DIR", "COMPANY", "maria"} << QString();
}

// On a terminal, add-user asks for the password twice; a user it would refuse anyway is said at
// once, before anything is typed. Standard input is a terminal nobody types at, closed after a
// few seconds: a prompt shows the question was asked, and the empty answer then ends it.
void TestServerCli::badUserAsksNoPassword()
{
    QFETCH(QStringList, args);
    QFETCH(QString, reason);
    fixtures::ServerDeTest srv;
    args.replaceInStrings(QRegularExpression(QStringLiteral("^DIR$")), srv.dir());
    args.replaceInStrings(QRegularExpression(QStringLiteral("^COMPANY$")), QString::number(srv.IdSocietate));
    const auto utilizatori = [&] {
        return server::valoareScalara(srv.deschideCatalog()->db(), QStringLiteral("SELECT count(*) FROM Useri")).toInt();
    };
    const int inainte = utilizatori();

    int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(terminal >= 0);
    auto inchide = qScopeGuard([&terminal] {
        if (terminal >= 0)
            ::close(terminal);
        terminal = -1;
    });
    QVERIFY(::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
    // Only this process holds the terminal's master end (close-on-exec), so closing it ends what
    // the child reads.
    const int intrare = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(intrare >= 0);
    QProcess p;
    p.setChildProcessModifier([intrare] { ::dup2(intrare, STDIN_FILENO); });
    p.start(programServer(), args);
    ::close(intrare);
    QVERIFY(p.waitForStarted());
    if (!p.waitForFinished(3000)) {
        inchide.dismiss();
        ::close(terminal);
        terminal = -1;
        QVERIFY(p.waitForFinished(120000));
    }
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QString iesire = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    if (reason.isEmpty()) {
        QVERIFY2(iesire.contains(QLatin1String("Password: ")), qPrintable(iesire));
    } else {
        QVERIFY2(!iesire.contains(QLatin1String("assword")), qPrintable(iesire));
        QVERIFY2(iesire.contains(reason), qPrintable(iesire));
    }
    QCOMPARE(utilizatori(), inainte);
}

void TestServerCli::validateOfAPeriodClosedFurther_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("depot");
    QTest::addColumn<QString>("again");   // the date of the second validation
    const struct {
        const char *nume;
        const char *coloana;
        const char *depozit;
    } perioade[] = {
        {"a depot's client documents", "Clienti", "1"},
        {"a depot's other documents", "Altele", "2"},
        {"the company's payments", "Plati", ""},
        {"a journal", "OD", ""},
    };
    for (const auto &p : perioade)
        for (const char *data : {"2009-01-31", "2009-03-04"})
            QTest::addRow("%s, again to %s", p.nume, data) << p.coloana << p.depozit << data;
}

// A period closed to 4 March and validated again to 31 January, or to 4 March itself, stays
// closed to 4 March: the command says so, and that nothing moved. It is no error: the period is
// closed up to the date asked for.
void TestServerCli::validateOfAPeriodClosedFurther()
{
    QFETCH(QString, column);
    QFETCH(QString, depot);
    QFETCH(QString, again);
    fixtures::ServerDeTest srv;
    const auto valideaza = [&](const QString &data) {
        QStringList args{QStringLiteral("validate"), srv.dir(), QString::number(srv.IdSocietate), column, data};
        if (!depot.isEmpty())
            args << depot;
        return ruleaza(args);
    };
    const auto data = [&] {
        server::ConexiuneFisier soc(srv.caleSocietate());
        const QString sql = depot.isEmpty() ? QStringLiteral("SELECT %1 FROM PerioadeValidate").arg(column)
                                            : QStringLiteral("SELECT %1 FROM Depozite WHERE Depozit = %2").arg(column, depot);
        return server::valoareScalara(soc.db(), sql).toString().left(10);
    };

    const Rezultat inchisa = valideaza(QStringLiteral("2009-03-04"));
    QVERIFY2(inchisa.cod == 0 && inchisa.iesire.isEmpty(), qPrintable(inchisa.iesire + inchisa.erori));
    QCOMPARE(data(), QStringLiteral("2009-03-04"));
    const Rezultat inapoi = valideaza(again);
    QVERIFY2(inapoi.cod == 0 && inapoi.erori.isEmpty(), qPrintable(inapoi.erori));
    QVERIFY2(inapoi.iesire.contains(QStringLiteral("deja validata pana la 2009-03-04")) &&
                 inapoi.iesire.contains(QStringLiteral("nu s-a schimbat nimic")),
             qPrintable(inapoi.iesire));
    QCOMPARE(data(), QStringLiteral("2009-03-04"));
}

// velmora-server's validate of a journal and the program's "validare" of the same company-year at
// once. The program has taken the company-year's rows and not yet the catalogue's when the tool
// starts: the tool waits for the program, which ends, then the tool ends. Neither waits for a
// time-out (the tool held the catalogue's row on a connection of its own, waiting for the
// program, which waited for that row: each failed after half a minute).
void TestServerCli::validateAndValidareAtOnceBothEnd()
{
    using namespace platform::db;
    server::inregistreazaProceduri();
    fixtures::ServerDeTest srv;
    Legatura l;
    l.Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(srv.dir()));
    const QDate pana(2009, 3, 31);

    QElapsedTimer ceas;
    ceas.start();
    QProcess unealta;
    fixtures::legaDeParinte(unealta);
    {
        Tranzactie t(l);
        server::inchidePerioada(l, {}, pana);
        unealta.start(programServer(), {QStringLiteral("validate"), srv.dir(), QString::number(srv.IdSocietate),
                                        QStringLiteral("JC"), QStringLiteral("2009-04-30")});
        QVERIFY(unealta.waitForStarted());
        // Until the tool waits for the rows the program holds.
        if (srv.estePostgres()) {
            auto alta = srv.deschideCatalog();
            QDeadlineTimer termen(10000);
            while (server::valoareScalara(alta->db(), QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE"
                                                                     " datname = current_database() AND wait_event_type = 'Lock'"))
                           .toInt() == 0 &&
                   !termen.hasExpired())
                QThread::msleep(50);
            QVERIFY(!termen.hasExpired());
        } else {
            QThread::msleep(1500);
        }
        QVERIFY(unealta.state() == QProcess::Running);
        // The rest of the program's "validare", as its window runs it.
        Comanda cmd(&l);
        cmd.setCommandText(QStringLiteral("Validare"));
        cmd.setCommandType(adCmdStoredProc);
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("Data"), adDBTimeStamp, adParamInput, 0, pana));
        try {
            cmd.Execute(nullptr, adExecuteNoRecords);
            t.commit();
        } catch (const platform::Eroare &e) {
            QFAIL(qPrintable(QStringLiteral("validare after %1 ms: %2").arg(ceas.elapsed()).arg(e.Descriere)));
        }
    }
    QVERIFY(unealta.waitForFinished(60000));
    QVERIFY2(unealta.exitCode() == 0, unealta.readAllStandardError().constData());
    QVERIFY2(ceas.elapsed() < 15000, qPrintable(QString::number(ceas.elapsed())));

    // Both closed what they were asked to, in both copies of the company's dates.
    const auto date = [&](const QString &sql, const QVariantList &valori = {}) {
        auto rs = l.Execute(sql, valori);
        QStringList d;
        for (int i = 0; i < 5; ++i)
            d << rs->Fields(i).Value().toString().left(10);
        return d.join(QLatin1Char(' '));
    };
    const QString asteptat = QStringLiteral("2009-03-31 2009-03-31 2009-04-30 2009-03-31 2009-03-31");
    QCOMPARE(date(QStringLiteral("SELECT Plati, Incasari, JC, JV, OD FROM AdmTessel.Societati WHERE ID = ?"), {srv.IdSocietate}),
             asteptat);
    QCOMPARE(date(QStringLiteral("SELECT Plati, Incasari, JC, JV, OD FROM PerioadeValidate")), asteptat);
}

QTEST_GUILESS_MAIN(TestServerCli)
#include "tst_server_cli.moc"
