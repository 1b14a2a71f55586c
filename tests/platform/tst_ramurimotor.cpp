// What differs between the engines lives in the engines' own files: the SQLite connection's
// (platform/db/sqlite*) and the PostgreSQL session's (platform/db/pg*), behind the interface
// Legatura calls (platform/db/motorlegatura.h). Anywhere else in platform/, code that asks which
// engine it runs on to decide what to do is a second place to keep both engines' behaviour in
// step: the code of every source (comments and string literals left out) is searched for one.
#include "tests/fixtures/surseplatforma.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// A decision on the engine: a comparison with one, a switch on the connection's engine or a
// case of one, or the engine chosen from a server's name. (The connection's engine read for a
// message is no decision.)
const QRegularExpression &regulaRamura()
{
    static const QRegularExpression regula(QStringLiteral(
        R"((?:==|!=)\s*(?:\w+::)*Motor::\w+|Motor::\w+\s*(?:==|!=)|\bcase\s+(?:\w+::)*Motor::|)"
        R"(\bswitch\s*\([^)]*motor\s*\(|\b(?:esteServerPostgres|motorPentru)\s*\()"));
    return regula;
}

QStringList ramuri(const QString &text)
{
    QStringList gasite;
    for (auto it = regulaRamura().globalMatch(teste::imparteSursa(text).cod); it.hasNext();)
        gasite << it.next().captured().simplified();
    return gasite;
}

// The files where the engines are: each engine's own, and the one place a server's name
// chooses one (the name's reading in motor.*, the new connection in motorlegatura.cpp).
bool alMotorului(const QString &cale)
{
    static const QRegularExpression regula(
        QStringLiteral(R"(^db/(?:sqlite\w*|pg\w*|motor|motorlegatura)\.(?:cpp|h)$)"));
    return regula.match(cale).hasMatch();
}

}  // namespace

class TestRamuriMotor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theSearchFindsADecisionOnTheEngine_data();
    void theSearchFindsADecisionOnTheEngine();
    void platformDecidesOnTheEngineOnlyInTheEngines();
    void subsystemsDecideOnTheEngineNowhere();
};

void TestRamuriMotor::theSearchFindsADecisionOnTheEngine_data()
{
    QTest::addColumn<QString>("sursa");
    QTest::addColumn<int>("gasite");
    QTest::newRow("the connection's engine compared") << "if (l.motor() == Motor::PostgreSQL) f();" << 1;
    QTest::newRow("a member compared, qualified") << "return motor_ != platform::db::Motor::SQLite;" << 1;
    QTest::newRow("the engine first") << "x = Motor::PostgreSQL == m ? a : b;" << 1;
    QTest::newRow("a switch") << "switch (m) { case Motor::SQLite: break; }" << 1;
    QTest::newRow("a switch on the connection's engine") << "switch (conn->motor ( )) {}" << 1;
    QTest::newRow("the engine read for a message") << "log(numeMotor(l.motor()));" << 0;
    QTest::newRow("a server's name") << "if (esteServerPostgres(sursa)) deschide();" << 1;
    QTest::newRow("an engine named, not compared") << "return dialect(Motor::SQLite);" << 0;
    QTest::newRow("the getter declared") << "Motor motor() const;" << 0;
    QTest::newRow("in comments") << "// if (l.motor() == Motor::SQLite)\n/* esteServerPostgres(s) */ int x;" << 0;
    QTest::newRow("in a string") << "q(\"motor_ == Motor::SQLite\"); q('\"');" << 0;
}

void TestRamuriMotor::theSearchFindsADecisionOnTheEngine()
{
    QFETCH(QString, sursa);
    QFETCH(int, gasite);
    QCOMPARE(ramuri(sursa).size(), gasite);
}

void TestRamuriMotor::platformDecidesOnTheEngineOnlyInTheEngines()
{
    const QString platforma = QStringLiteral(VELMORA_SOURCE_DIR "/platform");
    QStringList gasite;
    QStringList motoare;
    const int fisiere = teste::pentruFiecareSursa(platforma, [&](const QString &cale, const QString &text) {
        if (alMotorului(cale)) {
            motoare << cale;
            return;
        }
        for (const QString &r : ramuri(text))
            gasite << QStringLiteral("%1: %2").arg(cale, r);
    });
    QVERIFY(fisiere > 100);
    // The engines' files are where they were looked for.
    for (const char *f : {"db/sqliteconnection.cpp", "db/sqlitemotor.cpp", "db/pgconnection.h", "db/pgmotor.cpp",
                          "db/motorlegatura.cpp"})
        QVERIFY2(motoare.contains(QLatin1String(f)), f);
    QVERIFY2(gasite.isEmpty(), qPrintable(gasite.join(QLatin1Char('\n'))));
}

// The screens and their rules run the same code on both engines; what a statement needs of one
// engine is said in the statement (a trailing FOR UPDATE, which a folder drops) or done in
// platform/db and server/. The login alone reads a server's name to know what it opens.
void TestRamuriMotor::subsystemsDecideOnTheEngineNowhere()
{
    const QStringList subsisteme = {
        QStringLiteral("app"),        QStringLiteral("shell"),     QStringLiteral("menu"),
        QStringLiteral("masterdata"), QStringLiteral("browser"),   QStringLiteral("tradedocs"),
        QStringLiteral("printing"),   QStringLiteral("currencydocs"), QStringLiteral("stock"),
        QStringLiteral("production"), QStringLiteral("treasury"),  QStringLiteral("accounting"),
        QStringLiteral("orders"),     QStringLiteral("fixedassets"), QStringLiteral("payroll")};
    const QStringList citescNumeleServerului = {QStringLiteral("shell/conexiuneserver.cpp"),
                                                QStringLiteral("shell/ufrmlogin.cpp")};
    QStringList gasite;
    int fisiere = 0;
    for (const QString &subsistem : subsisteme) {
        const QString dosar = QStringLiteral(VELMORA_SOURCE_DIR "/") + subsistem;
        fisiere += teste::pentruFiecareSursa(dosar, [&](const QString &cale, const QString &text) {
            const QString fisier = subsistem + QLatin1Char('/') + cale;
            for (const QString &r : ramuri(text)) {
                if (citescNumeleServerului.contains(fisier) && r.startsWith(QLatin1String("esteServerPostgres")))
                    continue;
                gasite << QStringLiteral("%1: %2").arg(fisier, r);
            }
        });
    }
    QVERIFY(fisiere > 200);
    QVERIFY2(gasite.isEmpty(), qPrintable(gasite.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestRamuriMotor)
#include "tst_ramurimotor.moc"
