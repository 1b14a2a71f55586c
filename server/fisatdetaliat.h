#pragma once
// fisatdetaliat(Cod): the technical sheet of product Cod exploded into its components, one
// row per leaf line: CodPF (= Cod), CodS (the component), TipS (the line kind 'P', 'R', 'O'),
// CantS (quantity per one unit of Cod), PretS (the line's unit price).
//
// For each line L of a sheet, q = L.Cantitate / (the sheet's Cantitate) x the multiplier of
// the sheet (1 for Cod itself). A 'P' line whose product has an active sheet of its own is
// exploded in turn with multiplier q; any other line is a leaf. A cycle between sheets, or a
// depth over 20, stops the explosion there and gives the line as a leaf, so a wrong chain of
// sheets still lists instead of looping. No sheet for Cod: no rows.
#include <QList>
#include <QSqlDatabase>
#include <QVariantList>

namespace server {

QList<QVariantList> fisatdetaliat(QSqlDatabase &db, const QVariantList &argumente);

}  // namespace server
