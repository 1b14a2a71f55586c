// The date picker: the shown text with the pinned month abbreviations, typed dates taken on
// Enter (refused outside MinDate..MaxDate or when no date), Up/Down on the part under the
// caret, the time of day kept, Change and DataChanged on every change, and the calendar pick.
#include "platform/controls/datepicker.h"
#include "platform/controls/monthview.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/os/eroare.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace platform::controls;
using namespace platform::forms;

class TstDatePicker : public QObject {
    Q_OBJECT

    std::unique_ptr<DatePicker> shown(const QDateTime &value) {
        auto picker = std::make_unique<DatePicker>();
        picker->setCustomFormat(QStringLiteral("dd/MMM/yy"));
        picker->setValue(value);
        picker->setDataChanged(false);
        [&] { QVERIFY(showActive(picker.get())); }();
        [&] { QVERIFY(focusOn(picker.get())); }();
        return picker;
    }

    static void typeOver(DatePicker *picker, const QString &text) {
        picker->findChild<QLineEdit *>()->selectAll();
        typeText(picker, text);
    }

    const QDateTime moment{QDate(2003, 5, 14), QTime(9, 30, 15)};

private Q_SLOTS:
    void shownText_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("login") << "dd/MMM/yy" << QDate(2003, 1, 5) << "05/ian/03";
        QTest::newRow("november") << "dd/MMM/yy" << QDate(2004, 11, 30) << "30/noi/04";
        QTest::newRow("numeric") << "dd/MM/yyyy" << QDate(2003, 2, 1) << "01/02/2003";
        QTest::newRow("short") << "d/M/yy" << QDate(2010, 9, 7) << "7/9/10";
    }
    void shownText() {
        QFETCH(QString, format);
        QFETCH(QDate, date);
        QFETCH(QString, text);
        DatePicker picker;
        picker.setCustomFormat(format);
        picker.setValue(QDateTime(date, QTime(12, 0)));
        QCOMPARE(picker.Text(), text);
    }

    // A typed date is taken on Enter with the time of day it had; a text that is no date or a
    // date outside the bounds is refused aloud and gives way to the value, which stays, and the
    // focus stays on the picker.
    void typedDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");   // invalid: refused
        QTest::newRow("abbreviation") << "01/ian/04" << QDate(2004, 1, 1);
        QTest::newRow("upper case") << "31/DEC/03" << QDate(2003, 12, 31);
        QTest::newRow("month number") << "02/03/03" << QDate(2003, 3, 2);
        QTest::newRow("four-digit year") << "15/iun/2003" << QDate(2003, 6, 15);
        QTest::newRow("no such day") << "31/feb/03" << QDate();
        QTest::newRow("no such month") << "01/xyz/03" << QDate();
        QTest::newRow("after MaxDate") << "01/feb/04" << QDate();
        QTest::newRow("before MinDate") << "31/dec/02" << QDate();
        QTest::newRow("29 February of a common year") << "29/02/03" << QDate();
        QTest::newRow("31 April") << "31/04/03" << QDate();
        QTest::newRow("year 1900") << "01/05/1900" << QDate();
        QTest::newRow("year 9999") << "01/05/9999" << QDate();
        QTest::newRow("day 32 of month 13") << "32/13/03" << QDate();
    }
    void typedDate() {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        auto picker = shown(moment);
        picker->setMinDate(QDate(2003, 1, 1));
        picker->setMaxDate(QDate(2004, 1, 31));
        QSignalSpy changes(picker.get(), &DatePicker::Change);
        QStringList messages;
        setMsgBoxHandler([&](const QString &text, int, const QString &) { messages << text; return 1; });
        const auto restore = qScopeGuard([] { setMsgBoxHandler({}); });

        typeOver(picker.get(), typed);
        sendKey(picker.get(), vbKey::Return);
        QCOMPARE(messages, expected.isValid() ? QStringList() : QStringList{QStringLiteral("Data Invalida!!")});

        if (expected.isValid()) {
            QCOMPARE(picker->Value(), QDateTime(expected, moment.time()));
            QCOMPARE(changes.count(), 1);
            QVERIFY(picker->DataChanged());
        } else {
            QCOMPARE(picker->Value(), moment);
            QCOMPARE(changes.count(), 0);
            QVERIFY(!picker->DataChanged());
            QCOMPARE(picker->Text(), QStringLiteral("14/mai/03"));
        }
    }

    // The screen's own Enter or Tab handler (an instalment check, the count of financial
    // years) reads the date just typed, not the one shown before the typing.
    void keyHandlerReadsTheTypedDate_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(vbKey::Return);
        QTest::newRow("Tab") << int(vbKey::Tab);
    }
    void keyHandlerReadsTheTypedDate() {
        QFETCH(int, key);
        auto picker = shown(moment);
        QList<QDate> seen;
        connect(picker.get(), &DatePicker::KeyDown, picker.get(), [&](int &KeyCode, int) {
            if (KeyCode == key)
                seen << picker->Value().date();
        });
        typeOver(picker.get(), QStringLiteral("20/ian/03"));
        sendKey(picker.get(), key);
        QCOMPARE(seen, QList<QDate>{QDate(2003, 1, 20)});
        QCOMPARE(picker->Value(), QDateTime(QDate(2003, 1, 20), moment.time()));
        QVERIFY(picker->DataChanged());
    }

    // A picker the screen moves to by code (Enter on the field before), or by Tab, takes what
    // is typed as the whole date; the typing went after the year before.
    void reachedByKeysOrCodeTypingReplacesTheDate_data() {
        QTest::addColumn<int>("reason");
        QTest::newRow("code") << int(Qt::OtherFocusReason);
        QTest::newRow("Tab") << int(Qt::TabFocusReason);
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason);
    }
    void reachedByKeysOrCodeTypingReplacesTheDate() {
        QFETCH(int, reason);
        auto picker = shown(moment);
        auto *other = new QLineEdit(picker->window());
        other->show();
        QVERIFY(focusOn(other));
        picker->setFocus(Qt::FocusReason(reason));
        QTRY_VERIFY(picker->hasFocus());
        QStringList messages;
        setMsgBoxHandler([&](const QString &text, int, const QString &) { messages << text; return 1; });
        const auto restore = qScopeGuard([] { setMsgBoxHandler({}); });
        typeText(picker.get(), QStringLiteral("15/mar/03"));
        sendKey(picker.get(), vbKey::Return);
        QCOMPARE(messages, QStringList());
        QCOMPARE(picker->Value(), QDateTime(QDate(2003, 3, 15), moment.time()));
    }

    // The focus set by code while another window stands in front reaches the picker only when
    // its window comes back: typing then replaces the date, as after any focus set by code. A
    // picker that held the focus when the other window came keeps its caret where it was.
    void backFromAnotherWindow_data() {
        QTest::addColumn<bool>("heldBefore");
        QTest::newRow("focus set meanwhile") << false;
        QTest::newRow("held before") << true;
    }
    void backFromAnotherWindow() {
        QFETCH(bool, heldBefore);
        auto picker = shown(moment);
        auto *edit = picker->findChild<QLineEdit *>();
        auto *other = new QLineEdit(picker->window());
        other->show();
        if (heldBefore)
            edit->setCursorPosition(2);
        else
            QVERIFY(focusOn(other));
        QWidget inFront;
        QVERIFY(showActive(&inFront));
        if (!heldBefore)
            picker->setFocus(Qt::OtherFocusReason);
        inFront.hide();
        QVERIFY(showActive(picker->window()));
        QTRY_VERIFY(picker->hasFocus());
        QCOMPARE(edit->hasSelectedText(), !heldBefore);
        if (heldBefore) {
            QCOMPARE(edit->cursorPosition(), 2);
            return;
        }
        QStringList messages;
        setMsgBoxHandler([&](const QString &text, int, const QString &) { messages << text; return 1; });
        const auto restore = qScopeGuard([] { setMsgBoxHandler({}); });
        typeText(picker.get(), QStringLiteral("15/mar/03"));
        sendKey(picker.get(), vbKey::Return);
        QCOMPARE(messages, QStringList());
        QCOMPARE(picker->Value(), QDateTime(QDate(2003, 3, 15), moment.time()));
    }

    // A stored document's date put by code into the picker that has the focus, its text
    // selected, stays selected: the digits typed next replace it.
    void loadedIntoTheFocusedPickerStaysSelected() {
        auto picker = shown(moment);
        auto *edit = picker->findChild<QLineEdit *>();
        edit->selectAll();
        picker->setValue(QDateTime(QDate(2003, 1, 2), moment.time()));
        QCOMPARE(edit->selectedText(), QStringLiteral("02/ian/03"));
        typeText(picker.get(), QStringLiteral("15/mar/03"));
        sendKey(picker.get(), vbKey::Return);
        QCOMPARE(picker->Value(), QDateTime(QDate(2003, 3, 15), moment.time()));
    }

    // Leaving with an impossible date is refused like Enter: the focus comes back to the picker.
    void leavingWithAnImpossibleDateKeepsTheFocus() {
        auto picker = shown(moment);
        auto *other = new QLineEdit(picker->window());
        other->show();
        QStringList messages;
        setMsgBoxHandler([&](const QString &text, int, const QString &) { messages << text; return 1; });
        const auto restore = qScopeGuard([] { setMsgBoxHandler({}); });

        typeOver(picker.get(), QStringLiteral("31/apr/03"));
        other->setFocus(Qt::OtherFocusReason);
        QCOMPARE(messages, QStringList{QStringLiteral("Data Invalida!!")});
        QTRY_VERIFY(picker->hasFocus());
        QCOMPARE(picker->Value(), moment);
        QCOMPARE(picker->Text(), QStringLiteral("14/mai/03"));
    }

    // Up and Down step the day, month or year under the caret; a step past a bound is refused.
    void stepsOnThePartUnderTheCaret_data() {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("maxDate");
        QTest::addColumn<QDate>("expected");
        const QDate none(9999, 12, 31);
        QTest::newRow("day up") << 1 << vbKey::Up << none << QDate(2003, 5, 15);
        QTest::newRow("month down") << 4 << vbKey::Down << none << QDate(2003, 4, 14);
        QTest::newRow("year up") << 8 << vbKey::Up << none << QDate(2004, 5, 14);
        QTest::newRow("year up past MaxDate") << 8 << vbKey::Up << QDate(2004, 1, 31) << QDate(2003, 5, 14);
    }
    void stepsOnThePartUnderTheCaret() {
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(QDate, maxDate);
        QFETCH(QDate, expected);
        auto picker = shown(moment);
        picker->setMaxDate(maxDate);
        picker->findChild<QLineEdit *>()->setCursorPosition(caret);
        sendKey(picker.get(), key);
        QCOMPARE(picker->Value(), QDateTime(expected, moment.time()));
    }

    // Code is held to the bounds too; a bound set past the value moves the value onto it.
    void boundsForCode() {
        DatePicker picker;
        picker.setValue(moment);
        picker.setMaxDate(QDate(2003, 12, 31));
        QVERIFY_THROWS_EXCEPTION(platform::Eroare, picker.setValue(QDate(2004, 1, 1)));
        QCOMPARE(picker.Value(), moment);
        QSignalSpy changes(&picker, &DatePicker::Change);
        picker.setMinDate(QDate(2003, 6, 1));
        QCOMPARE(picker.Value(), QDateTime(QDate(2003, 6, 1), moment.time()));
        QCOMPARE(changes.count(), 1);
    }

    // F4 opens the calendar within the bounds; a pick sets the date, keeps the time, closes it.
    void calendarPick() {
        auto picker = shown(moment);
        picker->setMaxDate(QDate(2003, 12, 31));
        sendKey(picker.get(), 115);   // F4
        MonthView *calendar = picker->calendar();
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->maximumDate(), QDate(2003, 12, 31));
        Q_EMIT calendar->clicked(QDate(2003, 7, 1));
        QCOMPARE(picker->Value(), QDateTime(QDate(2003, 7, 1), moment.time()));
        QVERIFY(!calendar->isVisible());
        QVERIFY(picker->DataChanged());
    }

    // The calendar by keys: it names the month in Romanian, the arrows move the day, Enter
    // takes it, Escape leaves the date as it was; either way the keys come back to the picker.
    void calendarByKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("Enter takes the day") << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Return} << QDate(2003, 5, 22);
        QTest::newRow("Escape leaves it") << QList<int>{Qt::Key_Right, Qt::Key_Escape} << QDate(2003, 5, 14);
    }
    void calendarByKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(QDate, expected);
        auto picker = shown(moment);
        sendKey(picker.get(), 115);   // F4
        MonthView *calendar = picker->calendar();
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->title(), QStringLiteral("mai 2003"));
        for (int key : keys)
            QTest::keyClick(calendar, Qt::Key(key));
        QVERIFY(!calendar->isVisible());
        QCOMPARE(picker->Value(), QDateTime(expected, moment.time()));
        QTRY_VERIFY(picker->hasFocus());
    }
};

QTEST_MAIN(TstDatePicker)
#include "tst_datepicker.moc"
