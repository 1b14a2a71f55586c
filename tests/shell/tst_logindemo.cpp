// The demo made by the server tool, then the program's login on it, as a new office meets it:
// tessel.ini names the server the run's engine gives (a folder, or with
// VELMORA_TEST_ENGINE=postgresql a PostgreSQL database's URI), the companies are listed, user
// "demo" logs in and the main window holds the demo company-year's connection.
#include "menu/frmbackground.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/forms/fakes/fakemsgbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/os/fakes/fakeos.h"
#include "server/demo.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "shell/ufrmlogin.h"
#include "tests/fixtures/servergol.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::controls;
using platform::forms::instance;

// One pass through the real screens: the expected ids come from what createDemo returns, and the
// login is driven through its own controls.
class TstLoginDemo : public QObject {
    Q_OBJECT

    template <class T> T *c(const QString &name) {
        // A null result ends the run through qFatal, so callers use the pointer without checking
        // it.
        T *control = instance<ufrmLogin>().control<T>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }

private Q_SLOTS:
    void demoThenLogin() {
        QApplication::setApplicationName(QStringLiteral("Velmora"));
        server::inregistreazaProceduri();
        const int an = 2009;
        fixtures::ServerGol server;
        // The same server name goes here and into tessel.ini below, so the login looks for the
        // demo where it was made.
        const server::DemoCreat demo = server::createDemo(server.nume(), an);

        QTemporaryDir program;
        QVERIFY(program.isValid());
        {
            // The file is closed when this block ends, so its line is written out before the login
            // is shown.
            QFile ini(program.filePath(QStringLiteral("tessel.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(server.nume().toUtf8() + "\r\n");
        }
        auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
        platform::forms::FakeMsgBox msgBox;
        platform::os::FakeOs os;
        os.setProgramFolder(program.path());
        menu::inregistreazaEcranele();
        aMdiAlba &main = aMdiAlba::instance();
        main.showMaximized();
        QVERIFY(platform::forms::showActive(&main));

        ufrmLogin &login = instance<ufrmLogin>();
        login.Show();
        // Lets events already queued by Show run before the checks.
        QTest::qWait(0);
        // The message may be built even when the check passes, so last() is asked for only when a
        // call was recorded.
        QVERIFY2(msgBox.calls().isEmpty(), qPrintable(msgBox.calls().isEmpty() ? QString() : msgBox.last().text));
        FlexGrid *grid = c<FlexGrid>(QStringLiteral("Grid"));
        QVERIFY(!grid->isHidden());
        // Row 1 holds the company-year, so 2 rows mean exactly one is listed: DEMO with 2009.
        QCOMPARE(grid->Rows(), 2);
        QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("DEMO"));
        QCOMPARE(grid->TextMatrix(1, 1), QString::number(an));

        grid->setRow(1);
        c<TextBox>(QStringLiteral("txtUserName"))->setText(QStringLiteral("demo"));
        c<TextBox>(QStringLiteral("txtPassword"))->setText(QStringLiteral("demo"));
        // 10 December 2009 lies inside the fiscal year 2009, so the working date is accepted.
        c<DatePicker>(QStringLiteral("D"))->setValue(QDateTime(QDate(an, 12, 10), QTime(9, 0)));
        c<CommandButton>(QStringLiteral("cmdOk"))->click();
        QVERIFY2(mesaje->calls().isEmpty(), qPrintable(mesaje->calls().isEmpty() ? QString() : mesaje->last().text));

        const DateSesiune &sesiune = ModulSubrutine::Sesiune();
        QCOMPARE(sesiune.IdSocietate, demo.IdSocietate);
        QCOMPARE(sesiune.IdUtilizator, demo.IdUtilizator);
        QCOMPARE(int(sesiune.AnLucru), an);
        QVERIFY(!login.isLoaded());
        QCOMPARE(main.ActiveForm(), &instance<frmBackground>());
        platform::db::Legatura &legatura = main.Legatura();
        // With an = 2009 the expected name is DEMO_2009.
        QCOMPARE(legatura.DefaultDatabase(), QStringLiteral("DEMO_%1").arg(an));
        // The company-year's rows and the catalogue's, on the one connection.
        const auto rs = legatura.Execute(QStringLiteral("SELECT Societate FROM AdmTessel.Societati WHERE ID = ?"),
                                         QVariantList{demo.IdSocietate});
        QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("DEMO"));
        // The table name is a bare digit and needs the brackets. Having no database prefix, it is
        // looked up in the default database, unlike the query above, which names AdmTessel; at
        // least one row must come back.
        QVERIFY(!legatura.Execute(QStringLiteral("SELECT COD FROM [1]"))->Eof());

        // The window and the connection are reached through instance() and are not locals, so they
        // are let go here, while the server, the program folder and the fakes still exist.
        instance<frmBackground>().Unload();
        main.elibereazaLegatura();
    }
};

PLATFORM_APPLICATION_TEST_MAIN(TstLoginDemo)
#include "tst_logindemo.moc"
