#pragma once
// The cell editor of a plain item grid (an outside window's table, not a list grid): the arrow
// keys go from cell to cell, keeping what was typed as a click elsewhere would, instead of moving
// the caret or stepping a number inside the cell; Tab leaves the grid for the window's next
// control when the grid is not moved by Tab. Termina ends an edit from code (a button pressed by
// its accelerator while a cell is being typed), keeping what was typed. A plain text cell is
// painted in one pass, as the list grid paints it (listgridcell.h).
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace platform::controls {

class EditareSageti : public QStyledItemDelegate {
public:
    // Becomes the view's item delegate.
    explicit EditareSageti(QAbstractItemView *view);

    void Termina();

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *view_;
};

}  // namespace platform::controls
