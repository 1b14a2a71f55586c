#include "platform/controls/listbox.h"

#include "platform/controls/controlerrors.h"
#include "platform/os/eroare.h"

namespace platform::controls {

namespace {
// The check an item had when it was last reported, so only real changes raise ItemCheck.
constexpr int ReportedCheckRole = Qt::UserRole + 1;
}  // namespace

ListBox::ListBox(QWidget *parent) : QListWidget(parent), ControlEvents<ListBox>(this, ClickSource::Own) {
    // Its colours are those its rows are painted in: the list's ground and its texts.
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this] { Q_EMIT Click(); });
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (style_ != CheckBoxStyle)
            return;
        const int now = int(item->checkState());
        if (item->data(ReportedCheckRole).toInt() == now)
            return;   // the text changed, not the check
        item->setData(ReportedCheckRole, now);
        Q_EMIT ItemCheck(row(item));
    });
}

void ListBox::prepare(QListWidgetItem *item) {
    const QSignalBlocker quiet(this);   // making the box checkable is no check change
    if (style_ == CheckBoxStyle) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        if (!item->data(Qt::CheckStateRole).isValid())
            item->setCheckState(Qt::Unchecked);
        item->setData(ReportedCheckRole, int(item->checkState()));
    } else {
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        item->setData(Qt::CheckStateRole, QVariant());
    }
}

QListWidgetItem *ListBox::require(int index) const {
    if (index < 0 || index >= count())
        throw Eroare(errControl::ValoareProprietateIncorecta,
                     QStringLiteral("Valoare de proprietate incorecta: %1").arg(index), QStringLiteral("ListBox"));
    return item(index);
}

void ListBox::AddItem(const QString &text, int index) {
    auto *item = new QListWidgetItem(text);
    prepare(item);
    insertItem(index < 0 || index > count() ? count() : index, item);
}

void ListBox::RemoveItem(int index) { delete takeItem(row(require(index))); }

void ListBox::Clear() { clear(); }

QString ListBox::List(int index) const { return index >= 0 && index < count() ? item(index)->text() : QString(); }

void ListBox::setList(int index, const QString &text) { require(index)->setText(text); }

void ListBox::setListIndex(int index) {
    if (index == -1) {
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(row(require(index)));
}

bool ListBox::Selected(int index) const {
    QListWidgetItem *item = require(index);
    return style_ == CheckBoxStyle ? item->checkState() == Qt::Checked : item->isSelected();
}

void ListBox::setSelected(int index, bool selected) {
    QListWidgetItem *item = require(index);
    if (style_ == CheckBoxStyle)
        item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);   // raises ItemCheck on a change
    else
        item->setSelected(selected);
}

void ListBox::focusInEvent(QFocusEvent *event) {
    // Qt makes the first item current when a list without one takes the focus; the system's list
    // takes the focus and leaves ListIndex at -1 (Down then picks the first item).
    const bool none = currentRow() < 0;
    const QSignalBlocker quiet(this);
    QListWidget::focusInEvent(event);
    if (none && currentRow() >= 0)
        setCurrentRow(-1);
}

QString ListBox::Text() const { return currentItem() ? currentItem()->text() : QString(); }

void ListBox::setListStyle(int style) {
    style_ = style == CheckBoxStyle ? CheckBoxStyle : Standard;
    for (int i = 0; i < count(); ++i)
        prepare(item(i));
}

}  // namespace platform::controls
