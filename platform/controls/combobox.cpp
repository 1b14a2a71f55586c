#include "platform/controls/combobox.h"

#include "platform/controls/controlerrors.h"
#include "platform/forms/keyboardmodel.h"
#include "platform/os/eroare.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

namespace platform::controls {

namespace {
[[noreturn]] void badIndex(int index) {
    throw Eroare(errControl::ValoareProprietateIncorecta, QStringLiteral("Valoare de proprietate incorecta: %1").arg(index),
                 QStringLiteral("ComboBox"));
}
}  // namespace

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent), ControlEvents<ComboBox>(this) {
    setListStyle(DropDownCombo);
    // A text set by code that is not an item shows as the placeholder: in the text's colour.
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, p.color(QPalette::Text));
    setPalette(p);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            freeText_.clear();
        textMaybeChanged();
    });
    connect(this, &QComboBox::editTextChanged, this, [this] { textMaybeChanged(); });
}

void ComboBox::textMaybeChanged() {
    if (quiet_ > 0)
        return;
    const QString now = Text();
    if (now == shownText_)
        return;
    shownText_ = now;
    Q_EMIT Change();
}

void ComboBox::AddItem(const QString &item, int index) {
    {
        QScopedValueRollback quiet(quiet_, quiet_ + 1);
        const int before = currentIndex();
        const QString typed = isEditable() ? currentText() : QString();
        insertItem(index < 0 || index > count() ? count() : index, item);
        // Qt selects the first item put into an empty list; the system selects nothing.
        if (before < 0 && currentIndex() >= 0) {
            setCurrentIndex(-1);
            if (isEditable())
                setEditText(typed);
            else
                showFreeText(freeText_);
        }
    }
    textMaybeChanged();
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= count())
        badIndex(index);
    removeItem(index);
    textMaybeChanged();
}

void ComboBox::Clear() {
    {
        QScopedValueRollback quiet(quiet_, quiet_ + 1);
        clear();
        freeText_.clear();
        setPlaceholderText(QString());
        if (isEditable())
            clearEditText();
    }
    textMaybeChanged();
}

QString ComboBox::List(int index) const { return index >= 0 && index < count() ? itemText(index) : QString(); }

void ComboBox::setList(int index, const QString &item) {
    if (index < 0 || index >= count())
        badIndex(index);
    setItemText(index, item);
    if (isEditable() && index == currentIndex())
        setEditText(item);
    textMaybeChanged();
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= count())
        badIndex(index);
    {
        QScopedValueRollback quiet(quiet_, quiet_ + 1);
        if (index < 0) {
            freeText_.clear();
            setPlaceholderText(QString());
        }
        setCurrentIndex(index);
    }
    textMaybeChanged();
}

QString ComboBox::Text() const {
    if (isEditable())
        return currentText();
    return currentIndex() >= 0 ? itemText(currentIndex()) : freeText_;
}

void ComboBox::setText(const QString &text) {
    {
        QScopedValueRollback quiet(quiet_, quiet_ + 1);
        const int item = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0) {
            setCurrentIndex(item);
        } else {
            setCurrentIndex(-1);
            if (isEditable())
                setEditText(text);
            else
                showFreeText(text);
        }
    }
    textMaybeChanged();
}

void ComboBox::showFreeText(const QString &text) {
    freeText_ = text;
    setPlaceholderText(text);
}

void ComboBox::setListStyle(int style) {
    const QString text = Text();
    QScopedValueRollback quiet(quiet_, quiet_ + 1);
    const QPointer<QLineEdit> editor = lineEdit();
    setEditable(style != DropDownList);
    // BackColor and ForeColor are those of the part that shows them: the text part of a box one
    // types in, the face of a drop-down list (painted as a button). Colours already given move
    // with them.
    const QPalette::ColorRole fundal = isEditable() ? QPalette::Base : QPalette::Button;
    const QPalette::ColorRole scris = isEditable() ? QPalette::Text : QPalette::ButtonText;
    QPalette p = palette();
    for (const auto &[dela, la] : {std::pair{backgroundRole(), fundal}, std::pair{foregroundRole(), scris}})
        if (dela != la && p.isBrushSet(QPalette::Active, dela))
            p.setColor(la, p.color(dela));
    setPalette(p);
    setBackgroundRole(fundal);
    setForegroundRole(scris);
    // Qt deletes the text part it no longer needs later, and until then that part still hands
    // its focus on to the box: its deletion would take the focus from the box, focused meanwhile
    // as its screen's first control, and leave no control focused at all.
    if (editor && editor != lineEdit())
        editor->setFocusProxy(nullptr);
    if (isEditable()) {
        setInsertPolicy(QComboBox::NoInsert);   // Enter does not add the typed text to the list
        lineEdit()->setReadOnly(locked_);
        setPlaceholderText(QString());
        if (currentIndex() < 0)
            setEditText(text);
    } else if (currentIndex() < 0) {
        showFreeText(text);
    }
}

void ComboBox::changeEvent(QEvent *event) {
    QComboBox::changeEvent(event);
    // A text that is not an item shows as the placeholder: in the box's own ink, whatever
    // ForeColor becomes (on a dark face the default ink would not show).
    if (event->type() != QEvent::PaletteChange)
        return;
    const QColor ink = palette().color(foregroundRole());
    if (palette().color(QPalette::PlaceholderText) != ink) {
        QPalette p = palette();
        p.setColor(QPalette::PlaceholderText, ink);
        setPalette(p);
    }
}

void ComboBox::setLocked(bool locked) {
    locked_ = locked;
    if (isEditable())
        lineEdit()->setReadOnly(locked);
}

int ComboBox::SelStart() const {
    if (!isEditable())
        return 0;
    const QLineEdit *edit = lineEdit();
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void ComboBox::setSelStart(int start) {
    if (!isEditable())
        return;
    lineEdit()->deselect();
    lineEdit()->setCursorPosition(std::clamp(start, 0, int(lineEdit()->text().size())));
}

int ComboBox::SelLength() const {
    return isEditable() && lineEdit()->hasSelectedText() ? int(lineEdit()->selectedText().size()) : 0;
}

void ComboBox::setSelLength(int length) {
    if (!isEditable())
        return;
    const int start = SelStart();
    const int clamped = std::clamp(length, 0, int(lineEdit()->text().size()) - start);
    if (clamped == 0)
        setSelStart(start);
    else
        lineEdit()->setSelection(start, clamped);
}

void ComboBox::showPopup() {
    if (locked_)
        return;
    QComboBox::showPopup();
    // The open list's keys are its own (Escape closes it, Enter takes the item): neither the
    // screen's key preview nor the box's KeyDown hears them.
    forms::KeyboardModel::keepKeysOwn(view()->window());
}

void ComboBox::keyPressEvent(QKeyEvent *event) {
    if (locked_) {
        // Keys reached KeyDown already; a locked box acts on none of them.
        event->accept();
        return;
    }
    // Up on the first item and Down on the last are not the list's: they go on to the window.
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (plain && ((event->key() == Qt::Key_Up && currentIndex() <= 0) ||
                  (event->key() == Qt::Key_Down && currentIndex() >= count() - 1))) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent *event) {
    if (locked_) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

}  // namespace platform::controls
