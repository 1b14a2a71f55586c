#pragma once
// The line grid of the stock documents (other receipts 2, other issues 3, transfers 4).
// Columns: code, name, quantity, price, net value (quantity x price, no discount). The
// stock direction of a quantity change follows the class (politicastoc.h): a receipt's line
// brings stock in, an issue's or a transfer's takes it from the source depot. These documents
// have no return or correction lines: a negative quantity or price is refused with a message.
//
// Events are signals raised synchronously; a reference argument is the handler's answer.
// Total reports the net value after every change of the lines; SfarsitLinii is Escape.
#include "platform/linegrids/grilaliniibaza.h"

namespace platform::linegrids {

class GrilaLiniiMiscare : public GrilaLiniiBaza {
    Q_OBJECT
public:
    explicit GrilaLiniiMiscare(QWidget *parent = nullptr);

    // `flag` true appends a line, false fills the current one (a lookup pick). A name of ";"
    // makes a text line whose text is the code argument.
    void PuneLinie(const QString &CodProdus, const QString &DenumireProdus, double Cantitate, double Pret, bool flag);
    // Back to the lines after the button frame: takes the focus and the keys again.
    void Revino(bool activ);
    // A load is finished: the lines are as stored, nothing changed.
    void IncheieUmplerea() { IncheieIncarcarea(); }

Q_SIGNALS:
    void CereMesaj(const QString &Text, int Butoane, bool &Nu);
    void SchimbaCantitatea(bool Restituie, const QString &CodProdus, double CantitateVeche, double &Cantitate);
    void Total(double ValoareNeta);
    void SfarsitLinii();
    void CautaProdus(const QString &Filtru);

protected:
    void cereMesaj(const QString &text, int butoane, bool &nu) override;
    void schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate, int crt) override;
    void cautaProdus(const QString &filtru) override;
    void totaluri() override;
    void sfarsitLinii(bool &refuz) override;
    QString refuzNegativ(Camp camp) const override;
};

}  // namespace platform::linegrids
