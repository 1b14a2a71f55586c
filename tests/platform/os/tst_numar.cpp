// The one reader of typed numbers: plain decimal numbers only, finite, no longer than the store
// keeps exactly; the numeric box reads what is typed through it.
#include "platform/os/numar.h"

#include <QtTest>
#include <cmath>

using platform::os::citesteIntreg;
using platform::os::citesteNumar;

// The table in numbers_data() feeds numbers() one row at a time and covers the reader's default
// mode; the two slots after it cover the grouped mode, switched on by a second argument, and the
// whole-number reader. Refusal is an empty optional, so a wrong text can never pass for a typed
// zero.
class TestNumar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("citit");
        QTest::addColumn<double>("valoare");
        QTest::newRow("whole") << "19" << true << 19.0;
        QTest::newRow("decimal point") << "19.5" << true << 19.5;
        QTest::newRow("decimal comma") << "19,5" << true << 19.5;
        QTest::newRow("negative") << "-5" << true << -5.0;
        QTest::newRow("plus") << "+3" << true << 3.0;
        QTest::newRow("leading decimal") << ".25" << true << 0.25;
        QTest::newRow("negative leading decimal") << "-,5" << true << -0.5;
        QTest::newRow("trailing decimal") << "7." << true << 7.0;
        QTest::newRow("blanks around") << "  42 " << true << 42.0;
        // Fifteen digits are the most accepted, a length a double holds exactly; the sixteen-digit
        // row below must be refused.
        QTest::newRow("15 digits") << "999999999999999" << true << 999999999999999.0;
        QTest::newRow("10 decimals") << "0.0000000001" << true << 1e-10;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("decimal sign only") << "." << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("NaN") << "NaN" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("-infinity") << "-infinity" << false << 0.0;
        QTest::newRow("exponent") << "1e5" << false << 0.0;
        QTest::newRow("1e400") << "1e400" << false << 0.0;
        QTest::newRow("16 digits") << "1234567890123456" << false << 0.0;
        QTest::newRow("400 digits") << QString(400, QLatin1Char('9')) << false << 0.0;
        // One decimal more than the accepted 0.0000000001, so the two rows pin the limit at ten.
        QTest::newRow("11 decimals") << "0.00000000001" << false << 0.0;
        QTest::newRow("grouped") << "1,234.5" << false << 0.0;
        QTest::newRow("two signs") << "--1" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("blank inside") << "1 000" << false << 0.0;
        QTest::newRow("letters after") << "3abc" << false << 0.0;
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(bool, citit);
        QFETCH(double, valoare);
        const std::optional<double> v = citesteNumar(text);
        QCOMPARE(v.has_value(), citit);
        // A refused row's 0.0 only fills the column: there is no value to dereference or compare.
        if (citit) {
            QVERIFY(std::isfinite(*v));
            QCOMPARE(*v, valoare);
        }
    }

    // A grid reads back its own grouped amounts; anything else stays refused.
    void groupedAsAGridShowsThem() {
        // The results are compared as optionals, by their own ==, so a refusal and a wrong value
        // both fail here.
        QCOMPARE(citesteNumar("1,234.50", true), std::optional<double>(1234.5));
        QCOMPARE(citesteNumar("-12,345,678.1", true), std::optional<double>(-12345678.1));
        QCOMPARE(citesteNumar("7,5", true), std::optional<double>(7.5));   // no "." : the decimal comma
        QVERIFY(!citesteNumar("1,234.50"));
        // A group after the first comma needs three digits: "23" has two, so the text is refused
        // rather than read as 123.5.
        QVERIFY(!citesteNumar("1,23.5", true));
        QVERIFY(!citesteNumar("1e3.5", true));
        QVERIFY(!citesteNumar("inf.0", true));
    }

    void wholeNumbers() {
        QCOMPARE(citesteIntreg(" 7 "), std::optional<qint64>(7));
        QCOMPARE(citesteIntreg("-12"), std::optional<qint64>(-12));
        // "1234567890123456" would fit a qint64 but is over the fifteen digits, and "1.5" is
        // refused instead of rounded.
        for (const char *refuzat : {"", "1.5", "1e3", "nan", "1234567890123456", "x"})
            QVERIFY2(!citesteIntreg(QString::fromLatin1(refuzat)), refuzat);
    }
};

// Runs on a core application, so no display is needed.
QTEST_GUILESS_MAIN(TestNumar)
#include "tst_numar.moc"
