#pragma once
// The date picker: a date (with the time of day it was given, which editing keeps) shown in
// CustomFormat with the pinned regional settings, so "dd/MMM/yy" shows "05/ian/03" on every
// machine. The format follows the system's date picker: d day, M month (MMM the Romanian
// abbreviation, MMMM the month's name), y year, h hour, m minute, s second; other characters
// are shown as they are.
//
// The user changes it by typing (taken when Enter or Tab is pressed, before the screen's own
// handler of that key reads the value, or when the focus leaves; a text that is
// no date, or a date outside MinDate..MaxDate, is refused with "Data Invalida!!", the shown
// value comes back and the focus stays), by
// Up/Down on the day, month or year under the caret (PageUp/PageDown step by ten), or by picking
// in the month calendar that F4 or Alt+Down opens. Reached by the keys or from code (a
// screen's Enter moves the focus by code), the whole text is selected, so the date typed
// replaces the one shown. Every change of Value, by the user or by
// code, raises Change and sets DataChanged; only code clears DataChanged. Locked shows the date
// for reading only: it still takes the focus and its keys still reach KeyDown.
#include "platform/controls/controlbase.h"

#include <QAbstractSpinBox>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <optional>

namespace platform::controls {

class MonthView;

class DatePicker : public QAbstractSpinBox, public ControlEvents<DatePicker> {
    Q_OBJECT
    Q_PROPERTY(QDateTime Value READ Value WRITE setValue NOTIFY Change)
    Q_PROPERTY(QDate MinDate READ MinDate WRITE setMinDate)
    Q_PROPERTY(QDate MaxDate READ MaxDate WRITE setMaxDate)
    Q_PROPERTY(QString CustomFormat READ CustomFormat WRITE setCustomFormat)
    Q_PROPERTY(bool DataChanged READ DataChanged WRITE setDataChanged)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)

public:
    explicit DatePicker(QWidget *parent = nullptr);
    ~DatePicker() override;

    QDateTime Value() const { return value_; }
    // A value outside MinDate..MaxDate (or an invalid one) raises 3001 and changes nothing.
    void setValue(const QDateTime &value);
    void setValue(const QDate &date) { setValue(QDateTime(date, value_.time())); }

    // Setting a bound moves a value that falls outside it onto the bound.
    QDate MinDate() const { return min_; }
    void setMinDate(const QDate &date);
    QDate MaxDate() const { return max_; }
    void setMaxDate(const QDate &date);

    QString CustomFormat() const { return format_; }
    void setCustomFormat(const QString &format);

    bool DataChanged() const { return dataChanged_; }
    void setDataChanged(bool changed) { dataChanged_ = changed; }

    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }

    // The text shown (what the user is typing, while it is not taken yet).
    QString Text() const;

    // Opens the month calendar under the control (the system's own, platform/controls/monthview.h);
    // a pick (a click on a day, or Enter) sets the date and closes it, Escape closes it.
    void showCalendar();
    MonthView *calendar() const;

Q_SIGNALS:
    void Change();
    void GotFocus();
    void LostFocus();
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void Validate(bool &Cancel);
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

public:
    // A typed text that is refused stops Enter and the focus leaving (the form runtime's keys
    // and Validate).
    void raiseKeyDown(int &KeyCode, int Shift) override;
    void raiseValidate(bool &Cancel) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One editable part of the shown text: 'd', 'M' or 'y', where it starts and how long it is.
    struct Span {
        QChar kind;
        int start = 0;
        int length = 0;
    };
    struct Token {
        QChar kind;      // d M y h m s, or 0 for literal text
        int count = 0;   // how many letters (dd = 2, MMM = 3)
        QString literal;
    };

    QList<Token> tokens() const;
    QString render(const QDateTime &value, QList<Span> *spans) const;
    void showValue();
    std::optional<QDate> parse(const QString &text) const;
    void takeText();
    bool textTaken() const;   // the text shown is the value, or a date the picker takes
    void refuseText();
    void takeDate(const QDate &date);
    int spanAt(int position) const;
    bool inRange(const QDate &date) const { return date >= min_ && date <= max_; }

    QDateTime value_;
    QDate min_{1601, 1, 1};
    QDate max_{9999, 12, 31};
    QString format_ = QStringLiteral("dd/MM/yyyy");
    bool dataChanged_ = false;
    bool stepAside_ = false;   // the focus is leaving only for another window
    bool heldWhenAside_ = false;   // this picker had the focus when another window came in front
    QList<Span> spans_;
    int currentSpan_ = 0;
    QPointer<MonthView> calendar_;
};

}  // namespace platform::controls
