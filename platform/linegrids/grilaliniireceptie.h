#pragma once
// The line grid of the goods receipt note. Each line is one stored row of the note: the caller
// puts the lines in and the keys neither add nor remove any. Columns: code, name, quantity,
// purchase price, selling price, mark-up %, net selling value. Only the selling price is typed.
//
// What a line holds (the shared line fields, read in this grid's own way): Pret the purchase
// price, Accize the selling price, Discount the mark-up % = (selling / purchase - 1) x 100, 100
// when the purchase price is 0 (the browser's preview of a stored note counts it the same way,
// so both prints agree), Valoare quantity x selling price (the net selling value, which follows
// the selling price as it is typed).
//
// Totaluri(net purchase value, mark-up value) is raised after every line put in and every
// selling price typed; SfarsitLinii on Escape, in view-only mode too, so a validated note can
// still be closed. The grid moves no stock: the note's stock comes in with its stored rows.
#include "platform/linegrids/grilaliniiincarcate.h"

namespace platform::linegrids {

class GrilaLiniiReceptie : public GrilaLiniiIncarcate {
    Q_OBJECT
public:
    explicit GrilaLiniiReceptie(QWidget *parent = nullptr);

    // Appends one line in this argument order.
    void PuneLinie(const QString &CodProdus, const QString &DenumireProdus, double Cantitate, double PretAchizitie,
                   double PretVanzare);
    // Starts line work: the grid takes the focus on the first line's selling price.
    void Porneste();

    // The mark-up % of a line from its purchase and selling price.
    static double Adaos(double pretAchizitie, double pretVanzare);

Q_SIGNALS:
    void Totaluri(double ValoareNeta, double ValoareAdaos);
    void SfarsitLinii();

protected:
    void totaluri() override;
    void sfarsitLinii(bool &refuz) override;

};

}  // namespace platform::linegrids
