// The login, driven on the real screen: tessel.ini read, asked for and written; the catalogue
// reached or not (a server folder, or a PostgreSQL server when the run has one); the user check (wrong password, another company's user, injection attempts);
// the working-date window; what a login sets and opens; the keys of its key table; placement,
// rounded window and focus colours; and the failures the system left open (company-year file
// missing, company without a stock method, tessel.ini that cannot be written).
//
// The server folder: companies TESSEL 2003 (FIFO, user "ion"/"p1"), ALTA 2004 (user "ana"/"p2")
// and LIPSA 2003 (user "mihai"/"p3", its database file removed), named "SRV1" under
// $XDG_DATA_HOME/velmora/servers.
#include "menu/frmbackground.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/shape.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/forms/fakes/fakemsgbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/twips.h"
#include "platform/os/computer.h"
#include "platform/os/fakes/fakeos.h"
#include "platform/os/program.h"
#include "server/parole.h"
#include "server/proceduri.h"
#include "server/provisioning.h"
#include "platform/components/fereastrainstrumente.h"
#include "shell/amdialba.h"
#include "shell/conexiuneserver.h"
#include "shell/modulsubrutine.h"
#include "shell/ufrmlogin.h"
#include "tests/fixtures/servergol.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::controls;
using platform::components::FakeCutieMesaj;
using platform::forms::instance;
namespace vbKey = platform::forms::vbKey;

namespace {

struct Sesiune {
    QString NumeUtilizator;
    int IdSocietate, AnLucru, IdUtilizator;
    QDate DataLucru;
};

}  // namespace

class TstLogin : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString srv1, gol, faraSocietati, faraModalitate, faraUseri, program;
    int idTessel = 0, idAlta = 0, idLipsa = 0, idIon = 0;
    FakeCutieMesaj *mesaje = nullptr;
    std::unique_ptr<platform::forms::FakeMsgBox> msgBox;
    std::unique_ptr<platform::os::FakeOs> os;
    int sfarsituri = 0;

    aMdiAlba &main() { return aMdiAlba::instance(); }
    ufrmLogin &login() { return instance<ufrmLogin>(); }
    template <class T> T *c(const QString &name, int index = -1) {
        T *control = login().control<T>(name, index);
        if (!control)
            qFatal("no control %s(%d)", qPrintable(name), index);
        return control;
    }
    FlexGrid *grid() { return c<FlexGrid>(QStringLiteral("Grid")); }

    void scrieIni(const QByteArray &content) {
        QFile file(program + QStringLiteral("/tessel.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    QByteArray citesteIni() {
        QFile file(program + QStringLiteral("/tessel.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    // A fresh login on whatever tessel.ini says, in the shown main window.
    void deschide() {
        login().Show();
        QVERIFY(login().isLoaded());
        QTest::qWait(0);
    }

    int randul(const QString &societate) {
        for (int r = 1; r < grid()->Rows(); ++r)
            if (grid()->TextMatrix(r, 0) == societate)
                return r;
        return -1;
    }

    void incearca(const QString &user, const QString &parola, const QString &societate, const QDate &data) {
        grid()->setRow(randul(societate));
        c<TextBox>(QStringLiteral("txtUserName"))->setText(user);
        c<TextBox>(QStringLiteral("txtPassword"))->setText(parola);
        c<DatePicker>(QStringLiteral("D"))->setValue(QDateTime(data, QTime(10, 15)));
        c<CommandButton>(QStringLiteral("cmdOk"))->click();
    }

    static Sesiune sesiune() {
        const DateSesiune &s = ModulSubrutine::Sesiune();
        return {s.NumeUtilizator, s.IdSocietate, s.AnLucru, s.IdUtilizator, s.DataLucru};
    }

    static QWidget *focus() { return QApplication::focusWidget(); }

private Q_SLOTS:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Velmora"));
        server::inregistreazaProceduri();   // the login's user check is a server procedure
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
        srv1 = root.filePath(QStringLiteral("data/velmora/servers/SRV1"));
        gol = root.filePath(QStringLiteral("gol"));
        faraSocietati = root.filePath(QStringLiteral("fara"));
        faraModalitate = root.filePath(QStringLiteral("faramod"));
        faraUseri = root.filePath(QStringLiteral("farauseri"));
        program = root.filePath(QStringLiteral("program"));
        for (const QString &dir : {gol, faraModalitate, faraUseri, program})
            QVERIFY(QDir().mkpath(dir));

        server::initServer(srv1);
        idTessel = server::addCompany(srv1, QStringLiteral("TESSEL"), 2003, QStringLiteral("FIFO"));
        idAlta = server::addCompany(srv1, QStringLiteral("ALTA"), 2004, QStringLiteral("LIFO"));
        idLipsa = server::addCompany(srv1, QStringLiteral("LIPSA"), 2003, QStringLiteral("CUMP"));
        QByteArray p1("p1"), p2("p2"), p3("p3");
        idIon = server::addUser(srv1, idTessel, QStringLiteral("ion"), p1, QStringLiteral("Ion"),
                                QStringLiteral("Popescu"), QStringLiteral("1800101080011"));
        server::addUser(srv1, idAlta, QStringLiteral("ana"), p2);
        server::addUser(srv1, idLipsa, QStringLiteral("mihai"), p3);
        QVERIFY(QFile::remove(server::caleBazaSocietate(srv1, QStringLiteral("LIPSA"), 2003)));
        server::initServer(faraSocietati);

        // A catalogue made by hand, with a company row that has no stock method.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("faramod"));
            db.setDatabaseName(faraModalitate + QStringLiteral("/AdmTessel.sqlite"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE Societati (ID INTEGER PRIMARY KEY, Societate TEXT, Exercitiu INTEGER,"
                           " ModalitateCalcul TEXT)"));
            QVERIFY(q.exec("CREATE TABLE Useri (Id INTEGER PRIMARY KEY, UserName TEXT COLLATE NOCASE, Password TEXT,"
                           " IdSocietate INTEGER, nume TEXT, prenume TEXT, cnp TEXT)"));
            QVERIFY(q.exec("INSERT INTO Societati VALUES (1, 'NOMOD', 2003, NULL)"));
            QByteArray parola("p1");
            QVERIFY(q.prepare("INSERT INTO Useri VALUES (1, 'ion', ?, 1, 'Ion', 'Pop', '1')"));
            q.addBindValue(server::hashPassword(parola));
            QVERIFY(q.exec());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("faramod"));
        // A catalogue whose users table is gone: the user check itself fails.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("farauseri"));
            db.setDatabaseName(faraUseri + QStringLiteral("/AdmTessel.sqlite"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE Societati (ID INTEGER PRIMARY KEY, Societate TEXT, Exercitiu INTEGER,"
                           " ModalitateCalcul TEXT)"));
            QVERIFY(q.exec("INSERT INTO Societati VALUES (1, 'FARAU', 2003, 'FIFO')"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("farauseri"));

        mesaje = FakeCutieMesaj::installInFactory();
        os = std::make_unique<platform::os::FakeOs>();
        os->setProgramFolder(program);
        platform::os::setEndProgramHook([this] { ++sfarsituri; });
        menu::inregistreazaEcranele();
        main().showMaximized();
        QVERIFY(platform::forms::showActive(&main()));
    }

    void init() {
        msgBox = std::make_unique<platform::forms::FakeMsgBox>();
        scrieIni("SRV1\r\n");
    }

    void cleanup() {
        login().Unload();
        instance<frmBackground>().Unload();
        instance<frmBackground>().TipGestiune.clear();
        ModulSubrutine::Sesiune() = DateSesiune{};
        main().setCaption(QStringLiteral("Velmora"));
        mesaje->clear();
        msgBox.reset();
        sfarsituri = 0;
        QFile::remove(program + QStringLiteral("/tessel.ini"));
        QDir().rmdir(program + QStringLiteral("/tessel.ini"));
    }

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
        // A PostgreSQL server named with its password: refused before any connection is tried.
        QTest::newRow("PostgreSQL URI with a password") << QStringLiteral("postgresql://ion:secret@db.local/velmora")
                                                        << QByteArray("-") << QStringLiteral("Numele serverului nu este valid.");
        QTest::newRow("PostgreSQL password parameter") << QStringLiteral("postgres://db.local/velmora?password=secret")
                                                       << QByteArray("-") << QStringLiteral("Numele serverului nu este valid.");
        QTest::newRow("PostgreSQL keyword password") << QStringLiteral("host=db.local dbname=velmora password=secret")
                                                     << QByteArray("-") << QStringLiteral("Numele serverului nu este valid.");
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

    // A PostgreSQL server the catalogue cannot be reached on (run on the PG* server of the tests,
    // with VELMORA_TEST_ENGINE=postgresql): the usual two lines, then the connection's reason,
    // which names the server; no connection held, the program stays on the login and tessel.ini
    // keeps the name.
    void badPostgresServers_data() {
        QTest::addColumn<QString>("server");
        QTest::newRow("closed port") << QStringLiteral("postgresql://127.0.0.1:1/velmora");
        QTest::newRow("no such database")
            << QStringLiteral("postgresql:///velmora_lipsa_%1").arg(QCoreApplication::applicationPid());
        QTest::newRow("authentication refused") << QStringLiteral("postgresql://velmora_nimeni@/postgres");
        // The tests' server serves no TLS (scripts/test.sh, and the development cluster).
        QTest::newRow("TLS required") << QStringLiteral("postgresql:///postgres?sslmode=require");
    }
    void badPostgresServers() {
        if (!fixtures::pePostgres())
            QSKIP("PostgreSQL only (VELMORA_TEST_ENGINE=postgresql)");
        QFETCH(QString, server);
        scrieIni(server.toUtf8() + "\r\n");
        deschide();
        QCOMPARE(msgBox->calls().size(), 1);
        const QString text = msgBox->last().text;
        const QString inceput = QStringLiteral("Serverul de baze de date nu poate fi contactat !\r\n"
                                               "Contactati administratorul de retea  sau reconfigurati serverul!\r\n");
        QVERIFY2(text.startsWith(inceput), qPrintable(text));
        QVERIFY2(text.mid(inceput.size()).contains(server), qPrintable(text));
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
                ::close(teava[0]);
                QByteArray raspuns;
                if (::setgid(65534) == 0 && ::setuid(65534) == 0)
                    raspuns = ConexiuneServer::MotivServerIndisponibil(folder, QStringLiteral("eroare")).toUtf8();
                [[maybe_unused]] const auto scris = ::write(teava[1], raspuns.constData(), size_t(raspuns.size()));
                ::_exit(0);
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

    // Refused logins set nothing and keep the catalogue connection.
    void refusedUser_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("parola");
        QTest::newRow("wrong password") << "ion" << "p2";
        QTest::newRow("another company's user") << "ana" << "p2";
        QTest::newRow("unknown user") << "nimeni" << "p1";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("injection in the user name") << "' OR '1'='1" << "p1";
        QTest::newRow("injection in the password") << "ion" << "' OR '1'='1";
        QTest::newRow("injection in both") << "' OR '1'='1' --" << "' OR '1'='1";
        QTest::newRow("user name of 51 characters") << QString(51, QLatin1Char('i')) << "p1";
        QTest::newRow("user name of 10,000 characters") << QString(10000, QLatin1Char('i')) << "p1";
        QTest::newRow("password of 2,000 characters") << "ion" << QString(2000, QLatin1Char('p'));
    }
    void refusedUser() {
        QFETCH(QString, user);
        QFETCH(QString, parola);
        deschide();
        incearca(user, parola, QStringLiteral("TESSEL"), QDate(2003, 6, 30));
        QCOMPARE(mesaje->calls().size(), 1);
        const auto call = mesaje->last();
        QCOMPARE(call.text, QStringLiteral("Introduceti parola corecta !!!"));
        QCOMPARE(call.icon, 16);
        QCOMPARE(call.buttons, 0);
        QCOMPARE(call.title, QStringLiteral("Login"));
        QCOMPARE(call.x, 0);
        QCOMPARE(call.y, 0);
        const Sesiune s = sesiune();
        QCOMPARE(s.NumeUtilizator, QString());
        QCOMPARE(s.IdSocietate, 0);
        QCOMPARE(s.AnLucru, 0);
        QCOMPARE(s.IdUtilizator, 0);
        QVERIFY(!s.DataLucru.isValid());
        QCOMPARE(instance<frmBackground>().TipGestiune, QString());
        QVERIFY(login().isLoaded());
        QCOMPARE(main().Caption(), QStringLiteral("Velmora"));
        QCOMPARE(main().Legatura().DefaultDatabase(), QStringLiteral("AdmTessel"));
        QTRY_COMPARE(focus(), c<TextBox>(QStringLiteral("txtUserName")));
    }

    // The working date runs from 1 January of the fiscal year to 31 January of the next, both
    // bounds allowed; a refused date leaves the user id unset and a corrected date logs in.
    void workingDateWindow_data() {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("refuz");
        QTest::newRow("1 January 2003") << QDate(2003, 1, 1) << QString();
        QTest::newRow("31 January 2004") << QDate(2004, 1, 31) << QString();
        QTest::newRow("31 December 2002") << QDate(2002, 12, 31)
                                          << "Data aleasa este gresita ! Data Minima Admisa  01-Ian-2003";
        QTest::newRow("1 February 2004") << QDate(2004, 2, 1)
                                         << "Data aleasa este gresita ! Data Maxima Admisa  31-Ian-2004";
    }
    void workingDateWindow() {
        QFETCH(QDate, data);
        QFETCH(QString, refuz);
        deschide();
        incearca(QStringLiteral("ion"), QStringLiteral("p1"), QStringLiteral("TESSEL"), data);
        if (refuz.isEmpty()) {
            QVERIFY(mesaje->calls().isEmpty());
            QCOMPARE(sesiune().IdUtilizator, idIon);
            QCOMPARE(sesiune().DataLucru, data);
            return;
        }
        QCOMPARE(mesaje->calls().size(), 1);
        QCOMPARE(mesaje->last().text, refuz);
        QCOMPARE(mesaje->last().icon, 16);
        QCOMPARE(mesaje->last().title, QStringLiteral("Login"));
        const Sesiune s = sesiune();
        QCOMPARE(s.IdUtilizator, 0);
        QCOMPARE(s.IdSocietate, idTessel);
        QCOMPARE(s.AnLucru, 2003);
        QCOMPARE(s.DataLucru, data);
        QCOMPARE(instance<frmBackground>().TipGestiune, QStringLiteral("FIFO"));
        QVERIFY(login().isLoaded());
        QCOMPARE(main().Legatura().DefaultDatabase(), QStringLiteral("AdmTessel"));
        QTRY_COMPARE(focus(), static_cast<QWidget *>(c<DatePicker>(QStringLiteral("D"))));

        c<DatePicker>(QStringLiteral("D"))->setValue(QDate(2003, 6, 30));
        c<CommandButton>(QStringLiteral("cmdOk"))->click();
        QCOMPARE(mesaje->calls().size(), 1);
        QCOMPARE(sesiune().IdUtilizator, idIon);
        QCOMPARE(sesiune().DataLucru, QDate(2003, 6, 30));
    }

    // After a login: the session, the caption, the menu with its stock method, and the one
    // connection on the company-year database with the catalogue attached.
    void acceptedLogin() {
        const platform::os::FakeClock clock(QDateTime(QDate(2003, 3, 14), QTime(17, 45)));
        deschide();
        QCOMPARE(c<DatePicker>(QStringLiteral("D"))->Value(), clock.current());   // D starts at now
        incearca(QStringLiteral("ION "), QStringLiteral("p1"), QStringLiteral("TESSEL"), QDate(2003, 3, 15));
        QVERIFY(mesaje->calls().isEmpty());
        const Sesiune s = sesiune();
        QCOMPARE(s.NumeUtilizator, QStringLiteral("Ion Popescu\r\n1800101080011"));
        QCOMPARE(s.IdSocietate, idTessel);
        QCOMPARE(s.AnLucru, 2003);
        QCOMPARE(s.DataLucru, QDate(2003, 3, 15));
        QCOMPARE(s.IdUtilizator, idIon);
        QCOMPARE(ModulSubrutine::Sesiune().NumeCalculator, platform::os::computerName());
        QCOMPARE(main().Caption(), QStringLiteral("TESSEL"));
        QCOMPARE(instance<frmBackground>().TipGestiune, QStringLiteral("FIFO"));
        QVERIFY(!login().isLoaded());
        QVERIFY(instance<frmBackground>().Visible());
        QCOMPARE(main().ActiveForm(), &instance<frmBackground>());

        platform::db::Legatura &legatura = main().Legatura();
        QCOMPARE(legatura.State(), int(platform::db::adStateOpen));
        QCOMPARE(legatura.DefaultDatabase(), QStringLiteral("TESSEL_2003"));
        QCOMPARE(legatura.ConnectionTimeout(), 300);
        QCOMPARE(legatura.CursorLocation(), int(platform::db::adUseClient));
        QVERIFY(!legatura.ConnectionString().contains(QStringLiteral("Password"), Qt::CaseInsensitive));
        const auto rs = legatura.Execute(QStringLiteral("SELECT Societate FROM AdmTessel.Societati WHERE ID = ?"),
                                         QVariantList{idTessel});
        QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("TESSEL"));
    }

    // A utilities window left up while the user changes company takes the company chosen at
    // the login: its connection and values, never those of the company left behind.
    void utilitiesWindowFollowsTheNewCompany() {
        deschide();
        main().DeschideFereastraInstrumente();
        QPointer<platform::components::FereastraInstrumente> fereastra =
            qobject_cast<platform::components::FereastraInstrumente *>(main().fh.get());
        QVERIFY(fereastra && fereastra->isVisible());
        incearca(QStringLiteral("ion"), QStringLiteral("p1"), QStringLiteral("TESSEL"), QDate(2003, 6, 30));
        QVERIFY(instance<frmBackground>().isLoaded());
        QVERIFY(fereastra && fereastra->isVisible());
        const QString sesiune = fereastra->lblSesiune->text();
        QVERIFY2(sesiune.contains(QStringLiteral("TESSEL_2003"), Qt::CaseInsensitive), qPrintable(sesiune));
        QVERIFY2(sesiune.contains(QStringLiteral("Societate: %1").arg(idTessel)), qPrintable(sesiune));
        fereastra->txtValuta->setText(QStringLiteral("CHF"));
        QVERIFY(fereastra->AdaugaValuta());
        main().fh.reset();
    }

    // What the system left open: each is a clear message titled "Eroare" (the description
    // alone, never followed by the error number), and the user stays on the login with the
    // user id unset.
    void failuresLeftOpen_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("societate");
        QTest::addColumn<QString>("inceput");
        QTest::newRow("company-year file missing") << QByteArray("SRV1") << "mihai" << "p3" << "LIPSA"
                                                   << "Baza de date LIPSA_2003 nu poate fi deschisa !";
        QTest::newRow("company without stock method") << faraModalitate.toUtf8() << "ion" << "p1" << "NOMOD"
                                                      << "Societatea NOMOD nu are stabilita modalitatea de calcul";
        QTest::newRow("user check fails") << faraUseri.toUtf8() << "ion" << "p1" << "FARAU" << "";
    }
    void failuresLeftOpen() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, user);
        QFETCH(QString, parola);
        QFETCH(QString, societate);
        QFETCH(QString, inceput);
        scrieIni(ini);
        deschide();
        incearca(user, parola, societate, QDate(2003, 6, 30));
        QCOMPARE(mesaje->calls().size(), 1);
        QVERIFY2(mesaje->last().text.startsWith(inceput), qPrintable(mesaje->last().text));
        QVERIFY2(!mesaje->last().text.isEmpty() && !mesaje->last().text.contains(QStringLiteral("   --   ")),
                 qPrintable(mesaje->last().text));
        QCOMPARE(mesaje->last().icon, 16);
        QCOMPARE(mesaje->last().title, QStringLiteral("Eroare"));
        QCOMPARE(sesiune().IdUtilizator, 0);
        QVERIFY(login().isLoaded());
        QVERIFY(!instance<frmBackground>().isLoaded());
        QCOMPARE(main().Legatura().DefaultDatabase(), QStringLiteral("AdmTessel"));
        QCOMPARE(main().Caption(), QStringLiteral("Velmora"));
    }

    // tessel.ini that cannot be written: the message, and the server frame stays up.
    void unwritableTesselIni() {
        QFile::remove(program + QStringLiteral("/tessel.ini"));
        QVERIFY(QDir().mkdir(program + QStringLiteral("/tessel.ini")));   // a folder in its place
        deschide();
        mesaje->clear();
        c<TextBox>(QStringLiteral("txtServer"))->setText(QStringLiteral("SRV1"));
        c<CommandButton>(QStringLiteral("cmd"), 0)->click();
        QCOMPARE(mesaje->calls().size(), 1);
        QVERIFY(mesaje->last().text.contains(QStringLiteral("tessel.ini")));
        QVERIFY(mesaje->last().text.endsWith(QStringLiteral("nu poate fi scris !")));
        QCOMPARE(mesaje->last().title, QStringLiteral("Eroare"));
        QVERIFY(!c<Frame>(QStringLiteral("frmAsteapta"))->isHidden());
        QVERIFY(!c<Frame>(QStringLiteral("fraLogin"))->isEnabled());
        QVERIFY(QDir().rmdir(program + QStringLiteral("/tessel.ini")));
    }

    // Escape in the company grid, the user name, the password or the date, and Renunta, end
    // the program.
    void escapeEndsTheProgram_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("Grid") << "Grid";
        QTest::newRow("txtUserName") << "txtUserName";
        QTest::newRow("txtPassword") << "txtPassword";
        QTest::newRow("D") << "D";
        QTest::newRow("cmdCancel") << "cmdCancel";
    }
    void escapeEndsTheProgram() {
        QFETCH(QString, control);
        deschide();
        QWidget *w = login().control(control);
        if (control == QLatin1String("cmdCancel")) {
            c<CommandButton>(control)->click();
        } else {
            QVERIFY(platform::forms::focusOn(w));
            platform::forms::sendKey(w, vbKey::Escape);
        }
        QCOMPARE(sfarsituri, 1);
        QCOMPARE(sesiune().IdUtilizator, 0);
    }

    // The key table: where each key takes the focus. "=" is the control itself (the key is
    // used up or does its usual work).
    void keyTable_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("caret");   // -1 at the end; caret tests run on the text "abc"
        QTest::addColumn<QString>("target");
        const int end = -1;
        QTest::newRow("Grid Enter") << "Grid" << vbKey::Return << 0 << 0 << "txtUserName";
        QTest::newRow("Grid Tab") << "Grid" << vbKey::Tab << 0 << 0 << "txtUserName";
        QTest::newRow("user Enter") << "txtUserName" << vbKey::Return << 0 << 0 << "txtPassword";
        QTest::newRow("user Tab") << "txtUserName" << vbKey::Tab << 0 << 0 << "txtPassword";
        QTest::newRow("user Down") << "txtUserName" << vbKey::Down << 0 << 1 << "txtPassword";
        QTest::newRow("user Right at the end") << "txtUserName" << vbKey::Right << 0 << end << "txtPassword";
        QTest::newRow("user Right inside") << "txtUserName" << vbKey::Right << 0 << 1 << "=";
        QTest::newRow("user Left at the start") << "txtUserName" << vbKey::Left << 0 << 0 << "Grid";
        QTest::newRow("user Left inside") << "txtUserName" << vbKey::Left << 0 << 2 << "=";
        QTest::newRow("password Enter") << "txtPassword" << vbKey::Return << 0 << 0 << "D";
        QTest::newRow("password Tab") << "txtPassword" << vbKey::Tab << 0 << 0 << "D";
        QTest::newRow("password Down") << "txtPassword" << vbKey::Down << 0 << 1 << "D";
        QTest::newRow("password Right at the end") << "txtPassword" << vbKey::Right << 0 << end << "D";
        QTest::newRow("password Right inside") << "txtPassword" << vbKey::Right << 0 << 1 << "=";
        QTest::newRow("password Up") << "txtPassword" << vbKey::Up << 0 << 2 << "txtUserName";
        QTest::newRow("password Left at the start") << "txtPassword" << vbKey::Left << 0 << 0 << "txtUserName";
        QTest::newRow("password Left inside") << "txtPassword" << vbKey::Left << 0 << 2 << "=";
        QTest::newRow("date Enter") << "D" << vbKey::Return << 0 << 0 << "cmdOk";
        QTest::newRow("server Enter") << "txtServer" << vbKey::Return << 0 << 0 << "cmd";
        QTest::newRow("server Tab") << "txtServer" << vbKey::Tab << 0 << 0 << "cmd";
        QTest::newRow("server Shift+Tab") << "txtServer" << vbKey::Tab << 1 << 0 << "cmd";
        QTest::newRow("server Down") << "txtServer" << vbKey::Down << 0 << 1 << "cmd";
        QTest::newRow("server Right at the end") << "txtServer" << vbKey::Right << 0 << end << "cmd";
        QTest::newRow("server Right inside") << "txtServer" << vbKey::Right << 0 << 1 << "=";
        QTest::newRow("server Up") << "txtServer" << vbKey::Up << 0 << 1 << "=";
        QTest::newRow("server Left at the start") << "txtServer" << vbKey::Left << 0 << 0 << "=";
    }
    void keyTable() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, shift);
        QFETCH(int, caret);
        QFETCH(QString, target);
        deschide();
        if (control == QLatin1String("txtServer"))
            c<CommandButton>(QStringLiteral("cmdServer"))->click();
        QWidget *w = login().control(control);
        QVERIFY(w);
        QVERIFY(platform::forms::focusOn(w));
        if (auto *box = qobject_cast<TextBox *>(w)) {
            box->setText(QStringLiteral("abc"));
            box->setSelStart(caret < 0 ? 3 : caret);
        }
        platform::forms::sendKey(w, key, shift);
        QWidget *expected = target == QLatin1String("=")   ? w
                            : target == QLatin1String("cmd") ? login().control(target, 0)
                                                             : login().control(target);
        QTRY_COMPARE(focus(), expected);
        if (target == QLatin1String("=") && key == vbKey::Left && caret == 0) {
            QCOMPARE(qobject_cast<TextBox *>(w)->SelStart(), 0);   // swallowed, nothing moved
        }
        QCOMPARE(sfarsituri, 0);
    }

    // The server box refuses the characters a server name may not hold; Escape closes the
    // server frame without touching tessel.ini and gives the focus to Configureaza Server.
    void serverBox() {
        deschide();
        c<CommandButton>(QStringLiteral("cmdServer"))->click();
        QVERIFY(!c<Frame>(QStringLiteral("fraLogin"))->isEnabled());
        auto *server = c<TextBox>(QStringLiteral("txtServer"));
        QTRY_COMPARE(focus(), server);
        server->setText(QString());
        platform::forms::typeText(server, QStringLiteral("a'b;c%d,e\"f g"));
        QCOMPARE(server->Text(), QStringLiteral("abcdefg"));
        platform::forms::sendKey(server, vbKey::Escape);
        QVERIFY(c<Frame>(QStringLiteral("frmAsteapta"))->isHidden());
        QVERIFY(c<Frame>(QStringLiteral("fraLogin"))->isEnabled());
        QTRY_COMPARE(focus(), c<CommandButton>(QStringLiteral("cmdServer")));
        QCOMPARE(citesteIni(), QByteArray("SRV1\r\n"));
        QCOMPARE(c<Label>(QStringLiteral("z"), 2)->Caption(), QStringLiteral("SRV1"));
        QCOMPARE(sfarsituri, 0);
    }

    // The box with the focus and its rounded frame turn dark grey with the text selected; both
    // go back to black when it leaves.
    void focusColours() {
        deschide();
        auto *user = c<TextBox>(QStringLiteral("txtUserName"));
        auto *pass = c<TextBox>(QStringLiteral("txtPassword"));
        user->setText(QStringLiteral("ion"));
        QVERIFY(platform::forms::focusOn(grid()));   // the user name has it from the start
        QVERIFY(platform::forms::focusOn(user));
        QCOMPARE(user->BackColor(), 0x404040u);
        QCOMPARE(c<Shape>(QStringLiteral("sUser"))->BackColor(), 0x404040u);
        QCOMPARE(user->SelLength(), 3);
        platform::forms::sendKey(user, vbKey::Return);
        QTRY_COMPARE(focus(), pass);
        QCOMPARE(user->BackColor(), 0u);
        QCOMPARE(c<Shape>(QStringLiteral("sUser"))->BackColor(), 0u);
        QCOMPARE(pass->BackColor(), 0x404040u);
        QCOMPARE(c<Shape>(QStringLiteral("sPass"))->BackColor(), 0x404040u);
    }

    // Keys typed into the user box before its window takes the activation (the program just
    // started, the window manager not done yet) stay: the focus colouring the activation brings
    // selected them, and the next key typed over them.
    void keysTypedBeforeTheActivationStay() {
        deschide();
        auto *user = c<TextBox>(QStringLiteral("txtUserName"));
        QWidget *fereastra = user->window();
        QVERIFY(QTest::qWaitForWindowActive(fereastra));
        QVERIFY(platform::forms::focusOn(grid()));
        QWidget alta;
        alta.show();
        alta.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&alta));
        user->setFocus();
        QTest::keyClicks(user, QStringLiteral("de"));
        fereastra->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fereastra));
        QCOMPARE(user->BackColor(), 0x404040u);
        QTest::keyClicks(user, QStringLiteral("mo"));
        QCOMPARE(user->Text(), QStringLiteral("demo"));
    }

    // The server's name is shown whole under the companies: a folder path or a PostgreSQL URI
    // is one long word, and the label showed only the part its first line held. Painted at its
    // own size, the label shows every pixel of text it paints when given all the room it wants.
    void longServerNameShowsWhole_data() {
        QTest::addColumn<QString>("server");
        QTest::newRow("short folder") << QStringLiteral("SRV1");
        QTest::newRow("folder path") << QStringLiteral("/srv/velmora/servere/birou-contabilitate/exercitiul-curent");
        QTest::newRow("URI") << QStringLiteral("postgresql://velmora@server.birou.local/velmora?sslmode=verify-full");
    }
    void longServerNameShowsWhole() {
        QFETCH(QString, server);
        scrieIni(server.toUtf8() + "\r\n");
        deschide();
        Label *eticheta = c<Label>(QStringLiteral("z"), 2);
        QCOMPARE(eticheta->Caption(), server);
        // The label ends inside the login and clear of the buttons on its right.
        const QRect loc = eticheta->geometry();
        QVERIFY(loc.bottom() < platform::forms::twipsToPixels(0, 0, 0, 8070).height());
        QVERIFY(loc.right() < c<CommandButton>(QStringLiteral("cmdOk"))->geometry().left());
        auto cerneala = [](const QImage &imagine) {
            int n = 0;
            for (int y = 0; y < imagine.height(); ++y)
                for (int x = 0; x < imagine.width(); ++x)
                    n += qRed(imagine.pixel(x, y)) > 128 && qGreen(imagine.pixel(x, y)) < 100;
            return n;
        };
        const int vazuta = cerneala(eticheta->grab().toImage());
        eticheta->resize(loc.width(), loc.height() * 10);
        const int toata = cerneala(eticheta->grab().toImage());
        eticheta->setGeometry(loc);
        QVERIFY(vazuta > 0);
        QCOMPARE(vazuta, toata);
    }

    // At activation the login is placed from the main window's size and gets its rounded
    // corners; it is 9825 x 8070 twips, captioned "Login".
    void placementAndRoundedWindow() {
        deschide();
        QCOMPARE(login().Caption(), QStringLiteral("Login"));
        QCOMPARE(login().Width(), 9825.0);
        QCOMPARE(login().Height(), 8070.0);
        QCOMPARE(login().Left(), (main().Width() - 9825) * 50 / 100);
        QCOMPARE(login().Top(), (main().Height() - 8070) * 15 / 100);
        QWidget *fereastra = login().host();
        QVERIFY(fereastra);
        QCOMPARE(fereastra->geometry(),
                 platform::forms::twipsToPixels(login().Left(), login().Top(), 9825, 8070));
        const QRegion mask = fereastra->mask();
        QVERIFY(!mask.isEmpty());
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(!mask.contains(QPoint(fereastra->width() - 1, fereastra->height() - 1)));
        QVERIFY(mask.contains(QPoint(10, 0)));
        QVERIFY(mask.contains(fereastra->rect().center()));
    }
};

PLATFORM_APPLICATION_TEST_MAIN(TstLogin)
#include "tst_login.moc"
