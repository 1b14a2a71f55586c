#pragma once
// Inside the line grid's own files only: the view's model, and the tolerance the grid compares
// its numbers with.
#include "platform/linegrids/grilaliniibaza.h"

#include <QAbstractTableModel>
#include <cmath>

namespace platform::linegrids {

// The view's model: the grid's lines as cells, read through the grid's own cell texts.
class LineGridTableModel : public QAbstractTableModel {
public:
    // Texts to the left, numbers to the right: the cells and the editor over the current one.
    static Qt::Alignment aliniere(GrilaLiniiBaza::Camp camp)
    {
        const bool text = camp == GrilaLiniiBaza::Camp::Cod || camp == GrilaLiniiBaza::Camp::Denumire ||
                          camp == GrilaLiniiBaza::Camp::Text || camp == GrilaLiniiBaza::Camp::Valuta;
        return Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight);
    }

    explicit LineGridTableModel(GrilaLiniiBaza *grila) : QAbstractTableModel(grila), grila_(grila) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : grila_->Linii()->NumarElemente();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : grila_->NumarColoane();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const RandDocument &rand = *grila_->Linii()->Element(index.row() + 1);
        if (role == Qt::DisplayRole)
            return grila_->textCelula(rand, index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(aliniere(grila_->coloana(index.column()).camp));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return section < grila_->NumarColoane() ? grila_->coloana(section).titlu : QString();
        return section + 1;
    }
    void reseteaza()
    {
        beginResetModel();
        endResetModel();
    }
    void celuleSchimbate()
    {
        if (rowCount() > 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    GrilaLiniiBaza *grila_;
};

namespace detail {

inline bool egale(double a, double b) { return std::fabs(a - b) < 1e-9; }

}  // namespace detail

}  // namespace platform::linegrids
