#include "platform/linegrids/desencelule.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace platform::linegrids {

namespace {

// Texts kept at most: a long session meets many products; the set starts again past this.
constexpr qsizetype TexteTinute = 4096;

}  // namespace

const QStaticText &DesenCelule::textPregatit(const QString &text) const
{
    auto it = texte_.find(text);
    if (it != texte_.end())
        return *it;
    if (texte_.size() >= TexteTinute)
        texte_.clear();
    QStaticText nou(text);
    nou.setTextFormat(Qt::PlainText);
    nou.setPerformanceHint(QStaticText::AggressiveCaching);
    nou.prepare(QTransform(), font_);
    return *texte_.insert(text, nou);
}

void DesenCelule::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool simpla = !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing)) &&
                        !(opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) &&
                        !opt.text.contains(QLatin1Char('\n'));
    if (!simpla) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QPalette::ColorGroup grup = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (grup == QPalette::Normal && !(opt.state & QStyle::State_Active))
        grup = QPalette::Inactive;
    if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);
    else if (opt.features & QStyleOptionViewItem::Alternate)
        painter->fillRect(opt.rect, opt.palette.brush(grup, QPalette::AlternateBase));
    if (opt.text.isEmpty())
        return;

    if (opt.font != font_) {
        texte_.clear();
        font_ = opt.font;
    }
    const QStyle *stil = opt.widget ? opt.widget->style() : QApplication::style();
    const int margine = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const QRect loc = opt.rect.adjusted(margine, 0, -margine, 0);
    const QStaticText &text = textPregatit(opt.text);
    if (text.size().width() > loc.width()) {
        // Wrapped or elided: the base style's own layout, over the background already drawn.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Placed as the base style's layout places its line: upright by whole pixels, across to the
    // fraction of a pixel (a number to the right ends where the style's ends).
    const QSizeF marime = text.size();
    const Qt::Alignment aliniere = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    const QRect rand = QStyle::alignedRect(opt.direction, aliniere & Qt::AlignVertical_Mask,
                                           QSize(loc.width(), int(marime.height())), loc);
    qreal x = loc.left();
    if (aliniere & Qt::AlignRight)
        x += loc.width() - marime.width();
    else if (aliniere & Qt::AlignHCenter)
        x += (loc.width() - marime.width()) / 2;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(grup, QPalette::Text));
    painter->drawStaticText(QPointF(x, rand.top()), text);
    painter->restore();
}

}  // namespace platform::linegrids
