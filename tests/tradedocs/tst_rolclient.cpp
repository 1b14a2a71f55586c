// The two roles of a PostgreSQL server: velmora-server, as the owner, makes the demo and gives
// the client role its rights (grant-role); the program, connected as the client role, logs in
// on the demo, saves an invoice and reads it back, may make a temporary table, and is refused
// any change to the schemas and any write to the catalogue; before the grant the login says which
// role lacks its rights. A server folder is refused with a message.
#include "menu/frmbackground.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/forms/fakes/fakemsgbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/fakes/fakeos.h"
#include "server/demo.h"
#include "server/linie_comanda.h"
#include "server/parole.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/documentdeschis.h"
#include "shell/modulsubrutine.h"
#include "shell/ufrmlogin.h"
#include "tests/fixtures/servergol.h"
#include "tradedocs/ecrane.h"
#include "tradedocs/facturi.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::controls;
using platform::forms::instance;

namespace {

// The demo user's login on `server` through the login screen, as tst_logindemo does it.
bool intraPeDemo(const QString &server, int an, const QString &parola = QStringLiteral("demo"))
{
    QTemporaryDir program;
    QFile ini(program.filePath(QStringLiteral("tessel.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(server.toUtf8() + "\r\n");
    ini.close();
    platform::os::FakeOs os;
    os.setProgramFolder(program.path());
    menu::inregistreazaEcranele();
    aMdiAlba &main = aMdiAlba::instance();
    main.showMaximized();
    platform::forms::showActive(&main);
    ufrmLogin &login = instance<ufrmLogin>();
    login.Show();
    QTest::qWait(0);
    auto *grid = login.control<FlexGrid>(QStringLiteral("Grid"));
    if (!grid || grid->Rows() != 2)
        return false;
    grid->setRow(1);
    login.control<TextBox>(QStringLiteral("txtUserName"))->setText(QStringLiteral("demo"));
    login.control<TextBox>(QStringLiteral("txtPassword"))->setText(parola);
    login.control<DatePicker>(QStringLiteral("D"))->setValue(QDateTime(QDate(an, 12, 10), QTime(9, 0)));
    login.control<CommandButton>(QStringLiteral("cmdOk"))->click();
    return !login.isLoaded() && main.ActiveForm() == &instance<frmBackground>();
}

// One client invoice of two lines from the demo's series 1, saved through the trade editor;
// its key, or "" when refused.
QString salveazaFactura(int an)
{
    tradedocs::inregistreazaEcranele();
    Facturi &f = instance<Facturi>();
    ContextDocument &c = ModulSubrutine::Context();
    c = ContextDocument{};
    c.EcCurent = 9;
    f.Load();
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(an, 12, 10);
    c.DataPlatiiCurenta = c.DataDocCurent;
    if (ModulSubrutine::IncepeDocument({.Operatiune = 0, .IdTop = 1, .Client = QStringLiteral("C100"),
        .DenumireClient = QStringLiteral("Magazinul Central SRL"), .Agent = 1,
        .DenumireAgent = QStringLiteral("Ionescu Andrei")}) != 0)
        return {};
    const QString cheie = c.DocumentCurent;
    f.PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
    f.txtTert->setText(QStringLiteral("C100"));
    f.txtClient->setCaption(QStringLiteral("Magazinul Central SRL"));
    f.txtAgent->setText(QStringLiteral("Ionescu Andrei"));
    f.txtAgent->setTag(QStringLiteral("1"));
    f.lblDataDocument->setCaption(c.DataDocCurent.toString(QStringLiteral("dd/MM/yyyy")));
    auto linii = f.LiniiFacturi->Linii();
    linii->Goleste();
    int crt = 0;
    for (const char *cod : {"P1", "P2"}) {
        ++crt;
        double cantitate = 2;
        f.SchimbareCantitate(false, QString::fromLatin1(cod), 0, cantitate, crt);
        linii->Adauga(crt, {}, QString::fromLatin1(cod), QString::fromLatin1(cod), 2, 10, 0, 9, 3, 0, {});
    }
    linii->setModificat(true);
    f.txtVAlNet->setValoare(40);
    f.txtX->setValoare(3.6);
    f.txtVAlTOT->setValoare(43.6);
    const bool salvat = f.SalveazaTOT();
    if (f.isLoaded()) {
        c.EcCurent = 9;
        f.Unload();
    }
    return salvat ? cheie : QString();
}

}  // namespace

class TestRolClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theClientRoleWorksButChangesNoSchema()
    {
        if (!fixtures::pePostgres())
            QSKIP("PostgreSQL only: the roles of a server");
        QApplication::setApplicationName(QStringLiteral("Velmora"));
        server::inregistreazaProceduri();
        const int an = 2009;
        fixtures::ServerGol server;
        server::createDemo(server.nume(), an);
        const QString rol = QStringLiteral("velmora_t_client_%1").arg(QCoreApplication::applicationPid());
        fixtures::executaPeServerPostgres(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(rol));
        const auto fara = qScopeGuard([&] {
            aMdiAlba::instance().elibereazaLegatura();
            fixtures::executaPeServerPostgres(QStringLiteral("DROP OWNED BY %1").arg(rol), server.bazaPostgres());
            fixtures::executaPeServerPostgres(QStringLiteral("DROP ROLE %1").arg(rol));
        });
        // The program's session takes the client role as it starts (libpq's options).
        const QString caRol = server.nume() + QStringLiteral("?options=-c%20role%3D") + rol;
        auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
        platform::forms::FakeMsgBox msgBox;

        // Before grant-role the server hides every table from the role: the login says whose
        // rights are missing and who gives them, not that a table is not there.
        QVERIFY(!intraPeDemo(caRol, an));
        QCOMPARE(msgBox.last().title, QStringLiteral("Eroare la conectare"));
        QVERIFY2(msgBox.last().text.contains(QStringLiteral("Rolul %1 nu are acces la baza de date").arg(rol)) &&
                     msgBox.last().text.contains(QStringLiteral("grant-role")),
                 qPrintable(msgBox.last().text));
        instance<ufrmLogin>().Unload();

        QCOMPARE(server::executaLinieComanda({QStringLiteral("grant-role"), server.nume(), rol}), 0);
        QVERIFY(intraPeDemo(caRol, an));
        QVERIFY2(mesaje->calls().isEmpty(), qPrintable(mesaje->calls().isEmpty() ? QString() : mesaje->last().text));
        platform::db::Legatura &l = aMdiAlba::instance().Legatura();
        QCOMPARE(l.Execute(QStringLiteral("SELECT current_user"))->Fields(0).Value().toString(), rol);

        const QString cheie = salveazaFactura(an);
        QVERIFY2(!cheie.isEmpty(), qPrintable(mesaje->calls().isEmpty() ? QString() : mesaje->last().text));
        QCOMPARE(l.Execute(QStringLiteral("SELECT COUNT(*) FROM Linii_IESIRI WHERE Document = ?"), {cheie})
                     ->Fields(0).Value().toInt(),
                 2);
        l.Execute(QStringLiteral("CREATE TEMP TABLE Proba (Id INTEGER)"));
        l.Execute(QStringLiteral("DROP TABLE Proba"));

        for (const char *sql : {"CREATE TABLE Proba (Id INTEGER)", "ALTER TABLE CoduriProdus ADD COLUMN Proba TEXT",
                                "DROP TABLE Linii_IESIRI", "CREATE INDEX proba ON CoduriProdus (TVA)",
                                "CREATE TABLE AdmTessel.Proba (Id INTEGER)",
                                "UPDATE AdmTessel.Useri SET Administrator = 1",
                                "INSERT INTO AdmTessel.Societati (Societate, Exercitiu, ModalitateCalcul) VALUES ('X', 1, 'CUMP')"}) {
            QString refuz;
            try {
                l.Execute(QString::fromLatin1(sql));
            } catch (const platform::Eroare &e) {
                refuz = e.Descriere;
            }
            // A right the role lacks is told as such: trying again would not help.
            QVERIFY2(refuz.contains(QStringLiteral("nu are acest drept")), qPrintable(sql + QStringLiteral(": ") + refuz));
        }
    }

    // A user made before the server hashed passwords keeps the Argon2id hash the program made
    // (written here by the owner, as such a server holds it): the client role, which reads no
    // hash, still logs that user in with the right password and not with a wrong one.
    void anOlderArgon2idHashStillLogsIn_data()
    {
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("intra");
        QTest::newRow("wrong password") << QStringLiteral("Veche") << false;
        QTest::newRow("right password") << QStringLiteral("veche") << true;
    }
    void anOlderArgon2idHashStillLogsIn()
    {
        if (!fixtures::pePostgres())
            QSKIP("PostgreSQL only: a folder verifies its Argon2id hashes itself");
        QFETCH(QString, parola);
        QFETCH(bool, intra);
        QApplication::setApplicationName(QStringLiteral("Velmora"));
        server::inregistreazaProceduri();
        const int an = 2009;
        fixtures::ServerGol server;
        server::createDemo(server.nume(), an);
        const QString rol = QStringLiteral("velmora_t_argon_%1").arg(QCoreApplication::applicationPid());
        fixtures::executaPeServerPostgres(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(rol));
        const auto fara = qScopeGuard([&] {
            if (instance<ufrmLogin>().isLoaded())
                instance<ufrmLogin>().Unload();
            aMdiAlba::instance().elibereazaLegatura();
            fixtures::executaPeServerPostgres(QStringLiteral("DROP OWNED BY %1").arg(rol), server.bazaPostgres());
            fixtures::executaPeServerPostgres(QStringLiteral("DROP ROLE %1").arg(rol));
        });
        QCOMPARE(server::executaLinieComanda({QStringLiteral("grant-role"), server.nume(), rol}), 0);
        QByteArray veche("veche");
        const QString hash = server::hashPassword(veche);
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
        // The hash is the program's own text (no quote in it), made just above.
        fixtures::executaPeServerPostgres(
            QStringLiteral("UPDATE admtessel.useri SET password = '%1' WHERE lower(username) = 'demo'").arg(hash),
            server.bazaPostgres());
        platform::components::FakeCutieMesaj::installInFactory();
        // The login speaks through the session's message object, made once for the program.
        auto *mesaje = dynamic_cast<platform::components::FakeCutieMesaj *>(&ModulSubrutine::objMesaj());
        QVERIFY(mesaje);
        mesaje->clear();
        platform::forms::FakeMsgBox msgBox;
        const QString caRol = server.nume() + QStringLiteral("?options=-c%20role%3D") + rol;
        QCOMPARE(intraPeDemo(caRol, an, parola), intra);
        QVERIFY2(msgBox.calls().isEmpty(), qPrintable(msgBox.calls().isEmpty() ? QString() : msgBox.last().text));
        if (intra) {
            QVERIFY2(mesaje->calls().isEmpty(), qPrintable(mesaje->calls().isEmpty() ? QString() : mesaje->last().text));
            QCOMPARE(aMdiAlba::instance().Legatura().Execute(QStringLiteral("SELECT current_user"))->Fields(0).Value().toString(),
                     rol);
        } else {
            QVERIFY(!mesaje->calls().isEmpty());
            QCOMPARE(mesaje->last().text, QStringLiteral("Introduceti parola corecta !!!"));
        }
    }

    void aFolderHasNoRoles()
    {
        QTemporaryDir folder;
        QCOMPARE(server::executaLinieComanda({QStringLiteral("grant-role"), folder.path(), QStringLiteral("velmora")}), 1);
    }
};

PLATFORM_APPLICATION_TEST_MAIN(TestRolClient)
#include "tst_rolclient.moc"
