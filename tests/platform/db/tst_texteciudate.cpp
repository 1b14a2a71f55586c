// Texts that mean one thing on one engine and another on the other: a NUL inside a bound text
// (PostgreSQL's text ends at it), a LIKE pattern with a backslash, a double-quoted word, a number
// as the text PostgreSQL is sent. Each case holds on both engines: never stored shorter than
// saved, the same rows found, a name, the number sent.
#include "dbtestsupport.h"

#include "platform/db/recordset.h"
#include "platform/os/eroare.h"

#include <QTest>

using namespace platform::db;

class TstTexteCiudate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        server_ = std::make_unique<dbtest::TempServer>();
        server_->create(QStringLiteral("S"), {QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Nume TEXT)")});
        l_ = server_->open(QStringLiteral("S"));
    }
    void cleanup() {
        l_.reset();
        server_.reset();
    }

    // A product name, a grid's text line, a receiver: a text with a NUL is stored whole or
    // refused with a message, never cut at the NUL while the save says it succeeded.
    void nulNeverStoredShorter_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("inside") << QStringLiteral("nu") + QChar(0) + QStringLiteral("l");
        QTest::newRow("first") << QChar(0) + QStringLiteral("Popescu Ion");
        QTest::newRow("alone") << QString(QChar(0));
    }
    void nulNeverStoredShorter() {
        QFETCH(QString, text);
        QString refuz;
        try {
            l_->Execute(QStringLiteral("INSERT INTO T (Id, Nume) VALUES (1, ?)"), {text});
        } catch (const platform::Eroare &e) {
            refuz = e.Descriere;
        }
        auto rs = l_->Execute(QStringLiteral("SELECT Nume FROM T WHERE Id = 1"));
        if (refuz.isEmpty()) {
            QVERIFY(!rs->Eof());
            QCOMPARE(rs->Fields(0).Value().toString(), text);
        } else {
            QVERIFY2(refuz.contains(QLatin1String("caracter nul")), qPrintable(refuz));
            QVERIFY(rs->Eof());
        }
        // A change of a row read for writing back goes the same way.
        l_->Execute(QStringLiteral("INSERT INTO T (Id, Nume) VALUES (2, 'bun')"));
        auto scris = std::make_shared<Recordset>();
        scris->Open(QStringLiteral("SELECT Id, Nume FROM T WHERE Id = 2"), l_.get(), adOpenStatic, adLockOptimistic);
        refuz.clear();
        try {
            scris->Fields(QStringLiteral("Nume")).setValue(text);
            scris->Update();
        } catch (const platform::Eroare &e) {
            refuz = e.Descriere;
        }
        const QString citit = l_->Execute(QStringLiteral("SELECT Nume FROM T WHERE Id = 2"))->Fields(0).Value().toString();
        QCOMPARE(citit, refuz.isEmpty() ? text : QStringLiteral("bun"));
    }

    // SQLite's meanings hold on both: a comparison by NOCASE written on either side ignores case
    // over a plain text column; date('now') and datetime('now', modifier) are texts of UTC's now.
    void sqliteMeaningsHold() {
        l_->Execute(QStringLiteral("INSERT INTO T (Id, Nume) VALUES (1, 'Alfa'), (2, 'BETA')"));
        const auto gasite = [&](const QString &sql, const QString &valoare) {
            QList<int> id;
            for (auto rs = l_->Execute(sql, {valoare}); !rs->Eof(); rs->MoveNext())
                id << rs->Fields(0).Value().toInt();
            return id;
        };
        QCOMPARE(gasite(QStringLiteral("SELECT Id FROM T WHERE Nume = ? COLLATE NOCASE"), QStringLiteral("alfa")), QList<int>{1});
        QCOMPARE(gasite(QStringLiteral("SELECT Id FROM T WHERE ? COLLATE NOCASE = Nume"), QStringLiteral("beta")), QList<int>{2});
        QCOMPARE(gasite(QStringLiteral("SELECT Id FROM T WHERE Nume COLLATE NOCASE <> ? ORDER BY Id"), QStringLiteral("ALFA")),
                 QList<int>{2});

        const QDateTime inainte = QDateTime::currentDateTimeUtc();
        auto rs = l_->Execute(QStringLiteral("SELECT date('now'), datetime('now', '+1 hour'), date('now', '-1 day')"));
        const QDateTime dupa = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rs->Fields(i).Value().typeId(), QMetaType::QString);
        const QString azi = rs->Fields(0).Value().toString();
        QVERIFY2(azi == inainte.date().toString(Qt::ISODate) || azi == dupa.date().toString(Qt::ISODate), qPrintable(azi));
        const QDateTime peOra = QDateTime::fromString(rs->Fields(1).Value().toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(peOra.isValid(), qPrintable(rs->Fields(1).Value().toString()));
        QVERIFY(QDateTime(peOra.date(), peOra.time(), Qt::UTC) >= inainte.addSecs(3599) &&
                QDateTime(peOra.date(), peOra.time(), Qt::UTC) <= dupa.addSecs(3601));
        QCOMPARE(QDate::fromString(rs->Fields(2).Value().toString(), Qt::ISODate).daysTo(QDate::fromString(azi, Qt::ISODate)), 1);
    }

    // A statement's own ESCAPE holds on both engines, and without one a "\" is a character.
    void likeBackslash() {
        l_->Execute(QStringLiteral("INSERT INTO T (Id, Nume) VALUES (1, 'a\\b'), (2, 'ab'), (3, 'a_b'), (4, 'a\\')"));
        const auto gasite = [&](const QString &sql, const QVariantList &valori) {
            QList<int> id;
            for (auto rs = l_->Execute(sql, valori); !rs->Eof(); rs->MoveNext())
                id << rs->Fields(0).Value().toInt();
            return id;
        };
        const QString like = QStringLiteral("SELECT Id FROM T WHERE Nume LIKE ? ORDER BY Id");
        QCOMPARE(gasite(like, {QStringLiteral("a\\b")}), QList<int>{1});
        QCOMPARE(gasite(like, {QStringLiteral("a\\")}), QList<int>{4});
        QCOMPARE(gasite(QStringLiteral("SELECT Id FROM T WHERE Nume LIKE '%' || ? ORDER BY Id"), {QStringLiteral("\\")}),
                 (QList<int>{4}));
        QCOMPARE(gasite(QStringLiteral("SELECT Id FROM T WHERE Nume LIKE ? ESCAPE '!' ORDER BY Id"), {QStringLiteral("a!_b")}),
                 QList<int>{3});
    }

    // A double-quoted word is a name on both engines, never a text.
    void doubleQuotedIsAName() {
        l_->Execute(QStringLiteral("INSERT INTO T (Id, Nume) VALUES (1, 'x')"));
        QCOMPARE(l_->Execute(QStringLiteral("SELECT \"Nume\" FROM T"))->Fields(0).Value().toString(), QStringLiteral("x"));
        QVERIFY(dbtest::errorNumberOf([&] { l_->Execute(QStringLiteral("SELECT Id FROM T WHERE Nume = \"x\"")); }) != 0);
    }

    // A number goes to PostgreSQL as text: a whole one, a fraction, one past what a double
    // holds whole, stored and found again as exactly the number sent.
    void numberStoredExactly_data() {
        QTest::addColumn<double>("value");
        for (const double v : {0.0, -0.0, 19.0, -7.0, 1e15, 9007199254740991.0, 9007199254740992.0, -9007199254740994.0,
                               1e17, 0.1, 2.5, -1.0 / 3, 123456.789})
            QTest::newRow(QByteArray::number(v, 'g', 17).constData()) << v;
    }
    void numberStoredExactly() {
        QFETCH(double, value);
        l_->Execute(QStringLiteral("CREATE TABLE N (Id INTEGER PRIMARY KEY, Valoare REAL)"));
        l_->Execute(QStringLiteral("INSERT INTO N (Id, Valoare) VALUES (1, ?)"), {value});
        QCOMPARE(l_->Execute(QStringLiteral("SELECT Valoare FROM N"))->Fields(0).Value().toDouble() == value, true);
        QCOMPARE(l_->Execute(QStringLiteral("SELECT count(*) FROM N WHERE Valoare = ?"), {value})->Fields(0).Value().toInt(), 1);
    }

private:
    std::unique_ptr<dbtest::TempServer> server_;
    std::unique_ptr<Legatura> l_;
};

QTEST_GUILESS_MAIN(TstTexteCiudate)
#include "tst_texteciudate.moc"
