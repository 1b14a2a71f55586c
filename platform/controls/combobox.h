#pragma once
// The combo box. Style 2 (drop-down list) takes only its items: typing a letter selects the
// next item that starts with it. Style 0 (drop-down combo) also takes typed text.
//
// Change is raised whenever Text changes, by the user or by code alike (a family combo's
// handler fills the next combo and relies on it); writing the text it already has raises
// nothing, which is the only guard against a handler that writes back. Text may be set to a
// value that is not in the list (it is shown, ListIndex becomes -1). AddItem never selects an
// item. Locked keeps the shown value (no typing, no list) while keys still reach KeyDown.
// The keys of the open list (F4 or Alt+Down opens it) are the list's own: they reach neither
// the screen's key preview nor KeyDown.
#include "platform/controls/controlbase.h"

#include <QComboBox>

namespace platform::controls {

class ComboBox : public QComboBox, public ControlEvents<ComboBox> {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY Change)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex STORED false)
    Q_PROPERTY(int Style READ Style WRITE setListStyle)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)

public:
    enum { DropDownCombo = 0, DropDownList = 2 };

    explicit ComboBox(QWidget *parent = nullptr);

    // index -1 appends.
    void AddItem(const QString &item, int index = -1);
    void RemoveItem(int index);
    // Empties the list and the text.
    void Clear();
    // "" for an index out of range.
    QString List(int index) const;
    void setList(int index, const QString &item);
    int ListCount() const { return count(); }
    // -1: nothing selected. Setting it selects that item; out of range raises Eroare 380.
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);

    QString Text() const;
    void setText(const QString &text);

    int Style() const { return isEditable() ? DropDownCombo : DropDownList; }
    void setListStyle(int style);

    bool Locked() const { return locked_; }
    void setLocked(bool locked);

    // Caret and selection of the typed text (style 0); clamped like the text box's.
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);

    void showPopup() override;

Q_SIGNALS:
    void Change();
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
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Raises Change when the text differs from the last one seen.
    void textMaybeChanged();
    void showFreeText(const QString &text);

    QString shownText_;   // the text Change last reported
    QString freeText_;    // style 2: a text set by code that is not an item
    bool locked_ = false;
    int quiet_ = 0;
};

}  // namespace platform::controls
