#pragma once
// The group-by box above the list grid's headers. Empty, it shows the prompt "Trageti coloana
// pentru grupare"; a column header dragged into it groups the rows by that column. Each group
// shows as a header of its own (caption and an arrow for its order): a click on it raises the
// grid's GroupByBoxHeaderClick, dragging it out of the box ungroups.
#include <QList>
#include <QString>
#include <QWidget>

class QMimeData;

namespace platform::controls {

class ListGridGroupBox : public QWidget {
    Q_OBJECT
public:
    // What a dragged column header carries: the grid it belongs to and the column's index.
    static QMimeData *columnDrag(quintptr grid, int column);

    ListGridGroupBox(quintptr grid, QWidget *parent = nullptr);

    static QString prompt();

    struct Chip {
        QString caption;
        int order = 1;
        bool operator==(const Chip &) const = default;
    };
    void setChips(const QList<Chip> &chips);
    int chipCount() const { return int(chips_.size()); }
    // 0-based; in the box's coordinates.
    QRect chipRect(int i) const;
    int chipAt(const QPoint &pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void chipClicked(int i);         // 0-based
    void columnDropped(int column);  // 1-based
    void chipDraggedOut(int i);      // 0-based

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The column a drag carries when it comes from this box's grid, else 0.
    int droppedColumn(const QMimeData *data) const;

    quintptr grid_;
    QList<Chip> chips_;
    int pressedChip_ = -1;
    QPoint pressPos_;
};

}  // namespace platform::controls
