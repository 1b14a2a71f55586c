/*
 * Keeps the elements of a control array by index and copies a model element's properties to a new
 * one. Elements are held by pointers that become null when the widget dies, so lookups and bounds
 * count only living ones. Asking for a missing element throws, while exists and element only
 * answer.
 */
#include "platform/forms/controlarray.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace platform::forms {

void copyDeclaredProperties(const QWidget *from, QWidget *to) {
    // The properties of the platform's own classes (not Qt's widget properties), in declaration
    // order; the state of the new element (DataChanged, selection) is not copied.
    for (const QMetaObject *mo = from->metaObject(); mo; mo = mo->superClass()) {
        // The climb starts at the most derived class and ends at the first one outside the
        // platform namespace.
        if (!QByteArray(mo->className()).startsWith("platform::"))
            break;
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (!p.isWritable() || !p.isStored() || qstrcmp(p.name(), "DataChanged") == 0)
                continue;
            to->setProperty(p.name(), from->property(p.name()));
        }
    }
    // The setters called above may have marked the new element as changed, so the flag is cleared
    // last.
    const int changed = to->metaObject()->indexOfProperty("DataChanged");
    if (changed >= 0)
        to->setProperty("DataChanged", false);
}

int ControlArrayBase::Count() const { return int(indexes().size()); }

// LBound and UBound take the first and last entry, so the indexes must come in ascending order.
QList<int> ControlArrayBase::indexes() const {
    QList<int> list;
    for (auto it = elements_.cbegin(); it != elements_.cend(); ++it) {
        if (it.value())
            list.append(it.key());
    }
    return list;
}

int ControlArrayBase::LBound() const {
    const QList<int> list = indexes();
    if (list.isEmpty())
        missing(0);
    return list.first();
}

int ControlArrayBase::UBound() const {
    const QList<int> list = indexes();
    if (list.isEmpty())
        missing(0);
    return list.last();
}

int ControlArrayBase::handlerCount() const {
    int count = eachConnections_;
    const QMetaObject &mo = ControlArrayBase::staticMetaObject;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        // receivers() expects the form the SIGNAL macro produces, which is the signature with "2"
        // in front.
        if (m.methodType() == QMetaMethod::Signal)
            count += receivers(QByteArray('2' + m.methodSignature()).constData());
    }
    return count;
}

bool ControlArrayBase::exists(int index) const { return element(index) != nullptr; }

QWidget *ControlArrayBase::element(int index) const { return elements_.value(index).data(); }

QWidget *ControlArrayBase::require(int index) const {
    QWidget *w = element(index);
    if (!w)
        missing(index);
    return w;
}

void ControlArrayBase::insert(int index, QWidget *w, bool designTime) {
    elements_.insert(index, w);
    designTime_.insert(index, designTime);
    // An element destroyed with its form's window leaves the array (the array itself stays).
    connect(w, &QObject::destroyed, this, [this, index, w] {
        // The pointer may already be null when destroyed is emitted. If index 3 was taken and then
        // given to a new widget, the old widget's end finds a different living element there and
        // leaves it alone.
        if (elements_.value(index).isNull() || elements_.value(index).data() == w) {
            elements_.remove(index);
            designTime_.remove(index);
        }
    });
}

// The widget is handed over, not deleted. A refused design-time element stays in the array, since
// the check comes before the removal.
QWidget *ControlArrayBase::take(int index) {
    QWidget *w = require(index);
    if (designTime_.value(index))
        throw Eroare(errArray::ElementDeProiectare,
                     QStringLiteral("Elementele create la proiectare nu pot fi descarcate"), name_);
    elements_.remove(index);
    designTime_.remove(index);
    return w;
}

void ControlArrayBase::missing(int index) const {
    throw Eroare(errArray::ElementInexistent,
                 QStringLiteral("Elementul %1 al tabloului de controale nu exista").arg(index), name_);
}

}  // namespace platform::forms
