/*
 * Paints a month calendar as a single widget and turns keys, clicks and the wheel into a selected
 * date and a month on show. The two are separate state: select() clamps and stores the date,
 * setCurrentPage() turns the page, and select() calls the latter when the page should follow.
 * Painting and mouse hits both take their geometry from parts() and their dates from
 * firstDateShown(), so a click lands on the day drawn there. A day click runs press, move,
 * release: the press arms pressedOnDay_, and the release turns the page and raises the signals.
 */
#include "platform/controls/monthview.h"

#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include <algorithm>

namespace platform::controls {

namespace {

// Six weeks hold a page whatever the month: firstDateShown() puts at most 7 days before the first,
// and 7 + 31 = 38 fits in the 42 cells.
constexpr int Weeks = 6;
constexpr int Days = 7;

bool isWeekend(int dayOfWeek) { return dayOfWeek == Qt::Saturday || dayOfWeek == Qt::Sunday; }

}  // namespace

// selected_ is declared before shownYear_ and shownMonth_ in the class, so it is already set when
// they read it; reordering those members would break this.
MonthView::MonthView(QWidget *parent)
    : QWidget(parent), ControlEvents<MonthView>(this), selected_(QDate::currentDate()),
      min_(QDate::fromJulianDay(1)), max_(QDate(9999, 12, 31)), shownYear_(selected_.year()),
      shownMonth_(selected_.month()) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt then leaves the background uncleared, so paintEvent() has to fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
}

// The check comes first, so a refused date, an invalid one included, leaves the selection as it
// was.
void MonthView::setValue(const QDate &date) {
    if (!selectable(date))
        throw Eroare(err::ArgumentGresit, QStringLiteral("Data in afara intervalului permis"), QStringLiteral("MonthView"));
    select(date, true);
}

void MonthView::setSelectedDate(QDate date) { select(date, true); }

void MonthView::setMinimumDate(QDate date) {
    // An editor sets its bounds again at every reset, mostly to what they are: nothing to redraw.
    if (!date.isValid() || (date == min_ && selectable(selected_)))
        return;
    min_ = date;
    // The other bound is pushed along first because select() clamps between the two. With 1 to 31
    // March and a new minimum of 10 April, both bounds and the selection end on 10 April.
    if (max_ < min_)
        max_ = min_;
    if (selected_ < min_)
        select(min_, true);
    update();
}

void MonthView::setMaximumDate(QDate date) {
    if (!date.isValid() || (date == max_ && selectable(selected_)))
        return;
    max_ = date;
    if (min_ > max_)
        min_ = max_;
    if (selected_ > max_)
        select(max_, true);
    update();
}

void MonthView::setDateRange(QDate min, QDate max) {
    if (!min.isValid() || !max.isValid())
        return;
    if (min > max)
        std::swap(min, max);
    min_ = min;
    max_ = max;
    if (!selectable(selected_))
        select(selected_, true);
    update();
}

// The Romanian week, whatever the machine's language.
Qt::DayOfWeek MonthView::firstDayOfWeek() const { return Qt::Monday; }

void MonthView::select(QDate date, bool showItsMonth) {
    if (!date.isValid())
        return;
    date = std::clamp(date, min_, max_);
    const bool changed = date != selected_;
    selected_ = date;
    // The page turns even when the date is unchanged, which brings the selected month back after
    // browsing. currentPageChanged, if raised, comes before selectionChanged, with selected_
    // already stored.
    if (showItsMonth)
        setCurrentPage(date.year(), date.month());
    if (changed) {
        update();
        Q_EMIT selectionChanged();
    }
}

void MonthView::setCurrentPage(int year, int month) {
    if (!QDate(year, month, 1).isValid() || (year == shownYear_ && month == shownMonth_))
        return;
    shownYear_ = year;
    shownMonth_ = month;
    update();
    Q_EMIT currentPageChanged(year, month);
}

// The arrows stop at the months that hold a selectable day.
void MonthView::showNextMonth() {
    // With a maximum of 15 April, March still moves on (1 April is not past it) and April stays (1
    // May is).
    const QDate first(shownYear_, shownMonth_, 1);
    if (first.addMonths(1) <= max_)
        setCurrentPage(first.addMonths(1).year(), first.addMonths(1).month());
}

void MonthView::showPreviousMonth() {
    const QDate first(shownYear_, shownMonth_, 1);
    if (first > min_)
        setCurrentPage(first.addMonths(-1).year(), first.addMonths(-1).month());
}

void MonthView::showSelectedDate() { setCurrentPage(selected_.year(), selected_.month()); }

QDate MonthView::firstDateShown() const {
    const QDate first(shownYear_, shownMonth_, 1);
    // A month that starts on the first column still shows a week of the month before, so the
    // neighbouring months are always in sight (as the usual month calendar does).
    int offset = (first.dayOfWeek() - firstDayOfWeek() + Days) % Days;
    if (offset < 1)
        offset += Days;
    // March 2024 starts on a Friday: (5 - 1 + 7) % 7 = 4, so the page starts on Monday 26
    // February. April 2024 starts on a Monday: 0 becomes 7, and the page starts on 25 March.
    return first.addDays(-offset);
}

QDate MonthView::keyboardDate() const {
    if (selected_.year() == shownYear_ && selected_.month() == shownMonth_)
        return selected_;
    const QDate first(shownYear_, shownMonth_, 1);
    // With 31 January selected and February 2024 on show this gives 29 February, so Right moves to
    // 1 March.
    return QDate(shownYear_, shownMonth_, std::min(selected_.day(), first.daysInMonth()));
}

// Multiplying before dividing spreads the leftover pixels over the rows. A grid 150 high has its
// tops at 0, 21, 42, 64, 85, 107 and 128, and row 7 falls at 150, just past the end.
int MonthView::Parts::rowTop(int row) const { return grid.top() + row * grid.height() / (Weeks + 1); }

int MonthView::Parts::columnLeft(int column) const { return grid.left() + column * grid.width() / Days; }

QRect MonthView::Parts::cell(int row, int column) const {
    return QRect(QPoint(columnLeft(column), rowTop(row)), QPoint(columnLeft(column + 1) - 1, rowTop(row + 1) - 1));
}

MonthView::Parts MonthView::parts() const {
    Parts p;
    const QRect r = rect();
    const int titleHeight = std::min(fontMetrics().height() + 8, r.height() / 5);
    const int arrowWidth = std::min(titleHeight + 6, r.width() / 4);
    p.title = QRect(r.left(), r.top(), r.width(), titleHeight);
    p.previous = QRect(r.left(), r.top(), arrowWidth, titleHeight);
    p.next = QRect(r.right() - arrowWidth + 1, r.top(), arrowWidth, titleHeight);
    p.grid = QRect(r.left(), r.top() + titleHeight, r.width(), r.height() - titleHeight);
    return p;
}

QRect MonthView::dateRect(QDate date) const {
    const qint64 index = firstDateShown().daysTo(date);
    if (!date.isValid() || index < 0 || index >= Weeks * Days)
        return {};
    // Row 0 holds the day names, hence the 1. On the page of March 2024, 15 March is index 18: row
    // 3, column 4, a Friday.
    return parts().cell(1 + int(index) / Days, int(index) % Days);
}

// Tries the very cells paintEvent() draws in, since their sizes vary by a pixel with rounding.
// Days outside the bounds are returned too, so callers test selectable().
QDate MonthView::dateAt(const QPoint &pos) const {
    const Parts p = parts();
    if (!p.grid.contains(pos))
        return {};
    for (int row = 1; row <= Weeks; ++row) {
        for (int column = 0; column < Days; ++column) {
            if (p.cell(row, column).contains(pos))
                return firstDateShown().addDays((row - 1) * Days + column);
        }
    }
    return {};
}

QString MonthView::title() const {
    return os::regional::monthNames().at(shownMonth_ - 1) + QLatin1Char(' ') + QString::number(shownYear_);
}

QStringList MonthView::dayNames() const {
    QStringList names;
    for (int column = 0; column < Days; ++column)
        names << os::regional::dayAbbreviations().at((firstDayOfWeek() - 1 + column) % Days);
    return names;
}

QSize MonthView::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    int column = fm.horizontalAdvance(QStringLiteral("00"));
    for (const QString &name : os::regional::dayAbbreviations())
        column = std::max(column, fm.horizontalAdvance(name));
    const QString title = os::regional::monthNames().at(8) + QStringLiteral(" 0000");   // the longest
    // fm.height() + 14 is the arrow width parts() arrives at (a title height of font + 8, plus 6);
    // the two have to change together.
    const int width = std::max(Days * (column + 10), fm.horizontalAdvance(title) + 2 * (fm.height() + 14));
    return {width, fm.height() + 8 + (Weeks + 1) * (fm.height() + 6)};
}

QSize MonthView::minimumSizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return {Days * (fm.horizontalAdvance(QStringLiteral("00")) + 4), fm.height() + 4 + (Weeks + 1) * (fm.height() + 2)};
}

void MonthView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPalette &pal = palette();
    const Parts p = parts();
    painter.fillRect(rect(), pal.base());

    // The title: month and year between the arrows, an arrow greyed where the bounds end.
    painter.fillRect(p.title, pal.highlight());
    const QColor titleText = pal.color(QPalette::HighlightedText);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(titleText);
    painter.drawText(p.title.adjusted(p.previous.width(), 0, -p.next.width(), 0), Qt::AlignCenter, title());
    painter.setFont(font());
    const QDate first(shownYear_, shownMonth_, 1);
    const auto arrow = [&](const QRect &area, bool left, bool enabled) {
        const int h = std::max(3, std::min(area.width(), area.height()) * 2 / 7);
        const QPoint c = area.center();
        const QPolygon triangle = left ? QPolygon({QPoint(c.x() - h / 2, c.y()), QPoint(c.x() + h / 2, c.y() - h),
                                                   QPoint(c.x() + h / 2, c.y() + h)})
                                       : QPolygon({QPoint(c.x() + h / 2, c.y()), QPoint(c.x() - h / 2, c.y() - h),
                                                   QPoint(c.x() - h / 2, c.y() + h)});
        QColor colour = titleText;
        if (!enabled)
            colour.setAlpha(90);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(triangle);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The focus frame is drawn later with drawRect(), which would fill the day if a brush were
        // still set.
        painter.setBrush(Qt::NoBrush);
    };
    // These are the tests showPreviousMonth() and showNextMonth() make, so the greying agrees with
    // what a click does.
    arrow(p.previous, true, first > min_);
    arrow(p.next, false, first.addMonths(1) <= max_);

    const QColor text = pal.color(QPalette::Text);
    const QColor greyed = pal.color(QPalette::Disabled, QPalette::Text);
    const QColor weekend = isEnabled() ? QColor(Qt::red) : greyed;

    // The day names, on the header's background.
    const QRect header(p.grid.left(), p.rowTop(0), p.grid.width(), p.rowTop(1) - p.rowTop(0));
    painter.fillRect(header, pal.alternateBase());
    // In a narrow calendar the names lose letters from their end, all alike, until each fits
    // ("lun" "mar" become "lu" "ma").
    const int room = p.grid.width() / Days - 3;
    const int firstDay = firstDayOfWeek();
    const QStringList names = dayNames();
    qsizetype letters = 1;
    for (const QString &name : names)
        letters = std::max(letters, name.size());
    const auto fits = [&](qsizetype n) {
        return std::all_of(names.begin(), names.end(),
                           [&](const QString &name) { return fontMetrics().horizontalAdvance(name.left(n)) <= room; });
    };
    while (letters > 1 && !fits(letters))
        --letters;
    for (int column = 0; column < Days; ++column) {
        const int day = (firstDay - 1 + column) % Days + 1;
        painter.setPen(isWeekend(day) ? weekend : text);
        painter.drawText(p.cell(0, column), Qt::AlignCenter, names[column].left(letters));
    }

    // The days: the selection highlighted, other months' days and days past the bounds greyed.
    const QDate start = firstDateShown();
    QRect focusCell;
    for (int i = 0; i < Weeks * Days; ++i) {
        const QDate date = start.addDays(i);
        const QRect cell = p.cell(1 + i / Days, i % Days);
        const bool inMonth = date.month() == shownMonth_ && date.year() == shownYear_;
        // Tested before the greying, so a selected day of a neighbouring month is highlighted too.
        // When the selection is not on the page, focusCell stays empty and no focus frame is
        // drawn.
        if (date == selected_) {
            painter.fillRect(cell, pal.highlight());
            painter.setPen(pal.color(QPalette::HighlightedText));
            focusCell = cell;
        } else if (!inMonth || !selectable(date)) {
            painter.setPen(greyed);
        } else {
            painter.setPen(isWeekend(date.dayOfWeek()) ? weekend : text);
        }
        painter.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
    }

    // The grid lines, in the colour item views draw theirs.
    QStyleOption option;
    option.initFrom(this);
    const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    painter.setPen(QColor::fromRgba(static_cast<QRgb>(gridHint)));
    // Drawn after the cells, whose fills would cover them: each line lies on the last pixel row or
    // column of a cell. The left edge has no cell before it and gets its own line.
    for (int row = 1; row <= Weeks + 1; ++row)
        painter.drawLine(p.grid.left(), p.rowTop(row) - 1, p.grid.right(), p.rowTop(row) - 1);
    for (int column = 1; column <= Days; ++column)
        painter.drawLine(p.columnLeft(column) - 1, p.grid.top(), p.columnLeft(column) - 1, p.grid.bottom());
    painter.drawLine(p.grid.left(), p.grid.top(), p.grid.left(), p.grid.bottom());

    // The focus: a dotted frame inside the selected day, as the month calendar shows it (no
    // frame round the control: the screens colour the focus their own way).
    if (hasFocus()) {
        if (!focusCell.isEmpty()) {
            painter.setPen(QPen(pal.color(QPalette::HighlightedText), 1, Qt::DotLine));
            painter.drawRect(focusCell.adjusted(2, 2, -3, -3));
        }
    }
}

void MonthView::keyPressEvent(QKeyEvent *event) {
    const QDate from = keyboardDate();
    QDate to;
    switch (event->key()) {
    case Qt::Key_Left: to = from.addDays(-1); break;
    case Qt::Key_Right: to = from.addDays(1); break;
    case Qt::Key_Up: to = from.addDays(-Days); break;
    case Qt::Key_Down: to = from.addDays(Days); break;
    case Qt::Key_PageUp: to = from.addMonths(-1); break;
    case Qt::Key_PageDown: to = from.addMonths(1); break;
    case Qt::Key_Home: to = QDate(from.year(), from.month(), 1); break;
    case Qt::Key_End: to = QDate(from.year(), from.month(), from.daysInMonth()); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // The screens act on Enter through KeyDown or their key preview; it goes no further.
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // select() clamps, so a move past a bound ends on it. Months of unequal length are settled by
    // addMonths(): PageUp from 31 March 2024 gives 29 February.
    select(to, true);
    event->accept();
}

void MonthView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Parts p = parts();
    const QPoint pos = event->position().toPoint();
    // Cleared before the arrows are tried, so dragging or releasing after an arrow press selects
    // nothing.
    pressedOnDay_ = false;
    if (p.previous.contains(pos)) {
        showPreviousMonth();
        return;
    }
    if (p.next.contains(pos)) {
        showNextMonth();
        return;
    }
    const QDate date = dateAt(pos);
    pressedOnDay_ = selectable(date);
    // The page stays put until the release. Were it turned here, pressing 1 April on the page of
    // March 2024 would leave 29 April under the mouse, and the release would pick that.
    if (pressedOnDay_)
        select(date, false);
}

void MonthView::mouseMoveEvent(QMouseEvent *event) {
    if (!pressedOnDay_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QDate date = dateAt(event->position().toPoint());
    if (selectable(date))
        select(date, false);
}

void MonthView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !pressedOnDay_)
        return;
    pressedOnDay_ = false;
    const QDate date = dateAt(event->position().toPoint());
    // A release off the selectable days raises no signal but leaves what the press or drag
    // selected. Otherwise the date is stored before the handlers run, so they read the new Value.
    if (!selectable(date))
        return;
    select(date, true);
    Q_EMIT clicked(date);
    Q_EMIT DateClick(date);
}

void MonthView::mouseDoubleClickEvent(QMouseEvent *event) {
    // The first click of the two raised DateClick; the second one only selects.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const Parts p = parts();
    // Qt sends the second of two quick presses as a double click; passing it on lets fast clicking
    // on an arrow step one month per click.
    if (p.previous.contains(pos) || p.next.contains(pos)) {
        mousePressEvent(event);
        return;
    }
    // The release that follows then finds no armed press and raises no second DateClick.
    pressedOnDay_ = false;
    const QDate date = dateAt(pos);
    if (selectable(date))
        select(date, false);
}

void MonthView::wheelEvent(QWheelEvent *event) {
    // A notch of a usual wheel is 120 units. The division is made per event and drops the
    // remainder: 240 gives two months, 60 gives none.
    const int steps = event->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0)
            showPreviousMonth();
        else
            showNextMonth();
    }
    event->accept();
}

void MonthView::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    update();
}

void MonthView::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace platform::controls
