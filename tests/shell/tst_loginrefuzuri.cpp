// The login's refusals that need a server set up as README says (TLS from the office's
// authority, pg_hba letting in only the two roles over TLS): run by tests/setup/readme_pg.sh,
// which makes that cluster and names it in VELMORA_TEST_PG_HOST / _PORT / _CA / _OTHER_CA. Each
// refusal shows its own cause and the server's name, without the heading of a server that
// cannot be contacted, and the program stays on the login. A user's right and wrong password
// go through the login screen too.
#include "menu/frmbackground.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/textbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/fakemsgbox.h"
#include "platform/os/fakes/fakeos.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "shell/ufrmlogin.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using platform::forms::instance;

class TstLoginRefuzuri : public QObject {
    Q_OBJECT

    QString host, port, ca, altCa;

private Q_SLOTS:
    void initTestCase()
    {
        host = qEnvironmentVariable("VELMORA_TEST_PG_HOST");
        port = qEnvironmentVariable("VELMORA_TEST_PG_PORT");
        ca = qEnvironmentVariable("VELMORA_TEST_PG_CA");
        altCa = qEnvironmentVariable("VELMORA_TEST_PG_OTHER_CA");
        if (host.isEmpty() || port.isEmpty() || ca.isEmpty() || altCa.isEmpty())
            QSKIP("Run by tests/setup/readme_pg.sh on the cluster it sets up");
        server::inregistreazaProceduri();
        menu::inregistreazaEcranele();
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QByteArray>("parola");   // PGPASSWORD for this try; empty: the password file
        QTest::addColumn<QString>("cauza");
        const QString uri = QStringLiteral("postgresql://%1@%2:%3/velmora?sslmode=verify-full&sslrootcert=%4");
        QTest::newRow("pg_hba refusal") << uri.arg(QStringLiteral("intrus"), host, port, ca) << QByteArray("intrus")
                                        << QStringLiteral("nu primeste acest calculator");
        QTest::newRow("wrong password") << uri.arg(QStringLiteral("birou"), host, port, ca) << QByteArray("alta")
                                        << QStringLiteral("a refuzat parola");
        QTest::newRow("untrusted authority") << uri.arg(QStringLiteral("birou"), host, port, altCa) << QByteArray()
                                             << QStringLiteral("nu este emis de o autoritate de incredere");
        QTest::newRow("missing root certificate")
            << uri.arg(QStringLiteral("birou"), host, port, QStringLiteral("/nu/exista/root.crt")) << QByteArray()
            << QStringLiteral("Certificatul autoritatii care verifica serverul");
        QTest::newRow("certificate for another name") << uri.arg(QStringLiteral("birou"), QStringLiteral("127.0.0.1"), port, ca)
                                                      << QByteArray() << QStringLiteral("este pentru alt nume");
    }
    void refusals()
    {
        QFETCH(QString, server);
        QFETCH(QByteArray, parola);
        QFETCH(QString, cauza);
        const QByteArray inainte = qgetenv("PGPASSWORD");
        if (!parola.isEmpty())
            qputenv("PGPASSWORD", parola);
        QTemporaryDir program;
        QFile ini(program.filePath(QStringLiteral("tessel.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(server.toUtf8() + "\r\n");
        ini.close();
        platform::os::FakeOs os;
        os.setProgramFolder(program.path());
        platform::forms::FakeMsgBox msgBox;
        aMdiAlba &main = aMdiAlba::instance();
        main.showMaximized();
        ufrmLogin &login = instance<ufrmLogin>();
        const auto inchide = qScopeGuard([&login] {
            if (login.isLoaded())
                login.Unload();
        });
        login.Show();
        QTest::qWait(0);
        if (!parola.isEmpty())
            qputenv("PGPASSWORD", inainte);
        QCOMPARE(msgBox.calls().size(), 1);
        const QString text = msgBox.last().text;
        QVERIFY2(text.contains(cauza) && text.contains(server), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("nu poate fi contactat")), qPrintable(text));
        QCOMPARE(msgBox.last().title, QStringLiteral("Eroare la conectare"));
        QVERIFY(login.isLoaded());
        QVERIFY(!main.areLegatura());
    }

    // A right and a wrong password of the user the script made (VELMORA_TEST_PG_USER and its
    // passwords, VELMORA_TEST_PG_RIGHT / _WRONG), typed on the login of the company-year it made,
    // as the client role: the one logs in, the other is refused as a wrong password. The script
    // then reads the server's log for both.
    void loginOfAUser_data()
    {
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("intra");
        QTest::newRow("wrong password") << qEnvironmentVariable("VELMORA_TEST_PG_WRONG") << false;
        QTest::newRow("right password") << qEnvironmentVariable("VELMORA_TEST_PG_RIGHT") << true;
    }
    void loginOfAUser()
    {
        QFETCH(QString, parola);
        QFETCH(bool, intra);
        const QString user = qEnvironmentVariable("VELMORA_TEST_PG_USER");
        if (user.isEmpty() || parola.isEmpty())
            QSKIP("The script names the user and the passwords");
        QTemporaryDir program;
        QFile ini(program.filePath(QStringLiteral("tessel.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("postgresql://birou@%1:%2/velmora?sslmode=verify-full&sslrootcert=%3\r\n")
                      .arg(host, port, ca)
                      .toUtf8());
        ini.close();
        platform::os::FakeOs os;
        os.setProgramFolder(program.path());
        platform::forms::FakeMsgBox msgBox;
        platform::components::FakeCutieMesaj::installInFactory();
        // The login speaks through the session's message object, made once for the program.
        auto *mesaje = dynamic_cast<platform::components::FakeCutieMesaj *>(&ModulSubrutine::objMesaj());
        QVERIFY(mesaje);
        mesaje->clear();
        aMdiAlba &main = aMdiAlba::instance();
        main.showMaximized();
        platform::forms::showActive(&main);
        ufrmLogin &login = instance<ufrmLogin>();
        const auto inchide = qScopeGuard([&login, &main] {
            if (login.isLoaded())
                login.Unload();
            main.elibereazaLegatura();
        });
        login.Show();
        QTest::qWait(0);
        auto *grid = login.control<platform::controls::FlexGrid>(QStringLiteral("Grid"));
        QVERIFY(grid && grid->Rows() == 2);
        grid->setRow(1);
        login.control<platform::controls::TextBox>(QStringLiteral("txtUserName"))->setText(user);
        login.control<platform::controls::TextBox>(QStringLiteral("txtPassword"))->setText(parola);
        const int an = grid->TextMatrix(1, 1).toInt();
        login.control<platform::controls::DatePicker>(QStringLiteral("D"))
            ->setValue(QDateTime(QDate(an, 6, 30), QTime(9, 0)));
        login.control<platform::controls::CommandButton>(QStringLiteral("cmdOk"))->click();
        QVERIFY2(msgBox.calls().isEmpty(), qPrintable(msgBox.calls().isEmpty() ? QString() : msgBox.last().text));
        QCOMPARE(!login.isLoaded(), intra);
        if (!intra) {
            QVERIFY(!mesaje->calls().isEmpty());
            QCOMPARE(mesaje->last().text, QStringLiteral("Introduceti parola corecta !!!"));
        }
    }
};

QTEST_MAIN(TstLoginRefuzuri)
#include "tst_loginrefuzuri.moc"
