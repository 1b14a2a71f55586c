/*
 * Paints a view's plain cells and lets some keys typed in an open cell editor drive the grid
 * instead. The view installs its delegate as event filter on the editors it opens, so those keys
 * reach eventFilter first, which commits, closes and hands the key to view_. Termina commits and
 * closes in the same way, without a key.
 */
#include "platform/controls/editaresageti.h"

#include "platform/controls/listgridcell.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>

namespace platform::controls {

EditareSageti::EditareSageti(QAbstractItemView *view) : QStyledItemDelegate(view), view_(view)
{
    view->setItemDelegate(this);
}

void EditareSageti::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The base paint fills its own copy, so the fallback gets the original option.
    if (!paintTextCell(painter, cell))
        QStyledItemDelegate::paint(painter, option, index);
}

void EditareSageti::Termina()
{
    if (QWidget *editor = view_->indexWidget(view_->currentIndex())) {
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool EditareSageti::eventFilter(QObject *watched, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(watched);
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Arrows on the numeric pad carry KeypadModifier, which would otherwise fail the test for no
    // modifier.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool sageata = modifiers == Qt::NoModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                                                         key->key() == Qt::Key_Up || key->key() == Qt::Key_Down);
    // Shift is let through because Backtab comes with it.
    const bool tab = !view_->tabKeyNavigation() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) &&
                     (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
    if (!sageata && !tab)
        return QStyledItemDelegate::eventFilter(watched, event);
    // Commit comes first, while the editor is still there to be read.
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The grid itself now takes the key: the arrow moves its current cell, Tab its focus away.
    QKeyEvent copie(QEvent::KeyPress, key->key(), key->modifiers());
    QCoreApplication::sendEvent(view_, &copie);
    return true;
}

}  // namespace platform::controls
