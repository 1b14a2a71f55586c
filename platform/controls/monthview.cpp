#include "platform/controls/monthview.h"

#include "platform/os/eroare.h"

#include <QFocusEvent>

namespace platform::controls {

MonthView::MonthView(QWidget *parent) : QCalendarWidget(parent), ControlEvents<MonthView>(this) {
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    connect(this, &QCalendarWidget::clicked, this, [this](QDate date) { Q_EMIT DateClick(date); });
    // The calendar's inner table takes the focus for it: its focus changes are the control's.
    if (QWidget *inner = focusProxy())
        inner->installEventFilter(this);
}

void MonthView::setValue(const QDate &date) {
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        throw Eroare(err::ArgumentGresit, QStringLiteral("Data in afara intervalului permis"), QStringLiteral("MonthView"));
    setSelectedDate(date);
}

bool MonthView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == focusProxy() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn)
                raiseGotFocus();
            else
                raiseLostFocus();
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

}  // namespace platform::controls
