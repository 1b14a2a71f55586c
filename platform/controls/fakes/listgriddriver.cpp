/*
 * Turns calls with 1-based rows and columns into events on a grid's widgets, and reads the grid
 * back as text. The public calls that click or drag first go through ensureShown, which shows the
 * window and applies a pending order; key applies the order alone. The reading methods ask the
 * grid for its texts and neither show the window nor apply an order.
 */
#include "platform/controls/fakes/listgriddriver.h"

#include "platform/controls/listgrid.h"
#include "platform/controls/listgridgroupbox.h"
#include "platform/controls/listgridmodel.h"
#include "platform/controls/listgridview.h"
#include "platform/forms/fakes/inputdriver.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <memory>

namespace platform::controls {

void ListGridDriver::ensureShown() {
    QWidget *window = grid_.window();
    if (!window->isVisible()) {
        window->show();
        // The result is dropped: a window not exposed in time does not stop the driver.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(window);
    }
    grid_.applyPendingOrder();
}

void ListGridDriver::clickHeader(int column) {
    ensureShown();
    QHeaderView *header = grid_.view()->horizontalHeader();
    const int section = column - 1;
    // The position is looked up by logical section, so moved columns and scrolling are allowed
    // for: a section at 200, 80 wide, is clicked at x 240.
    const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
}

void ListGridDriver::clickGroup(int group) {
    ensureShown();
    ListGridGroupBox *box = grid_.groupByBox();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->chipRect(group - 1).center());
}

void ListGridDriver::dragHeaderToGroupBox(int column) {
    ensureShown();
    ListGridGroupBox *box = grid_.groupByBox();
    // Owned here and only borrowed by both events, so it must outlive the drop.
    std::unique_ptr<QMimeData> data(ListGridGroupBox::columnDrag(quintptr(&grid_), column));
    const QPointF at = box->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    // A box that refuses the enter would get no drop from a real drag either.
    if (!enter.isAccepted())
        return;
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
}

namespace {
// A row still waiting below the page is one the user could scroll to and click.
void knowAllRows(QTableView &view) {
    if (auto *model = qobject_cast<ListGridModel *>(view.model()))
        model->announceWaiting();
}
}  // namespace

// Does not show the window itself; select does so before calling.
void ListGridDriver::clickRow(int row, Qt::KeyboardModifiers modifiers) {
    QTableView *view = grid_.view();
    knowAllRows(*view);
    // Uses the column at the viewport's left edge, since the first model column may be hidden or
    // moved away.
    const QModelIndex index = view->model()->index(row - 1, view->horizontalHeader()->logicalIndexAt(0));
    view->scrollTo(index);
    // Taken after scrollTo, because the rectangle is in viewport coordinates.
    const QRect rect = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, QPoint(rect.center().x(), rect.center().y()));
}

void ListGridDriver::doubleClickRow(int row) {
    ensureShown();
    QTableView *view = grid_.view();
    knowAllRows(*view);
    const QModelIndex index = view->model()->index(row - 1, view->horizontalHeader()->logicalIndexAt(0));
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    // Right of a group row's arrow, so a group row is opened or closed by the double click alone.
    const QPoint at(std::max(rect.center().x(), 3 * ListGridView::GroupIndent), rect.center().y());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void ListGridDriver::key(int KeyCode, int Shift) {
    grid_.applyPendingOrder();
    forms::sendKey(grid_.view(), KeyCode, Shift);
}

void ListGridDriver::select(const QList<int> &rows) {
    ensureShown();
    bool first = true;
    for (int row : rows) {
        // The plain click replaces any earlier selection and the Ctrl+clicks add to it; an empty
        // list leaves the selection as it was.
        clickRow(row, first ? Qt::NoModifier : Qt::ControlModifier);
        first = false;
    }
}

QStringList ListGridDriver::rowsAsShown() const {
    QStringList rows;
    for (int row = 1; row <= grid_.RowCount(); ++row) {
        if (grid_.IsGroupRow(row)) {
            // The row is 1-based here and 0-based in the model; level 2 puts four blanks before
            // the plus.
            const int level = grid_.view()->model()->index(row - 1, 0).data(ListGridModel::GroupLevelRole).toInt();
            rows << QString(2 * level, QLatin1Char(' ')) + QStringLiteral("+ ") + grid_.CellText(row, 1);
            continue;
        }
        QStringList cells;
        for (const ListGridColumn &c : grid_.Columns()) {
            if (c.Visible())
                cells << grid_.CellText(row, c.Index());
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

QStringList ListGridDriver::columnAsShown(int column) const {
    QStringList cells;
    for (int row = 1; row <= grid_.RowCount(); ++row) {
        // Group rows leave no gap: with a group in row 1 and records in rows 2 and 3, the list has
        // entries 0 and 1.
        if (!grid_.IsGroupRow(row))
            cells << grid_.CellText(row, column);
    }
    return cells;
}

QString ListGridDriver::cell(int row, int column) const { return grid_.CellText(row, column); }

}  // namespace platform::controls
