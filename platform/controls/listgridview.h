#pragma once
// The table inside the list grid: one line per group or record, rows selected whole. Group
// lines are painted across the whole row (an arrow for expanded or collapsed, then the group's
// text, indented by its level); a click on the arrow or a double click on the line opens or
// closes the group. A double click on a record line is the grid's DblClick.
#include <QTableView>

namespace platform::controls {

class ListGridView : public QTableView {
    Q_OBJECT
public:
    // Indent of a group line per level, in pixels; the arrow sits in the last one.
    static constexpr int GroupIndent = 16;

    explicit ListGridView(QWidget *parent = nullptr);

    bool isGroupLine(int line) const;
    // A cell editor is open.
    bool editing() const { return state() == EditingState; }

Q_SIGNALS:
    void groupToggled(int line);
    void recordDoubleClicked(int line);
    void focusEntered(Qt::FocusReason reason);
    void focusLeft(Qt::FocusReason reason);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintGroupLine(QPainter &painter, int line);
};

}  // namespace platform::controls
