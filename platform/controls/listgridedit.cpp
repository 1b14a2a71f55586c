// Editing through the list grid: which cells take an edit, the cell editors (a text box with
// the column's length limit, or a drop-down of the column's value list), and the row's write
// into the bound recordset when the user leaves it. The cell delegate paints the cells too
// (listgridcell.h).
#include "platform/controls/listgrid.h"
#include "platform/controls/listgridcell.h"
#include "platform/controls/listgridmodel.h"
#include "platform/controls/listgridformat.h"
#include "platform/controls/listgridview.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/os/eroare.h"
#include "platform/os/numar.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>

namespace platform::controls {

namespace {

class EditorCelula : public QStyledItemDelegate {
public:
    EditorCelula(ListGrid *grid, const std::function<bool(int)> &inainte) : QStyledItemDelegate(grid), grid_(grid), inainte_(inainte) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (!paintTextCell(painter, cell))
            QStyledItemDelegate::paint(painter, option, index);
        // While the grid takes edits the keys move from cell to cell inside a selected row: the
        // cell they reach, where typing goes, is framed in the row's text colour (the style's
        // focus frame does not show on the selection's colour).
        if (grid_->AllowEdit() && (option.state & QStyle::State_HasFocus)) {
            const bool selected = option.state & QStyle::State_Selected;
            painter->save();
            QPen pen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
            painter->restore();
        }
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int column = index.column() + 1;
        // A tick box takes no typed value: Space and a click turn it (ListGrid::toggleCheck).
        if (grid_->Columns(column).ShowsCheckBox() || !inainte_(column))
            return nullptr;
        const ListGridColumn &c = grid_->Columns(column);
        if (c.EditType() == ListGridColumn::EditDropDown && c.HasValueList()) {
            auto *combo = new QComboBox(parent);
            for (const auto &item : c.ValueList().items())
                combo->addItem(item.second, item.first);
            return combo;
        }
        auto *edit = new QLineEdit(parent);
        if (c.MaxLength() > 0)
            edit->setMaxLength(c.MaxLength());
        (void)option;
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant v = index.data(Qt::EditRole);
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const int i = combo->findData(v);
            combo->setCurrentIndex(i >= 0 ? i : combo->findText(v.toString()));
            return;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(v.toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, combo->currentData(), Qt::EditRole);
            return;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            model->setData(index, edit->text(), Qt::EditRole);
    }

private:
    ListGrid *grid_;
    std::function<bool(int)> inainte_;
};

}  // namespace

void ListGrid::setupEditing()
{
    model_->editable = [this](int line, int column) { return cellEditable(line, column); };
    model_->edit = [this](int line, int column, const QVariant &value) { return writeCell(line, column, value); };
    view_->setItemDelegate(new EditorCelula(this, [this](int column) {
        bool cancel = false;
        Q_EMIT BeforeColEdit(column, cancel);
        return !cancel;
    }));
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::SelectedClicked);
    // Leaving an edited row writes it.
    // (Not while the grid re-orders its own lines: the current row moves then without the user.)
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &now) {
        if (quiet_ == 0 && now.isValid() && editedRecord_ >= 0 && model_->recordAt(now.row()) != editedRecord_)
            leaveRow();
    });
    connect(view_, &ListGridView::focusLeft, this, [this](Qt::FocusReason reason) {
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !view_->editing() && !heldBack_)
            leaveRow();
    });
    // Tab in a cell editor belongs to the screen and takes the focus out of the grid from the
    // editor, not from the grid itself: the editor hands its value over as it closes, and the
    // row is left as when the grid loses the focus (otherwise it stayed edited, unchecked and
    // unwritten, and went with the next binding). A message box, another window or the
    // editor's own drop-down list do not leave the row.
    // The same when the window comes back (from a message box the screen asked while a cell
    // was open) with the focus on another of its controls: the screen moved it there while its
    // question held the activation, and the row, shown typed, stayed unwritten.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *before, QWidget *now) {
        if (!now || isAncestorOf(now) || now->window() != window())
            return;
        const bool dinCelula = before && view_->viewport()->isAncestorOf(before);
        const bool inapoiInFereastra = (!before || before->window() != window()) && editedRecord_ >= 0;
        if (!dinCelula && !inapoiInFereastra)
            return;
        QTimer::singleShot(0, this, [this] {
            QWidget *focus = QApplication::focusWidget();
            if (focus && !isAncestorOf(focus) && focus->window() == window() && !view_->editing() && !heldBack_)
                leaveRow();
        });
    });
    connect(this, &ListGrid::KeyDown, this, [this](int &KeyCode, int Shift) {
        if (!allowEdit_ || view_->editing())
            return;
        if (KeyCode == forms::vbKey::Space && Shift == 0) {
            const QModelIndex current = view_->currentIndex();
            if (current.isValid() && columns_.Item(current.column() + 1).ShowsCheckBox()) {
                KeyCode = 0;
                toggleCheck(current.row(), current.column() + 1);
            }
        } else if (KeyCode == forms::vbKey::Insert && allowAddNew_) {
            KeyCode = 0;
            addNewRow();
        } else if (KeyCode == forms::vbKey::Down && Shift == 0 && allowAddNew_ && editedRecord_ < 0 &&
                   Row() == RowCount()) {
            // Down past the last row (or in an empty grid) opens the new row, as the arrow
            // keys lead there in every entry grid; a row still being typed is left as it is.
            KeyCode = 0;
            addNewRow();
        } else if (KeyCode == forms::vbKey::Delete && allowDelete_) {
            KeyCode = 0;
            deleteRow();
        }
    });
}

bool ListGrid::cellEditable(int line, int column) const
{
    if (!allowEdit_ || !source_ || source_->State() != db::adStateOpen || column < 1 || column > columns_.Count())
        return false;
    if (model_->recordAt(line) < 0)
        return false;
    return columns_.Item(column).EditType() != ListGridColumn::EditNone;
}

bool ListGrid::writeCell(int line, int column, const QVariant &value)
{
    if (!cellEditable(line, column))
        return false;
    waitForWorker();
    const int record = model_->recordAt(line);
    if (editedRecord_ >= 0 && editedRecord_ != record && !leaveRow())
        return false;
    try {
        auto &rs = *source_;
        if (source_->EditMode() == db::adEditNone || editedRecord_ != record)
            rs.setAbsolutePosition(record + 1);
        QVariant v = value;
        if (v.typeId() == QMetaType::QString && isListGridNumericType(columns_.Item(column).fieldType())) {
            // A number typed into a numeric column: "" is 0; otherwise the one number reader,
            // so "nan", "1e308" or an over-long number is refused, never stored.
            const QString text = v.toString().trimmed();
            const std::optional<double> numar = text.isEmpty() ? std::optional<double>(0.0) : os::citesteNumar(text);
            if (!numar)
                throw Eroare(err::TipNepotrivit, os::mesajNumarNecitit(), QStringLiteral("ListGrid"));
            v = *numar;
        }
        rs.Fields(column - 1).setValue(v);
        editedRecord_ = record;
        heldBack_ = false;
    } catch (const Eroare &e) {
        bool arata = true;
        Q_EMIT Error(e.Numar, arata);
        if (arata)
            forms::MsgBox(e.Descriere, 48);
        // A button pressed by its access key while the value was typed is then not pressed.
        takeFocusBack();
        return false;
    }
    return true;
}

// A tick box cell turned by the user: the same edit as a typed value, so BeforeColEdit may
// refuse it. A boolean field takes True/False, a yes/no number 1/0.
bool ListGrid::toggleCheck(int line, int column)
{
    if (column < 1 || column > columns_.Count() || !columns_.Item(column).ShowsCheckBox() || !cellEditable(line, column))
        return false;
    bool cancel = false;
    Q_EMIT BeforeColEdit(column, cancel);
    if (cancel)
        return false;
    const QModelIndex index = model_->index(line, column - 1);
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const QVariant value = isListGridCheckType(columns_.Item(column).fieldType()) ? QVariant(!on) : QVariant(on ? 0 : 1);
    return model_->setData(index, value, Qt::EditRole);
}

bool ListGrid::editCell(int row, int column, const QVariant &value)
{
    if (!cellEditable(row - 1, column))
        return false;
    setRow(row);
    bool cancel = false;
    Q_EMIT BeforeColEdit(column, cancel);
    if (cancel)
        return false;
    return model_->setData(model_->index(row - 1, column - 1), value, Qt::EditRole);
}

bool ListGrid::leaveRow()
{
    if (editedRecord_ < 0 || leaving_ || !source_)
        return true;
    waitForWorker();
    if (source_->rows() != model_->store()) {
        // The recordset was opened again under the grid: the edited row is gone with its rows.
        editedRecord_ = -1;
        heldBack_ = false;
        return true;
    }
    QScopedValueRollback guard(leaving_, true);
    // The events may bind the grid to another recordset: the one holding the row stays alive.
    const std::shared_ptr<db::Recordset> source = source_;
    auto &rs = *source;
    bool cancel = false;
    Q_EMIT BeforeUpdate(cancel);
    bool scris = false;
    if (cancel) {
        rs.CancelUpdate();
    } else {
        try {
            if (rowWriter_)
                rowWriter_(rs);
            else
                rs.Update();
            scris = true;
        } catch (const Eroare &e) {
            rs.CancelUpdate();
            bool arata = true;
            Q_EMIT Error(e.Numar, arata);
            if (arata)
                forms::MsgBox(e.Descriere, 48);
        }
    }
    editedRecord_ = -1;
    heldBack_ = false;
    refresh();
    for (int c = 1; c <= columns_.Count(); ++c)
        model_->columnChanged(c);
    if (scris)
        Q_EMIT AfterUpdate();
    return scris;
}

bool ListGrid::hasUnwrittenEdit() const
{
    return view_->editing() || editedRecord_ >= 0;
}

void ListGrid::finishEdit()
{
    QWidget *focus = QApplication::focusWidget();
    if (editedRecord_ >= 0 && !heldBack_ && !view_->editing() && focus && !isAncestorOf(focus))
        leaveRow();
}

bool ListGrid::addNewRow()
{
    if (!allowEdit_ || !allowAddNew_ || !source_ || source_->State() != db::adStateOpen)
        return false;
    // A row being typed is left first. When the screen refuses it (or it cannot be written) the
    // user stays with it: the screen may be bringing it back for correction, and a new row
    // opened meanwhile would be left, and refused, in its turn, without end. A screen that
    // stored the row itself and bound the grid to its rows read again has taken it: the new
    // row goes on those.
    if (editedRecord_ >= 0) {
        const std::shared_ptr<db::Recordset> inainte = source_;
        if (!leaveRow() && source_ == inainte)
            return false;
        if (!source_ || source_->State() != db::adStateOpen)
            return false;
    }
    waitForWorker();
    auto &rs = *source_;
    rs.AddNew();
    for (const ListGridColumn &c : columns_)
        if (c.DefaultValue().isValid() && c.Index() - 1 < rs.Fields().Count())
            rs.Fields(c.Index() - 1).setValue(c.DefaultValue());
    editedRecord_ = int(rs.AbsolutePosition()) - 1;
    heldBack_ = false;
    refresh();
    for (int line = model_->lineCount() - 1; line >= 0; --line)
        if (model_->recordAt(line) == editedRecord_) {
            QScopedValueRollback quiet(quiet_, quiet_ + 1);
            QScopedValueRollback guard(leaving_, true);   // moving onto the new row writes nothing
            makeCurrent(line, true);
            break;
        }
    return true;
}

bool ListGrid::restoreRow(const QList<QPair<int, QVariant>> &values)
{
    if (!addNewRow())
        return false;
    const int line = Row() - 1;
    for (const auto &v : values)
        if (!v.second.isNull())
            writeCell(line, v.first, v.second);
    heldBack_ = true;
    // The row is back for correction, so the keys go back to it: the Tab that left the grid
    // sent the focus to the next control (a card's side button), where the next Enter started
    // something else and the row was lost.
    takeFocusBack();
    return true;
}

void ListGrid::takeFocusBack()
{
    // The window's own focus widget: the refusal's message box may still hold the activation.
    QWidget *focus = window()->focusWidget();
    if (focus && !isAncestorOf(focus) && isVisible() && isEnabled())
        view_->setFocus(Qt::OtherFocusReason);
}

void ListGrid::abandonEdit()
{
    // Inside leaveRow the row is written or dropped there, on the recordset that holds it.
    waitForWorker();
    if (editedRecord_ >= 0 && !leaving_ && source_ && source_->State() == db::adStateOpen &&
        source_->rows() == model_->store() && source_->EditMode() != db::adEditNone)
        source_->CancelUpdate();
    editedRecord_ = -1;
    heldBack_ = false;
}

bool ListGrid::deleteRow()
{
    if (!allowEdit_ || !allowDelete_ || !source_ || source_->State() != db::adStateOpen)
        return false;
    const int record = model_->recordAt(Row() - 1);
    if (record < 0)
        return false;
    bool cancel = false;
    Q_EMIT BeforeDelete(cancel);
    if (cancel)
        return false;
    waitForWorker();
    try {
        if (editedRecord_ == record) {
            source_->CancelUpdate();
            editedRecord_ = -1;
            heldBack_ = false;
        }
        source_->setAbsolutePosition(record + 1);
        source_->Delete();
    } catch (const Eroare &e) {
        bool arata = true;
        Q_EMIT Error(e.Numar, arata);
        if (arata)
            forms::MsgBox(e.Descriere, 48);
        return false;
    }
    refresh();
    Q_EMIT AfterDelete();
    return true;
}

}  // namespace platform::controls
