#pragma once
// The line grid of the orders (client and supplier). Columns: code, name, quantity, unit price
// (in the order's currency), discount %, value, C. A pick brings the price; the user types the
// quantity next, so a pick leaves the focus on the quantity. A line's value is
// quantity x price x (1 - discount / 100), unrounded; text lines (Alt+T) carry the order's
// free text for the print. Orders move no stock.
//
// Events are signals raised synchronously: CautaProdus carries the condition that continues
// after "CoduriProdus."; SchimbaTotal the lines' total after every change; SfarsitLinii is Escape.
#include "platform/linegrids/grilaliniibaza.h"

namespace platform::linegrids {

class GrilaLiniiComanda : public GrilaLiniiBaza {
    Q_OBJECT
public:
    explicit GrilaLiniiComanda(QWidget *parent = nullptr);

    // `adauga` true appends a line (the blank first line, a stored line); false fills the line on
    // which the lookup was asked. `C` is kept as the line's flag (1 or 0).
    void PuneLinie(const QString &cod, const QString &denumire, double pret, bool adauga, double cantitate, bool C);
    // No line afterwards (the argument is kept for the callers; it changes nothing).
    void GolesteLiniile(bool toate);
    // The keys stop while the save menu is up, and come back after.
    void OpresteEditarea();
    void ReiaEditarea();

Q_SIGNALS:
    void CautaProdus(const QString &filtru);
    void SchimbaTotal(double total);
    void SfarsitLinii();

protected:
    void cautaProdus(const QString &filtru) override;
    void totaluri() override;
    void sfarsitLinii(bool &refuz) override;
    int semnStoc(const RandDocument &) const override { return 0; }
};

}  // namespace platform::linegrids
