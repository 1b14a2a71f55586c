// The heartbeat of a held document lock when the server ends the client's session (a restart):
// the beat that meets the loss is skipped without a word to the user, the timer keeps running,
// and the next beat refreshes this computer's row on a new session, the lock kept.
#include "clienttestsupport.h"
#include "shell/documentlock.h"

#include <QApplication>
#include <QDateTime>
#include <QRegularExpression>

class TestPulsDupaReconectare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theHeartbeatGoesOnOnANewSession()
    {
        if (!fixtures::pePostgres())
            QSKIP("PostgreSQL only: a server session that ends under the client");
        clienttest::Client client;
        auto &l = client.legatura();
        ContextDocument &c = ModulSubrutine::Context();
        c.DepozitCurent = 1;
        c.EcCurent = 9;
        c.DataDocCurent = QDate(2009, 3, 5);
        c.DocumentCurent = QStringLiteral("FC 12");
        QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
        l.Execute(QStringLiteral("UPDATE Crashed SET Data = '2000-01-01 00:00:00' WHERE ComputerName = 'PC1'"));

        const int pid = l.Execute(QStringLiteral("SELECT pg_backend_pid()"))->Fields(0).Value().toInt();
        fixtures::executaPeServerPostgres(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Heartbeat skipped: Legatura cu serverul .* s-a pierdut")));
        QVERIFY(client.timers().fire(&aMdiAlba::instance(), ModulSubrutine::IdTimerSesiune));
        QVERIFY(ModulSubrutine::SesiuneActiva());
        QVERIFY(client.timers().fire(&aMdiAlba::instance(), ModulSubrutine::IdTimerSesiune));

        const QString acum = QDateTime::currentDateTimeUtc().addSecs(-5).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(l.Execute(QStringLiteral("SELECT Data >= ? FROM Crashed WHERE ComputerName = 'PC1'"), {acum})
                    ->Fields(0).Value().toBool());
        QCOMPARE(client.blocari(), QStringList{"FC 12=PC1"});
        QCOMPARE(client.mesaj().calls().size(), 0);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestPulsDupaReconectare test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pulsdupareconectare.moc"
