#pragma once
// The lines of a document as the line grids hand them out, and the rows a screen keeps for
// itself (cost-centre splits, phases): one RandDocument class whose fields each grid reads in
// its own way, in a collection numbered from 1.
//
// The collection knows nothing of widgets. A grid owns one, renumbers its own lines and sets
// how a line's value is computed (with or without the discount); the collection keeps the
// value in step whenever quantity, price or discount change.
//
// After SeteazaCurs(c) the prices, values, customs duties and totals are read multiplied by c
// (a factor set again, not accumulated); what is stored stays in the document's currency.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform::linegrids {

class ColectieRanduri;

class RandDocument {
public:
    int Crt() const { return crt_; }
    void setCrt(int crt) { crt_ = crt; }
    QString Text() const { return text_; }
    void setText(const QString &text) { text_ = text; }
    QString CodProdus() const { return cod_; }
    void setCodProdus(const QString &cod) { cod_ = cod; }
    QString Cod() const { return cod_; }
    void setCod(const QString &cod) { cod_ = cod; }
    QString DenumireProdus() const { return denumire_; }
    void setDenumireProdus(const QString &denumire) { denumire_ = denumire; }
    QString Denumire() const { return denumire_; }
    void setDenumire(const QString &denumire) { denumire_ = denumire; }

    double Cantitate() const { return cantitate_; }
    void setCantitate(double cantitate);
    double Pret() const;                 // multiplied by the collection's rate
    void setPret(double pret);           // in the document's currency
    double Discount() const { return discount_; }
    void setDiscount(double discount);
    double Tva() const { return tva_; }
    void setTva(double tva) { tva_ = tva; }
    double Valoare() const;              // multiplied by the collection's rate
    double Accize() const { return accize_; }
    void setAccize(double accize);
    // The four the value is computed from, given at once: the value is worked out once, not
    // after each of them (a grid filling hundreds of lines does it per line).
    void setValori(double cantitate, double pret, double discount, double accize);
    quint8 Fel() const { return fel_; }
    void setFel(quint8 fel) { fel_ = fel; }
    double PretAchizitie() const { return pretAchizitie_; }
    void setPretAchizitie(double pret) { pretAchizitie_ = pret; }
    bool MarcajNIR() const { return marcajNir_; }
    void setMarcajNIR(bool on) { marcajNir_ = on; }
    bool NirGenerat() const { return marcajNir_; }
    void setNirGenerat(bool on) { marcajNir_ = on; }
    QString CodVamal() const { return codVamal_; }
    void setCodVamal(const QString &cod) { codVamal_ = cod; }
    double TaxaVamala() const;           // multiplied by the collection's rate
    void setTaxaVamala(double taxa) { taxaVamala_ = taxa; }
    double FlagC() const { return flagC_; }
    void setFlagC(double flag) { flagC_ = flag; }

    // A line of text (the text in Text, nothing else) and a line nobody filled yet.
    bool esteText() const { return !text_.isEmpty() && cod_.isEmpty(); }
    bool esteGol() const { return text_.isEmpty() && cod_.isEmpty() && denumire_.isEmpty(); }

    // Unscaled price and value, in the document's currency.
    double pretNeconvertit() const { return pret_; }
    double valoareNeconvertita() const { return valoare_; }

    // The line's own mark, never given to another line (a copy keeps it): what finds the line
    // again after a call that may remove or insert lines (ColectieRanduri::Pozitia).
    quint64 Marca() const { return marca_; }

private:
    friend class ColectieRanduri;
    void recalculeaza();

    const ColectieRanduri *colectie_ = nullptr;
    quint64 marca_ = 0;
    int crt_ = 0;
    QString text_, cod_, denumire_, codVamal_;
    double cantitate_ = 0, pret_ = 0, discount_ = 0, tva_ = 0, valoare_ = 0, accize_ = 0;
    double pretAchizitie_ = 0, taxaVamala_ = 0, flagC_ = 0;
    quint8 fel_ = 0;
    bool marcajNir_ = false;
};

class ColectieRanduri : public QObject {
    Q_OBJECT
public:
    // How a line's unscaled value follows from it; the default is ValoareNeta.
    using FormulaValoare = std::function<double(const RandDocument &)>;

    // A priced line's net value: (1 - discount / 100) x quantity x price, an amount to the cent
    // as the line shows it (halves away from zero), so the lines add up to the document's total
    // whatever the decimals of the price (an order's price times its currency's rate).
    static double ValoareNeta(double Cantitate, double Pret, double Discount);

    explicit ColectieRanduri(QObject *parent = nullptr);
    ~ColectieRanduri() override;

    // Appends an item and returns it. Argument 7 is the discount, 8 the VAT rate.
    RandDocument *Adauga(int Crt, const QString &Text, const QString &CodProdus, const QString &DenumireProdus,
                         double Cantitate, double Pret, double Discount, double Tva, quint8 Fel, double Accize,
                         const QString &CodVamal);
    // 1-based; out of range raises Eroare 9.
    RandDocument *Element(int i) const;
    // Where the line with mark `marca` (RandDocument::Marca) stands now, 1-based; 0 once it has
    // been removed. A line held across a call that may remove or insert lines (a commit, an event
    // to the screen) is found again by its mark: its number may have moved, and the memory of a
    // removed line may already hold the next line made.
    int Pozitia(quint64 marca) const;
    int NumarElemente() const { return static_cast<int>(randuri_.size()); }
    // Removes item i (1-based, Eroare 9 out of range); later items move up one place and keep
    // their Crt (a grid renumbers its own lines).
    void Elimina(int i);
    void Scoate(int i) { Elimina(i); }

    bool Modificat() const { return modificat_; }
    void setModificat(bool on) { modificat_ = on; }

    double TotalNet() const;
    double TotalTva() const;
    double TotalAccize() const;
    double TotalTaxe() const;

    void SeteazaCurs(double curs);
    double Curs() const { return curs_; }

    // The net value of the service and other-expense lines (kinds 5 and 6); changes nothing.
    double CalculeazaTransport(double cheltuieliAtasate) const;

    // Machinery of the grids and dialogs.
    // Inserts an empty item at position i (1-based; NumarElemente() + 1 appends) and returns it.
    RandDocument *Insereaza(int i);
    void Goleste();
    void setFormulaValoare(FormulaValoare formula);
    double valoareLinie(const RandDocument &rand) const;
    // A detached copy of every item (same values, same formula, same rate).
    std::shared_ptr<ColectieRanduri> Copie() const;
    // Tells the views that an item's fields changed (Adauga, Insereaza, Elimina tell by themselves).
    void anuntaSchimbarea() { Q_EMIT Schimbata(); }

Q_SIGNALS:
    void Schimbata();

private:
    std::vector<std::unique_ptr<RandDocument>> randuri_;
    FormulaValoare formula_;
    double curs_ = 1;
    bool modificat_ = false;
};

}  // namespace platform::linegrids
