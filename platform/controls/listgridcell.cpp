#include "platform/controls/listgridcell.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtMath>

namespace platform::controls {

namespace {

// The cell texts painted lately, laid out once in their font: a text is shaped once to be both
// measured and drawn (measuring it and drawing it shaped it twice, most of a page's paint), and a
// text met again (a journal's code, a currency, a date, a page painted again) not at all. Grids
// paint on the GUI thread only.
class LaidOutTexts {
public:
    const QStaticText &of(const QString &text, const QFont &font)
    {
        if (font != font_ || texts_.size() >= kKept) {
            texts_.clear();
            font_ = font;
        }
        auto it = texts_.find(text);
        if (it == texts_.end()) {
            QStaticText laid(text);
            laid.setTextFormat(Qt::PlainText);
            laid.prepare(QTransform(), font);
            it = texts_.insert(text, laid);
        }
        return *it;
    }

private:
    static constexpr qsizetype kKept = 4096;   // a few pages of every list shown
    QFont font_;
    QHash<QString, QStaticText> texts_;
};

// Never destroyed: laid-out texts hold the fonts' engines, which the application frees before
// static objects go.
LaidOutTexts &laidOutTexts()
{
    static auto *texts = new LaidOutTexts;
    return *texts;
}

}  // namespace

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
    // The text is elided to its cell's width: only a row lower than the font lets it out (a
    // tick box keeps its style's size).
    if (tickOnly || option.fontMetrics.height() > option.rect.height())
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
        const QStaticText &laid = laidOutTexts().of(option.text, option.font);
        QString shown;
        // Placed as the style places a line of text: at its exact width, not a rounded one
        // (a number on the right stood up to a pixel apart from the style's).
        qreal width = laid.size().width();
        const bool elided = qCeil(width) > area.width();
        if (elided) {
            shown = metrics.elidedText(option.text, option.textElideMode, area.width());
            width = metrics.horizontalAdvance(shown);
        }
        qreal x = area.left();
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
        if (!elided)
            painter->drawStaticText(QPointF(x, y), laid);
        else
            painter->drawText(QPointF(x, y + metrics.ascent()), shown);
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
