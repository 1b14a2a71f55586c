#pragma once
// The line grid of the price lists. Columns: code, name, price, currency. A line keeps its
// currency in its Text field; only the currencies handed over by PuneValute are taken (typed
// without regard to case, kept as offered), and a product's line left without one takes the
// first offered. Alt+F searches the products by the code or the name
// typed in the current cell ("/" stands for any text), every product from an empty cell; an
// input that cannot make a condition ends with SfarsitLinii(-1). Escape ends the lines with
// SfarsitLinii(0). Price lists move no stock and have no text lines.
#include "platform/linegrids/grilaliniibaza.h"

#include <QStringList>

namespace platform::linegrids {

class GrilaLiniiTarif : public GrilaLiniiBaza {
    Q_OBJECT
public:
    explicit GrilaLiniiTarif(QWidget *parent = nullptr);

    // `adauga` true appends a line; false fills the line being edited (a pick). The currency
    // goes to the line's Text.
    void PuneLinie(const QString &cod, const QString &denumire, double pret, bool adauga, const QString &valuta);
    // The currencies a line may take, "ROL" first.
    void PuneValute(const QStringList &valute);
    QStringList valute() const { return valute_; }
    // true: back to the lines after the closing frame.
    void ReiaEditarea(bool activ);

Q_SIGNALS:
    void CautaProdus(const QString &conditie);
    void SfarsitLinii(int v);

protected:
    void cautaProdus(const QString &filtru) override;
    void sfarsitLinii(bool &refuz) override;
    bool tastaAlt(QChar litera) override;
    bool acceptaValuta(QString &valuta) const override;
    int semnStoc(const RandDocument &) const override { return 0; }
    bool cuTextLinii() const override { return false; }

private:
    QStringList valute_;
};

}  // namespace platform::linegrids
