// A termination signal (TERM from a logout or a shutdown, INT from Ctrl+C, HUP from a closed
// terminal) ends the program from any state: the document browser filling its list (it brings
// the menu back when the main window is closed, yet must not keep a terminated program alive),
// a lookup open over the disabled main window, a message box up before the event loop ran (as
// the start-up message is), a save waiting for another computer inside its write transaction
// (it rolls back). The document lock and the session row this computer held go.
// A save that really waits, for a lock or a folder's file another program holds, ends at once
// too, nothing of it written: on a server this computer's rows go, on a folder, whose file the
// other program still holds, they stay for the other computers to clear as after a crash.
//
// The program under test is this test itself, started again with "--copil STATE SERVER ...": it
// opens the browser on the fixture server the test made, takes a lock, enters the state, says
// so on its output and runs the event loop. The test makes the server once and removes it at the
// end: on PostgreSQL making one takes seconds and removing it a checkpoint, seconds more on a
// busy machine, neither any part of the program's start or end.
#include "browsertestsupport.h"

#include "platform/forms/application.h"
#include "platform/components/cutiemesaj.h"
#include "platform/forms/fereastramdi.h"
#include "platform/db/tranzactie.h"
#include "server/executie.h"
#include "shell/asteptareblocare.h"
#include "shell/cautare.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "tests/fixtures/copil.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

int copil(int argc, char **argv, const QString &stare, const QString &server, int idSocietate, int idUtilizator)
{
    platform::forms::Application app(argc, argv);
    browsertest::Browser b(std::make_unique<clienttest::Client>(server, idSocietate, idUtilizator));
    b.deschide(9);
    // This computer holds a document's lock, as while a document is open.
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("FC 5");
    const int raspuns = ModulSubrutine::IncepeDocument({.Operatiune = 10});
    // This computer's rows in a lock table (its locks in Lockup, its session row in Crashed).
    auto randuri = [&b](const char *tabel) {
        return b.legatura()
            .Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ComputerName = ?").arg(QLatin1String(tabel)),
                     {ModulSubrutine::Sesiune().NumeCalculator})
            ->Fields(0)
            .Value()
            .toInt();
    };
    platform::forms::FereastraMdi::handleTerminationSignal();
    if (stare == QLatin1String("cautare"))
        shell::DeschideCautarea(QStringLiteral("SELECT Document, ComputerName FROM Lockup"), QStringLiteral("Documente"));
    QTimer::singleShot(0, [&] {
        const bool deschis = browsertest::Browser::fereastra().isLoaded() && raspuns == 0 && randuri("Lockup") == 1;
        std::fputs(deschis ? "deschis\n" : "inchis\n", stdout);
        std::fflush(stdout);
    });
    // A save waiting for another computer's lock inside its write transaction: the wait gives
    // up, the transaction rolls back, then the program ends.
    if (stare == QLatin1String("salvare"))
        QTimer::singleShot(0, [&] {
            platform::db::Tranzactie scriere(b.legatura());
            b.legatura().Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 6', ?)"),
                                 {ModulSubrutine::Sesiune().NumeCalculator});
            while (shell::AsteptareBlocare::instance().pas(shell::AsteptareBlocare::PragAfisareMs, true)) {
            }
        });
    // A save that waits for what another program holds (the test, once it has read "deschis"
    // and taken it, writes a line): the document FC 6 that program is writing.
    auto *cerere = new QSocketNotifier(0, QSocketNotifier::Read, &app);
    QObject::connect(cerere, &QSocketNotifier::activated, &app, [&, cerere] {
        cerere->setEnabled(false);
        std::fputs("salvez\n", stdout);
        std::fflush(stdout);
        shell::SalvareDocument salvare(nullptr);
        salvare.scrie(QString(), [&](shell::ScriereDocument &s) {
            s.legatura.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 6', ?)"),
                               {ModulSubrutine::Sesiune().NumeCalculator});
        });
    });
    cerere->setEnabled(stare == QLatin1String("salvare-blocata"));
    // The box's own loop runs before the program's, as the start-up message's does.
    if (stare == QLatin1String("cutie"))
        platform::components::CutieMesaj().Arata(QStringLiteral("Mesaj"), 16, 0, QStringLiteral("Eroare"), 0, 0);
    const int rezultat = app.exec();
    std::printf("iesit blocari=%d\n", randuri("Lockup") + randuri("Crashed"));
    std::fflush(stdout);
    return rezultat;
}

}  // namespace

class TestTerminare : public QObject {
    Q_OBJECT

    std::unique_ptr<fixtures::ServerDeTest> server_;

private Q_SLOTS:
    void initTestCase() { server_ = std::make_unique<fixtures::ServerDeTest>(); }
    void cleanupTestCase() { server_.reset(); }
    // A case that failed may have left its program's rows; the next starts without them.
    void cleanup()
    {
        auto societate = server_->deschideSocietate();
        server::executaToate(societate->db(), {QStringLiteral("DELETE FROM Lockup"), QStringLiteral("DELETE FROM Crashed")});
    }

    void signalEndsTheProgram_data()
    {
        QTest::addColumn<QString>("stare");
        QTest::addColumn<int>("semnal");
        QTest::newRow("list filling, TERM") << QStringLiteral("document") << int(SIGTERM);
        QTest::newRow("list filling, INT") << QStringLiteral("document") << int(SIGINT);
        QTest::newRow("list filling, HUP") << QStringLiteral("document") << int(SIGHUP);
        QTest::newRow("save waiting inside its transaction, TERM") << QStringLiteral("salvare") << int(SIGTERM);
        QTest::newRow("save waiting for what another program holds, TERM") << QStringLiteral("salvare-blocata")
                                                                            << int(SIGTERM);
        QTest::newRow("lookup open, TERM") << QStringLiteral("cautare") << int(SIGTERM);
        QTest::newRow("box before the loop, TERM") << QStringLiteral("cutie") << int(SIGTERM);
        QTest::newRow("box before the loop, HUP") << QStringLiteral("cutie") << int(SIGHUP);
    }

    void signalEndsTheProgram()
    {
        QFETCH(QString, stare);
        QFETCH(int, semnal);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        fixtures::pornesteCopil(p,
                                {QStringLiteral("--copil"), stare, server_->dir(), QString::number(server_->IdSocietate),
                                 QString::number(server_->IdUtilizator)},
                                {}, env);
        QVERIFY(p.waitForStarted(10000));
        QByteArray iesire;
        QElapsedTimer asteptare;
        asteptare.start();
        while (!iesire.contains('\n') && asteptare.elapsed() < 30000 && p.state() == QProcess::Running) {
            p.waitForReadyRead(500);
            iesire += p.readAllStandardOutput();
        }
        QVERIFY2(iesire == "deschis\n", qPrintable(QString::fromUtf8(iesire) + u' ' + fixtures::despreCopil(p)));
        iesire.clear();

        // Another program writes document FC 6 and holds it (on a folder, the whole file) while
        // this one's save of the same document waits for it.
        const bool blocat = stare == QLatin1String("salvare-blocata");
        platform::db::Legatura altul;
        std::optional<platform::db::Tranzactie> tinuta;
        if (blocat) {
            altul.Open(clienttest::connectionString(server_->dir()));
            tinuta.emplace(altul);
            altul.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 6', 'ALTUL')"));
            p.write("salveaza\n");
            while (!iesire.contains('\n') && p.waitForReadyRead(10000))
                iesire += p.readAllStandardOutput();
            QVERIFY2(iesire == "salvez\n", qPrintable(QString::fromUtf8(iesire) + u' ' + fixtures::despreCopil(p)));
            iesire.clear();
            QTest::qWait(1000);   // well into its wait
        }

        QElapsedTimer ceas;
        ceas.start();
        QCOMPARE(::kill(pid_t(p.processId()), semnal), 0);
        const bool terminat = p.waitForFinished(2000);
        if (!terminat) {
            p.kill();
            p.waitForFinished(5000);
        }
        QVERIFY2(terminat, "the program was still running 2 s after the signal");
        QVERIFY(ceas.elapsed() < 2000);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);   // it ended itself, by its event loop
        iesire += p.readAllStandardOutput();
        // This computer's lock and session row gone, unless the other program holds the folder's
        // file: then both stay, as a crashed computer's do.
        const bool dosarTinut = blocat && qEnvironmentVariable("VELMORA_TEST_ENGINE") != QLatin1String("postgresql");
        QVERIFY2(iesire.endsWith(dosarTinut ? "iesit blocari=2\n" : "iesit blocari=0\n"),
                 qPrintable(QString::fromUtf8(iesire) + u' ' + fixtures::despreCopil(p)));
        if (blocat) {
            // Nothing of the save was written.
            tinuta->rollback();
            QCOMPARE(altul.Execute(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE Document = 'FC 6'"))
                         ->Fields(0).Value().toInt(), 0);
        }
    }
};

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--copil") == 0 && i + 4 < argc)
            return fixtures::caCopil([&] {
                return copil(argc, argv, QString::fromLatin1(argv[i + 1]), QString::fromUtf8(argv[i + 2]),
                             std::atoi(argv[i + 3]), std::atoi(argv[i + 4]));
            });
    platform::forms::Application app(argc, argv);
    TestTerminare tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_terminare.moc"
