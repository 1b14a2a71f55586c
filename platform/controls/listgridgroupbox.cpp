/*
 * Draws the list grid's groups as a row of chips and turns mouse and drag events into signals. The
 * grid hands over the chips with setChips(), and both painting and hit testing take their places
 * from chipRect(), so what is drawn and what answers a click stay together. The box does not
 * change the groups itself: it emits a signal and shows the same chips until setChips() is called
 * again. Chips are counted from 0, but the column in a drag is counted from 1, which leaves 0 free
 * to mean "no column".
 */
#include "platform/controls/listgridgroupbox.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace platform::controls {

namespace {
const QString &mimeType() {
    static const QString type = QStringLiteral("application/x-velmora-listgrid-column");
    return type;
}
constexpr int Margin = 6;
constexpr int ArrowRoom = 18;
}  // namespace

// The payload is two decimal numbers with one space between them, so column 3 of grid 5000 travels
// as "5000 3". droppedColumn() splits on that space, and the two must change together. The caller
// takes ownership of the returned object.
QMimeData *ListGridGroupBox::columnDrag(quintptr grid, int column) {
    auto *data = new QMimeData;
    data->setData(mimeType(), QByteArray::number(grid) + ' ' + QByteArray::number(column));
    return data;
}

ListGridGroupBox::ListGridGroupBox(quintptr grid, QWidget *parent) : QWidget(parent), grid_(grid) {
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
}

QString ListGridGroupBox::prompt() { return QStringLiteral("Trageti coloana pentru grupare"); }

void ListGridGroupBox::setChips(const QList<Chip> &chips) {
    // The grid tells its groups at every binding and order: the same chips paint nothing.
    if (chips == chips_)
        return;
    // The chips must be stored before the repaint, since painting and hit testing both read
    // chips_.
    chips_ = chips;
    update();
}

// The index must be that of an existing chip, as it is not checked here. A chip is its caption
// plus 26 pixels wide: with a first caption of 40 pixels, chip 0 covers 66 from x = 6, and chip 1
// starts at 6 + 66 + 6 = 78.
QRect ListGridGroupBox::chipRect(int i) const {
    const QFontMetrics fm(font());
    const int h = fm.height() + 6;
    int x = Margin;
    for (int k = 0; k < i; ++k)
        x += fm.horizontalAdvance(chips_[k].caption) + ArrowRoom + 8 + Margin;
    // Nested groups step down a little, as in a tree.
    const int y = std::min(Margin / 2 + i * 3, std::max(0, height() - h - 1));
    // The step down stops where the chip would leave the box. With a font height of 16 and the
    // hinted height of 36, chips 0 to 3 sit at y = 3, 6, 9 and 12, and later ones stay at 13.
    return QRect(x, y, fm.horizontalAdvance(chips_[i].caption) + ArrowRoom + 8, h);
}

int ListGridGroupBox::chipAt(const QPoint &pos) const {
    for (int i = 0; i < chipCount(); ++i) {
        if (chipRect(i).contains(pos))
            return i;
    }
    return -1;
}

QSize ListGridGroupBox::sizeHint() const {
    const QFontMetrics fm(font());
    return QSize(200, fm.height() * 2 + 4);
}

void ListGridGroupBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (chips_.isEmpty()) {
        p.setPen(palette().color(QPalette::BrightText));
        p.drawText(rect().adjusted(Margin, 0, -Margin, 0), Qt::AlignLeft | Qt::AlignVCenter, prompt());
        return;
    }
    for (int i = 0; i < chipCount(); ++i) {
        const QRect r = chipRect(i);
        p.fillRect(r, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(r.adjusted(4, 0, -ArrowRoom, 0), Qt::AlignLeft | Qt::AlignVCenter, chips_[i].caption);
        // The group's order, drawn as the headers draw their sort arrow (whatever the style).
        QStyleOptionHeader arrow;
        arrow.initFrom(this);
        arrow.rect = QRect(r.right() - ArrowRoom + 2, r.top(), ArrowRoom - 4, r.height());
        arrow.sortIndicator = chips_[i].order < 0 ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, &p, this);
    }
}

void ListGridGroupBox::mousePressEvent(QMouseEvent *event) {
    event->accept();
    // Another button, or a press outside the chips, stores -1, so the move and release that follow
    // do nothing.
    pressedChip_ = event->button() == Qt::LeftButton ? chipAt(event->position().toPoint()) : -1;
    pressPos_ = event->position().toPoint();
}

void ListGridGroupBox::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    if (pressedChip_ < 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    const int chip = pressedChip_;
    // Forgotten before the drag starts, so that a release arriving later is not also taken for a
    // click. The local copy keeps the index for the signal.
    pressedChip_ = -1;
    // A group dragged out of the box and let go anywhere else is ungrouped.
    auto *drag = new QDrag(this);
    // QDrag does not start without mime data. Left empty, it makes droppedColumn() return 0, so a
    // chip is never taken for a column header.
    drag->setMimeData(new QMimeData);
    drag->exec(Qt::MoveAction);
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        Q_EMIT chipDraggedOut(chip);
}

void ListGridGroupBox::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    const int chip = pressedChip_;
    pressedChip_ = -1;
    // A click needs press and release on the same chip; sliding off it before letting go cancels
    // the click.
    if (chip >= 0 && event->button() == Qt::LeftButton && chipAt(event->position().toPoint()) == chip)
        Q_EMIT chipClicked(chip);
}

void ListGridGroupBox::mouseDoubleClickEvent(QMouseEvent *event) {
    // A second click on a group is a second click, not a double click of the grid.
    mousePressEvent(event);
}

int ListGridGroupBox::droppedColumn(const QMimeData *data) const {
    if (!data || !data->hasFormat(mimeType()))
        return 0;
    const QList<QByteArray> parts = data->data(mimeType()).split(' ');
    // A column index means something only within its own grid, so a header from another list grid
    // is refused.
    if (parts.size() != 2 || parts[0].toULongLong() != grid_)
        return 0;
    // Text that is no number becomes 0, which the callers already treat as nothing to drop.
    return parts[1].toInt();
}

void ListGridGroupBox::dragEnterEvent(QDragEnterEvent *event) {
    if (droppedColumn(event->mimeData()) > 0)
        event->acceptProposedAction();
}

void ListGridGroupBox::dragMoveEvent(QDragMoveEvent *event) {
    if (droppedColumn(event->mimeData()) > 0)
        event->acceptProposedAction();
}

void ListGridGroupBox::dropEvent(QDropEvent *event) {
    const int column = droppedColumn(event->mimeData());
    if (column <= 0)
        return;
    event->acceptProposedAction();
    Q_EMIT columnDropped(column);
}

}  // namespace platform::controls
