#pragma once
// A text line of an order: the order's lines have no column of their own for a free text, so
// the order screen stores it where a product's name stands (CL.Denumire), with no product code.
// The readers of a stored order (the order screen itself, the browser's preview, the invoice
// made from the order) tell such a line by this one rule, so none of them drops it or takes it
// for goods.
#include <QString>

namespace shell {

inline bool EsteLinieTextComanda(const QString &cod, const QString &denumire)
{
    return cod.isEmpty() && !denumire.isEmpty();
}

// The same rule as a condition on the order lines `alias` (a name from the code, never data).
inline QString ConditieLinieTextComanda(const QString &alias)
{
    return QStringLiteral("coalesce(%1.Cod, '') = '' AND coalesce(%1.Denumire, '') <> ''").arg(alias);
}

}  // namespace shell
