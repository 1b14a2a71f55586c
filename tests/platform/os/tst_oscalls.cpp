// The operating-system calls: computer name, single instance (the real lock file, with a
// second process), program folder, the configuration file, timers and the clock seam.
#include "platform/os/clock.h"
#include "platform/os/computer.h"
#include "platform/os/fakes/fakeos.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/screen.h"
#include "platform/os/windowtimer.h"
#include "tests/fixtures/copil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace platform::os;

namespace {
// Must build the same path as anotherInstanceRunning(), because singleInstance() plants a stale
// lock there and reads it back afterwards.
QString lockPathFor(const QString &computer) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + "/velmora-" + computer + ".lock";
}
// A file that can't be opened reads as empty, so the comparisons with expected content fail
// instead of stopping here.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Most slots put a fake behind the platform::os functions for the length of a scope and call those
// functions as the program would. singleInstance(), configFile() and
// realTimersReplaceAndDieWithOwner() work on real files, processes and timers instead.
// singleInstance() also starts a child process, whose part is played by childReportsInstance().
class TstOsCalls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void computerNameTakesOverrideAndIsCutAt50() {
        FakeOs os;
        os.setComputerName("CASA-2");
        QCOMPARE(computerName(), QString("CASA-2"));
        os.setComputerName(QString(60, 'X'));
        QCOMPARE(computerName().size(), 50);
        // With the variable gone the name falls back to the host's, cut to the same 50 characters.
        qunsetenv("VELMORA_COMPUTER");
        QCOMPARE(computerName(), QSysInfo::machineHostName().left(50));
    }

    // Run as a child by singleInstance(): prints the answer of the instance test.
    void childReportsInstance() {
        // In an ordinary run the variable isn't set and the slot is skipped; only childAnswer()
        // sets it.
        if (!qEnvironmentVariableIsSet("VELMORA_INSTANCE_CHILD"))
            QSKIP("runs only as the child of singleInstance()");
        printf("ANSWER=%d\n", anotherInstanceRunning() ? 1 : 0);
        // The parent reads this line from a pipe, where stdout is buffered, so it is pushed out at
        // once.
        fflush(stdout);
    }

    // The first process takes over a lock left by a dead process and holds it; a second
    // process on the same computer is then told that another instance runs; another
    // "computer" on the same host is not.
    void singleInstance() {
        // The process id in the name keeps two test runs on one host from sharing a lock file.
        const QString computer = QStringLiteral("TST-INSTANCE-%1").arg(QCoreApplication::applicationPid());
        qputenv("VELMORA_COMPUTER", computer.toUtf8());
        const QString path = lockPathFor(computer);
        {
            QFile stale(path);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            qint64 deadPid = 4194000;
            // Signal 0 delivers nothing and only asks whether the process can be signalled; the
            // number goes down until the call fails.
            while (::kill(pid_t(deadPid), 0) == 0)
                --deadPid;
            // Laid out as QLockFile writes it: process id, application name, host name. The host
            // must be this one, since a process id can only be checked on its own machine.
            stale.write(QByteArray::number(deadPid) + "\nvelmora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        // This call does more than ask: it takes the lock, and this process must still hold it
        // when the children are asked below.
        QCOMPARE(anotherInstanceRunning(), false);
        // The file now opens with this process's id, so the stale lock was really taken over and
        // not merely ignored.
        QVERIFY(readAll(path).startsWith(QByteArray::number(QCoreApplication::applicationPid())));

        // Gives 1 or 0 as the child printed it, and -1 when neither line came, so a child that
        // failed to start or timed out isn't taken for "no other instance".
        auto childAnswer = [&](const QString &childComputer) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("VELMORA_INSTANCE_CHILD", "1");
            fixtures::pornesteCopil(child, {"childReportsInstance"}, childComputer, env);
            child.waitForFinished(30000);
            const QByteArray out = child.readAllStandardOutput();
            const int answer = out.contains("ANSWER=1") ? 1 : out.contains("ANSWER=0") ? 0 : -1;
            if (answer < 0)
                qWarning("no answer from %s", qPrintable(fixtures::despreCopil(child)));
            return answer;
        };
        QCOMPARE(childAnswer(computer), 1);
        QCOMPARE(childAnswer(computer + "-B"), 0);
        // The second name has its own lock path, cleared here so that nothing of the test stays
        // behind.
        QFile::remove(lockPathFor(computer + "-B"));
        // The variable belongs to the whole process; left set, it would rename the computer for
        // the slots that follow.
        qunsetenv("VELMORA_COMPUTER");
    }

    void seamsAnswerAndRecord() {
        FakeOs os;
        os.setAnotherInstanceRunning(true);
        QVERIFY(anotherInstanceRunning());
        os.setProgramFolder("/opt/velmora/");
        QCOMPARE(programFolder(), QString("/opt/velmora"));
        // Under the fake, ending the program throws instead of leaving the process, so the test
        // goes on and can count the call.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, endProgram());
        QCOMPARE(os.endProgramCalls(), 1);
        startProgram("casa.exe", "/opt/cr300");
        QCOMPARE(os.startedPrograms().size(), 1);
        QCOMPARE(os.startedPrograms()[0].workingFolder, QString("/opt/cr300"));
        setCursorPos(0, 100);
        QCOMPARE(os.cursorPositions(), QList<QPoint>{QPoint(0, 100)});
        // The width is given in twips and comes back unconverted: 15360 x 2 = 30720.
        os.setScreenMetrics({15360 * 2, 11520, 12, 12});
        QCOMPARE(screenWidthTwips(), 30720.0);
        QCOMPARE(twipsPerPixelY(), 12.0);
    }

    void programFolderHasNoTrailingSeparator() {
        QVERIFY(!programFolder().endsWith('/'));
        QCOMPARE(programFolder(), QCoreApplication::applicationDirPath());
    }

    // tessel.ini: the first line trimmed; written as name + CR LF.
    void configFile() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("tessel.ini");
        QVERIFY(writeConfigValue(ini, "  /srv/velmora  "));
        QCOMPARE(readAll(ini), QByteArray("/srv/velmora\r\n"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("  SERVER\r\n\r\n  ");
        // Closing flushes what was written; readConfigValue() opens the file by itself and could
        // otherwise miss it.
        f.close();
        QCOMPARE(readConfigValue(ini), std::optional<QString>("SERVER"));
        // A second line is ignored, never glued to the first.
        for (const char *continut : {"SRV1\r\nSRV2\r\n", "SRV1\nSRV2", " SRV1 \r\n\r\nSRV2"}) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(continut);
            f.close();
            QCOMPARE(readConfigValue(ini), std::optional<QString>("SRV1"));
        }
        QVERIFY(deleteFile(ini));
        QVERIFY(!QFile::exists(ini));
        QVERIFY(deleteFile(ini));   // already gone counts as deleted
        // A missing file gives no value at all, which a caller can tell from an empty one.
        QCOMPARE(readConfigValue(ini), std::nullopt);
    }

    void singleByteFileReplacesOtherCharacters() {
        QTemporaryDir dir;
        const QString path = dir.filePath("casa.bon");
        QVERIFY(writeTextFile(path, {"Paine", "Țuică 2"}, Encoding::SingleByte, LineEnd::CrLf));
        // "Ț" and "ă" each become a single "?", though each takes two bytes in UTF-8; the plain
        // letters, the digit and the CR LF ends stay as they are.
        QCOMPARE(readAll(path), QByteArray("Paine\r\n?uic? 2\r\n"));
    }

    void clockSeam() {
        {
            FakeClock clock(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 30)));
            QCOMPARE(today(), QDate(2023, 12, 31));
            // 23:59:30 plus 60 seconds is 00:00:30 of the next day, so the date and the year both
            // turn.
            clock.advanceSeconds(60);
            QCOMPARE(today(), QDate(2024, 1, 1));
        }
        // The fake clock went with its block, so now() follows the machine again; the few seconds
        // allow for a slow run.
        QVERIFY(qAbs(now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    // One timer per (owner, id): starting again replaces it; fired by hand in tests.
    void fakeTimers() {
        FakeWindowTimers timers;
        QObject owner;
        int first = 0, second = 0;
        // Thirty seconds never pass in this test; the callback runs only when fire() is called.
        WindowTimer::start(&owner, 0, 30000, [&] { ++first; });
        WindowTimer::start(&owner, 0, 30000, [&] { ++second; });
        QCOMPARE(timers.activeCount(), 1);
        QCOMPARE(timers.interval(&owner, 0), 30000);
        QVERIFY(timers.fire(&owner, 0));
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
        WindowTimer::stop(&owner, 0);
        QVERIFY(!WindowTimer::isActive(&owner, 0));
        // fire() also reports whether there was a timer to run, so a stopped one answers false.
        QVERIFY(!timers.fire(&owner, 0));
    }

    void realTimersReplaceAndDieWithOwner() {
        int first = 0, second = 0;
        auto *owner = new QObject;
        WindowTimer::start(owner, 0, 10, [&] { ++first; });
        WindowTimer::start(owner, 0, 10, [&] { ++second; });
        // Two runs show that the timer repeats and isn't a single shot.
        QTRY_VERIFY(second >= 2);
        QCOMPARE(first, 0);
        // The callback removes its own timer while it is running, so stop() must be possible from
        // inside the call.
        WindowTimer::start(owner, 1, 10, [&] { WindowTimer::stop(owner, 1); });   // stops itself
        QTRY_VERIFY(!WindowTimer::isActive(owner, 1));
        delete owner;
        // Noted after the owner is deleted; the 50 ms that follow would hold several 10 ms ticks
        // if the timer had outlived it.
        const int seen = second;
        QTest::qWait(50);
        QCOMPARE(second, seen);
    }
};

QTEST_GUILESS_MAIN(TstOsCalls)
#include "tst_oscalls.moc"
