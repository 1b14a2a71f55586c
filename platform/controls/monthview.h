#pragma once
// The month calendar. Value is the selected date, kept within MinDate..MaxDate (setting a bound
// moves a date outside it onto the bound; writing a Value outside them raises Eroare 3001, as
// the date picker does). A click on a date raises DateClick(date), which the screens treat as
// Enter. Keys reach KeyDown and Validate applies like on any control, so a screen can keep the
// focus in it until its own keys move it.
//
// It is one widget that paints its month itself: a title with the month and year between two
// arrows (previous / next month), the names of the days, and six weeks of days with grid lines;
// days of the neighbouring months are shown greyed, days outside MinDate..MaxDate greyed and
// not selectable. The screens build one on every load, inside the saves the user waits for, so
// it makes no child widgets. The keys are those of the usual month calendar: Left/Right a day,
// Up/Down a week, PageUp/PageDown a month, Home/End the first/last day of the month; a move past
// a bound stops on the bound. Months and days are named in Romanian (the pinned regional
// settings, platform/os/vbruntime.h) and the week starts on Monday, whatever the machine's language.
//
// The members named like those of Qt's month calendar (selectedDate, setSelectedDate,
// minimumDate, ...) keep its rules: an invalid date is ignored and a date outside the bounds is
// moved onto the nearest bound.
#include "platform/controls/controlbase.h"

#include <QDate>
#include <QWidget>

namespace platform::controls {

class MonthView : public QWidget, public ControlEvents<MonthView> {
    Q_OBJECT
    Q_PROPERTY(QDate Value READ Value WRITE setValue)
    Q_PROPERTY(QDate MinDate READ MinDate WRITE setMinDate)
    Q_PROPERTY(QDate MaxDate READ MaxDate WRITE setMaxDate)

public:
    explicit MonthView(QWidget *parent = nullptr);

    QDate Value() const { return selected_; }
    void setValue(const QDate &date);
    QDate MinDate() const { return min_; }
    void setMinDate(const QDate &date) { setMinimumDate(date); }
    QDate MaxDate() const { return max_; }
    void setMaxDate(const QDate &date) { setMaximumDate(date); }

    QDate selectedDate() const { return selected_; }
    void setSelectedDate(QDate date);
    QDate minimumDate() const { return min_; }
    void setMinimumDate(QDate date);
    QDate maximumDate() const { return max_; }
    void setMaximumDate(QDate date);
    void setDateRange(QDate min, QDate max);
    Qt::DayOfWeek firstDayOfWeek() const;   // Monday

    // The month on show, which the arrows and the wheel change without changing the selection.
    int yearShown() const { return shownYear_; }
    int monthShown() const { return shownMonth_; }
    void setCurrentPage(int year, int month);
    void showNextMonth();
    void showPreviousMonth();
    void showSelectedDate();

    // Where a day of the month on show is drawn (an empty rectangle for a day not on the page),
    // and the day drawn at a point (invalid outside the days).
    QRect dateRect(QDate date) const;
    QDate dateAt(const QPoint &pos) const;

    // The texts drawn: the title of the month on show ("martie 2024") and the names over the
    // columns, from the first day of the week.
    QString title() const;
    QStringList dayNames() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void DateClick(const QDate &DateClicked);
    void selectionChanged();
    void clicked(QDate date);
    void currentPageChanged(int year, int month);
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
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Where the parts are drawn for the present size and font.
    struct Parts {
        QRect title, previous, next, grid;   // grid: the day names' row and the six weeks
        int rowTop(int row) const;           // row 0 the day names, 1..6 the weeks; 7 the bottom
        int columnLeft(int column) const;    // 7 the right edge
        QRect cell(int row, int column) const;
    };
    Parts parts() const;
    QDate firstDateShown() const;
    bool selectable(QDate date) const { return date.isValid() && date >= min_ && date <= max_; }
    // Selects date (moved onto the nearest bound), showing its month when showItsMonth.
    void select(QDate date, bool showItsMonth);
    // The date the keys move from: the selection, or its day in the month on show when the
    // arrows went to another month.
    QDate keyboardDate() const;

    QDate selected_;
    QDate min_;
    QDate max_;
    int shownYear_;
    int shownMonth_;
    bool pressedOnDay_ = false;
};

}  // namespace platform::controls
