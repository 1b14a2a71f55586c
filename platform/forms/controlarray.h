#pragma once
// A control array: elements of one control class under one name, addressed by index
// (txt(3), cmd(i)). Every element event is raised again by the array with the index first, so
// a screen connects once to the array (KeyDown(Index, KeyCode, Shift)) and not to each element.
// Elements made at design time are added by the screen's createControls; Load(i) makes a new
// element at run time from the lowest-index one (same properties, invisible, as the system
// does), Unload(i) removes it. The array object belongs to the form and survives its unload;
// elements go with the form's window and are added again at the next load.
#include "platform/forms/control.h"
#include "platform/os/eroare.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace platform::forms {

// The error numbers of control arrays, as the system gives them.
namespace errArray {
inline constexpr int ElementInexistent = 340;       // no element with that index
inline constexpr int ElementDejaIncarcat = 360;     // Load of an index that exists
inline constexpr int ElementDeProiectare = 362;     // Unload of a design-time element
}  // namespace errArray

// Copies the properties a control class declares (its Q_PROPERTYs) from one widget to another.
void copyDeclaredProperties(const QWidget *from, QWidget *to);

class ControlArrayBase : public QObject {
    Q_OBJECT
public:
    explicit ControlArrayBase(const QString &name, QObject *parent = nullptr)
        : QObject(parent), name_(name) { setObjectName(name); }

    QString Name() const { return name_; }
    int Count() const;
    QList<int> indexes() const;
    int LBound() const;   // lowest index; raises 340 when empty
    int UBound() const;   // highest index; raises 340 when empty
    bool exists(int index) const;

    // How many handlers the array holds: the connectEach connections it gives every element, and
    // the receivers of its own events. A screen that joins its arrays again at each load without
    // making them anew shows here as a count that grows from one load to the next.
    int handlerCount() const;

Q_SIGNALS:
    void GotFocus(int Index);
    void LostFocus(int Index);
    void KeyDown(int Index, int &KeyCode, int Shift);
    void KeyUp(int Index, int &KeyCode, int Shift);
    void KeyPress(int Index, int &KeyAscii);
    void Validate(int Index, bool &Cancel);
    void Click(int Index);
    void DblClick(int Index);
    void MouseDown(int Index, int Button, int Shift, double X, double Y);
    void MouseUp(int Index, int Button, int Shift, double X, double Y);
    void MouseMove(int Index, int Button, int Shift, double X, double Y);
    void Change(int Index);

protected:
    QWidget *element(int index) const;      // nullptr when missing
    QWidget *require(int index) const;      // raises 340 when missing
    void insert(int index, QWidget *w, bool designTime);
    QWidget *take(int index);               // raises 340 / 362
    [[noreturn]] void missing(int index) const;

    int eachConnections_ = 0;

private:
    QString name_;
    QMap<int, QPointer<QWidget>> elements_;
    QMap<int, bool> designTime_;
};

template <class T> class ControlArray : public ControlArrayBase {
public:
    using ControlArrayBase::ControlArrayBase;

    // txt(3): the element, or Eroare 340 when there is none.
    T *operator()(int index) const { return static_cast<T *>(require(index)); }
    T *at(int index) const { return static_cast<T *>(element(index)); }
    QList<T *> elements() const {
        QList<T *> list;
        for (int i : indexes())
            list.append(at(i));
        return list;
    }

    // A design-time element made by createControls; named after the array.
    T *add(int index, T *control) {
        control->setObjectName(Name());
        insert(index, control, true);
        wire(index, control);
        return control;
    }

    // Run-time Load(i): a new element beside the lowest-index one, with its properties, hidden.
    T *Load(int index) {
        if (exists(index))
            throw Eroare(errArray::ElementDejaIncarcat, QStringLiteral("Obiectul este deja incarcat"), Name());
        T *model = at(LBound());
        auto *control = new T(model->parentWidget());
        control->setObjectName(Name());
        copyDeclaredProperties(model, control);
        control->copyFrom(*model);
        control->setVisible(false);
        insert(index, control, false);
        wire(index, control);
        return control;
    }

    // Run-time Unload(i): only elements made by Load.
    void Unload(int index) {
        QWidget *w = take(index);
        w->blockSignals(true);
        w->hide();
        w->deleteLater();
    }

    // Connects an element signal of T for every element, present and future; the slot gets
    // the index first: connectEach(&ComboBox::Change2, [](int Index) {...}).
    template <class... Args, class Slot> void connectEach(void (T::*signal)(Args...), Slot slot) {
        auto connector = [this, signal, slot](T *control, int index) {
            QObject::connect(control, signal, this,
                             [slot, index](Args... args) { slot(index, std::forward<Args>(args)...); },
                             Qt::DirectConnection);
        };
        for (int i : indexes())
            connector(at(i), i);
        connectors_.append(connector);
        ++eachConnections_;
    }

private:
    void wire(int index, T *c) {
        c->setIndex(index);
        auto direct = Qt::DirectConnection;
        connect(c, &T::GotFocus, this, [this, index] { Q_EMIT GotFocus(index); }, direct);
        connect(c, &T::LostFocus, this, [this, index] { Q_EMIT LostFocus(index); }, direct);
        connect(c, &T::KeyDown, this, [this, index](int &k, int s) { Q_EMIT KeyDown(index, k, s); }, direct);
        connect(c, &T::KeyUp, this, [this, index](int &k, int s) { Q_EMIT KeyUp(index, k, s); }, direct);
        connect(c, &T::KeyPress, this, [this, index](int &a) { Q_EMIT KeyPress(index, a); }, direct);
        connect(c, &T::Validate, this, [this, index](bool &cancel) { Q_EMIT Validate(index, cancel); }, direct);
        connect(c, &T::Click, this, [this, index] { Q_EMIT Click(index); }, direct);
        connect(c, &T::DblClick, this, [this, index] { Q_EMIT DblClick(index); }, direct);
        connect(c, &T::MouseDown, this,
                [this, index](int b, int s, double x, double y) { Q_EMIT MouseDown(index, b, s, x, y); }, direct);
        connect(c, &T::MouseUp, this,
                [this, index](int b, int s, double x, double y) { Q_EMIT MouseUp(index, b, s, x, y); }, direct);
        connect(c, &T::MouseMove, this,
                [this, index](int b, int s, double x, double y) { Q_EMIT MouseMove(index, b, s, x, y); }, direct);
        if constexpr (requires { &T::Change; })
            connect(c, &T::Change, this, [this, index] { Q_EMIT Change(index); }, direct);
        for (const auto &connector : connectors_)
            connector(c, index);
    }

    QList<std::function<void(T *, int)>> connectors_;
};

// Makes `array` (first made by the screen's constructor) anew for a load of `form`, dropping
// the previous one: a screen that joins its arrays' events as it builds its controls calls this
// first, for an array keeps every handler joined to it and each load would otherwise add one
// more run of every handler (a second print for one press of a button, Enter moving two fields).
template <class T> void makeAnew(ControlArray<T> *&array, QObject *form) {
    Q_ASSERT(array);
    const QString name = array->Name();
    delete array;
    array = new ControlArray<T>(name, form);
}

}  // namespace platform::forms
