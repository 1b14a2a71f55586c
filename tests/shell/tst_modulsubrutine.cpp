// Session values and the current-document context.
#include "shell/modulsubrutine.h"

#include <QLocale>
#include <QList>
#include <QTest>

#include <cmath>

// Checks how numbers become SQL text and stored doubles, then the session state that document
// editors share. The number cases feed values through ModulSubrutine and compare the text, or what
// that text reads back as, under different default locales. The remaining cases write to the one
// context or session object that ModulSubrutine hands out by reference, call the function under
// test, and look at that same object again.
class TstModulSubrutine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numarInSqlIgnoresLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Romanian and German write the decimal separator as a comma and US English as a point, so
        // each of the four values must give one text under both habits.
        for (const char *loc : {"ro_RO", "de_DE", "en_US"}) {
            QTest::addRow("%s 1234.5", loc) << loc << 1234.5 << "1234.5";
            QTest::addRow("%s 0", loc) << loc << 0.0 << "0";
            QTest::addRow("%s -0.25", loc) << loc << -0.25 << "-0.25";
            // 27.777... has no exact decimal form; the expected text stops at 15 significant
            // digits, with the last one rounded up to 8.
            QTest::addRow("%s 1000/36", loc) << loc << 1000.0 / 36 << "27.7777777777778";
        }
    }
    void numarInSqlIgnoresLocale() {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, expected);
        // The default locale belongs to the whole process, so it is put back to C after the
        // comparison.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(ModulSubrutine::NumarInSQL(value), expected);
        QLocale::setDefault(QLocale::c());
    }

    // SQL must read extreme values back as the same number.
    void numarInSqlRoundTripsExtremes() {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // None of these needs more than 15 significant digits, so the shortened text loses
        // nothing.
        for (double v : {1e-300, -3.5e-12, 1.25e15, 9.87654321e200, 123456789012345.0}) {
            const QString text = ModulSubrutine::NumarInSQL(v);
            QVERIFY2(!text.contains(QLatin1Char(',')), qPrintable(text));
            bool ok = false;
            QCOMPARE(text.toDouble(&ok), v);
            QVERIFY(ok);
        }
        QLocale::setDefault(QLocale::c());
    }

    // The stored number is what NumarInSQL's text reads back as, for every value: amounts
    // computed with a last-digit error, plain ones, the borders of the exponent form, and many
    // random magnitudes and digit counts.
    void numarStocatIsTheTextReadBack() {
        const auto prinText = [](double v) { return ModulSubrutine::NumarInSQL(v).toDouble(); };
        // For example, 0.1 + 0.2 is held as 0.30000000000000004; at 15 digits its text is 0.3, so
        // 0.3 is what must be stored.
        QList<double> valori{3 * 72.2233, 100 * 4.98, 77.90475, 0.1 + 0.2, 2.5, 151, -0.25, 1e-4, 9.99999999999999e-5,
                             9.9999999999999999e-5, 9.89e-5, 999999999999999.9, 1e15, 123456789012345.6, 1.0 / 3,
                             -2.0 / 3, 1e-300, 9.87654321e200, 0.0, -0.0};
        // The seed must not be zero: the shifts and XORs below would then yield zero forever.
        quint64 x = 88172645463325252ULL;   // a fixed sequence, so a failure repeats
        for (int i = 0; i < 20000; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            const double mantisa = double(x % 1000000000000000000ULL) / 1e18;
            // From 1 to 17 decimals, so some values carry more digits than the text keeps and
            // others fewer.
            const int cifre = int(x % 17) + 1;
            // Powers from -20 to 19, taken from the high bits of x.
            const double scala = std::pow(10.0, double(int(x >> 40) % 40) - 20);
            // With 3 decimals, 0.123456 becomes 0.123 before scaling; the lowest bit of x picks
            // the sign.
            valori << std::round(mantisa * std::pow(10.0, cifre)) / std::pow(10.0, cifre) * scala * ((x & 1) ? -1 : 1);
        }
        for (double v : valori) {
            // Exactly (QCOMPARE would forgive the last digits, which are the point here).
            const double stocat = ModulSubrutine::NumarStocat(v), asteptat = prinText(v);
            QVERIFY2(stocat == asteptat, qPrintable(QStringLiteral("%1: %2, not %3")
                                                        .arg(v, 0, 'g', 17)
                                                        .arg(stocat, 0, 'g', 17)
                                                        .arg(asteptat, 0, 'g', 17)));
        }
    }

    void golesteDocumentulKeepsClassAndFlag() {
        ContextDocument &c = ModulSubrutine::Context();
        c.DocumentCurent = QStringLiteral("FC 12");
        c.DepozitCurent = 3;
        c.EcCurent = 9;
        c.DataDocCurent = QDate(2024, 5, 1);
        c.DataPlatiiCurenta = QDate(2024, 6, 1);
        c.DiscountTert = 4.5;
        c.InModificare = true;

        // c is a reference to the shared context, so the checks below see the clearing without
        // fetching it again.
        ModulSubrutine::GolesteDocumentul();

        QCOMPARE(c.EcCurent, quint8(9));
        QCOMPARE(c.InModificare, true);
        QCOMPARE(c.DocumentCurent, QString());
        QCOMPARE(c.DepozitCurent, quint8(0));
        // A cleared date is 30 December 1899, the zero day of OLE dates, and not a null QDate.
        QCOMPARE(c.DataDocCurent, QDate(1899, 12, 30));
        QCOMPARE(c.DataPlatiiCurenta, QDate(1899, 12, 30));
        QCOMPARE(c.DiscountTert, 0.0);
    }

    void numeUtilizator() {
        QCOMPARE(ModulSubrutine::ComponeNumeUtilizator("Pop", "Ana", "123"), QString("Pop Ana\r\n123"));
        // Empty parts keep their separators: the space and the line break stay.
        QCOMPARE(ModulSubrutine::ComponeNumeUtilizator("Pop", {}, {}), QString("Pop \r\n"));
    }

    void aflaNumeCalculatorTakesOverride() {
        // Must be set before the call, which copies the name into the session.
        qputenv("VELMORA_COMPUTER", "CASA-2");
        ModulSubrutine::AflaNumeCalculator();
        QCOMPARE(ModulSubrutine::Sesiune().NumeCalculator, QString("CASA-2"));
        qunsetenv("VELMORA_COMPUTER");
    }
};

QTEST_GUILESS_MAIN(TstModulSubrutine)
#include "tst_modulsubrutine.moc"
