#include "platform/forms/keyboardmodel.h"

#include "platform/forms/control.h"
#include "platform/forms/fereastramdi.h"
#include "platform/forms/forma.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/textintrodus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

namespace platform::forms {

namespace {

// Where a widget's keys are handled: its form (if any) and the area Tab cycles in.
struct Scope {
    Forma *form = nullptr;
    Control *control = nullptr;
    QWidget *root = nullptr;
    bool handled() const { return form || control; }
};

const char *const tasteProprii = "velmoraTasteProprii";

Scope scopeOf(QWidget *widget) {
    Scope s;
    if (widget->window()->property(tasteProprii).toBool()) {
        s.root = widget->window();
        return s;   // nothing of a screen's: Qt delivers its keys
    }
    s.form = Forma::containing(widget);
    s.control = Control::containing(widget);
    s.root = s.form ? s.form->host() : widget->window();
    return s;
}

bool formSeesKey(const Scope &s, QWidget *receiver) {
    return s.form && (s.form->KeyPreview() || receiver == s.form->host());
}

bool isTabStop(QWidget *w, QWidget *root) {
    return root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
           w->isVisibleTo(root) && w->isEnabled();
}

QWidget *nextInTabOrder(QWidget *root, QWidget *current, bool backwards) {
    QWidget *candidate = current;
    // The focus chain is circular; the bound only protects against a broken chain.
    for (int guard = 0; guard < 100000; ++guard) {
        candidate = backwards ? candidate->previousInFocusChain() : candidate->nextInFocusChain();
        if (!candidate || candidate == current)
            return nullptr;
        if (isTabStop(candidate, root))
            return candidate;
    }
    return nullptr;
}

// The widget a press on `hit` gives the focus to, as Qt decides it.
QWidget *clickFocusTarget(QWidget *hit) {
    for (QWidget *w = hit; w; w = w->parentWidget()) {
        QWidget *proxy = w;
        while (proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
            (proxy->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            return proxy;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QWidget *widgetOfWindow(QWindow *window) {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window)
            return w;
    }
    return nullptr;
}

bool isAcceleratorKey(const QKeyEvent *e) {
    const int key = e->key();
    return (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier) &&
           ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9));
}

// A character key held with Alt alone: it types nothing. Ctrl+Alt is left to type, since that
// is how AltGr reaches the program on some systems (ă â î ș ț on the Romanian layouts).
bool isAltCharacter(const QKeyEvent *e) {
    if (!(e->modifiers() & Qt::AltModifier) || (e->modifiers() & Qt::ControlModifier))
        return false;
    const QString text = e->text();
    return !text.isEmpty() && text[0].isPrint();
}

// A widget that would type (or search by) the character of a key it is given.
bool takesText(const QWidget *w) {
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

// The control that had the focus of each window when the window lost it, so its return is not
// taken for a new focus.
QHash<QWidget *, QPointer<QWidget>> &parkedFocus() {
    static QHash<QWidget *, QPointer<QWidget>> parked;
    return parked;
}

// The control of each window that took keys while the window was not active: Qt gives a
// window's keys to its focus control even before the activation (a program that has just
// started, a window manager slow to hand the keyboard over).
QHash<QWidget *, QPointer<QWidget>> &typedBeforeActivation() {
    static QHash<QWidget *, QPointer<QWidget>> typed;
    return typed;
}

// The frozen windows, each with the control that had its focus when it froze.
QHash<QWidget *, QPointer<QWidget>> &frozenFocus() {
    static QHash<QWidget *, QPointer<QWidget>> frozen;
    return frozen;
}
bool focusFrozenIn(QWidget *window) { return !frozenFocus().isEmpty() && frozenFocus().contains(window); }

class KeyboardFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            return watched->isWidgetType() && onShortcutOverride(static_cast<QWidget *>(watched),
                                                                 static_cast<QKeyEvent *>(event));
        case QEvent::KeyPress:
            return watched->isWidgetType() && onKeyPress(static_cast<QWidget *>(watched),
                                                         static_cast<QKeyEvent *>(event));
        case QEvent::KeyRelease:
            return watched->isWidgetType() && onKeyRelease(static_cast<QWidget *>(watched),
                                                           static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            return watched->isWidgetType() && onFocus(static_cast<QWidget *>(watched),
                                                      static_cast<QFocusEvent *>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Checked where the press reaches the window, before Qt gives the focus away.
            return watched->isWindowType() && onWindowMousePress(static_cast<QWindow *>(watched),
                                                                 static_cast<QMouseEvent *>(event));
        default:
            return false;
        }
    }

private:
    // A control's own popup (a combo box's open list) takes the focus to its list with an
    // ordinary reason; the control keeps it for the screen, as for any popup.
    static bool toItsOwnPopup(QWidget *w, QFocusEvent *e) {
        if (e->type() != QEvent::FocusOut)
            return false;
        QWidget *now = QApplication::focusWidget();
        if (!now || now->window() == w->window() || now->window()->windowType() != Qt::Popup)
            return false;
        for (QWidget *p = now->window()->parentWidget(); p; p = p->parentWidget())
            if (p == w)
                return true;
        return false;
    }

    // The widget takes the focus first (a line edit selects its text on Tab), then the screen
    // hears of it, so what its GotFocus handler sets (caret, selection) stays.
    bool onFocus(QWidget *w, QFocusEvent *e) {
        Control *control = Control::of(w);
        if (!control || e == delivering_ || e->reason() == Qt::PopupFocusReason || toItsOwnPopup(w, e))
            return false;
        QWidget *window = w->window();
        if (focusFrozenIn(window))
            return false;   // Qt's own business until the window thaws
        QPointer<QWidget> receiver = w;
        deliver(w, e);
        if (!receiver)
            return true;
        if (e->type() == QEvent::FocusOut) {
            if (e->reason() == Qt::ActiveWindowFocusReason) {
                parkedFocus().insert(window, w);
                return true;
            }
            if (parkedFocus().value(window) == w)
                parkedFocus().remove(window);
            control->raiseLostFocus();
            return true;
        }
        const QPointer<QWidget> typed = typedBeforeActivation().take(window);
        const QPointer<QWidget> parked = parkedFocus().take(window);
        if (parked == w)
            return true;   // back where it was: no focus change for the screen
        if (parked) {
            if (Control *previous = Control::of(parked))
                previous->raiseLostFocus();
        }
        control->raiseGotFocus();
        // What was typed before the activation is the user's: the box's GotFocus may select its
        // text for typing over, which would let the next key wipe the first ones.
        if (typed == w && e->reason() == Qt::ActiveWindowFocusReason)
            if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                edit->deselect();
                edit->end(false);
            }
        return true;
    }

    // Alt+letter would go to Qt's shortcuts (button mnemonics) before any key event; taking the
    // override makes it a key event, so the form's key preview sees it first.
    bool onShortcutOverride(QWidget *w, QKeyEvent *e) {
        if (!isAcceleratorKey(e) || !scopeOf(w).handled())
            return false;
        e->accept();
        return true;
    }

    // A plain push button of such a window (Salveaza, Inchide, Iesire of the outside editors) is
    // pressed by Enter as the screens' own buttons are: the base button takes only Space outside
    // a dialog, so Enter on the button the focus shows did nothing.
    static bool pressedByEnter(QWidget *w, QKeyEvent *e) {
        auto *buton = qobject_cast<QPushButton *>(w);
        if (!buton || buton->autoDefault() || buton->isDefault() || !buton->isEnabled() ||
            (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || e->isAutoRepeat() ||
            (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        e->accept();
        buton->click();
        return true;
    }

    bool onKeyPress(QWidget *w, QKeyEvent *e) {
        if (e == delivering_)
            return false;   // our own delivery, or Qt passing it on to a parent
        if (!w->isActiveWindow())
            typedBeforeActivation().insert(w->window(), w);
        Scope s = scopeOf(w);
        if (!s.handled()) {
            // A window of plain widgets (an editor of the tools) gets its Alt keys as Qt gives
            // them, its buttons' underlined letters included; only the character is not typed.
            if (isAltCharacter(e) && takesText(w))
                return swallow(e);
            return pressedByEnter(w, e);
        }
        QPointer<QWidget> receiver = w;
        QPointer<Forma> form = s.form;
        auto gone = [&] { return !receiver || (s.form && (!form || !form->isLoaded())); };
        const QPointer<QWidget> focusInainte = QApplication::focusWidget();

        int KeyCode = vbKeyCode(e);
        const int Shift = vbShift(e->modifiers());
        if (KeyCode != 0) {
            if (formSeesKey(s, w)) {
                s.form->Form_KeyDown(KeyCode, Shift);
                if (KeyCode == 0 || gone())
                    return swallow(e);
            }
            if (s.control) {
                s.control->raiseKeyDown(KeyCode, Shift);
                if (gone())
                    return swallow(e);
                if (KeyCode == 0) {
                    // A control that swallows every key it has no use for (a month list, a
                    // command button) still lets the form's accelerators work from it.
                    if (isAcceleratorKey(e))
                        pressAccelerator(s, e->key());
                    return swallow(e);
                }
            }
        }

        const int typed = vbKeyAscii(e);
        int KeyAscii = typed;
        if (KeyAscii != 0) {
            if (!KeyboardModel::passCharacter(w, KeyAscii) || gone())
                return swallow(e);
        }

        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
            // A handler that already put the focus where Tab leads (a grid's Tab to the first
            // button) has done Tab's work; moving on from there would skip that control.
            const bool mutat = QApplication::focusWidget() != focusInainte;
            if (!mutat && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                moveFocusByTab(w, s, e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier));
            return swallow(e);
        }
        if (isAcceleratorKey(e) && pressAccelerator(s, e->key()))
            return swallow(e);
        // Alt with no button of its own: the handlers above had it; the control, which would
        // type its character past the KeyPress refusal, does not.
        if (isAltCharacter(e))
            return swallow(e);

        if (KeyAscii != typed) {
            QKeyEvent replaced(QEvent::KeyPress, e->key(), e->modifiers(), QString(QChar(KeyAscii)),
                               e->isAutoRepeat(), e->count());
            deliver(w, &replaced);
            return swallow(e);
        }
        deliver(w, e);
        e->accept();
        return true;
    }

    bool onKeyRelease(QWidget *w, QKeyEvent *e) {
        if (e == delivering_)
            return false;
        Scope s = scopeOf(w);
        if (!s.handled())
            return false;
        QPointer<QWidget> receiver = w;
        int KeyCode = vbKeyCode(e);
        const int Shift = vbShift(e->modifiers());
        if (KeyCode != 0) {
            if (formSeesKey(s, w)) {
                s.form->Form_KeyUp(KeyCode, Shift);
                if (KeyCode == 0 || !receiver)
                    return swallow(e);
            }
            if (s.control) {
                s.control->raiseKeyUp(KeyCode, Shift);
                if (KeyCode == 0 || !receiver)
                    return swallow(e);
            }
        }
        deliver(w, e);
        e->accept();
        return true;
    }

    bool onWindowMousePress(QWindow *window, QMouseEvent *e) {
        if (QApplication::activePopupWidget())
            return false;
        QWidget *top = widgetOfWindow(window);
        QWidget *current = QApplication::focusWidget();
        if (!top || !current)
            return false;
        QWidget *hit = top->childAt(e->position().toPoint());
        QWidget *target = clickFocusTarget(hit ? hit : top);
        if (!target || target == current)
            return false;
        const Scope s = scopeOf(current);
        if (!s.handled() || !(s.root == target || s.root->isAncestorOf(target)))
            return false;
        if (KeyboardModel::mayMoveFocus(current, target))
            return false;
        e->accept();   // refused: the press is eaten, the focus stays
        return true;
    }

    void moveFocusByTab(QWidget *w, const Scope &s, bool backwards) {
        QWidget *current = QApplication::focusWidget();
        if (!current || !(s.root == current || s.root->isAncestorOf(current)))
            current = w;
        QWidget *next = nextInTabOrder(s.root, current, backwards);
        if (!next || next == current)
            return;
        if (!KeyboardModel::mayMoveFocus(current, next))
            return;
        next->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }

    bool pressAccelerator(const Scope &s, int key) {
        const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
        // A handler may have just disabled the main window (a lookup opened): its buttons take no key.
        if (FereastraMdi *frame = FereastraMdi::current(); frame && !frame->Enabled() && s.root->window() == frame)
            return false;
        QList<QAbstractButton *> buttons;
        for (QAbstractButton *button : s.root->findChildren<QAbstractButton *>())
            if (button->isVisibleTo(s.root) && button->isEnabled() &&
                QKeySequence::mnemonic(button->text()) == wanted)
                buttons << button;
        if (buttons.isEmpty())
            return false;
        QWidget *current = QApplication::focusWidget();
        if (buttons.size() > 1) {
            // Several buttons carry the letter: each press moves the focus to the next of them
            // and presses none, so every one of them stays reachable; Enter then presses it.
            const qsizetype at = buttons.indexOf(qobject_cast<QAbstractButton *>(current));
            QAbstractButton *next = buttons.at((at + 1) % buttons.size());
            if (!current || KeyboardModel::mayMoveFocus(current, next))
                next->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        QAbstractButton *button = buttons.first();
        if (current && current != button && (button->focusPolicy() & Qt::TabFocus)) {
            if (!KeyboardModel::mayMoveFocus(current, button))
                return true;   // refused: the key is used up, nothing is pressed
            Control *left = Control::containing(current);
            const QPointer<QWidget> leftWidget = left ? left->widget() : nullptr;
            button->setFocus(Qt::ShortcutFocusReason);
            // What was typed in the control left (a grid's cell) is taken before the button acts
            // on it (a save, a re-read, an exit). A control that takes the focus back (its
            // value refused) keeps the user: nothing is pressed. The window's own focus widget
            // tells, as a question asked meanwhile may still hold the activation.
            if (leftWidget && left != Control::containing(button)) {
                const QPointer<QAbstractButton> pressed = button;
                left->finishEdit();
                if (!pressed || pressed->window()->focusWidget() != pressed)
                    return true;
            }
        }
        button->click();
        return true;
    }

    // Hands the key to the widget the way Qt would (with its passing on to the parents), with
    // this filter out of the way for that one event; keys of a nested event loop (a modal box
    // opened by a handler) are still handled.
    void deliver(QWidget *w, QEvent *e) {
        QScopedValueRollback<const QEvent *> guard(delivering_, e);
        QCoreApplication::sendEvent(w, e);
    }

    static bool swallow(QEvent *e) {
        e->accept();
        return true;
    }

    const QEvent *delivering_ = nullptr;
};

}  // namespace

void KeyboardModel::ensureInstalled() {
    static QPointer<KeyboardFilter> installed;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || installed)
        return;
    auto *filter = new KeyboardFilter(app);   // dies with the application
    installed = filter;
    app->installEventFilter(filter);
    curataTextulIntrodusPeste(app);
    // ActiveControl: the last control that had the focus in each form.
    QObject::connect(app, &QApplication::focusChanged, filter, [](QWidget *, QWidget *now) {
        if (!now || focusFrozenIn(now->window()))
            return;
        Control *c = Control::containing(now);
        Forma *form = Forma::containing(now);
        if (form && c)
            form->setActiveControl(c->widget());
    });
}

void KeyboardModel::freezeFocus(QWidget *window) {
    if (!focusFrozenIn(window))
        frozenFocus().insert(window, window->focusWidget());
}

void KeyboardModel::thawFocus(QWidget *window, QWidget *area) {
    if (!focusFrozenIn(window))
        return;
    const QPointer<QWidget> had = frozenFocus().value(window);
    // Still frozen while the focus is put right, so the screens hear nothing of it. The window's
    // focus widget is its focus to come when it is inactive, too.
    const bool mayReturn = had && area && had->window() == window && had->isEnabled() &&
                           (had == area || area->isAncestorOf(had)) && had->isVisibleTo(window);
    QWidget *now = window->focusWidget();
    if (mayReturn && now != had)
        had->setFocus(Qt::OtherFocusReason);
    else if (!mayReturn && now)
        now->clearFocus();
    frozenFocus().remove(window);
    // The window's coming back (activation) gives no focus to the control it had, and a control
    // focused later by code takes the focus from it.
    if (had && Control::of(had) && !had->hasFocus())
        parkedFocus().insert(window, had);
}

void KeyboardModel::keepKeysOwn(QWidget *window) { window->setProperty(tasteProprii, true); }

bool KeyboardModel::passCharacter(QWidget *widget, int &KeyAscii) {
    const Scope s = scopeOf(widget);
    if (formSeesKey(s, widget)) {
        s.form->Form_KeyPress(KeyAscii);
        if (KeyAscii == 0)
            return false;
    }
    if (s.control) {
        s.control->raiseKeyPress(KeyAscii);
        if (KeyAscii == 0)
            return false;
    }
    return true;
}

QWidget *KeyboardModel::firstTabStop(QWidget *root) {
    return root ? nextInTabOrder(root, root, false) : nullptr;
}

bool KeyboardModel::mayMoveFocus(QWidget *from, QWidget *to) {
    Control *source = from ? Control::containing(from) : nullptr;
    Control *target = to ? Control::containing(to) : nullptr;
    if (!source || source == target || !source->CausesValidation())
        return true;
    if (target && !target->CausesValidation())
        return true;
    bool Cancel = false;
    source->raiseValidate(Cancel);
    return !Cancel;
}

}  // namespace platform::forms
