/*
 * Presents a table widget as one grid in which the fixed row and column count as cells. The fixed
 * row is kept in the horizontal header, the fixed column in the vertical header and their meeting
 * cell in corner_, so grid coordinates are reduced by fixedRows_ and fixedCols_ before they reach
 * Qt. widths_ and alignments_ hold one entry per grid column; setCols keeps them in step with the
 * column count and applies them again. A change of current cell comes back through
 * onCurrentCellChanged, which resets the selection's far corner and raises RowColChange.
 */
#include "platform/controls/flexgrid.h"

#include "platform/db/recordset.h"
#include "platform/forms/twips.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"

#include <QEvent>
#include <QHeaderView>
#include <QVector>
#include <algorithm>

namespace platform::controls {

namespace {

// Invalid and null values become an empty text; floating-point numbers and dates get their own
// formats, and the rest take Qt's conversion.
QString cellText(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return os::cstrVB(value.toDouble());
    case QMetaType::QDate:
        return os::formatDate(value.toDate(), QStringLiteral("dd/mm/yyyy"));
    case QMetaType::QDateTime:
        return os::formatDate(value.toDateTime(), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    default:
        return value.toString();
    }
}

// Room around a caption when FormatString sizes a column to it.
constexpr int CaptionPaddingPx = 10;

}  // namespace

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent), ControlEvents<FlexGrid>(this) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        // Qt raises a nonzero section size to the style's minimum, which would widen columns set
        // narrower than that.
        header->setMinimumSectionSize(0);
    }
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(SelectieLibera);
    // Two fixed rows/columns at most in the system's use; the grid starts as 2 x 2 with one of each.
    setRows(2);
    setCols(2);
    // Connected after the first sizing, so that sizing cannot raise RowColChange.
    connect(this, &QTableWidget::currentCellChanged, this, &FlexGrid::onCurrentCellChanged);
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const { return rowCount() + fixedRows_; }

void FlexGrid::setRows(int rows) {
    // With one fixed row, 5 rows make 4 data rows; a count below the fixed rows makes none.
    const int data = std::max(0, rows - fixedRows_);
    const int before = rowCount();
    setRowCount(data);
    // Without a header item Qt would show the row's number, so each new row gets a blank one.
    for (int r = before; r < data; ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    // A far corner that fell off the end goes back to the current row.
    if (rowSel_ >= Rows())
        rowSel_ = Row();
}

int FlexGrid::Cols() const { return columnCount() + fixedCols_; }

void FlexGrid::setCols(int cols) {
    cols = std::max(cols, fixedCols_);
    const int before = columnCount();
    setColumnCount(cols - fixedCols_);
    for (int c = before; c < cols - fixedCols_; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    // A negative width means not set, so applyWidth leaves such a column at Qt's own width.
    while (widths_.size() < cols)
        widths_.append(-1);
    while (alignments_.size() < cols)
        alignments_.append(General);
    // Shrinking forgets the settings of the dropped columns; if they come back, they start unset.
    widths_.resize(cols);
    alignments_.resize(cols);
    for (int c = 0; c < cols; ++c) {
        applyWidth(c);
        applyAlignment(c);
    }
    if (colSel_ >= Cols())
        colSel_ = Col();
}

void FlexGrid::setFixedRows(int rows) {
    rows = std::clamp(rows, 0, 1);
    if (rows == fixedRows_)
        return;
    // The cells keep their places in the grid: only which of them are fixed changes.
    const int totalRows = std::max(Rows(), rows);
    const int totalCols = Cols();
    QVector<QStringList> cells(totalRows);
    // The texts must be read before fixedRows_ changes, since TextMatrix finds its cells by it.
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < totalCols; ++c)
            cells[r].append(TextMatrix(r, c));
    fixedRows_ = rows;
    horizontalHeader()->setVisible(fixedRows_ > 0);
    // Dropping the data rows lets setRows build them afresh. Going from one fixed row to none with
    // 3 rows, the data rows go from 2 to 3, and the text of row 0 moves from the header to the
    // first data row.
    setRowCount(0);
    setRows(totalRows);
    for (int r = 0; r < totalRows; ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            setTextMatrix(r, c, cells[r][c]);
}

void FlexGrid::setFixedCols(int cols) {
    cols = std::clamp(cols, 0, 1);
    if (cols == fixedCols_)
        return;
    const int totalRows = Rows();
    const int totalCols = std::max(Cols(), cols);
    QVector<QStringList> cells(totalRows);
    for (int r = 0; r < totalRows; ++r)
        for (int c = 0; c < Cols(); ++c)
            cells[r].append(TextMatrix(r, c));
    fixedCols_ = cols;
    verticalHeader()->setVisible(fixedCols_ > 0);
    // Qt's counts are zeroed directly, not through setCols, so widths_ and alignments_ keep their
    // entries and setCols applies them to the same grid columns in their new places.
    setColumnCount(0);
    setRowCount(0);
    setRows(totalRows);
    setCols(totalCols);
    for (int r = 0; r < totalRows; ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            setTextMatrix(r, c, cells[r][c]);
}

void FlexGrid::checkCell(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw Eroare(err::ArgumentGresit, QStringLiteral("Rand sau coloana in afara grilei"), Name());
}

// With one fixed row and column, (0, 2) is horizontal header item 1, (2, 0) is vertical header
// item 1 and (2, 3) is table item (1, 2). The corner (0, 0) has no item, so callers deal with it
// before coming here.
const QTableWidgetItem *FlexGrid::cellItem(int row, int col) const {
    if (row < fixedRows_)
        return horizontalHeaderItem(col - fixedCols_);
    if (col < fixedCols_)
        return verticalHeaderItem(row - fixedRows_);
    return item(row - fixedRows_, col - fixedCols_);
}

QTableWidgetItem *FlexGrid::cellItem(int row, int col, bool create) {
    // Goes through the const overload so that the mapping from grid to Qt coordinates is written
    // once.
    QTableWidgetItem *found = const_cast<QTableWidgetItem *>(std::as_const(*this).cellItem(row, col));
    if (found || !create)
        return found;
    auto *made = new QTableWidgetItem;
    if (row < fixedRows_)
        setHorizontalHeaderItem(col - fixedCols_, made);
    else if (col < fixedCols_)
        setVerticalHeaderItem(row - fixedRows_, made);
    else
        setItem(row - fixedRows_, col - fixedCols_, made);
    // applyAlignment passes over cells without an item, so a new item has to pick up its column's
    // alignment here.
    made->setTextAlignment(qtAlignment(alignments_.value(col, General)));
    return made;
}

QString FlexGrid::TextMatrix(int row, int col) const {
    checkCell(row, col);
    if (row < fixedRows_ && col < fixedCols_)
        return corner_;
    const QTableWidgetItem *cell = cellItem(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text) {
    checkCell(row, col);
    if (row < fixedRows_ && col < fixedCols_) {
        corner_ = text;
        return;
    }
    cellItem(row, col, true)->setText(text);
}

double FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= Cols())
        throw Eroare(err::ArgumentGresit, QStringLiteral("Coloana in afara grilei"), Name());
    // Answering from the stored twips avoids pixel rounding: at 15 twips a pixel, 100 could not be
    // read back exactly from the screen width.
    const double stored = widths_.value(col, -1);
    if (stored >= 0)
        return stored;
    const int px = col < fixedCols_ ? verticalHeader()->width() : columnWidth(col - fixedCols_);
    return forms::pixelsToTwipsX(px);
}

void FlexGrid::setColWidth(int col, double twips) {
    if (col < 0 || col >= Cols())
        throw Eroare(err::ArgumentGresit, QStringLiteral("Coloana in afara grilei"), Name());
    // Negative widths become 0, which hides the column, because a negative entry is the mark for
    // not set.
    widths_[col] = std::max(0.0, twips);
    applyWidth(col);
}

void FlexGrid::applyWidth(int col) {
    const double twips = widths_.value(col, -1);
    if (twips < 0)
        return;
    const int px = forms::twipsToPixelsX(twips);
    if (col < fixedCols_) {
        verticalHeader()->setVisible(px > 0);
        verticalHeader()->setFixedWidth(px);
        return;
    }
    // The column is hidden, not removed, so its items stay readable. A width that converts to no
    // pixels hides it too.
    setColumnHidden(col - fixedCols_, px <= 0);
    if (px > 0)
        setColumnWidth(col - fixedCols_, px);
}

int FlexGrid::ColAlignment(int col) const { return alignments_.value(col, General); }

void FlexGrid::setColAlignment(int col, int alignment) {
    if (col < 0 || col >= Cols())
        throw Eroare(err::ArgumentGresit, QStringLiteral("Coloana in afara grilei"), Name());
    alignments_[col] = alignment;
    applyAlignment(col);
}

// Only the horizontal part of the value counts, as texts are centred vertically in every case: 7
// gives right, 4 centre, and 9 or a value out of range left.
Qt::Alignment FlexGrid::qtAlignment(int alignment) {
    Qt::Alignment h = Qt::AlignLeft;
    if (alignment >= CentruSus && alignment <= CentruJos)
        h = Qt::AlignHCenter;
    else if (alignment >= DreaptaSus && alignment <= DreaptaJos)
        h = Qt::AlignRight;
    return h | Qt::AlignVCenter;
}

void FlexGrid::applyAlignment(int col) {
    const Qt::Alignment a = qtAlignment(alignments_.value(col, General));
    for (int r = 0; r < Rows(); ++r) {
        if (r < fixedRows_ && col < fixedCols_)
            continue;
        if (QTableWidgetItem *cell = cellItem(r, col, false))
            cell->setTextAlignment(a);
    }
}

int FlexGrid::Row() const {
    if (currentRow() >= 0)
        return currentRow() + fixedRows_;
    // With no current cell the first data row is reported, or 0 when there are no data rows.
    return rowCount() > 0 ? fixedRows_ : 0;
}

int FlexGrid::Col() const {
    if (currentColumn() >= 0)
        return currentColumn() + fixedCols_;
    return columnCount() > 0 ? fixedCols_ : 0;
}

void FlexGrid::setRow(int row) {
    if (row < fixedRows_ || row >= Rows())
        throw Eroare(err::ArgumentGresit, QStringLiteral("Rand in afara grilei"), Name());
    // The column is kept, or the first data column is taken when there is none.
    setCurrentCell(row - fixedRows_, std::max(0, Col() - fixedCols_));
    // Set here as well because onCurrentCellChanged does not act when the cell stays the same; a
    // wider selection then still shrinks to the current cell.
    rowSel_ = row;
    colSel_ = Col();
    applySelection();
}

void FlexGrid::setCol(int col) {
    if (col < fixedCols_ || col >= Cols())
        throw Eroare(err::ArgumentGresit, QStringLiteral("Coloana in afara grilei"), Name());
    setCurrentCell(std::max(0, Row() - fixedRows_), col - fixedCols_);
    rowSel_ = Row();
    colSel_ = col;
    applySelection();
}

void FlexGrid::setRowSel(int row) {
    // Column 0 only fills the second argument. A fixed row passes this check, but applySelection
    // then leaves nothing selected.
    checkCell(row, 0);
    rowSel_ = row;
    applySelection();
}

void FlexGrid::setColSel(int col) {
    checkCell(0, col);
    colSel_ = col;
    applySelection();
}

// Redraws the selection from the current cell and the far corner, in either order: with one fixed
// row, Row 4 and RowSel 2 select data rows 1 to 3. A corner in the fixed column is moved to the
// first data column, while one in the fixed row selects nothing.
void FlexGrid::applySelection() {
    clearSelection();
    const int r1 = std::min(Row(), rowSel_) - fixedRows_;
    const int r2 = std::max(Row(), rowSel_) - fixedRows_;
    const int c1 = std::max(std::min(Col(), colSel_) - fixedCols_, 0);
    const int c2 = std::max(Col(), colSel_) - fixedCols_;
    if (r1 < 0 || r2 < 0 || c2 < 0 || r2 >= rowCount() || c2 >= columnCount())
        return;
    setRangeSelected(QTableWidgetSelectionRange(r1, c1, r2, c2), true);
}

void FlexGrid::onCurrentCellChanged(int row, int col, int previousRow, int previousCol) {
    // Qt reports -1 when there is no current cell, for example after the last rows are removed;
    // that raises no event.
    if (row < 0 || col < 0 || (row == previousRow && col == previousCol))
        return;
    rowSel_ = row + fixedRows_;
    // In whole-row mode the far corner goes to the last column. Both corners are set before the
    // signal, so its handlers read the new values.
    colSel_ = selectionMode_ == SelectieRanduri ? Cols() - 1 : col + fixedCols_;
    Q_EMIT RowColChange();
}

void FlexGrid::setFormatString(const QString &format) {
    formatString_ = format;
    // For example, "<Nume|>Suma;Luna|Ian" gives a left column Nume and a right column Suma, then
    // puts Luna in row 0 and Ian in row 1 of column 0.
    const int semicolon = format.indexOf(QLatin1Char(';'));
    const QString columnsPart = semicolon < 0 ? format : format.left(semicolon);
    const QString rowsPart = semicolon < 0 ? QString() : format.mid(semicolon + 1);

    // An empty part changes nothing, so a format starting with a semicolon sets only the row
    // labels.
    if (!columnsPart.isEmpty()) {
        const QStringList columns = columnsPart.split(QLatin1Char('|'));
        // The column count becomes exactly the number of captions, so extra columns are dropped; a
        // trailing bar adds a column with an empty caption.
        setCols(int(columns.size()));
        for (int c = 0; c < columns.size(); ++c) {
            QString caption = columns[c];
            int alignment = General;
            if (caption.startsWith(QLatin1Char('<')))
                alignment = Stanga;
            else if (caption.startsWith(QLatin1Char('^')))
                alignment = Centru;
            else if (caption.startsWith(QLatin1Char('>')))
                alignment = Dreapta;
            if (alignment != General)
                caption.remove(0, 1);
            if (fixedRows_ > 0)
                setTextMatrix(0, c, caption);
            setColAlignment(c, alignment);
            // Each column as wide as its caption, trailing blanks included.
            setColWidth(c, forms::pixelsToTwipsX(fontMetrics().horizontalAdvance(caption) + CaptionPaddingPx));
        }
    }
    if (!rowsPart.isEmpty()) {
        // The first label belongs to the fixed row; the others go to the rows by position.
        const QStringList labels = rowsPart.split(QLatin1Char('|'));
        // Unlike the columns, the rows only grow here, so existing data rows are not cut off by a
        // short list of labels.
        setRows(std::max(Rows(), int(labels.size())));
        int widest = 0;
        for (int r = 0; r < labels.size(); ++r) {
            setTextMatrix(r, 0, labels[r]);
            widest = std::max(widest, fontMetrics().horizontalAdvance(labels[r]));
        }
        // The label column is as wide as its widest label: a month's name shows whole, even
        // under a header of one blank.
        const double latime = forms::pixelsToTwipsX(widest + CaptionPaddingPx);
        // Only widens, and has to follow the columns part, which sets the same column to the width
        // of its caption.
        if (Cols() > 0 && ColWidth(0) < latime)
            setColWidth(0, latime);
    }
}

void FlexGrid::setSelectionMode(int mode) {
    selectionMode_ = std::clamp(mode, 0, 2);
    // A single rectangle is the one shape that a current cell and a far corner can describe. The
    // class name is needed because the int overload hides Qt's method.
    QTableWidget::setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(selectionMode_ == SelectieRanduri    ? QAbstractItemView::SelectRows
                         : selectionMode_ == SelectieColoane ? QAbstractItemView::SelectColumns
                                                              : QAbstractItemView::SelectItems);
}

void FlexGrid::Clear() {
    corner_.clear();
    // Cells without an item are blank already, so none is made; existing items stay and keep their
    // alignment.
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c)
            if (QTableWidgetItem *cell = (r < fixedRows_ && c < fixedCols_) ? nullptr : cellItem(r, c, false))
                cell->setText(QString());
}

void FlexGrid::setDataSource(const std::shared_ptr<platform::db::Recordset> &recordset) {
    // Without a recordset, or without rows behind it, only the data rows go; the columns and
    // captions stay.
    const std::shared_ptr<db::RowStore> rows = recordset ? recordset->rows() : nullptr;
    if (!rows) {
        setRows(fixedRows_);
        return;
    }
    const int fields = rows->fieldCount();
    // Discards the old items first, so no text from the previous filling is left. With one fixed
    // row and column, 10 records of 3 fields give 11 rows and 4 columns, and the first value lands
    // in (1, 1).
    setRowCount(0);
    setRows(fixedRows_ + rows->rowCount());
    setCols(fixedCols_ + fields);
    for (int c = 0; c < fields; ++c) {
        if (fixedRows_ > 0)
            setTextMatrix(0, fixedCols_ + c, rows->column(c).name);
        for (int r = 0; r < rows->rowCount(); ++r)
            setTextMatrix(fixedRows_ + r, fixedCols_ + c, cellText(rows->value(r, c)));
    }
    if (rows->rowCount() > 0 && fields > 0) {
        // Comes after the filling, so a RowColChange handler finds the texts in place.
        setCurrentCell(0, 0);
        rowSel_ = Row();
        colSel_ = Col();
        applySelection();
    }
}

bool FlexGrid::viewportEvent(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Runs before the table handles the event, so on a press the current cell has not moved
        // yet; the table gets the event afterwards in any case.
        handleWidgetEvent(event);
        break;
    default:
        break;
    }
    return QTableWidget::viewportEvent(event);
}

}  // namespace platform::controls
