/*
 * Runs the login screen against server folders built under one temporary root, with the message
 * boxes and the program's end replaced by recorders. pregatesteMediul comes first and once: it
 * sets the paths, the ids and the fakes the other methods use. Around a case, inainteDeCaz writes
 * a default tessel.ini and dupaCaz puts the shared screens and session back. In between, a case
 * calls deschide to load the login, incearca to fill it in and press OK, then reads sesiune, the
 * recorded messages or sfarsituri.
 */
#pragma once
// What the tests of the login run on: a server folder with three companies and their users, folders
// missing a company's stock method or the users' table, the program's folder for tessel.ini, and
// the login screen in the shown main window.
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

// Filled by position in sesiune(): the three ints sit side by side, so a changed order here would
// still compile and mix up the ids and the year.
struct Sesiune {
    QString NumeUtilizator;
    int IdSocietate, AnLucru, IdUtilizator;
    QDate DataLucru;
};

}  // namespace

class FixturaLogin {
protected:
    QTemporaryDir root;
    QString srv1, gol, faraSocietati, faraModalitate, faraUseri, program;
    int idTessel = 0, idAlta = 0, idLipsa = 0, idIon = 0;
    FakeCutieMesaj *mesaje = nullptr;
    std::unique_ptr<platform::forms::FakeMsgBox> msgBox;
    std::unique_ptr<platform::os::FakeOs> os;
    // Raised by the end-program hook and zeroed in dupaCaz, so a case counts its own endings only.
    int sfarsituri = 0;

    aMdiAlba &main() { return aMdiAlba::instance(); }
    ufrmLogin &login() { return instance<ufrmLogin>(); }
    template <class T> T *c(const QString &name, int index = -1) {
        T *control = login().control<T>(name, index);
        // qFatal ends the whole run, which lets callers use the result without a null check.
        if (!control)
            qFatal("no control %s(%d)", qPrintable(name), index);
        return control;
    }
    FlexGrid *grid() { return c<FlexGrid>(QStringLiteral("Grid")); }

    void scrieIni(const QByteArray &content) {
        QFile file(program + QStringLiteral("/tessel.ini"));
        // A failed QVERIFY leaves this helper only, and the calling case goes on. Without the Text
        // flag the bytes are written as given, "\r\n" included.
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
        // Lets the events queued by Show run before the case looks at the screen.
        QTest::qWait(0);
    }

    int randul(const QString &societate) {
        // Row 0 is passed over, so a company in the first row after it gives 1. The match is
        // exact, case included, and -1 means it is not listed.
        for (int r = 1; r < grid()->Rows(); ++r)
            if (grid()->TextMatrix(r, 0) == societate)
                return r;
        return -1;
    }

    void incearca(const QString &user, const QString &parola, const QString &societate, const QDate &data) {
        grid()->setRow(randul(societate));
        c<TextBox>(QStringLiteral("txtUserName"))->setText(user);
        c<TextBox>(QStringLiteral("txtPassword"))->setText(parola);
        // The picker gets a time of day as well, while the session's DataLucru is a plain date.
        c<DatePicker>(QStringLiteral("D"))->setValue(QDateTime(data, QTime(10, 15)));
        c<CommandButton>(QStringLiteral("cmdOk"))->click();
    }

    static Sesiune sesiune() {
        const DateSesiune &s = ModulSubrutine::Sesiune();
        return {s.NumeUtilizator, s.IdSocietate, s.AnLucru, s.IdUtilizator, s.DataLucru};
    }

    static QWidget *focus() { return QApplication::focusWidget(); }

    void pregatesteMediul() {
        QApplication::setApplicationName(QStringLiteral("Velmora"));
        server::inregistreazaProceduri();   // the login's user check is a server procedure
        // Set before the server folders are made and the login opens, as srv1 lies below this data
        // folder.
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
        srv1 = root.filePath(QStringLiteral("data/velmora/servers/SRV1"));
        gol = root.filePath(QStringLiteral("gol"));
        faraSocietati = root.filePath(QStringLiteral("fara"));
        faraModalitate = root.filePath(QStringLiteral("faramod"));
        faraUseri = root.filePath(QStringLiteral("farauseri"));
        program = root.filePath(QStringLiteral("program"));
        // The folders must exist beforehand: SQLite creates a database file but not its directory,
        // and neither does QFile for tessel.ini.
        for (const QString &dir : {gol, faraModalitate, faraUseri, program})
            QVERIFY(QDir().mkpath(dir));

        server::initServer(srv1);
        // The companies differ in stock method, and ALTA also in year, so a session opened on the
        // wrong one can be told apart.
        idTessel = server::addCompany(srv1, QStringLiteral("TESSEL"), 2003, QStringLiteral("FIFO"));
        idAlta = server::addCompany(srv1, QStringLiteral("ALTA"), 2004, QStringLiteral("LIFO"));
        idLipsa = server::addCompany(srv1, QStringLiteral("LIPSA"), 2003, QStringLiteral("CUMP"));
        QByteArray p1("p1"), p2("p2"), p3("p3");
        idIon = server::addUser(srv1, idTessel, QStringLiteral("ion"), p1, QStringLiteral("Ion"),
                                QStringLiteral("Popescu"), QStringLiteral("1800101080011"));
        server::addUser(srv1, idAlta, QStringLiteral("ana"), p2);
        server::addUser(srv1, idLipsa, QStringLiteral("mihai"), p3);
        // Only the database file goes, after the company and its user were added: the login still
        // has a company to offer whose data cannot be opened.
        QVERIFY(QFile::remove(server::caleBazaSocietate(srv1, QStringLiteral("LIPSA"), 2003)));
        server::initServer(faraSocietati);

        // A catalogue made by hand, with a company row that has no stock method.
        {
            // The inner block destroys the query and the connection object before removeDatabase,
            // which otherwise warns that the connection is still in use.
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
            // Bound as a hash, as the plain text would not match a check against hashed passwords.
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
            // This row has its stock method, so the absent Useri table is what sets the case apart
            // from NOMOD.
            QVERIFY(q.exec("INSERT INTO Societati VALUES (1, 'FARAU', 2003, 'FIFO')"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("farauseri"));

        // Goes before the first call of main(), because the main window's message box comes from
        // the factory.
        mesaje = FakeCutieMesaj::installInFactory();
        os = std::make_unique<platform::os::FakeOs>();
        os->setProgramFolder(program);
        // The hook holds this fixture's address, so the fixture has to outlive whatever may end
        // the program.
        platform::os::setEndProgramHook([this] { ++sfarsituri; });
        menu::inregistreazaEcranele();
        main().showMaximized();
        QVERIFY(platform::forms::showActive(&main()));
    }

    void inainteDeCaz() {
        msgBox = std::make_unique<platform::forms::FakeMsgBox>();
        // A case that needs other content calls scrieIni again, which replaces this.
        scrieIni("SRV1\r\n");
    }

    void dupaCaz() {
        login().Unload();
        instance<frmBackground>().Unload();
        // The screen object is shared between cases, so what one case left here would reach the
        // next.
        instance<frmBackground>().TipGestiune.clear();
        ModulSubrutine::Sesiune() = DateSesiune{};
        main().setCaption(QStringLiteral("Velmora"));
        mesaje->clear();
        msgBox.reset();
        sfarsituri = 0;
        QFile::remove(program + QStringLiteral("/tessel.ini"));
        // A case may put a folder where tessel.ini belongs. remove takes a file and rmdir an empty
        // folder, and the call that does not apply just returns false.
        QDir().rmdir(program + QStringLiteral("/tessel.ini"));
    }
};
