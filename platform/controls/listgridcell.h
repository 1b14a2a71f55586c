#pragma once
// How the list grid paints a cell of plain text: the style's item panel (selection), the text on
// one line in the cell's alignment, elided when it does not fit, and the focus frame, as the
// style's own item painting shows them. That painting lays each cell's text out three times (to
// size it, to place it, to draw it): a page of a few hundred cells took milliseconds, on every
// first page of a list and on every scroll. Here a text is laid out once, when first painted, and
// kept a while for the next pages and lists, which show many of the same texts again.
class QPainter;
class QStyleOptionViewItem;

namespace platform::controls {

// Paints the cell `option` describes (already filled from the model). False, painting nothing,
// for a cell that is not plain text (a check box, an icon, several lines, an open editor): the
// style paints those.
bool paintTextCell(QPainter *painter, const QStyleOptionViewItem &option);

}  // namespace platform::controls
