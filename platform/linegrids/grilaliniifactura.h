#pragma once
// The line grid of the trade document editors (local and foreign currency). Columns: code,
// name, quantity, price, discount %, VAT %, value. The value of a line is
// (1 - discount / 100) x quantity x price, unrounded; the totals it reports are the net value,
// the excise (quantity x excise per unit) and the VAT ((value - excise) x VAT % / 100).
//
// Events are signals raised synchronously; a reference argument is the handler's answer and is
// read once the signal returns. The currency editor knows them by other names, which are the
// same signals: CerereMesaj = CereMesaj, SchimbareCantitate = SchimbaCantitatea, EditareTaxe =
// CereTaxe, TotalLinii = Totaluri, CautareCod = CautaProdus, ModificareLinii = ModificaLinii.
//
// Quantity events: only a line with a product code whose quantity the user changed (or that
// the user deleted) reports it; lines put in by PuneLinie do not. The direction follows the
// class and kind (politicastoc.h): on a line that takes from the depot an increase asks to
// take (Restituie false, old and new quantity) and a decrease gives back the difference
// (Restituie true, CantitateVeche = the difference); on a line that brings stock in an
// increase gives the difference back and a decrease asks to take it (Restituie false, old 0,
// Cantitate = the decrease), the line keeping old - granted. A deleted line counts as a
// decrease of its whole quantity; a line that brings stock in stays (with what could not be
// taken) when the depot cannot take the whole of it back. Custody and consignment invoices
// (72, 73, 82, 83) report every change plainly (Restituie false, old and new) and a deleted
// line as a give-back of its whole quantity (at 0 too). A plain change that ends at 0 removes
// the line with no second quantity event (ModificaLinii -1 follows): the handler that booked
// the 0 cleans that line's bookings once, and the later lines' numbers move up with them.
//
// Alt+D excise (or the customs code in currency classes), Alt+M VAT value, Alt+C cost centres,
// Alt+P purchase price of a return line (classes 10, 12): each raises its event for the
// current goods line, in view-only mode too.
#include "platform/linegrids/grilaliniibaza.h"

namespace platform::linegrids {

class GrilaLiniiFactura : public GrilaLiniiBaza {
    Q_OBJECT
public:
    explicit GrilaLiniiFactura(QWidget *parent = nullptr);

    // Appends a line (see GrilaLiniiBaza::puneLinie for `flag` false and text lines).
    // Arguments 10 and 11: customs code and customs duty in the currency classes; in every
    // other class argument 10 is ignored and 11 is the line's purchase price. False when the
    // grid refused the line (its line limit): a caller that booked anything for it undoes that.
    bool PuneLinie(const QString &CodProdus, const QString &DenumireProdus, double Cantitate, double Pret,
                   double Discount, double Accize, double Tva, quint8 Fel, bool flag,
                   const QString &arg10 = {}, double arg11 = 0);

    quint8 Clasa() const { return ClasaDoc(); }
    void setClasa(quint8 clasa) { setClasaDoc(clasa); }
    std::shared_ptr<ColectieRanduri> LiniiDocument() const { return Linii(); }

    // Custody and consignment lines take price, discount and VAT from their lists: only the
    // quantity is typed.
    void PregatesteCustodie();
    bool custodie() const { return custodie_; }

    // The current line's VAT rate (unrounded), excise amount (kept per unit), customs code.
    void setTvaLinie(double tva);
    void setCotaTvaLinie(double tva) { setTvaLinie(tva); }
    void setAccizeLinie(double suma);
    void setCodVamalLinie(const QString &cod);
    // Customs duty of line `crt`, in the document's currency.
    void PuneTaxa(double taxa, int crt);

Q_SIGNALS:
    void CereMesaj(const QString &Text, int Butoane, bool &Nu);
    void SchimbaCantitatea(bool Restituie, const QString &CodProdus, double CantitateVeche, double &Cantitate, int Crt);
    void CereTaxe(double ValoareNeta, double Suma, const QString &Text, bool EsteAcciza);
    void Totaluri(double ValoareNeta, double Accize, double Tva);
    void SfarsitLinii(bool &Refuz);
    void CautaProdus(const QString &Filtru);
    void ModificaLinii(double Suma, int Crt);
    void CerePretAchizitie(double PretAchizitie, int Crt);

protected:
    void cereMesaj(const QString &text, int butoane, bool &nu) override;
    void schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate, int crt) override;
    void cautaProdus(const QString &filtru) override;
    void totaluri() override;
    void sfarsitLinii(bool &refuz) override;
    void modificaLinii(double suma, int crt) override;
    bool tastaAlt(QChar litera) override;
    bool celulaEditabila(const RandDocument &rand, int col) const override;
    int semnStoc(const RandDocument &rand) const override;

private:
    bool custodie_ = false;
};

}  // namespace platform::linegrids
