// The login, driven on the real screen: tessel.ini read, asked for and written, and the catalogue
// reached or not (a server folder, or a PostgreSQL server when the run has one).
#include "logintestsupport.h"
#include "server/linie_comanda.h"
#include "tests/fixtures/copil.h"

#include <QScopeGuard>
#include <QtEndian>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace {

// A PostgreSQL server with every connection slot taken, as one answers each new connection: its
// start refused with 53300 and, as PostgreSQL 15 words it, the slots left being the superuser's.
class ServerPlin {
public:
    ServerPlin() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            qFatal("the stand-in server cannot listen");
        port_ = ntohs(a.sin_port);
        fir_ = std::thread([this] {
            for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0; ::close(c))
                raspunde(c);
        });
    }
    ~ServerPlin() {
        ::shutdown(fd_, SHUT_RDWR);
        fir_.join();
        ::close(fd_);
    }
    QString nume() const { return QStringLiteral("postgresql://127.0.0.1:%1/velmora").arg(port_); }

private:
    static bool citeste(int c, char *unde, std::size_t cat) {
        for (std::size_t luat = 0; luat < cat;) {
            const ssize_t r = ::recv(c, unde + luat, cat - luat, 0);
            if (r <= 0)
                return false;
            luat += std::size_t(r);
        }
        return true;
    }
    static void raspunde(int c) {
        // A TLS or GSS request is declined ('N'); the startup message is answered with the refusal.
        for (;;) {
            unsigned char cap[8];
            if (!citeste(c, reinterpret_cast<char *>(cap), sizeof cap))
                return;
            const quint32 lungime = qFromBigEndian<quint32>(cap);
            const quint32 cod = qFromBigEndian<quint32>(cap + 4);
            if (cod == 80877103 || cod == 80877104) {
                ::send(c, "N", 1, MSG_NOSIGNAL);
                continue;
            }
            QByteArray rest(int(lungime) - 8, '\0');
            if (!citeste(c, rest.data(), std::size_t(rest.size())))
                return;
            break;
        }
        const QByteArray campuri = QByteArrayLiteral("SFATAL") + '\0' + QByteArrayLiteral("VFATAL") + '\0' +
                                   QByteArrayLiteral("C53300") + '\0' +
                                   QByteArrayLiteral("Mremaining connection slots are reserved for non-replication "
                                                     "superuser connections") +
                                   '\0' + '\0';
        QByteArray mesaj("E");
        char lungime[4];
        qToBigEndian<quint32>(quint32(campuri.size() + 4), lungime);
        mesaj += QByteArray(lungime, 4) + campuri;
        ::send(c, mesaj.constData(), std::size_t(mesaj.size()), MSG_NOSIGNAL);
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread fir_;
};

}  // namespace

class TstLogin : public QObject, private FixturaLogin {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }

    // tessel.ini: blanks and the CR LF around the name do not count.
    void serverNameFromTesselIni_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("CR LF") << QByteArray("SRV1\r\n");
        QTest::newRow("blanks") << QByteArray("  SRV1  ");
        QTest::newRow("a second line ignored") << QByteArray("SRV1\r\nALTUL\r\n");
    }
    void serverNameFromTesselIni() {
        QFETCH(QByteArray, content);
        scrieIni(content);
        deschide();
        // The user types his name first: the box has the focus, the first company chosen.
        QTRY_COMPARE(focus(), c<TextBox>(QStringLiteral("txtUserName")));
        QCOMPARE(c<Label>(QStringLiteral("z"), 2)->Caption(), QStringLiteral("SRV1"));
        QVERIFY(!grid()->isHidden());
        QCOMPARE(grid()->Rows(), 4);
        QCOMPARE(grid()->TextMatrix(0, 0), QStringLiteral("Numele Societatii"));
        // In the order they were added, not by name: the first one is offered.
        QCOMPARE(grid()->TextMatrix(1, 0), QStringLiteral("TESSEL"));
        QCOMPARE(grid()->TextMatrix(2, 0), QStringLiteral("ALTA"));
        QCOMPARE(grid()->TextMatrix(3, 0), QStringLiteral("LIPSA"));
        QCOMPARE(grid()->TextMatrix(randul("ALTA"), 1), QStringLiteral("2004"));
        QCOMPARE(grid()->ColWidth(0), 3500.0);
        QCOMPARE(grid()->ColWidth(1), 1000.0);
        QVERIFY(grid()->isColumnHidden(2));
        // Row 1 selected across its three columns, its name shown.
        QCOMPARE(grid()->Row(), 1);
        QCOMPARE(grid()->Col(), 0);
        QCOMPARE(grid()->RowSel(), 1);
        QCOMPARE(grid()->ColSel(), 2);
        QCOMPARE(c<Label>(QStringLiteral("lblTitlu"), 0)->Caption(), grid()->TextMatrix(1, 0));
        QVERIFY(!c<Label>(QStringLiteral("lblTitlu"), 0)->isHidden());
        grid()->setRow(randul("ALTA"));
        QCOMPARE(c<Label>(QStringLiteral("lblTitlu"), 0)->Caption(), QStringLiteral("ALTA"));
        QVERIFY(mesaje->calls().isEmpty());
        QVERIFY(msgBox->calls().isEmpty());
        QCOMPARE(main().Legatura().DefaultDatabase(), QStringLiteral("AdmTessel"));
    }

    // Without tessel.ini the server is asked for; accepting a name writes it trimmed with CR LF
    // and connects.
    void missingTesselIniAsksForTheServer() {
        QFile::remove(program + QStringLiteral("/tessel.ini"));
        deschide();
        QCOMPARE(mesaje->calls().size(), 1);
        QCOMPARE(mesaje->last().text, QStringLiteral("Va rugam mai intai configurati serverul"));
        QCOMPARE(mesaje->last().icon, 16);
        QCOMPARE(mesaje->last().buttons, 0);
        QCOMPARE(mesaje->last().title, QStringLiteral("Eroare"));
        QCOMPARE(mesaje->last().x, 0);
        QCOMPARE(mesaje->last().y, 0);
        QVERIFY(grid()->isHidden());
        QVERIFY(!c<Frame>(QStringLiteral("fraLogin"))->isEnabled());
        QVERIFY(!c<Frame>(QStringLiteral("frmAsteapta"))->isHidden());
        QCOMPARE(c<Label>(QStringLiteral("z"), 2)->Caption(), QString());
        QTRY_COMPARE(focus(), c<TextBox>(QStringLiteral("txtServer")));

        c<TextBox>(QStringLiteral("txtServer"))->setText(QStringLiteral("  SRV1  "));
        c<CommandButton>(QStringLiteral("cmd"), 0)->click();
        QCOMPARE(citesteIni(), QByteArray("SRV1\r\n"));
        QVERIFY(c<Frame>(QStringLiteral("fraLogin"))->isEnabled());
        QVERIFY(c<Frame>(QStringLiteral("frmAsteapta"))->isHidden());
        QVERIFY(!grid()->isHidden());
        QCOMPARE(grid()->Rows(), 4);
        QCOMPARE(focus(), c<CommandButton>(QStringLiteral("cmdServer")));
        QVERIFY(msgBox->calls().isEmpty());
    }

    // A server folder without a catalogue: the connection message, no connection held, the grid
    // hidden and OK without effect. A catalogue without companies hides the grid, silently.
    void unreachableServerOrNoCompanies() {
        scrieIni(gol.toUtf8() + "\r\n");
        deschide();
        QCOMPARE(msgBox->calls().size(), 1);
        QCOMPARE(msgBox->last().text, QStringLiteral("Serverul de baze de date nu poate fi contactat !\r\n"
                                                     "Contactati administratorul de retea  sau reconfigurati serverul!\r\n"
                                                     "Folderul serverului %1 nu contine catalogul AdmTessel.sqlite.")
                                          .arg(gol));
        QCOMPARE(msgBox->last().style, 16);
        QCOMPARE(msgBox->last().title, QStringLiteral("Eroare la conectare"));
        QVERIFY(grid()->isHidden());
        QVERIFY(!main().areLegatura());
        c<CommandButton>(QStringLiteral("cmdOk"))->click();
        QVERIFY(mesaje->calls().isEmpty());
        QVERIFY(login().isLoaded());
        QCOMPARE(sesiune().IdSocietate, 0);
        // The user name's Left at the start has no grid to go to.
        auto *user = c<TextBox>(QStringLiteral("txtUserName"));
        QVERIFY(platform::forms::focusOn(user));
        platform::forms::sendKey(user, vbKey::Left);
        QCOMPARE(focus(), user);
        login().Unload();

        msgBox = std::make_unique<platform::forms::FakeMsgBox>();
        scrieIni(faraSocietati.toUtf8());
        deschide();
        QVERIFY(grid()->isHidden());
        QVERIFY(msgBox->calls().isEmpty());
        QVERIFY(main().areLegatura());
        c<CommandButton>(QStringLiteral("cmdOk"))->click();
        QVERIFY(mesaje->calls().isEmpty());
        QVERIFY(login().isLoaded());
    }

    // Another server named from the server frame after one with companies: when it cannot be
    // reached, or lists no company, the name of the company chosen before goes with the list.
    void serverChangeForgetsTheCompany_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("mesajeServer");
        QTest::newRow("unreachable") << gol << 1;
        QTest::newRow("no companies") << faraSocietati << 0;
    }
    void serverChangeForgetsTheCompany() {
        QFETCH(QString, server);
        QFETCH(int, mesajeServer);
        scrieIni(srv1.toUtf8() + "\r\n");
        deschide();
        Label *societate = c<Label>(QStringLiteral("lblTitlu"), 0);
        QVERIFY(!societate->isHidden());
        QVERIFY(!societate->Caption().isEmpty());

        c<CommandButton>(QStringLiteral("cmdServer"))->click();
        c<TextBox>(QStringLiteral("txtServer"))->setText(server);
        c<CommandButton>(QStringLiteral("cmd"), 0)->click();
        QCOMPARE(msgBox->calls().size(), mesajeServer);
        QVERIFY(grid()->isHidden());
        QVERIFY(societate->isHidden());
        QCOMPARE(societate->Caption(), QString());

        // Back on the first server, its first company is chosen and named again.
        c<CommandButton>(QStringLiteral("cmdServer"))->click();
        c<TextBox>(QStringLiteral("txtServer"))->setText(srv1);
        c<CommandButton>(QStringLiteral("cmd"), 0)->click();
        QVERIFY(!grid()->isHidden());
        QVERIFY(!societate->isHidden());
        QCOMPARE(societate->Caption(), grid()->TextMatrix(1, 0));
    }

    // A server folder the catalogue cannot be opened in: the usual two lines, then the reason on
    // a line of its own; a catalogue that is no database is left as it was.
    void badServerFolders_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("catalog");   // "-": none; else the file's content
        QTest::addColumn<QString>("motiv");
        const QString lipsa = root.filePath(QStringLiteral("nu-exista"));
        QTest::newRow("missing") << lipsa << QByteArray("-") << QStringLiteral("Folderul serverului %1 nu exista.").arg(lipsa);
        QTest::newRow("empty") << gol << QByteArray("-")
                               << QStringLiteral("Folderul serverului %1 nu contine catalogul AdmTessel.sqlite.").arg(gol);
        const QString zero = root.filePath(QStringLiteral("zero"));
        QTest::newRow("0-byte catalogue") << zero << QByteArray("")
                                          << QStringLiteral("Catalogul %1/AdmTessel.sqlite este gol.").arg(zero);
        const QString corupt = root.filePath(QStringLiteral("corupt"));
        QTest::newRow("corrupt catalogue") << corupt << QByteArray(4096, 'x')
                                           << QStringLiteral("Catalogul %1/AdmTessel.sqlite nu este o baza de date"
                                                             " (fisier deteriorat).").arg(corupt);
        QTest::newRow("relative name leaving the servers folder") << QStringLiteral("../servers/SRV1") << QByteArray("-")
                                                                  << QStringLiteral("Numele serverului nu este valid.");
        // A PostgreSQL server named with its password: refused before any connection is tried,
        // saying so.
        QTest::newRow("PostgreSQL URI with a password") << QStringLiteral("postgresql://ion:secret@db.local/velmora")
                                                        << QByteArray("-") << QString();
        QTest::newRow("PostgreSQL password parameter") << QStringLiteral("postgres://db.local/velmora?password=secret")
                                                       << QByteArray("-") << QString();
        QTest::newRow("PostgreSQL keyword password") << QStringLiteral("host=db.local dbname=velmora password=secret")
                                                     << QByteArray("-") << QString();
    }
    void badServerFolders() {
        QFETCH(QString, folder);
        QFETCH(QByteArray, catalog);
        QFETCH(QString, motiv);
        const QString cale = folder + QStringLiteral("/AdmTessel.sqlite");
        if (catalog != "-") {
            QVERIFY(QDir().mkpath(folder));
            QFile f(cale);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(catalog);
        }
        scrieIni(folder.toUtf8() + "\r\n");
        deschide();
        QCOMPARE(msgBox->calls().size(), 1);
        // A PostgreSQL name with a password (motiv ""): refused for that, the password never shown.
        if (motiv.isEmpty())
            QVERIFY2(msgBox->last().text.contains(QStringLiteral("contine o parola, de aceea este refuzat")) &&
                         !msgBox->last().text.contains(QStringLiteral("secret")),
                     qPrintable(msgBox->last().text));
        else
            QCOMPARE(msgBox->last().text, QStringLiteral("Serverul de baze de date nu poate fi contactat !\r\n"
                                                         "Contactati administratorul de retea  sau reconfigurati serverul!\r\n") +
                                              motiv);
        QVERIFY(!main().areLegatura());
        if (catalog != "-") {
            QFile f(cale);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), catalog);   // untouched: not made into a database
            QVERIFY(!QFile::exists(cale + QStringLiteral("-wal")));
        }
    }

    // The Data Source a tessel.ini name stands for: a folder under the servers folder, or a
    // PostgreSQL server's own text, blanks around it dropped; "" for a name that cannot be one.
    void serverNameToDataSource_data() {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("sursa");
        QTest::newRow("folder name") << QStringLiteral("SRV1") << srv1;
        QTest::newRow("URI") << QStringLiteral("postgresql://db.birou:5433/velmora?sslmode=verify-full")
                             << QStringLiteral("postgresql://db.birou:5433/velmora?sslmode=verify-full");
        QTest::newRow("short scheme") << QStringLiteral("postgres://db.birou/velmora")
                                      << QStringLiteral("postgres://db.birou/velmora");
        QTest::newRow("service, blanks around") << QStringLiteral("  service=velmora \t") << QStringLiteral("service=velmora");
        QTest::newRow("keywords keep their blanks") << QStringLiteral("host=db.birou dbname=velmora")
                                                    << QStringLiteral("host=db.birou dbname=velmora");
        QTest::newRow("user without password") << QStringLiteral("postgresql://ion@db.birou/velmora")
                                               << QStringLiteral("postgresql://ion@db.birou/velmora");
        QTest::newRow("IPv6 host and port") << QStringLiteral("postgresql://ion@[::1]:5433/velmora")
                                            << QStringLiteral("postgresql://ion@[::1]:5433/velmora");
        QTest::newRow("';' would end the connection text") << QStringLiteral("service=velmora;Initial Catalog=x")
                                                           << QString();
        QTest::newRow("password in the URI") << QStringLiteral("postgresql://ion:p1@[::1]/velmora") << QString();
    }
    void serverNameToDataSource() {
        QFETCH(QString, nume);
        QFETCH(QString, sursa);
        QCOMPARE(ConexiuneServer::SursaDate(nume), sursa);
    }

    // A PostgreSQL server the catalogue cannot be reached on or is refused by (run on the PG*
    // server of the tests, with VELMORA_TEST_ENGINE=postgresql): each cause in its own words,
    // naming the server; the usual heading only when nothing answered. No connection held, the
    // program stays on the login and tessel.ini keeps the name. (The refusals that need TLS and
    // pg_hba set up are in tst_loginrefuzuri.)
    void badPostgresServers_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QByteArray>("parola");   // PGPASSWORD for this try; empty: unchanged
        QTest::addColumn<QString>("cauza");
        QTest::addColumn<QString>("afisat");      // the server's name as shown
        QTest::addColumn<bool>("inaccesibil");
        const auto rand = [](const char *nume, const QString &server, const QByteArray &parola, const char *cauza,
                             bool inaccesibil, const QString &afisat = {}) {
            QTest::newRow(nume) << server << parola << QString::fromUtf8(cauza) << (afisat.isEmpty() ? server : afisat)
                                << inaccesibil;
        };
        const QString pid = QString::number(QCoreApplication::applicationPid());
        rand("closed port", QStringLiteral("postgresql://127.0.0.1:1/velmora"), {}, "nu poate fi contactat", true);
        rand("no such database", QStringLiteral("postgresql:///velmora_lipsa_") + pid, {}, "nu exista", false);
        rand("wrong password", QStringLiteral("postgresql:///postgres"), "parola-gresita", "a refuzat parola", false);
        // The tests' server serves no TLS (scripts/test.sh, and the development cluster).
        rand("TLS required but not offered", QStringLiteral("postgresql:///postgres?sslmode=require"), {},
             "nu ofera o legatura criptata (TLS)", false);
        rand("unknown service", QStringLiteral("service=velmora_lipsa_") + pid, {}, "nu este definit (pg_service.conf)",
             false);
        // .invalid never resolves: the name is well written, the network does not know it.
        rand("host name nobody knows", QStringLiteral("postgresql://velmora-lipsa.invalid/velmora"), {},
             "nu poate fi gasit in retea", false);
        rand("a name with a password", QStringLiteral("postgresql://ion:secret@127.0.0.1/velmora"), {},
             "contine o parola, de aceea este refuzat", false, QStringLiteral("postgresql://ion:***@127.0.0.1/velmora"));
    }
    void badPostgresServers() {
        if (!fixtures::pePostgres())
            QSKIP("PostgreSQL only (VELMORA_TEST_ENGINE=postgresql)");
        QFETCH(QString, server);
        QFETCH(QByteArray, parola);
        QFETCH(QString, cauza);
        QFETCH(QString, afisat);
        QFETCH(bool, inaccesibil);
        const QByteArray inainte = qgetenv("PGPASSWORD");
        if (!parola.isEmpty())
            qputenv("PGPASSWORD", parola);
        scrieIni(server.toUtf8() + "\r\n");
        deschide();
        if (!parola.isEmpty())
            qputenv("PGPASSWORD", inainte);
        QCOMPARE(msgBox->calls().size(), 1);
        const QString text = msgBox->last().text;
        const QString inceput = QStringLiteral("Serverul de baze de date nu poate fi contactat !\r\n"
                                               "Contactati administratorul de retea  sau reconfigurati serverul!\r\n");
        QVERIFY2(text.startsWith(inceput) == inaccesibil, qPrintable(text));
        QVERIFY2(text.contains(cauza) && text.contains(afisat), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("secret")), qPrintable(text));
        QCOMPARE(msgBox->last().title, QStringLiteral("Eroare la conectare"));
        QCOMPARE(c<Label>(QStringLiteral("z"), 2)->Caption(), server);
        QVERIFY(grid()->isHidden());
        QVERIFY(!main().areLegatura());
        c<CommandButton>(QStringLiteral("cmdOk"))->click();
        QVERIFY(login().isLoaded());
        QCOMPARE(sesiune().IdSocietate, 0);
        QCOMPARE(sfarsituri, 0);
        QCOMPARE(citesteIni(), server.toUtf8() + "\r\n");
    }

    // A password file that other users of the computer may read is one libpq will not use: the
    // server's request for a password is then told by that file's mode, not as a password the
    // file lacks. With the file made private, the same name logs in.
    void passwordFileOthersCanRead() {
        if (!fixtures::pePostgres())
            QSKIP("PostgreSQL only (VELMORA_TEST_ENGINE=postgresql)");
        const QByteArray parola = qgetenv("PGPASSWORD");
        if (parola.isEmpty())
            QSKIP("the test server takes no password (PGPASSWORD unset)");
        QTemporaryDir acasa;
        const QString fisier = acasa.filePath(QStringLiteral("pgpass"));
        {
            QFile f(fisier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("*:*:*:*:" + parola + "\n");
        }
        QVERIFY(QFile::setPermissions(fisier, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray fisierInainte = qgetenv("PGPASSFILE");
        fixtures::ServerGol gol;
        server::initServer(gol.nume());
        qunsetenv("PGPASSWORD");
        qputenv("PGPASSFILE", QFile::encodeName(fisier));
        const auto inapoi = qScopeGuard([&] {
            qputenv("PGPASSWORD", parola);
            if (fisierInainte.isEmpty())
                qunsetenv("PGPASSFILE");
            else
                qputenv("PGPASSFILE", fisierInainte);
        });
        const QString nume = gol.nume();
        scrieIni(nume.toUtf8() + "\r\n");
        deschide();
        QCOMPARE(msgBox->calls().size(), 1);
        const QString text = msgBox->last().text;
        QVERIFY2(text.contains(QStringLiteral("il pot citi si alti utilizatori")) && text.contains(nume), qPrintable(text));
        QCOMPARE(msgBox->last().title, QStringLiteral("Eroare la conectare"));
        QVERIFY(!main().areLegatura());
        login().Unload();

        QVERIFY(QFile::setPermissions(fisier, QFile::ReadOwner | QFile::WriteOwner));
        deschide();
        QCOMPARE(msgBox->calls().size(), 1);
        QVERIFY(main().areLegatura());
        main().elibereazaLegatura();
    }

    // A setting the server's administrator (or the role itself, from psql) put on the role that
    // makes the program's statements fail: the login names it, not the general failure, and the
    // program stays on the login.
    void roleSettingsThatStopThePrograms_data() {
        QTest::addColumn<QString>("setare");
        QTest::newRow("read-only sessions") << QStringLiteral("default_transaction_read_only = on");
        QTest::newRow("a tiny statement time-out") << QStringLiteral("statement_timeout = 1");
    }
    void roleSettingsThatStopThePrograms() {
        if (!fixtures::pePostgres())
            QSKIP("PostgreSQL only (VELMORA_TEST_ENGINE=postgresql)");
        QFETCH(QString, setare);
        fixtures::ServerGol gol;
        server::initServer(gol.nume());
        const int id = server::addCompany(gol.nume(), QStringLiteral("FIRMA"), 2003, QStringLiteral("FIFO"));
        QByteArray parola("p1");
        server::addUser(gol.nume(), id, QStringLiteral("ion"), parola);
        fixtures::executaPeServerPostgres(
            QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE \"%1\" SET %2").arg(gol.bazaPostgres(), setare));
        scrieIni(gol.nume().toUtf8() + "\r\n");
        deschide();
        if (msgBox->calls().isEmpty())
            incearca(QStringLiteral("ion"), QStringLiteral("p1"), QStringLiteral("FIRMA"), QDate(2003, 5, 6));
        const QString text = !msgBox->calls().isEmpty() ? msgBox->last().text
                             : mesaje->calls().isEmpty() ? QString()
                                                         : mesaje->last().text;
        const QString nume = setare.section(QLatin1Char(' '), 0, 0);
        QVERIFY2(text.contains(nume) && text.contains(gol.nume()), qPrintable(text));
        QVERIFY(login().isLoaded());
        if (main().areLegatura())
            main().elibereazaLegatura();
    }

    // A server with no free connection slot refuses the login (the catalogue's connection) or
    // the company-year's opening: the message says so and names the limit the administrator
    // raises, the server's max_connections or the role's CONNECTION LIMIT; the program stays on
    // the login. The role's limit is met on the test's server: a role allowed one connection,
    // which the catalogue's takes; the server's on a stand-in that refuses every connection as a
    // full PostgreSQL 15 does.
    void noFreeConnectionSlot_data() {
        QTest::addColumn<bool>("limitaRolului");
        QTest::addColumn<QStringList>("spune");
        QTest::newRow("the server's max_connections")
            << false
            << QStringList{QStringLiteral("nu mai primeste conexiuni"), QStringLiteral("max_connections"),
                           QStringLiteral("ALTER SYSTEM SET max_connections"), QStringLiteral("Anuntati administratorul")};
        QTest::newRow("the role's connection limit")
            << true
            << QStringList{QStringLiteral("Baza de date FIRMA_2003 nu poate fi deschisa !"),
                           QStringLiteral("nu mai primeste conexiuni pentru acest rol"),
                           QStringLiteral("ALTER ROLE ... CONNECTION LIMIT"), QStringLiteral("Anuntati administratorul")};
    }
    void noFreeConnectionSlot() {
        if (!fixtures::pePostgres())
            QSKIP("PostgreSQL only (VELMORA_TEST_ENGINE=postgresql)");
        QFETCH(bool, limitaRolului);
        QFETCH(QStringList, spune);
        QString text;
        QString numeServer;
        if (!limitaRolului) {
            ServerPlin plin;
            numeServer = plin.nume();
            scrieIni(numeServer.toUtf8() + "\r\n");
            deschide();
            QCOMPARE(msgBox->calls().size(), 1);
            QCOMPARE(msgBox->last().title, QStringLiteral("Eroare la conectare"));
            text = msgBox->last().text;
            QVERIFY(grid()->isHidden());
        } else {
            fixtures::ServerGol gol;
            server::initServer(gol.nume());
            const int id = server::addCompany(gol.nume(), QStringLiteral("FIRMA"), 2003, QStringLiteral("FIFO"));
            QByteArray parola("p1");
            server::addUser(gol.nume(), id, QStringLiteral("ion"), parola);
            const QString rol = QStringLiteral("velmora_t_plin_%1").arg(QCoreApplication::applicationPid());
            const QString parolaRol = qEnvironmentVariable("PGPASSWORD");
            fixtures::executaPeServerPostgres(
                QStringLiteral("CREATE ROLE %1 LOGIN CONNECTION LIMIT 1%2")
                    .arg(rol, parolaRol.isEmpty() ? QString() : QStringLiteral(" PASSWORD '%1'").arg(parolaRol)));
            const auto faraRol = qScopeGuard([&] {
                login().Unload();
                main().elibereazaLegatura();
                fixtures::executaPeServerPostgres(QStringLiteral("DROP OWNED BY %1").arg(rol), gol.bazaPostgres());
                fixtures::executaPeServerPostgres(QStringLiteral("DROP ROLE %1").arg(rol));
            });
            QCOMPARE(server::executaLinieComanda({QStringLiteral("grant-role"), gol.nume(), rol}), 0);
            numeServer = QStringLiteral("postgresql://%1@%2:%3/%4")
                         .arg(rol, qEnvironmentVariable("PGHOST", QStringLiteral("localhost")),
                              qEnvironmentVariable("PGPORT", QStringLiteral("5432")), gol.bazaPostgres());
            scrieIni(numeServer.toUtf8() + "\r\n");
            deschide();
            QVERIFY2(msgBox->calls().isEmpty(), qPrintable(msgBox->calls().isEmpty() ? QString() : msgBox->last().text));
            incearca(QStringLiteral("ion"), QStringLiteral("p1"), QStringLiteral("FIRMA"), QDate(2003, 5, 6));
            QVERIFY(!mesaje->calls().isEmpty());
            text = mesaje->last().text;
            QVERIFY(login().isLoaded());
            QCOMPARE(sesiune().IdUtilizator, 0);
        }
        for (const QString &parte : spune)
            QVERIFY2(text.contains(parte), qPrintable(text));
        QVERIFY2(text.contains(numeServer), qPrintable(text));
    }

    // The folders whose reason is the user's rights, and a full disk. The rights are judged as
    // an ordinary user: under root, a child process that has become "nobody" judges them.
    void serverFolderRightsAndFullDisk() {
        QVERIFY(QDir().mkpath(root.path()));
        // The test's own folder lets another user look in, as a shared parent folder would.
        QVERIFY(QFile::setPermissions(root.path(), QFile::permissions(root.path()) | QFileDevice::ReadOther |
                                                       QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                       QFileDevice::ExeGroup));
        const QString strain = root.filePath(QStringLiteral("strain"));
        const QString citire = root.filePath(QStringLiteral("doarcitire"));
        server::initServer(strain);
        server::initServer(citire);
        // Another user's folder (root's, 0700); run as an ordinary user, a folder shut to all.
        QVERIFY(QFile::setPermissions(strain, ::geteuid() == 0 ? QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                     QFileDevice::ExeOwner
                                                               : QFileDevice::Permissions()));
        const auto citeste = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const auto intra = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        for (const QString &f : QDir(citire).entryList(QDir::Files))
            QVERIFY(QFile::setPermissions(citire + QLatin1Char('/') + f, citeste));
        QVERIFY(QFile::setPermissions(citire, citeste | intra));
        auto motiv = [](const QString &folder) -> QString {
            if (::geteuid() != 0)
                return ConexiuneServer::MotivServerIndisponibil(folder, QStringLiteral("eroare"));
            int teava[2];
            if (::pipe(teava) != 0)
                return {};
            const pid_t copil = ::fork();
            if (copil == 0) {
                // A copy of this test: it answers through the pipe and ends here, whatever
                // happens, and never goes on to run the test's other cases; an error it meets
                // goes through the pipe too, into the parent's failure.
                ::close(teava[0]);
                ::dup2(teava[1], STDERR_FILENO);
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                const int cod = fixtures::caCopil([&] {
                    QByteArray raspuns;
                    if (::setgid(65534) == 0 && ::setuid(65534) == 0)
                        raspuns = ConexiuneServer::MotivServerIndisponibil(folder, QStringLiteral("eroare")).toUtf8();
                    [[maybe_unused]] const auto scris = ::write(teava[1], raspuns.constData(), size_t(raspuns.size()));
                    return 0;
                });
                ::_exit(cod);
            }
            ::close(teava[1]);
            QByteArray raspuns;
            char buf[512];
            for (ssize_t n; (n = ::read(teava[0], buf, sizeof buf)) > 0;)
                raspuns.append(buf, n);
            ::close(teava[0]);
            ::waitpid(copil, nullptr, 0);
            return QString::fromUtf8(raspuns);
        };
        const QString s = motiv(strain);
        QVERIFY2(s.startsWith(QStringLiteral("Folderul serverului %1 nu poate fi citit: apartine utilizatorului ").arg(strain)),
                 qPrintable(s));
        const QString r = motiv(citire);
        QVERIFY2(r.startsWith(QStringLiteral("Folderul serverului %1 nu poate fi scris: apartine utilizatorului ").arg(citire)),
                 qPrintable(r));
        QCOMPARE(ConexiuneServer::MotivServerIndisponibil(srv1, QStringLiteral("database or disk is full")),
                 QStringLiteral("Discul serverului este plin."));
        // A folder that is fine: the connection's own words.
        QCOMPARE(ConexiuneServer::MotivServerIndisponibil(srv1, QStringLiteral("altceva")), QStringLiteral("altceva"));
        QFile::setPermissions(citire, citeste | intra | QFileDevice::WriteOwner);
        QFile::setPermissions(strain, citeste | intra | QFileDevice::WriteOwner);
    }
};

PLATFORM_APPLICATION_TEST_MAIN(TstLogin)
#include "tst_login.moc"
