#pragma once
// The columns collection of the list grid, 1-based as the screens address it (Columns(3)).
// Binding a recordset makes one column per field, in the order of the select list; a screen
// then lays them out: caption, width in twips, display format, alignment of the cells and of
// the header, visibility. SortOrder and IsGrouped report the grid's sort keys and groups.
//
// A reference to a column stays valid until the columns are discarded (clearColumns) or a
// new binding drops it.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <deque>

namespace platform::controls {

// What a column and the sort and group collections need of the grid they belong to.
class ListGridHost {
public:
    enum class ColumnChange { Caption, Width, Format, TextAlignment, HeaderAlignment, Visible, ValueList, ColumnType };

    virtual void columnChanged(int index, ColumnChange what) = 0;
    // Shown width in pixels, -1 when the column is not on screen (hidden, or no header yet) or
    // shows the width written (the user has not dragged it to another).
    virtual int columnPixels(int index) const = 0;
    virtual int columnSortOrder(int index) const = 0;
    virtual bool columnGrouped(int index) const = 0;
    virtual int columnCount() const = 0;
    // The sort keys or groups changed: the order is re-applied before the grid is next read
    // or painted (several changes in a row cost one sort).
    virtual void orderChanged() = 0;
    // regroup(): the order is re-applied at once.
    virtual void applyOrderNow() = 0;

protected:
    ~ListGridHost() = default;
};

// The stored values a column offers and the text shown for each (a cell holding one of the
// values shows its text; a drop-down editor offers the texts and writes the value).
class ListGridValueList {
public:
    void Add(const QVariant &value, const QString &text) { items_.append({value, text}); }
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    const QList<QPair<QVariant, QString>> &items() const { return items_; }
    // The text of a value; null when the list does not hold it.
    QString textOf(const QVariant &value) const;

private:
    QList<QPair<QVariant, QString>> items_;
};

class ListGridColumn {
public:
    // Alignment codes of the grid: 0 left, 1 centre, 2 right.
    enum { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
    // How a cell is edited while the grid allows editing.
    enum { EditNone = 0, EditTextBox = 1, EditDropDown = 2 };
    // How a cell shows its value: as text, or as a tick box. A boolean field always shows a tick
    // box; a yes/no value kept as a number (0 no, anything else yes) is marked ColumnCheckBox.
    enum { ColumnText = 0, ColumnCheckBox = 1 };

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    // Twips, read back as written unless the user resized the column since.
    double Width() const;
    void setWidth(double twips);
    // "" (the value as the system writes it), "dd-mm-yyyy", "#,##0.00", "#,##0.00 Lei", "Standard"...
    QString Format() const { return format_; }
    void setFormat(const QString &format);
    int TextAlignment() const { return textAlignment_; }
    void setTextAlignment(int alignment);
    int HeaderAlignment() const { return headerAlignment_; }
    void setHeaderAlignment(int alignment);
    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    // 0 not sorted, 1 ascending, -1 descending (the sort key on this column, else its group's order).
    int SortOrder() const;
    // 1-based position in the collection, which is also the field's position in the select list.
    int Index() const { return index_; }
    bool IsGrouped() const;
    int EditType() const { return editType_; }
    void setEditType(int type) { editType_ = type; }
    // The most characters typed into a cell; 0 no limit.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length) { maxLength_ = length; }
    // The value a new row takes in this column.
    QVariant DefaultValue() const { return defaultValue_; }
    void setDefaultValue(const QVariant &value) { defaultValue_ = value; }
    int ColumnType() const { return columnType_; }
    void setColumnType(int type);
    // True when the cells show a tick box: a boolean field or a ColumnCheckBox column, unless a
    // display format asks for text.
    bool ShowsCheckBox() const;
    bool HasValueList() const { return hasValueList_; }
    void setHasValueList(bool on);
    ListGridValueList &ValueList() { return valueList_; }
    const ListGridValueList &ValueList() const { return valueList_; }
    // The field the column shows.
    QString DataMember() const { return dataMember_; }
    int fieldType() const { return fieldType_; }

private:
    friend class ListGridColumns;
    friend class ListGrid;
    ListGridColumn(ListGridHost *host, int index, const QString &field, int fieldType);

    ListGridHost *host_;
    int index_;
    QString dataMember_;
    int fieldType_;
    QString caption_;
    double width_;
    QString format_;
    int textAlignment_ = AlignLeft;
    bool alignmentChosen_ = false;   // set by setTextAlignment; otherwise the kind decides
    int headerAlignment_ = AlignLeft;
    bool visible_ = true;
    int editType_ = EditNone;
    int columnType_ = ColumnText;
    int maxLength_ = 0;
    QVariant defaultValue_;
    bool hasValueList_ = false;
    ListGridValueList valueList_;
};

class ListGridColumns {
public:
    // Width of a column made by binding (twips).
    static constexpr double DefaultWidth = 1500;

    explicit ListGridColumns(ListGridHost *host) : host_(host) {}

    int Count() const { return int(columns_.size()); }
    // 1-based; out of range raises Eroare 9.
    ListGridColumn &Item(int index);
    const ListGridColumn &Item(int index) const;
    ListGridColumn &operator()(int index) { return Item(index); }

    auto begin() { return columns_.begin(); }
    auto end() { return columns_.end(); }
    auto begin() const { return columns_.begin(); }
    auto end() const { return columns_.end(); }

private:
    friend class ListGrid;
    void clear() { columns_.clear(); }
    // Appends the column of a field: caption = field name, default width, numbers aligned right.
    ListGridColumn &appendField(const QString &field, int fieldType);
    // Appends a column carrying over the layout of `model` (same field in a new binding).
    ListGridColumn &appendLike(const ListGridColumn &model, int fieldType);

    ListGridHost *host_;
    std::deque<ListGridColumn> columns_;
};

}  // namespace platform::controls
