#pragma once
// The date box of the outside windows: Tab and Shift+Tab leave it for the next or previous
// field, as in every other box of those windows. A plain date box keeps Tab to step through its
// day, month and year, so a user tabbing through a form typed the next field's text into the
// year. Only Tab leaves: a plain date box steps to its next part through the same routine when
// "/" is typed, so a box that left on that routine lost the rest of a date typed as it is
// written ("31/03/2026" left the box after the day, and the Enter that followed ran the
// window's button on the date shown).
//
// A date box also moves on to the next part by itself once a part can take no further digit,
// and then took the "/" typed next as one more step: "31/03/2026" became 31/12/2026 and
// "5/3/2026" the year 3202. The separator typed right after such a move is taken as done.
#include <QDateEdit>
#include <QKeyEvent>

namespace platform::components {

class CasetaData : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *tasta = static_cast<QKeyEvent *>(event);
            const bool tab = tasta->key() == Qt::Key_Tab || tasta->key() == Qt::Key_Backtab;
            if (tab && !(tasta->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QWidget::focusNextPrevChild(tasta->key() == Qt::Key_Tab && !(tasta->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QDateEdit::event(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const QString text = event->text();
        const bool cifra = text.size() == 1 && text.at(0).isDigit();
        const bool separator = text.size() == 1 && text.at(0).isPunct();
        if (separator && trecutSingur_) {
            trecutSingur_ = false;
            event->accept();
            return;
        }
        const int parte = currentSectionIndex();
        QDateEdit::keyPressEvent(event);
        trecutSingur_ = cifra && currentSectionIndex() != parte;
    }

    void focusInEvent(QFocusEvent *event) override
    {
        trecutSingur_ = false;
        QDateEdit::focusInEvent(event);
    }

private:
    bool trecutSingur_ = false;   // the last digit completed its part and moved to the next
};

}  // namespace platform::components
