#pragma once
// The month calendar. Value is the selected date, kept within MinDate..MaxDate (setting a bound
// moves a date outside it onto the bound; writing a Value outside them raises Eroare 3001, as
// the date picker does). A click on a date raises DateClick(date), which the screens treat as
// Enter. Keys reach KeyDown and Validate applies like on any control, so a screen can keep the
// focus in it until its own keys move it.
#include "platform/controls/controlbase.h"

#include <QCalendarWidget>
#include <QDate>

namespace platform::controls {

class MonthView : public QCalendarWidget, public ControlEvents<MonthView> {
    Q_OBJECT
    Q_PROPERTY(QDate Value READ Value WRITE setValue)
    Q_PROPERTY(QDate MinDate READ MinDate WRITE setMinDate)
    Q_PROPERTY(QDate MaxDate READ MaxDate WRITE setMaxDate)

public:
    explicit MonthView(QWidget *parent = nullptr);

    QDate Value() const { return selectedDate(); }
    void setValue(const QDate &date);
    QDate MinDate() const { return minimumDate(); }
    void setMinDate(const QDate &date) { setMinimumDate(date); }
    QDate MaxDate() const { return maximumDate(); }
    void setMaxDate(const QDate &date) { setMaximumDate(date); }

Q_SIGNALS:
    void DateClick(const QDate &DateClicked);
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
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace platform::controls
