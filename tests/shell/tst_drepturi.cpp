// The rights check: the server decides, the client shows one refusal message.
#include "clienttestsupport.h"
#include "platform/db/fakes/fakeprocedureregistry.h"
#include "shell/drepturi.h"

using ModulSubrutine::AreDrept;

// Checks AreDrept from two sides: what it makes of a scripted answer, and what the real lookup
// says for the fixture's user. Both tests share one client, built before the first row, whose
// message box records what would have been shown. answers() puts a fake registry in the way of the
// call, so it can check the values sent and the message that follows. rightsOfTheFixtureUser()
// installs no fake and checks only the result and the number of messages.
class TestDrepturi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { client_ = std::make_unique<clienttest::Client>(); }
    // Qt Test runs this before every data row, so the message counts belong to one row. Without
    // it, the refusal from row "1" would still be counted in row "2", which expects none.
    void init() { client_->mesaj().clear(); }

    void answers_data();
    void answers();
    void rightsOfTheFixtureUser_data();
    void rightsOfTheFixtureUser();

private:
    std::unique_ptr<clienttest::Client> client_;
};

// Only the answer 1 refuses; a call that fails refuses too, with its own description.
void TestDrepturi::answers_data()
{
    QTest::addColumn<QVariant>("answer");   // invalid: Vezi fails
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    const QString refuz = QStringLiteral("Pentru aceasta operatiune nu aveti acces!\r\nContactati administratorul de retea !");
    QTest::newRow("0") << QVariant(0) << true << "" << 0 << "" << 0 << 0;
    QTest::newRow("1") << QVariant(1) << false << refuz << 64 << "Cerere respinsa!" << 3000 << 4500;
    QTest::newRow("2") << QVariant(2) << true << "" << 0 << "" << 0 << 0;
    QTest::newRow("-1") << QVariant(-1) << true << "" << 0 << "" << 0 << 0;
    // The invalid QVariant makes answers() script a throw, and the thrown description is the text
    // expected in the message.
    QTest::newRow("error") << QVariant() << false << "Catalogul lipseste" << 16 << "Eroare" << 0 << 0;
}

void TestDrepturi::answers()
{
    QFETCH(QVariant, answer);
    QFETCH(bool, allowed);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(int, x);
    QFETCH(int, y);

    platform::db::FakeProcedureRegistry vezi;
    if (answer.isValid())
        vezi.scriptReturn(QStringLiteral("Vezi"), answer);
    else
        vezi.scriptThrow(QStringLiteral("Vezi"), platform::err::EroareSql, QStringLiteral("Catalogul lipseste"));

    QCOMPARE(AreDrept(QStringLiteral("1431"), QStringLiteral("B")), allowed);
    QCOMPARE(vezi.calls().size(), 1);
    QStringList valori;
    for (const QVariant &v : vezi.calls()[0].values)
        valori << v.toString();
    // Values are compared as text and in order, so swapping the code and the letter would fail
    // here.
    QCOMPARE(valori, (QStringList{"", "1431", "B", QString::number(client_->server().IdUtilizator),
                                  QString::number(client_->server().IdSocietate)}));
    // An empty text means no message is expected. QCOMPARE leaves the function on a mismatch, so
    // last() is read only after exactly one call was recorded.
    QCOMPARE(client_->mesaj().calls().size(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        const auto m = client_->mesaj().last();
        QCOMPARE(m.text, text);
        QCOMPARE(m.icon, icon);
        QCOMPARE(m.buttons, 0);
        QCOMPARE(m.title, title);
        QCOMPARE(m.x, x);
        QCOMPARE(m.y, y);
    }
}

// Against the server: the fixture's user holds every right but "24" with "V".
void TestDrepturi::rightsOfTheFixtureUser_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("an option") << "1431" << "B" << true;
    QTest::newRow("the withheld right") << "24" << "V" << false;
    // Withholding "24" with "V" also refuses "241" with "V", while the next row shows that "24"
    // stays allowed with "B".
    QTest::newRow("an option under it") << "241" << "V" << false;
    QTest::newRow("another letter of it") << "24" << "B" << true;
}

void TestDrepturi::rightsOfTheFixtureUser()
{
    QFETCH(QString, code);
    QFETCH(QString, letter);
    QFETCH(bool, allowed);
    QCOMPARE(AreDrept(code, letter), allowed);
    QCOMPARE(client_->mesaj().calls().size(), allowed ? 0 : 1);
}

QTEST_MAIN(TestDrepturi)
#include "tst_drepturi.moc"
