#pragma once
// Drives a list grid like a user, under QT_QPA_PLATFORM=offscreen: header clicks and row
// double clicks go through the real widgets (so the grid's own event paths are exercised),
// keys go through the keyboard model (so KeyDown and swallowing are). Rows are 1-based as
// shown (group rows count), columns 1-based.
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::controls {

class ListGrid;

class ListGridDriver {
public:
    explicit ListGridDriver(ListGrid &grid) : grid_(grid) {}

    void clickHeader(int column);
    // A click on group i (1-based) in the group-by box.
    void clickGroup(int group);
    // Drops column's header into the group-by box, as a finished drag does.
    void dragHeaderToGroupBox(int column);
    void doubleClickRow(int row);
    void key(int KeyCode, int Shift = 0);
    // Clicks the first row, then Ctrl+clicks the others (they stay selected with MultiSelect).
    void select(const QList<int> &rows);

    // Every row as shown: a record row is its shown columns' texts joined by " | ", a group
    // row is "+ " and its text, indented by two blanks per level.
    QStringList rowsAsShown() const;
    // The texts of one column over the record rows, as shown.
    QStringList columnAsShown(int column) const;
    QString cell(int row, int column) const;

private:
    void ensureShown();
    void clickRow(int row, Qt::KeyboardModifiers modifiers);

    ListGrid &grid_;
};

}  // namespace platform::controls
