// The runtime conversions, as one table of calls and the texts they give, run under a German
// locale (decimal comma, dot grouping) so a leak of the machine's settings shows at once.
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"

#include <QLocale>
#include <QTest>
#include <functional>

using namespace platform::os;

using Call = std::function<QString()>;
// Lets QTest keep a Call in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(Call)

namespace {
// Seventeen significant digits tell any two doubles apart, so a result off in its last bit shows
// in the text; QString::number takes no notice of the locale.
QString num(double x) { return QString::number(x, 'g', 17); }
QString day(const QDate &d) { return d.toString(Qt::ISODate); }
}  // namespace

// Each row holds a call and what it should give; the call runs only in the test slot, so a
// conversion that throws fails its own row and not the building of the table. conversions()
// compares texts, errors() the number carried by the exception, and cstrReadsBack() turns texts
// back into numbers.
class TstVbRuntime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this once before the other slots. A formatter that used the default locale would
    // then write 1.234,50 where the table expects 1,234.50.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void conversions_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("expected");
        // Taking the lambda as a Call converts it to the column's type; streamed in directly, it
        // would have a type of its own and not match.
        auto row = [](const char *name, Call call, const char *expected) {
            QTest::newRow(name) << call << QString::fromUtf8(expected);
        };
        // roundVB: halves to even.
        row("round 2.5", [] { return num(roundVB(2.5)); }, "2");
        row("round 3.5", [] { return num(roundVB(3.5)); }, "4");
        row("round -2.5", [] { return num(roundVB(-2.5)); }, "-2");
        // 0.125 is exact in binary, so this is a true half: the even neighbour 0.12 wins over
        // 0.13.
        row("round 0.125 to 2", [] { return num(roundVB(0.125, 2)); }, "0.12");
        row("round 1234.5", [] { return num(roundVB(1234.5)); }, "1234");
        // formatVB: the pattern rounds halves away from zero.
        row("##,##0 of 1234.5", [] { return formatVB(1234.5, "##,##0"); }, "1,235");
        // The order of rounding shows: roundVB already gives 1234 and leaves the pattern no half,
        // while the pattern alone makes 1,235 of the same number.
        row("##,##0 after roundVB", [] { return formatVB(roundVB(1234.5), "##,##0"); }, "1,234");
        row("##,##0 of 1110.96", [] { return formatVB(1234.4 * 0.9, "##,##0"); }, "1,111");
        row("##,##0 of 0", [] { return formatVB(0, "##,##0"); }, "0");
        row("##,##0 of -1234.5", [] { return formatVB(-1234.5, "##,##0"); }, "-1,235");
        // With no 0 in the pattern a value that rounds to zero leaves no digit, so the text is
        // empty instead of "0".
        row("##,## of 0.4", [] { return formatVB(0.4, "##,##"); }, "");
        row("##,## of 0", [] { return formatVB(0, "##,##"); }, "");
        row("##,## of 1234.5", [] { return formatVB(1234.5, "##,##"); }, "1,235");
        row("##,##0.00 of 1234.5", [] { return formatVB(1234.5, "##,##0.00"); }, "1,234.50");
        row("##,##0.00 of 0.125", [] { return formatVB(0.125, "##,##0.00"); }, "0.13");
        // The double nearest to 1.005 lies slightly below it; the expected 1.01 needs rounding on
        // the decimal digits, not on the binary value.
        row("##,##0.00 of 1.005", [] { return formatVB(1.005, "##,##0.00"); }, "1.01");
        // The carry runs through every digit and brings in a new thousands group.
        row("##,##0.00 of 999.995", [] { return formatVB(999.995, "##,##0.00"); }, "1,000.00");
        // A negative that rounds to zero loses its minus sign.
        row("##,##0.00 of -0.004", [] { return formatVB(-0.004, "##,##0.00"); }, "0.00");
        row("#,##0.00 of 1234567.891", [] { return formatVB(1234567.891, "#,##0.00"); }, "1,234,567.89");
        // The two zeros before the point ask for at least two whole digits, hence "05".
        row("#,#00.00 of 5.5", [] { return formatVB(5.5, "#,#00.00"); }, "05.50");
        row("Standard of 1234567.5", [] { return formatVB(1234567.5, "Standard"); }, "1,234,567.50");
        // formatDate: pinned separator and Romanian month abbreviations.
        const QDate d(2024, 3, 5);
        row("dd/mm/yyyy", [d] { return formatDate(d, "dd/mm/yyyy"); }, "05/03/2024");
        // Outside a time, mm and MM both stand for the month.
        row("dd/MM/yyyy", [d] { return formatDate(d, "dd/MM/yyyy"); }, "05/03/2024");
        row("dd-mm-yyyy", [d] { return formatDate(d, "dd-mm-yyyy"); }, "05-03-2024");
        row("yyyy-mm-dd", [d] { return formatDate(d, "yyyy-mm-dd"); }, "2024-03-05");
        row("dd/MMM/yy", [] { return formatDate(QDate(2001, 12, 13), "dd/MMM/yy"); }, "13/dec/01");
        row("dd/MMM/yy january", [] { return formatDate(QDate(2024, 1, 9), "dd/MMM/yy"); }, "09/ian/24");
        row("time, mm after hh is minutes",
            [] { return formatDate(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "dd/mm/yyyy hh:mm:ss"); },
            "05/03/2024 14:07:09");
        row("invalid date", [] { return formatDate(QDate(), "dd/mm/yyyy"); }, "");
        // cstrVB: 15 significant digits, "." whatever the locale.
        row("cstr 1000/36", [] { return cstrVB(1000.0 / 36); }, "27.7777777777778");
        row("cstr 1234.5", [] { return cstrVB(1234.5); }, "1234.5");
        row("cstr -0.25", [] { return cstrVB(-0.25); }, "-0.25");
        row("cstr 0", [] { return cstrVB(0); }, "0");
        // The sum is stored as 0.30000000000000004; fifteen digits bring it back to 0.3.
        row("cstr 0.1+0.2", [] { return cstrVB(0.1 + 0.2); }, "0.3");
        row("cstr 123456789012345", [] { return cstrVB(123456789012345.0); }, "123456789012345");
        // 1e15 would need sixteen digits written out, so it turns to the exponent form; the
        // fifteen-digit number above stays plain.
        row("cstr 1e15", [] { return cstrVB(1e15); }, "1E+15");
        row("cstr 1e-300", [] { return cstrVB(1e-300); }, "1E-300");
        // valVB: the longest numeric prefix.
        row("val 12abc", [] { return num(valVB("12abc")); }, "12");
        row("val ' 7.5 lei'", [] { return num(valVB(" 7.5 lei")); }, "7.5");
        row("val x", [] { return num(valVB("x")); }, "0");
        // valVB stops at the comma and gives 1, where cdblVB reads the comma of "1,234.5" as
        // grouping.
        row("val 1,234", [] { return num(valVB("1,234")); }, "1");
        // The exponent belongs to the prefix: -3.25e2 is -325, and reading stops at the z.
        row("val -3.25e2z", [] { return num(valVB("-3.25e2z")); }, "-325");
        row("val .5", [] { return num(valVB(".5")); }, "0.5");
        // cdbl/cint/clng/cbyte.
        row("cdbl '1,234.5'", [] { return num(cdblVB("1,234.5")); }, "1234.5");
        row("cdbl ' 12 '", [] { return num(cdblVB(" 12 ")); }, "12");
        row("cdbl True", [] { return num(cdblVB(true)); }, "-1");
        // Day 0 is 30 December 1899, so 1 January 1900 is day 2.
        row("cdbl date", [] { return num(cdblVB(QDate(1900, 1, 1))); }, "2");
        row("cint 2.5", [] { return QString::number(cintVB(2.5)); }, "2");
        row("cint 3.5", [] { return QString::number(cintVB(3.5)); }, "4");
        row("cint '32767'", [] { return QString::number(cintVB("32767")); }, "32767");
        // Rounding comes before the range check: -32768.4 becomes -32768, which still fits.
        row("cint -32768.4", [] { return QString::number(cintVB(-32768.4)); }, "-32768");
        row("clng 2147483647.4", [] { return QString::number(clngVB(2147483647.4)); }, "2147483647");
        row("cbyte '255'", [] { return QString::number(cbyteVB("255")); }, "255");
        // OLE dates and month arithmetic.
        row("ole 0", [] { return day(fromOleDate(0)); }, "1899-12-30");
        row("ole 2", [] { return day(fromOleDate(2)); }, "1900-01-01");
        // The .75 is 18:00 and is dropped, not rounded up to the next day.
        row("ole 45292.75", [] { return day(fromOleDate(45292.75)); }, "2024-01-01");
        row("to ole 2024-01-01", [] { return num(toOleDate(QDate(2024, 1, 1))); }, "45292");
        // Below zero only the whole part counts backwards: -1 is 29 December, and the .25 still
        // runs forward from midnight to 06:00.
        row("ole -1.25", [] { return fromOleDateTime(-1.25).toString(Qt::ISODate); }, "1899-12-29T06:00:00");
        row("to ole -1.25", [] { return num(toOleDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0)))); }, "-1.25");
        row("nearest day, noon to even (down)",
            [] { return day(nearestDay(QDateTime(QDate(2024, 1, 1), QTime(12, 0)))); }, "2024-01-01");
        // Day numbers decide the tie: 2 January 2024 is 45293, so noon is 45293.5 and goes to the
        // even 45294, 3 January. Noon of the day before, 45292.5, goes down to 45292.
        row("nearest day, noon to even (up)",
            [] { return day(nearestDay(QDateTime(QDate(2024, 1, 2), QTime(12, 0)))); }, "2024-01-03");
        row("nearest day, 13:00", [] { return day(nearestDay(QDateTime(QDate(2024, 1, 1), QTime(13, 0)))); },
            "2024-01-02");
        // A day the target month lacks becomes that month's last day and doesn't spill into March.
        row("31 jan + 1 month, leap", [] { return day(addMonthsClamped(QDate(2024, 1, 31), 1)); }, "2024-02-29");
        row("31 jan + 1 month", [] { return day(addMonthsClamped(QDate(2023, 1, 31), 1)); }, "2023-02-28");
        row("31 mar - 1 month", [] { return day(addMonthsClamped(QDate(2024, 3, 31), -1)); }, "2024-02-29");
        row("last day of february", [] { return day(lastDayOfMonth(QDate(2024, 2, 10))); }, "2024-02-29");
    }
    void conversions() {
        QFETCH(Call, call);
        QFETCH(QString, expected);
        QCOMPARE(call(), expected);
    }

    void errors_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("number");
        auto row = [](const char *name, Call call, int number) { QTest::newRow(name) << call << number; };
        // The half goes to the even 32768, one past the largest 16-bit value, so the overflow
        // comes from the rounding.
        row("cint 32767.5 overflows", [] { return QString::number(cintVB(32767.5)); }, 6);
        row("cint -32769", [] { return QString::number(cintVB(-32769)); }, 6);
        row("clng 2^31", [] { return QString::number(clngVB(2147483648.0)); }, 6);
        row("cbyte -1", [] { return QString::number(cbyteVB(-1)); }, 6);
        row("cbyte 256", [] { return QString::number(cbyteVB(256)); }, 6);
        row("cint text", [] { return QString::number(cintVB("abc")); }, 13);
        row("cdbl empty text", [] { return num(cdblVB("")); }, 13);
        row("cdbl two points", [] { return num(cdblVB("1.2.3")); }, 13);
        row("cdbl invalid variant", [] { return num(cdblVB(QVariant())); }, 94);
        // A typed but null variant would convert to 0 by QVariant's own rules; it must raise 94
        // like the invalid one, not 13 as bad text does.
        row("cint database null", [] { return QString::number(cintVB(QVariant(QMetaType::fromType<int>()))); }, 94);
        // A date pattern given for a number raises an error instead of coming back as literal
        // text.
        row("unknown pattern", [] { return formatVB(1, "dd"); }, 3001);
    }
    void errors() {
        QFETCH(Call, call);
        QFETCH(int, number);
        try {
            const QString result = call();
            // Reached only when the call returned normally; the text it gave goes into the
            // message.
            QFAIL(qPrintable("no error, gave " + result));
        } catch (const platform::Eroare &e) {
            QCOMPARE(e.Numar, number);
        }
    }

    // Far from everyday magnitudes the text must still read back as the very same number.
    void cstrReadsBack() {
        for (double v : {1e-300, -3.5e-12, 1.25e15, 9.87654321e200, 1234567890123456.0, 1e-5, 0.000123}) {
            const QString text = cstrVB(v);
            QVERIFY2(!text.contains(QLatin1Char(',')), qPrintable(text));
            bool ok = false;
            QCOMPARE(text.toDouble(&ok), v);
            QVERIFY(ok);
        }
    }
};

QTEST_GUILESS_MAIN(TstVbRuntime)
#include "tst_vbruntime.moc"
