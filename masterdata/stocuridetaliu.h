#pragma once
// The product card: one row of CoduriProdus on the shared card frame. Page 1 holds the
// product's fields, seven of them lookup fields that count only once picked; page 2 (view
// mode only) the monthly stock statistics for all depots or one. A new product may start as a
// copy of an existing one (CopiazaArticol).
#include "shell/fisa.h"

namespace platform::controls {
class CasetaSuma;
class CheckBox;
class ComboBox;
class FlexGrid;
class TextBox;
}  // namespace platform::controls

class StocuriDetaliu : public masterdata::FisaMasterData {
    Q_OBJECT
public:
    StocuriDetaliu();

    void AdaugaProdus();
    // `Cod` "" keeps pr's current row.
    void PreiaCampuri(std::shared_ptr<platform::db::Recordset> pr, const QString &Cod);
    // A new product filled from the product `strCodProdus`, all but the code.
    void CopiazaArticol(const QString &strCodProdus);
    void ArataPagina(int pagina);
    // Fills the statistics grid for the product and the depot chosen in cmbVanzari.
    void IncarcaStatistica(const QString &codProdus);

    QPointer<platform::controls::TextBox> txtCodProdus;
    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    QPointer<platform::controls::CasetaSuma> txtX;
    QPointer<platform::controls::CheckBox> chkInactiv;
    QPointer<platform::controls::Label> lContM;
    QPointer<platform::controls::Label> lblPagina;
    QPointer<platform::controls::Frame> fraInformatiiProdus;
    QPointer<platform::controls::Frame> fraStatisticaProdus;
    QPointer<platform::controls::ComboBox> cmbVanzari;
    QPointer<platform::controls::FlexGrid> GridVanzari;

protected:
    QString titlu() const override { return QStringLiteral("Detalii Produs"); }
    QString codDrept() const override { return QStringLiteral("121"); }
    int tipLista() const override { return 2; }
    void construireCampuri(QWidget *host) override;
    void Form_Load() override;
    QList<QWidget *> ordineCampuri() const override;
    QWidget *campDupaRenunta() const override;
    QWidget *campInainteDeAccepta() const override;
    void golesteCampuri() override;
    bool citesteInregistrarea() override;
    bool valideaza() override;
    bool salveazaNou() override;
    bool salveazaModificat() override;
    QString intrebareAlta() const override { return QStringLiteral("Doriti sa introduceti alte produse ?"); }
    QVariant cheieAfisata() const override;
    QVariant cheieRand() const override;
    QString criteriuCautare(const QVariant &cheie) const override;
    std::optional<shell::FelFisa> felFisa() const override { return shell::FelFisa::Produs; }
    void dupaActivareCampuri(bool activ) override;
    void focusAbandon() override;

private:
    // Reads the product `cod` into the fields; false when it cannot be read (message shown).
    bool umple(const QString &cod);
    void cautare(int index);
    QVariantList valori() const;
    QPointer<QWidget> ultimulFocus_;
};
