// On a Romanian machine the program's start pins how Qt's own widgets write numbers: a spin box
// shows "2.50", not "2,50", reads "12.5" as twelve and a half, and calendars still name their
// months in Romanian. Any widget that follows the machine's language shows here.
#include "production/editoareproductie.h"
#include "payroll/editorabsente.h"
#include "platform/forms/application.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>
#include <cstdlib>

using namespace platform::components;
using payroll::EditorAbsente;
using production::EditorEtape;
using production::EditorOrdinLucru;

class TstSetariRegionale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theMachineWritesACommaBeforeTheStart() {
        // Without this the test would prove nothing on the machine it runs on.
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    }

    void everyNumberBoxWritesAPoint() {
        EditorAbsente absente;
        EditorOrdinLucru ordin;
        QSpinBox intreg;
        intreg.setRange(0, 10000000);
        const QList<QAbstractSpinBox *> cutii = absente.findChildren<QAbstractSpinBox *>()
                                               + ordin.findChildren<QAbstractSpinBox *>() + QList<QAbstractSpinBox *>{&intreg};
        int numerice = 0;
        for (QAbstractSpinBox *cutie : cutii) {
            QLineEdit *text = cutie->findChild<QLineEdit *>();
            if (auto *d = qobject_cast<QDoubleSpinBox *>(cutie)) {
                d->setValue(1234.25);
                QCOMPARE(text->text(), QString::number(d->value(), 'f', d->decimals()));
                ++numerice;
            } else if (auto *i = qobject_cast<QSpinBox *>(cutie)) {
                i->setValue(1234567);
                QCOMPARE(text->text(), QStringLiteral("1234567"));
                ++numerice;
            }
        }
        QVERIFY(numerice >= 5);
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1234.50"));
        QCOMPARE(QStringLiteral("%L1").arg(0.25), QStringLiteral("0.25"));
    }

    void aTypedAmountReadsWithItsPoint() {
        EditorAbsente absente;
        absente.txtFirma->setValue(0);
        QLineEdit *text = absente.txtFirma->findChild<QLineEdit *>();
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("12.5"));
        QCOMPARE(absente.txtFirma->value(), 12.5);
    }

    void calendarsNameTheirMonthsInRomanian() {
        QCalendarWidget calendar;
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QCOMPARE(calendar.locale().standaloneMonthName(1), QStringLiteral("ianuarie"));
        QCOMPARE(calendar.firstDayOfWeek(), Qt::Monday);
        // Its days as the program writes them, without the locale's diacritics ("sâm."), and
        // drawn so by the delegate over its weeks, with Qt's own left for the dates.
        auto *zile = calendar.findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(zile);
        QVERIFY(zile->itemDelegate()->metaObject()->className() != QByteArray("QCalendarDelegate"));
        const QStringList asteptate{QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mie"),
                                    QStringLiteral("joi"), QStringLiteral("vin"), QStringLiteral("sam"),
                                    QStringLiteral("dum")};
        QStringList antet;
        for (int c = 0; c < zile->model()->columnCount(); ++c) {
            const QModelIndex zi = zile->model()->index(0, c);
            if (zile->isColumnHidden(c) || zi.data().toString().isEmpty())
                continue;
            antet << platform::forms::Application::calendarDayName(calendar, zi);
        }
        QCOMPARE(antet, asteptate);
        QVERIFY(platform::forms::Application::calendarDayName(calendar, zile->model()->index(3, 3)).isNull());
        // The date box beside it keeps writing its date by its own format.
        QDateEdit data(QDate(2024, 3, 5));
        data.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(data.findChild<QLineEdit *>()->text(), QStringLiteral("05/03/2024"));
    }
};

int main(int argc, char **argv) {
    // The machine's language, as a Romanian user has it.
    qputenv("LC_ALL", "ro_RO.UTF-8");
    qputenv("LANG", "ro_RO.UTF-8");
    platform::forms::Application app(argc, argv);
    TstSetariRegionale tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_setariregionale.moc"
