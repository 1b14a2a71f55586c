#include "platform/controls/listgridcell.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace platform::controls {

bool paintTextCell(QPainter *painter, const QStyleOptionViewItem &option) {
    // A tick box alone in its cell (a yes/no column) stands where the column aligns its values.
    const bool tickOnly = (option.features & QStyleOptionViewItem::HasCheckIndicator) && option.text.isEmpty();
    QStyleOptionViewItem::ViewItemFeatures special = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    if (!tickOnly)
        special |= QStyleOptionViewItem::HasCheckIndicator;
    if ((option.features & special) || (option.state & QStyle::State_Editing) ||
        option.text.contains(QLatin1Char('\n')) || option.text.contains(QChar::LineSeparator) ||
        option.direction == Qt::RightToLeft)
        return false;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();

    painter->save();
    painter->setClipRect(option.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);

    QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    if (tickOnly) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect size = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget);
        QStyleOptionViewItem tick = option;
        tick.rect = QStyle::alignedRect(option.direction, option.displayAlignment, size.size(),
                                        option.rect.adjusted(margin, 0, -margin, 0));
        tick.state &= ~QStyle::State_HasFocus;
        tick.state |= option.checkState == Qt::Checked         ? QStyle::State_On
                      : option.checkState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                                  : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, painter, widget);
    } else if (!option.text.isEmpty()) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
        const QFontMetrics &metrics = option.fontMetrics;
        QString shown = option.text;
        int width = metrics.horizontalAdvance(shown);
        if (width > area.width()) {
            shown = metrics.elidedText(shown, option.textElideMode, area.width());
            width = metrics.horizontalAdvance(shown);
        }
        int x = area.left();
        if (option.displayAlignment & Qt::AlignRight)
            x = area.right() + 1 - width;
        else if (option.displayAlignment & Qt::AlignHCenter)
            x = area.left() + (area.width() - width) / 2;
        int y = area.top() + (area.height() - metrics.height()) / 2;
        if (option.displayAlignment & Qt::AlignTop)
            y = area.top();
        else if (option.displayAlignment & Qt::AlignBottom)
            y = area.bottom() + 1 - metrics.height();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QPoint(x, y + metrics.ascent()), shown);
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
    return true;
}

}  // namespace platform::controls
