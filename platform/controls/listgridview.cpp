#include "platform/controls/listgridview.h"

#include "platform/controls/listgridmodel.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace platform::controls {

ListGridHeader::ListGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
    groundLikeSections();
}

// The style paints the header past its last column in the window's colour, which on the dark
// forms is black: a black block at the right end of a white grid's header. That part takes the
// sections' own colour, whatever palette the header is given or inherits later.
void ListGridHeader::groundLikeSections() {
    QPalette p = palette();
    bool changed = false;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (p.brush(group, QPalette::Window) != p.brush(group, QPalette::Button)) {
            p.setBrush(group, QPalette::Window, p.brush(group, QPalette::Button));
            changed = true;
        }
    }
    if (changed)
        setPalette(p);
}

void ListGridHeader::changeEvent(QEvent *event) {
    QHeaderView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        groundLikeSections();
}

namespace {

// The captions measured, for every grid header: a list window opened anew makes a new header,
// which would measure the same captions in the same font again at its first list.
struct MasuriAntet {
    QHash<QString, QSize> sizes;
    const QStyle *style = nullptr;
};

MasuriAntet &masuriAntet() {
    static MasuriAntet masuri;
    return masuri;
}

}  // namespace

QSize ListGridHeader::sectionSizeFromContents(int logicalIndex) const {
    const QAbstractItemModel *m = model();
    // A caption with a font or a picture of its own is measured as it is.
    if (!m || m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid() ||
        m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // Kept by the header's font, whether it shows sort marks (it measures room for one in every
    // section then) and the caption, for the style they were measured in. (Told of a new font,
    // the header's viewport hears it before the header does, and has the sizes asked again at
    // once: the font is part of the key.)
    MasuriAntet &masuri = masuriAntet();
    if (masuri.sizes.size() >= 4096 || style() != masuri.style) {
        masuri.sizes.clear();
        masuri.style = style();
    }
    // The font's key spells out its every property, longer to build than the size it finds: it
    // is built again only for another font.
    if (font() != keyFont_ || fontKey_.isEmpty()) {
        keyFont_ = font();
        fontKey_ = keyFont_.key();
    }
    const QString key = fontKey_ + QChar(0x1f) + QLatin1Char(isSortIndicatorShown() ? '1' : '0') +
                        m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const auto kept = masuri.sizes.constFind(key);
    if (kept != masuri.sizes.constEnd())
        return *kept;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    masuri.sizes.insert(key, size);
    return size;
}

ListGridView::ListGridView(QWidget *parent) : QTableView(parent) {
    setHorizontalHeader(new ListGridHeader(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);   // Tab belongs to the screens' key handling
    setWordWrap(false);
    setAlternatingRowColors(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragEnabled(false);
    // The table's own grid lines are drawn with a pen, which the raster engine draws a pixel at a
    // time and, on a line longer than a few dozen pixels, shares out to the GUI's thread pool,
    // waiting for its threads: two such waits per row and per column at every page painted, on
    // a busy computer each as long as the scheduler makes it. The view draws the same lines as
    // filled rectangles instead (paintGridLines); the table keeps its grid, so the cells keep
    // their place and size.
    setGridStyle(Qt::NoPen);
    // Every line has the same height, so the view never measures a row (a million rows
    // scroll as fast as ten).
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(0);
}

void ListGridView::setModel(QAbstractItemModel *model) {
    pending_ = Pending::Other;
    if (gridModel_)
        gridModel_->mayWait = nullptr;
    QTableView::setModel(model);
    gridModel_ = qobject_cast<ListGridModel *>(model);
    if (gridModel_) {
        gridModel_->mayWait = [this](int firstLine) { return linesMayWait(firstLine); };
        // Waiting lines grow the scroll range only, as rows appended below the page do.
        connect(gridModel_, &ListGridModel::linesWaiting, this, [this](int count) {
            if (pending_ != Pending::Other) {
                pending_ = Pending::RowsBelowPage;
                rowsBelowPage_ += count;
            }
            scheduleDelayedItemsLayout();
        });
    }
    if (!model)
        return;
    // Whatever else the model does re-lays the page out as usual.
    const auto other = [this] { pending_ = Pending::Other; };
    connect(model, &QAbstractItemModel::layoutChanged, this, other);
    connect(model, &QAbstractItemModel::rowsRemoved, this, other);
    connect(model, &QAbstractItemModel::rowsMoved, this, other);
    connect(model, &QAbstractItemModel::columnsInserted, this, other);
    connect(model, &QAbstractItemModel::columnsRemoved, this, other);
    connect(model, &QAbstractItemModel::columnsMoved, this, other);
}

QModelIndex ListGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    if ((cursorAction == MoveHome || cursorAction == MoveEnd) && !(cellsEditable && cellsEditable())) {
        // A list's row is selected whole: the first or last row is reached in the column the
        // user is in, so a wide list (the payroll's) is not scrolled away from its names.
        const QModelIndex to = QTableView::moveCursor(cursorAction, modifiers | Qt::ControlModifier);
        const QModelIndex from = currentIndex();
        if (to.isValid() && from.isValid() && !isColumnHidden(from.column()))
            return to.siblingAtColumn(from.column());
        return to;
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void ListGridView::reset() {
    pending_ = Pending::Other;
    rowsBelowPage_ = 0;
    QTableView::reset();
}

bool ListGridView::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        takeWaitingLines();   // keys move to lines the table must know (End, Page Down)
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        pending_ = Pending::Other;
        break;
    default:
        break;
    }
    return QTableView::event(event);
}

int ListGridView::lastLineOnPage() const {
    // Every line has the same height, so the last line on the page is found by arithmetic:
    // rowAt would have the header recompute the positions of all its rows, at every block of a
    // long list.
    const int lineHeight = verticalHeader()->defaultSectionSize();
    return lineHeight > 0 ? (verticalHeader()->offset() + viewport()->height() - 1) / lineHeight : -1;
}

bool ListGridView::linesMayWait(int firstLine) const {
    // The range grows by arithmetic only scrolling a line at a time, and a shown row header
    // numbers every line.
    if (!isVisible() || verticalScrollMode() != ScrollPerItem || !verticalHeader()->isHidden())
        return false;
    const int last = lastLineOnPage();
    return last >= 0 && last < firstLine;
}

void ListGridView::takeWaitingLines() {
    if (gridModel_)
        gridModel_->announceWaiting();
}

void ListGridView::scrollContentsBy(int dx, int dy) {
    if (dy != 0)
        takeWaitingLines();   // the page may move onto them
    QTableView::scrollContentsBy(dx, dy);
}

bool ListGridView::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::Resize)
        takeWaitingLines();   // a taller page may reach them
    return QTableView::viewportEvent(event);
}

void ListGridView::rowsInserted(const QModelIndex &parent, int start, int end) {
    QTableView::rowsInserted(parent, start, end);
    // The row count the table already knows includes the new rows: a page whose last line
    // is still a row from before was full before them, so nothing on it changes.
    const int lastOnPage = lastLineOnPage();
    const bool belowFullPage = !parent.isValid() && model() && end == model()->rowCount() - 1 && lastOnPage >= 0 &&
                               lastOnPage < start;
    if (!belowFullPage) {
        pending_ = Pending::Other;
    } else if (pending_ != Pending::Other) {
        pending_ = Pending::RowsBelowPage;
        // Waiting lines announced now were counted when they came (in the range, or in the
        // rows the next layout adds to it).
        if (!gridModel_ || !gridModel_->announcing())
            rowsBelowPage_ += end - start + 1;
    }
}

void ListGridView::doItemsLayout() {
    const Pending pending = pending_;
    const int added = rowsBelowPage_;
    pending_ = Pending::Nothing;
    rowsBelowPage_ = 0;
    if (pending == Pending::RowsBelowPage && verticalScrollMode() == ScrollPerItem) {
        // The lines that fit at the end of the list are the same, so the range grows by the
        // rows added. The table's own layout would also move the header to the first line
        // shown, having it recompute the positions of all its rows (a million, late in a
        // long list) at every block.
        verticalScrollBar()->setMaximum(verticalScrollBar()->maximum() + added);
        return;
    }
    if (pending == Pending::RowsBelowPage) {
        updateGeometries();   // the scroll range
        return;
    }
    QTableView::doItemsLayout();
}

void ListGridView::layOutNow() { executeDelayedItemsLayout(); }

QRect ListGridView::visualRect(const QModelIndex &index) const {
    // The table lays itself out before it answers, and a list just bound is laid out again
    // once the window has set its columns: the first row made current would cost a layout
    // of its own, only to repaint a cell of the page the next layout paints whole.
    if (freshPage_)
        return {};
    return QTableView::visualRect(index);
}

void ListGridView::resizeColumnFromCode(int column, int pixels) {
    QHeaderView *header = horizontalHeader();
    if (header->sectionSize(column) == pixels)
        return;
    {
        const QSignalBlocker quiet(header);
        header->resizeSection(column, pixels);
    }
    pending_ = Pending::Other;
    scheduleDelayedItemsLayout();
}

void ListGridView::updateGeometries() {
    rowsBelowPage_ = 0;   // the range is laid out from the rows the table has now
    QTableView::updateGeometries();
    // ... and the lines still waiting, below the page (they wait only scrolling by lines).
    if (gridModel_ && gridModel_->waitingLines() > 0 && verticalScrollMode() == ScrollPerItem)
        verticalScrollBar()->setMaximum(verticalScrollBar()->maximum() + gridModel_->waitingLines());
}

bool ListGridView::isGroupLine(int line) const {
    return model() && line >= 0 && model()->index(line, 0).data(ListGridModel::GroupLevelRole).isValid();
}

void ListGridView::paintEvent(QPaintEvent *event) {
    QTableView::paintEvent(event);
    if (!model() || model()->rowCount() == 0)
        return;
    {
        QPainter grid(viewport());
        paintGridLines(grid, event->region());
    }
    const int first = rowAt(0);
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = model()->rowCount() - 1;
    if (first < 0)
        return;
    QPainter painter(viewport());
    for (int line = first; line <= last; ++line) {
        if (isGroupLine(line))
            paintGroupLine(painter, line);
    }
}

// The lines the table draws with its grid: under each row and right of each column, as far as
// the last row and column reach inside the area to paint, in the style's grid colour.
void ListGridView::paintGridLines(QPainter &painter, const QRegion &region) {
    const QHeaderView *columns = horizontalHeader();
    const QHeaderView *rows = verticalHeader();
    if (!showGrid() || columns->count() == 0 || rows->count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rightToLeft = isRightToLeft();
    const int lastX = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    const int lastY = rows->length() - rows->offset() - 1;
    for (QRect area : region) {
        area.setBottom(std::min(area.bottom(), lastY));
        if (rightToLeft)
            area.setLeft(std::max(area.left(), viewport()->width() - lastX));
        else
            area.setRight(std::min(area.right(), lastX));
        if (!area.isValid())
            continue;
        int left = columns->visualIndexAt(area.left());
        int right = columns->visualIndexAt(area.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns->count() - 1;
        int bottom = rows->visualIndexAt(area.bottom());
        if (bottom == -1)
            bottom = rows->count() - 1;
        const int top = rows->visualIndexAt(area.top());
        if (top == -1 || top > bottom)
            continue;
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = rows->logicalIndex(visual);
            if (rows->isSectionHidden(row))
                continue;
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            painter.fillRect(QRect(QPoint(area.left(), y), QPoint(area.right(), y)), color);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column))
                continue;
            int x = columnViewportPosition(column);
            if (!rightToLeft)
                x += columnWidth(column) - 1;
            painter.fillRect(QRect(QPoint(x, area.top()), QPoint(x, area.bottom())), color);
        }
    }
}

void ListGridView::paintGroupLine(QPainter &painter, int line) {
    const QModelIndex index = model()->index(line, 0);
    const int level = index.data(ListGridModel::GroupLevelRole).toInt();
    const bool expanded = index.data(ListGridModel::GroupExpandedRole).toBool();
    // Over the columns only, as far as an ordinary row's cells reach: the view repaints a row
    // whose selection or focus changes cell by cell, so a band drawn past the last column
    // would stay painted there (a strip of highlight left behind after Down).
    const int right = std::min(viewport()->width(), horizontalHeader()->length() - horizontalOffset());
    const QRect row(0, rowViewportPosition(line), std::max(0, right), rowHeight(line));
    const bool selected = selectionModel() && selectionModel()->isRowSelected(line, QModelIndex());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    painter.fillRect(row, palette().color(group, selected ? QPalette::Highlight : QPalette::Button));
    const QColor ink = palette().color(group, selected ? QPalette::HighlightedText : QPalette::ButtonText);

    // The arrow: pointing right while closed, down while open.
    const QPointF c(level * GroupIndent + GroupIndent / 2.0, row.center().y() + 0.5);
    const double s = 4;
    QPainterPath arrow;
    if (expanded) {
        arrow.moveTo(c.x() - s, c.y() - s / 2);
        arrow.lineTo(c.x() + s, c.y() - s / 2);
        arrow.lineTo(c.x(), c.y() + s / 2);
    } else {
        arrow.moveTo(c.x() - s / 2, c.y() - s);
        arrow.lineTo(c.x() - s / 2, c.y() + s);
        arrow.lineTo(c.x() + s / 2, c.y());
    }
    arrow.closeSubpath();
    painter.fillPath(arrow, ink);

    painter.setPen(ink);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QRect text = row.adjusted((level + 1) * GroupIndent + 2, 0, -4, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(index.data(ListGridModel::GroupTextRole).toString(),
                                                      Qt::ElideRight, text.width()));
}

void ListGridView::mousePressEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    const int line = rowAt(pos.y());
    QTableView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isGroupLine(line))
        return;
    const int level = model()->index(line, 0).data(ListGridModel::GroupLevelRole).toInt();
    if (pos.x() >= level * GroupIndent && pos.x() < (level + 1) * GroupIndent)
        Q_EMIT groupToggled(line);
}

void ListGridView::mouseDoubleClickEvent(QMouseEvent *event) {
    const int line = rowAt(event->position().toPoint().y());
    if (event->button() == Qt::LeftButton && isGroupLine(line)) {
        event->accept();
        Q_EMIT groupToggled(line);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && line >= 0)
        Q_EMIT recordDoubleClicked(line);
}

void ListGridView::focusInEvent(QFocusEvent *event) {
    QTableView::focusInEvent(event);
    Q_EMIT focusEntered(event->reason());
}

void ListGridView::focusOutEvent(QFocusEvent *event) {
    QTableView::focusOutEvent(event);
    Q_EMIT focusLeft(event->reason());
}

}  // namespace platform::controls
