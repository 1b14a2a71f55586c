#pragma once
// How a line grid's cells are drawn.
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace platform::linegrids {

// A plain cell (no selection, no focus, no check box or icon: the grid's own editor stands over
// the current cell) is drawn as the base style draws it - its background, then its text on the
// view's colours, inside the style's margins, aligned as the view says - but with each text's
// glyphs laid out once and kept. The base style lays out every cell's text anew at every paint,
// which made drawing the grid the dearest part of entering a line. Any other cell, and a text
// wider than its cell (wrapped or elided), is left to the base style.
class DesenCelule : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const QStaticText &textPregatit(const QString &text) const;

    mutable QHash<QString, QStaticText> texte_;
    mutable QFont font_;
};

}  // namespace platform::linegrids
