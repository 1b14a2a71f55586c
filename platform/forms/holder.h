#pragma once
// Holds an outside component (editor, popup, picker) for the window that opened it. Storing a
// new component releases the one held; reset() releases it. Releasing disconnects every event
// of the old component first (so no handler runs for it any more), hides its window, and
// deletes it with deleteLater(), so a holder may be released from inside the component's own
// exit event.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform::forms {

template <class T> class Holder {
public:
    Holder() = default;
    ~Holder() { release(); }
    Holder(const Holder &) = delete;
    Holder &operator=(const Holder &) = delete;

    Holder &operator=(T *component) {
        if (component != held_.data()) {
            release();
            held_ = component;
        }
        return *this;
    }
    void reset() { release(); }

    T *get() const { return held_.data(); }
    T *operator->() const { return held_.data(); }
    T &operator*() const { return *held_; }
    explicit operator bool() const { return !held_.isNull(); }
    bool isNull() const { return held_.isNull(); }

private:
    void release() {
        T *old = held_.data();
        held_.clear();
        if (!old)
            return;
        QObject::disconnect(old, nullptr, nullptr, nullptr);
        if (auto *window = qobject_cast<QWidget *>(static_cast<QObject *>(old)))
            window->hide();
        old->deleteLater();
    }

    QPointer<T> held_;
};

}  // namespace platform::forms
