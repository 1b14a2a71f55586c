/*
 * Gives the MDI frame an accessible interface that reports a logically blocked frame as disabled
 * and not focusable, and sends the event that makes assistive technology read that state again.
 */
#include "platform/forms/accesibilitate.h"

#include "platform/forms/fereastramdi.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace platform::forms {

namespace {

class AccesibilFereastraMdi : public QAccessibleWidget {
public:
    explicit AccesibilFereastraMdi(FereastraMdi *frame) : QAccessibleWidget(frame, QAccessible::Window) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (const auto *frame = qobject_cast<const FereastraMdi *>(object()); frame && !frame->Enabled()) {
            s.disabled = true;
            s.focusable = false;
        }
        return s;
    }
};

QAccessibleInterface *fabrica(const QString &, QObject *object) {
    if (auto *frame = qobject_cast<FereastraMdi *>(object))
        return new AccesibilFereastraMdi(frame);
    // Null means this factory does not serve the object, and Qt goes on to its other factories.
    return nullptr;
}

}  // namespace

void instaleazaAccesibilitatea() {
    static const bool instalata = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    (void)instalata;
}

void anuntaBlocarea(FereastraMdi *frame) {
    // In this event a set flag means "this state changed", not its new value, so the same event
    // serves blocking and unblocking.
    QAccessible::State schimbat;
    schimbat.disabled = true;
    schimbat.focusable = true;
    QAccessibleStateChangeEvent event(frame, schimbat);
    QAccessible::updateAccessibility(&event);
}

}  // namespace platform::forms
