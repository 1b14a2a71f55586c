// Session values and the current-document context.
#include "shell/modulsubrutine.h"

#include <QLocale>
#include <QTest>

class TstModulSubrutine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numarInSqlIgnoresLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        for (const char *loc : {"ro_RO", "de_DE", "en_US"}) {
            QTest::addRow("%s 1234.5", loc) << loc << 1234.5 << "1234.5";
            QTest::addRow("%s 0", loc) << loc << 0.0 << "0";
            QTest::addRow("%s -0.25", loc) << loc << -0.25 << "-0.25";
            QTest::addRow("%s 1000/36", loc) << loc << 1000.0 / 36 << "27.7777777777778";
        }
    }
    void numarInSqlIgnoresLocale() {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(ModulSubrutine::NumarInSQL(value), expected);
        QLocale::setDefault(QLocale::c());
    }

    // SQL must read extreme values back as the same number.
    void numarInSqlRoundTripsExtremes() {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        for (double v : {1e-300, -3.5e-12, 1.25e15, 9.87654321e200, 123456789012345.0}) {
            const QString text = ModulSubrutine::NumarInSQL(v);
            QVERIFY2(!text.contains(QLatin1Char(',')), qPrintable(text));
            bool ok = false;
            QCOMPARE(text.toDouble(&ok), v);
            QVERIFY(ok);
        }
        QLocale::setDefault(QLocale::c());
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

        ModulSubrutine::GolesteDocumentul();

        QCOMPARE(c.EcCurent, quint8(9));
        QCOMPARE(c.InModificare, true);
        QCOMPARE(c.DocumentCurent, QString());
        QCOMPARE(c.DepozitCurent, quint8(0));
        QCOMPARE(c.DataDocCurent, QDate(1899, 12, 30));
        QCOMPARE(c.DataPlatiiCurenta, QDate(1899, 12, 30));
        QCOMPARE(c.DiscountTert, 0.0);
    }

    void numeUtilizator() {
        QCOMPARE(ModulSubrutine::ComponeNumeUtilizator("Pop", "Ana", "123"), QString("Pop Ana\r\n123"));
        QCOMPARE(ModulSubrutine::ComponeNumeUtilizator("Pop", {}, {}), QString("Pop \r\n"));
    }

    void aflaNumeCalculatorTakesOverride() {
        qputenv("VELMORA_COMPUTER", "CASA-2");
        ModulSubrutine::AflaNumeCalculator();
        QCOMPARE(ModulSubrutine::Sesiune().NumeCalculator, QString("CASA-2"));
        qunsetenv("VELMORA_COMPUTER");
    }
};

QTEST_GUILESS_MAIN(TstModulSubrutine)
#include "tst_modulsubrutine.moc"
