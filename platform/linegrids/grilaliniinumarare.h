#pragma once
// The line grid of the stock-taking: one line per product of the depot, put in by the caller
// (the book stock built at the stock-taking date, or a stored stock-taking); the keys neither
// add nor remove a line. Columns: code, name, book stock, counted stock, difference, unit price,
// book value. Only the counted stock is typed.
//
// What a line holds (the shared line fields, read in this grid's own way): Cantitate the book
// stock, Pret the counted stock, Accize the unit price, Discount the difference counted - book
// (kept for the view), Valoare the book value (book stock x unit price).
//
// Totaluri(stock value, surpluses, shortages) after every line put in and every count typed:
// stock value = sum of book x price, the total of the "Valoare  Stoc Scriptic" column, whatever
// is counted (a reopening stock-taking, every book stock 0, has a stock value of 0 and its whole
// count among the surpluses); surpluses = sum of max(counted - book, 0) x price, shortages = sum
// of max(book - counted, 0) x price. So stock value + surpluses - shortages is the counted value. SfarsitLinii(0) on Escape (view-only too);
// SfarsitLinii(-1) when the Alt+F search text typed in the cell cannot be used (a refused
// character, nothing typed, or no product whose code or name begins with it; "/" stands for any
// text). The grid moves no stock.
#include "platform/linegrids/grilaliniiincarcate.h"

namespace platform::linegrids {

class GrilaLiniiNumarare : public GrilaLiniiIncarcate {
    Q_OBJECT
public:
    explicit GrilaLiniiNumarare(QWidget *parent = nullptr);

    // Appends one line in this argument order.
    void PuneLinie(const QString &CodProdus, const QString &DenumireProdus, double StocScriptic, double PretUnitar,
                   double StocFaptic);

    // The three totals as Totaluri reports them.
    struct Sume {
        double valoareStoc = 0, plusuri = 0, minusuri = 0;
    };
    Sume sume() const;

Q_SIGNALS:
    void Totaluri(double ValoareStoc, double Plusuri, double Minusuri);
    void SfarsitLinii(int Valoare);

protected:
    void totaluri() override;
    void sfarsitLinii(bool &refuz) override;
    bool tastaAlt(QChar litera) override;

private:
    bool cauta(const QString &text);
};

}  // namespace platform::linegrids
