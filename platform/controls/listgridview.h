#pragma once
// The table inside the list grid: one line per group or record, rows selected whole. Group
// lines are painted across the whole row (an arrow for expanded or collapsed, then the group's
// text, indented by its level); a click on the arrow or a double click on the line opens or
// closes the group. A double click on a record line is the grid's DblClick.
//
// A list still being read grows below the page by a block at a time: rows appended under a full
// page change the scroll range only, so the view then lays out its scroll bars and leaves the
// page as painted (a million rows would otherwise repaint the unchanged page at every block).
// Those rows wait in the model until the table needs them (see ListGridModel::mayWait): a
// scroll, a key, a resize of the page; until then the table's row header does not grow by a
// section per row at every block.
#include <QHash>
#include <functional>
#include <QHeaderView>
#include <QTableView>

namespace platform::controls {

class ListGridModel;

// The grid's column header. Every list bound makes its sections afresh and the view asks their
// sizes again, each measured by laying its caption out in the header's font: the same few
// captions, list after list, header click after header click, window after window. A caption's
// size is kept, by its text and the header's font, for every header of the style.
class ListGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ListGridHeader(QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    void groundLikeSections();

    mutable QFont keyFont_;
    mutable QString fontKey_;
};

class ListGridView : public QTableView {
    Q_OBJECT
public:
    // Indent of a group line per level, in pixels; the arrow sits in the last one.
    static constexpr int GroupIndent = 16;

    explicit ListGridView(QWidget *parent = nullptr);

    bool isGroupLine(int line) const;

    void setModel(QAbstractItemModel *model) override;
    void doItemsLayout() override;
    void reset() override;
    // A cell editor is open.
    bool editing() const { return state() == EditingState; }
    // Lays the table out now if a layout is pending (see ListGrid::layOutPage).
    void layOutNow();
    // A column's width set by the program: the table is laid out again with the next layout,
    // as for a new list, instead of by the timer the table starts for a width the user drags
    // (which fires after the page is painted and paints it again whole).
    void resizeColumnFromCode(int column, int pixels);
    // Right after a reset, until the next layout: the whole page is laid out and painted anew
    // then, so the cells a change of the current cell would repaint are none (see visualRect).
    void beginFreshPage() { freshPage_ = true; }
    void endFreshPage() { freshPage_ = false; }
    QRect visualRect(const QModelIndex &index) const override;
    // Whether the grid's cells are edited (its AllowEdit). A list's Home and End go to its
    // first and last line, as Ctrl+Home and Ctrl+End do; an edited grid keeps them moving along
    // the row's cells.
    std::function<bool()> cellsEditable;

Q_SIGNALS:
    void groupToggled(int line);
    void recordDoubleClicked(int line);
    void focusEntered(Qt::FocusReason reason);
    void focusLeft(Qt::FocusReason reason);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    bool event(QEvent *event) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintGridLines(QPainter &painter, const QRegion &region);
    void paintGroupLine(QPainter &painter, int line);
    // The last line the page shows, whether or not the table knows it yet (-1: no line height).
    int lastLineOnPage() const;
    // Whether lines appended from `firstLine` on may wait in the model (below a full page).
    bool linesMayWait(int firstLine) const;
    // The model tells the table of its waiting lines.
    void takeWaitingLines();
    ListGridModel *gridModel_ = nullptr;
    // What waits for the next layout: nothing, only rows appended below a full page, or
    // anything else (which lays out and repaints the page as the table always does).
    enum class Pending { Nothing, RowsBelowPage, Other };
    Pending pending_ = Pending::Other;
    int rowsBelowPage_ = 0;   // rows appended below the full page since the last layout
    bool freshPage_ = false;
};

}  // namespace platform::controls
