// A termination signal ends the program from any screen: the document browser, which brings the
// menu back when the main window is closed, does not keep a terminated program alive, and the
// document lock this computer held is released.
//
// The program under test is this test itself, started again with "--copil": it opens the browser
// on a fixture server, says so on its output and runs the event loop.
#include "browsertestsupport.h"

#include "platform/forms/application.h"
#include "platform/forms/fereastramdi.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

int copil(int argc, char **argv)
{
    platform::forms::Application app(argc, argv);
    browsertest::Browser b;
    b.deschide(9);
    // This computer holds a document's lock, as while a document is open.
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("FC 5");
    const int raspuns = ModulSubrutine::IncepeDocument(10, 0, {}, {}, 0, {}, 0, 0, {}, 0, {}, {}, {}, 0, {}, 0);
    auto blocari = [&b] {
        return b.legatura()
            .Execute(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE ComputerName = ?"),
                     {ModulSubrutine::Sesiune().NumeCalculator})
            ->Fields(0)
            .Value()
            .toInt();
    };
    platform::forms::FereastraMdi::handleTerminationSignal();
    QTimer::singleShot(0, [&] {
        const bool deschis = browsertest::Browser::fereastra().isLoaded() && raspuns == 0 && blocari() == 1;
        std::fputs(deschis ? "deschis\n" : "inchis\n", stdout);
        std::fflush(stdout);
    });
    const int rezultat = app.exec();
    std::printf("iesit blocari=%d\n", blocari());
    std::fflush(stdout);
    return rezultat;
}

}  // namespace

class TestTerminare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sigtermWithTheBrowserOpen()
    {
        QProcess p;
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--copil")});
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start();
        QVERIFY(p.waitForStarted(10000));
        QByteArray iesire;
        QElapsedTimer asteptare;
        asteptare.start();
        while (!iesire.contains('\n') && asteptare.elapsed() < 30000 && p.state() == QProcess::Running) {
            p.waitForReadyRead(500);
            iesire += p.readAllStandardOutput();
        }
        QCOMPARE(iesire, QByteArray("deschis\n"));

        QElapsedTimer ceas;
        ceas.start();
        QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
        const bool terminat = p.waitForFinished(2000);
        if (!terminat) {
            p.kill();
            p.waitForFinished(5000);
        }
        QVERIFY2(terminat, "the program was still running 2 s after SIGTERM");
        QVERIFY(ceas.elapsed() < 2000);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);   // it ended itself, by its event loop
        iesire += p.readAllStandardOutput();
        QVERIFY2(iesire.endsWith("iesit blocari=0\n"), iesire.constData());   // this computer's lock released
    }
};

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--copil") == 0)
            return copil(argc, argv);
    platform::forms::Application app(argc, argv);
    TestTerminare tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_terminare.moc"
