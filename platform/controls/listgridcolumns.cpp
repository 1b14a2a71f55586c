/*
 * Holds the settings of the list grid's columns and reports layout changes to the grid through
 * ListGridHost. A setter stores its value before calling columnChanged, so a host that reads the
 * column back during the call sees the new value. Sort order, grouping and the width on screen are
 * asked of the host at each read. Appending a column sends no notice.
 */
#include "platform/controls/listgridcolumns.h"

#include "platform/controls/listgridformat.h"
#include "platform/forms/twips.h"
#include "platform/os/eroare.h"

#include <algorithm>

namespace platform::controls {

namespace {
// Codes outside 0 to 2 go to the nearest end: -1 becomes 0 (left), 5 becomes 2 (right).
int validAlignment(int alignment) { return std::clamp(alignment, 0, 2); }
}  // namespace

ListGridColumn::ListGridColumn(ListGridHost *host, int index, const QString &field, int fieldType)
    : host_(host), index_(index), dataMember_(field), fieldType_(fieldType), caption_(field),
      width_(ListGridColumns::DefaultWidth),
      textAlignment_(isListGridNumericType(fieldType) ? AlignRight : AlignLeft) {}

// Values are compared as text, so a stored number 1 matches a list entry "1". With duplicate
// values the first entry added wins.
QString ListGridValueList::textOf(const QVariant &value) const {
    if (value.isNull())
        return {};
    const QString v = value.toString();
    for (const auto &item : items_)
        if (item.first.toString() == v)
            return item.second;
    return {};
}

void ListGridColumn::setHasValueList(bool on) {
    hasValueList_ = on;
    // A value list shows its texts, not the stored codes: unless the screen chose an alignment,
    // the column lines up as text, whatever kind of field holds the codes.
    if (!alignmentChosen_)
        textAlignment_ = on || !isListGridNumericType(fieldType_) ? AlignLeft : AlignRight;
    host_->columnChanged(index_, ListGridHost::ColumnChange::ValueList);
}

void ListGridColumn::setColumnType(int type) {
    // An unknown code falls back to text.
    columnType_ = type == ColumnCheckBox ? ColumnCheckBox : ColumnText;
    host_->columnChanged(index_, ListGridHost::ColumnChange::ColumnType);
}

bool ListGridColumn::ShowsCheckBox() const {
    return (columnType_ == ColumnCheckBox || isListGridCheckType(fieldType_)) && format_.isEmpty();
}

void ListGridColumn::setCaption(const QString &caption) {
    caption_ = caption;
    host_->columnChanged(index_, ListGridHost::ColumnChange::Caption);
}

double ListGridColumn::Width() const {
    // A column the user dragged wider reports what it shows; otherwise what was written.
    const int shown = host_->columnPixels(index_);
    // Zero is a real shown width; just a negative answer falls back to the written twips.
    if (shown < 0)
        return width_;
    return forms::pixelsToTwipsX(shown);
}

void ListGridColumn::setWidth(double twips) {
    width_ = std::max(0.0, twips);
    host_->columnChanged(index_, ListGridHost::ColumnChange::Width);
}

void ListGridColumn::setFormat(const QString &format) {
    format_ = format;
    host_->columnChanged(index_, ListGridHost::ColumnChange::Format);
}

void ListGridColumn::setTextAlignment(int alignment) {
    textAlignment_ = validAlignment(alignment);
    // From here on setHasValueList leaves the alignment alone, even if the code set equals the
    // default.
    alignmentChosen_ = true;
    host_->columnChanged(index_, ListGridHost::ColumnChange::TextAlignment);
}

void ListGridColumn::setHeaderAlignment(int alignment) {
    headerAlignment_ = validAlignment(alignment);
    host_->columnChanged(index_, ListGridHost::ColumnChange::HeaderAlignment);
}

void ListGridColumn::setVisible(bool visible) {
    visible_ = visible;
    host_->columnChanged(index_, ListGridHost::ColumnChange::Visible);
}

int ListGridColumn::SortOrder() const { return host_->columnSortOrder(index_); }

bool ListGridColumn::IsGrouped() const { return host_->columnGrouped(index_); }

ListGridColumn &ListGridColumns::Item(int index) {
    // Checked before the subtraction below: index 0 would otherwise wrap to a huge unsigned
    // position.
    if (index < 1 || index > Count())
        throw Eroare(err::IndiceInAfaraDomeniului, QStringLiteral("Coloana inexistenta: %1").arg(index),
                     QStringLiteral("ListGrid"));
    return columns_[std::size_t(index - 1)];
}

const ListGridColumn &ListGridColumns::Item(int index) const {
    return const_cast<ListGridColumns *>(this)->Item(index);
}

ListGridColumn &ListGridColumns::appendField(const QString &field, int fieldType) {
    // Count() is read before the push, so with three columns the new one gets index 4. Growing a
    // deque at its end leaves references to the earlier columns valid.
    columns_.push_back(ListGridColumn(host_, Count() + 1, field, fieldType));
    return columns_.back();
}

ListGridColumn &ListGridColumns::appendLike(const ListGridColumn &model, int fieldType) {
    // The copy keeps the host, field name, value list and alignment, chosen or not; a different
    // field type does not realign it.
    ListGridColumn column = model;
    column.index_ = Count() + 1;
    column.fieldType_ = fieldType;
    columns_.push_back(column);
    return columns_.back();
}

}  // namespace platform::controls
