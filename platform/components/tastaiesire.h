#pragma once
// The outside windows are left by Escape as by their exit button: they are top-level windows
// that no window manager may close, so the keyboard alone must get back to the screen behind.
// Enter works in them as in every screen of the program: it presses the button that has the
// focus, and in a field it moves on as Tab does.
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <type_traits>

namespace platform::components {

// True (the key taken) when `event` is Escape alone; `iesire` has then run.
template <class Iesire> bool EscapeIese(QKeyEvent *event, Iesire &&iesire)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    event->accept();
    iesire();
    return true;
}

// True (the key taken) when `event` is Enter alone in `fereastra` and it was used: on a push
// button it presses it (a button of a plain window takes only the space bar, so Enter on
// "Iesire" did nothing); anywhere else, a field having handed the key up unused, `avanseaza`
// moves the focus on. A window whose fields act on Enter themselves passes no `avanseaza`.
// Check boxes are left out: Enter moves on from them, it does not tick them.
template <class Avans> bool EnterApasaSauAvanseaza(QWidget *fereastra, QKeyEvent *event, Avans &&avanseaza)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (auto *buton = qobject_cast<QPushButton *>(fereastra->focusWidget())) {
        event->accept();
        if (buton->isEnabled())
            buton->click();
        return true;
    }
    if constexpr (std::is_same_v<std::decay_t<Avans>, std::nullptr_t>) {
        return false;
    } else {
        event->accept();
        avanseaza();
        return true;
    }
}

inline bool EnterApasa(QWidget *fereastra, QKeyEvent *event)
{
    return EnterApasaSauAvanseaza(fereastra, event, nullptr);
}

// What the user typed into an editor window since it last showed stored values, so that
// leaving it asks before the typing is lost. Only the user's own edits count (a box's
// textEdited, a grid cell's value changed by its editor): the values the window puts in
// itself (a row shown, a save read back) never mark it.
class UrmaModificari {
public:
    // Watches the boxes and grids under `radacina` not watched yet; call again after making
    // new ones.
    void urmareste(QWidget *radacina)
    {
        const char *urmarit = "urmaModificari";
        for (QLineEdit *camp : radacina->findChildren<QLineEdit *>()) {
            // The box a grid cell is typed in belongs to the grid: its edit counts once committed.
            if (camp->property(urmarit).toBool() || qobject_cast<QAbstractItemView *>(camp->parentWidget()
                                                                                         ? camp->parentWidget()->parentWidget()
                                                                                         : nullptr))
                continue;
            camp->setProperty(urmarit, true);
            QObject::connect(camp, &QLineEdit::textEdited, camp, [this] { modificat_ = true; });
        }
        for (QAbstractItemView *grila : radacina->findChildren<QAbstractItemView *>()) {
            if (grila->property(urmarit).toBool() || !grila->model())
                continue;
            grila->setProperty(urmarit, true);
            // A cell counts when its editor changed the value. An editor closed by a key that only
            // moves on commits the value it was given, which the model does not report; a value
            // the window puts in itself comes with no editor open.
            QObject::connect(grila->model(), &QAbstractItemModel::dataChanged, grila,
                             [this, grila](const QModelIndex &celula) {
                                 if (grila->indexWidget(celula))
                                     modificat_ = true;
                             });
        }
    }
    bool modificat() const { return modificat_; }
    // An edit the window makes on the user's command (a row deleted by a key or a button).
    void marcheaza() { modificat_ = true; }
    // The window shows stored values again (opened, saved, another record chosen).
    void uita() { modificat_ = false; }

private:
    bool modificat_ = false;
};

}  // namespace platform::components
