#pragma once
// The lookup popup's rows as its grid shows them: the model over the statement's rows (with the
// amount column of an allocation), the filter box's rule, and the columns' widths measured from
// the rows. Used by FereastraCautare only.
#include "platform/db/rowstore.h"
#include "platform/os/vbruntime.h"

#include <QAbstractTableModel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <memory>
#include <optional>
#include <vector>

class QTableView;

namespace platform::components {

// Amounts as the popup shows them: at least the cents, and the further decimals a value has.
inline const QString FormatSuma = QStringLiteral("#,##0.00####");

// A value as the handlers read it back: whole numbers in decimal, fractions to 15 significant
// digits, "." and no grouping whatever the machine's locale.
QString textCelula(const QVariant &v);
// The title of a column: its name, or none for a computed column the statement gives no name.
QString titluColoana(const db::ColumnInfo &coloana, const QString &sql);
// A column name without the brackets it may be written with.
QString faraParanteze(const QString &nume);

// The statement's rows, and in allocation mode one more column: the amount of each row.
class ModelCautare : public QAbstractTableModel {
public:
    explicit ModelCautare(QObject *parent) : QAbstractTableModel(parent) {}

    ~ModelCautare() override
    {
        if (rows_)
            rows_->removeListener(this);
    }

    void reset(std::shared_ptr<db::RowStore> rows, bool alocare)
    {
        beginResetModel();
        if (rows_)
            rows_->removeListener(this);
        rows_ = std::move(rows);
        titluri_.clear();
        alocare_ = alocare;
        sume_.assign(std::size_t(randuri()), 0.0);
        // Rows of a lookup still being read come in as the worker hands them over.
        if (rows_)
            rows_->addListener(this, [this](int from, int to) {
                if (to > from && from == int(sume_.size())) {
                    beginInsertRows({}, from, to - 1);
                    sume_.resize(std::size_t(to), 0.0);
                    endInsertRows();
                } else {
                    beginResetModel();
                    sume_.assign(std::size_t(randuri()), 0.0);
                    endResetModel();
                }
            });
        endResetModel();
    }

    int randuri() const { return rows_ ? rows_->rowCount() : 0; }
    int campuri() const { return rows_ ? rows_->fieldCount() : 0; }
    const db::RowStore *store() const { return rows_.get(); }
    QVariant valoare(int rand, int coloana) const { return rows_->value(rand, coloana); }

    double suma(int rand) const { return sume_[std::size_t(rand)]; }
    void puneSuma(int rand, double suma)
    {
        sume_[std::size_t(rand)] = suma;
        const QModelIndex i = index(rand, campuri());
        Q_EMIT dataChanged(i, i);
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : randuri(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : campuri() + (alocare_ ? 1 : 0);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
            return {};
        const bool sumaRand = alocare_ && index.column() == campuri();
        if (role == Qt::TextAlignmentRole) {
            if (sumaRand)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            const QVariant v = rows_->value(index.row(), index.column());
            const bool numar = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong;
            return int((numar ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        if (sumaRand)
            return role == Qt::EditRole ? QVariant(suma(index.row())) : QVariant(os::formatVB(suma(index.row()), FormatSuma));
        return textCelula(rows_->value(index.row(), index.column()));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1;
        if (alocare_ && section == campuri())
            return QStringLiteral("Alocat");
        if (!rows_)
            return QString();
        // Worked out once per column: the header asks at every paint.
        const auto i = std::size_t(section);
        if (titluri_.size() <= i)
            titluri_.resize(i + 1);
        if (!titluri_[i])
            titluri_[i] = titluColoana(rows_->column(section), sql_);
        return *titluri_[i];
    }

    // The statement the rows come from, which tells the names it gives its columns.
    void puneSql(const QString &sql)
    {
        sql_ = sql;
        titluri_.clear();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (alocare_ && index.column() == campuri())
            f |= Qt::ItemIsEditable;
        return f;
    }

    // The popup keeps the amounts within their limits; the model only stores them.
    std::function<void(int rand, double suma)> onEdit;

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !alocare_ || index.column() != campuri())
            return false;
        bool ok = false;
        const double x = value.toString().remove(QLatin1Char(',')).toDouble(&ok);
        if (!ok)
            return false;
        if (onEdit)
            onEdit(index.row(), x);
        return true;
    }

private:
    std::shared_ptr<db::RowStore> rows_;
    QString sql_;
    mutable std::vector<std::optional<QString>> titluri_;
    bool alocare_ = false;
    std::vector<double> sume_;
};

// Each column as wide as its title and its widest text among the rows [from, to) of the whole
// list, never narrower than it already is (see the definition for how the widest are found).
void sizeColumns(QTableView *grid, const ModelCautare &m, int from, int to);

// The filter box's rule: a row shows when one of its cells starts with the typed text, where
// "/" stands for any run of characters (the wildcard the users type in every filter box).
class FiltruCautare : public QSortFilterProxyModel {
public:
    explicit FiltruCautare(QObject *parent) : QSortFilterProxyModel(parent) {}

    void puneText(const QString &text)
    {
        text_ = text;
        QStringList bucati = text.split(QLatin1Char('/'));
        for (QString &b : bucati)
            b = QRegularExpression::escape(b);
        regula_ = QRegularExpression(QStringLiteral("^") + bucati.join(QStringLiteral(".*")),
                                     QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        invalidateFilter();
    }
    QString text() const { return text_; }

    bool randTrece(int rand) const
    {
        if (text_.isEmpty())
            return true;
        const auto *m = static_cast<const ModelCautare *>(sourceModel());
        for (int c = 0; c < m->campuri(); ++c)
            if (regula_.match(textCelula(m->valoare(rand, c))).hasMatch())
                return true;
        return false;
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override { return randTrece(sourceRow); }

private:
    QString text_;
    QRegularExpression regula_;
};

}  // namespace platform::components
