// platform/ knows nothing of the subsystems: no statement in it names a table of the catalogue
// or of a company-year database. The table names come from the server's own schema code (a
// catalogue and a company-year made on files here), so a table a subsystem adds later is
// checked too; every string literal of platform/'s sources (comments left out) is searched
// for one named where SQL names a table (FROM, JOIN, INTO, UPDATE, TABLE).
#include "server/conexiune.h"
#include "server/schema.h"
#include "tests/fixtures/surseplatforma.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList tabeleDinSchema(const QString &dir)
{
    QStringList tabele;
    auto citeste = [&tabele](QSqlDatabase &db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"
                              " AND name NOT LIKE 'sqlite%'"));
        while (q.next()) {
            const QString nume = q.value(0).toString();
            // A depot's stock table is named by its number, built only from a validated integer.
            static const QRegularExpression numar(QStringLiteral("^[0-9]+$"));
            if (!numar.match(nume).hasMatch() && !tabele.contains(nume))
                tabele << nume;
        }
    };
    {
        server::ConexiuneFisier catalog(dir + QStringLiteral("/AdmTessel.sqlite"), server::ConexiuneFisier::Mod::Creeaza);
        server::creeazaSchemaCatalog(catalog.db());
        citeste(catalog.db());
    }
    server::ConexiuneFisier societate(dir + QStringLiteral("/T_2026.sqlite"), server::ConexiuneFisier::Mod::Creeaza);
    server::creeazaSchemaSocietate(societate.db());
    citeste(societate.db());
    return tabele;
}

// Where SQL names a table: after FROM, JOIN, INTO, UPDATE or TABLE, bare, bracketed or quoted.
QRegularExpression regulaTabele(const QStringList &tabele)
{
    QStringList nume;
    for (const QString &t : tabele)
        nume << QRegularExpression::escape(t);
    const QString una = QStringLiteral("(?:%1)").arg(nume.join(QLatin1Char('|')));
    return QRegularExpression(QStringLiteral("\\b(?:FROM|JOIN|INTO|UPDATE|TABLE)\\s+(?:\\[(%1)\\]|\"(%1)\"|(%1)\\b)").arg(una),
                              QRegularExpression::CaseInsensitiveOption);
}

// The tables of `tabele` a statement fragment names where SQL names a table.
QStringList tabeleNumite(const QString &fragment, const QStringList &tabele, const QRegularExpression &regula)
{
    QStringList gasite;
    for (auto it = regula.globalMatch(fragment); it.hasNext();) {
        const auto m = it.next();
        const QString nume = !m.captured(1).isEmpty() ? m.captured(1) : !m.captured(2).isEmpty() ? m.captured(2)
                                                                                                  : m.captured(3);
        for (const QString &t : tabele)
            if (t.compare(nume, Qt::CaseInsensitive) == 0)
                gasite << t;
    }
    return gasite;
}

}  // namespace

class TestPlatformaFaraTabele : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void theSearchFindsATableWhereSqlNamesIt_data();
    void theSearchFindsATableWhereSqlNamesIt();
    void platformNamesNoTable();

private:
    QTemporaryDir dir_;
    QStringList tabele_;
};

void TestPlatformaFaraTabele::initTestCase()
{
    QVERIFY(dir_.isValid());
    tabele_ = tabeleDinSchema(dir_.path());
    // The list is the schema's, not a copy kept here: a few tables of different subsystems.
    for (const char *t : {"zConta_Plan", "sal_sal", "Curs Valutar", "Societati", "pC"})
        QVERIFY2(tabele_.contains(QLatin1String(t)), t);
}

void TestPlatformaFaraTabele::theSearchFindsATableWhereSqlNamesIt_data()
{
    QTest::addColumn<QString>("sursa");
    QTest::addColumn<QStringList>("gasite");
    QTest::newRow("select") << "f(QStringLiteral(\"SELECT 1 FROM zConta_Plan WHERE Cont = ?\"));"
                            << QStringList{QStringLiteral("zConta_Plan")};
    QTest::newRow("bracketed, lower case") << "q(\"update [curs valutar] SET x = 1\");"
                                           << QStringList{QStringLiteral("Curs Valutar")};
    QTest::newRow("insert, split literal") << "q(\"INSERT INTO sal_sal \" \"(Cod) VALUES (?)\");"
                                           << QStringList{QStringLiteral("sal_sal")};
    QTest::newRow("join") << "q(\"SELECT * FROM t1 x JOIN pC ON pC.Id = x.Id\");" << QStringList{QStringLiteral("pC")};
    QTest::newRow("in a comment") << "// SELECT 1 FROM zConta_Plan\n/* UPDATE sal_sal */ int x;" << QStringList{};
    QTest::newRow("a column of the same name") << "q(\"SELECT [Curs Valutar] FROM ?\");" << QStringList{};
    QTest::newRow("a longer name") << "q(\"SELECT 1 FROM sal_salX\");" << QStringList{};
}

void TestPlatformaFaraTabele::theSearchFindsATableWhereSqlNamesIt()
{
    QFETCH(QString, sursa);
    QFETCH(QStringList, gasite);
    QStringList rezultat;
    const QRegularExpression regula = regulaTabele(tabele_);
    for (const QString &l : teste::imparteSursa(sursa).literali)
        rezultat << tabeleNumite(l, tabele_, regula);
    QCOMPARE(rezultat, gasite);
}

void TestPlatformaFaraTabele::platformNamesNoTable()
{
    const QString platforma = QStringLiteral(VELMORA_SOURCE_DIR "/platform");
    const QRegularExpression regula = regulaTabele(tabele_);
    QStringList gasite;
    const int fisiere = teste::pentruFiecareSursa(platforma, [&](const QString &cale, const QString &text) {
        for (const QString &l : teste::imparteSursa(text).literali)
            for (const QString &t : tabeleNumite(l, tabele_, regula))
                gasite << QStringLiteral("%1: %2 (\"%3\")").arg(cale, t, l);
    });
    QVERIFY(fisiere > 100);
    QVERIFY2(gasite.isEmpty(), qPrintable(gasite.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestPlatformaFaraTabele)
#include "tst_platformafaratabele.moc"
