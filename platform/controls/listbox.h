#pragma once
// The list box. Style 0 shows plain items (Selected(i) is the highlight); style 1 shows a check
// box before each item and Selected(i) is its check. ItemCheck(Item) is raised for every change
// of a check, by the user (click on the box, Space) or by code alike; a screen that changes
// checks from its own ItemCheck handler guards against re-entry itself. Click is raised when
// ListIndex changes, by the user or by code.
#include "platform/controls/controlbase.h"

#include <QListWidget>

namespace platform::controls {

class ListBox : public QListWidget, public ControlEvents<ListBox> {
    Q_OBJECT
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex STORED false)
    Q_PROPERTY(int Style READ Style WRITE setListStyle)

public:
    enum { Standard = 0, CheckBoxStyle = 1 };

    explicit ListBox(QWidget *parent = nullptr);

    // index -1 appends.
    void AddItem(const QString &item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    // "" for an index out of range.
    QString List(int index) const;
    void setList(int index, const QString &item);
    int ListCount() const { return count(); }
    // -1: none. Out of range raises Eroare 380.
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    // The check (style 1) or the highlight (style 0) of an item; out of range raises Eroare 380.
    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    // The text of the current item ("" for none).
    QString Text() const;

    int Style() const { return style_; }
    void setListStyle(int style);

Q_SIGNALS:
    void ItemCheck(int Item);
    void GotFocus();
    void LostFocus();
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void Validate(bool &Cancel);
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void prepare(QListWidgetItem *item);
    QListWidgetItem *require(int index) const;

    int style_ = Standard;
};

}  // namespace platform::controls
