#pragma once
// The client and supplier card: one row of Magazine (TipForma 0) or Furnizori (TipForma 1) on
// the shared card frame, in two pages: general information, and groupings (type, category,
// bank, financial terms, price lists, agent). Type, category, main price list and agent are
// lookup fields: a value counts only once picked.
#include "shell/fisa.h"

namespace platform::controls {
class CasetaSuma;
class CheckBox;
class TextBox;
}  // namespace platform::controls

class Terti : public masterdata::FisaMasterData, public shell::RevenireDinFisa {
    Q_OBJECT
    Q_PROPERTY(int TipForma MEMBER TipForma)
public:
    Terti();

    // 0 client, 1 supplier; set before the card loads.
    int TipForma = 0;

    void AdaugaProdus();
    // `Cod` "" keeps rp's current row.
    void PreiaCampuri(std::shared_ptr<platform::db::Recordset> rp, const QString &Cod);
    // 1 general information, 2 groupings.
    void ArataPagina(int pagina);
    int paginaAratata() const;

    // A new agent asked from the partner's agent box goes back to that box; the card keeps its size.
    bool revineDinFisa(shell::FelFisa fel) const override { return fel == shell::FelFisa::Agent; }
    QWidget *campDupaFisa(shell::FelFisa fel) const override;
    bool maximizatDupaFisa() const override { return false; }

    QPointer<platform::controls::TextBox> txtCodProdus;
    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    platform::forms::ControlArray<platform::controls::CasetaSuma> *txtX;
    platform::forms::ControlArray<platform::controls::Label> *z;
    QPointer<platform::controls::CheckBox> ChkIna;
    QPointer<platform::controls::Frame> fraGruparari;
    QPointer<platform::controls::Label> l_Cod, l_Denumire, l_Tip, l_Cat, l_Credit, lblPaginaInapoi;

    bool VerificaDiscount();
    static QString refuzDiscount(double valoare);   // "" when the discount may stay (0 to 99.99)

protected:
    QString titlu() const override { return Caption(); }
    QString codDrept() const override { return TipForma == 0 ? QStringLiteral("112") : QStringLiteral("111"); }
    int tipLista() const override { return TipForma == 0 ? 3 : 4; }
    void construireCampuri(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    QList<QWidget *> ordineCampuri() const override;
    QWidget *campDupaRenunta() const override;
    // Back from "Accepta" goes where "Renunta" leads: the last field of the page shown.
    QWidget *campInainteDeAccepta() const override { return campDupaRenunta(); }
    void golesteCampuri() override;
    bool citesteInregistrarea() override;
    bool valideaza() override;
    bool salveazaNou() override;
    bool salveazaModificat() override;
    QString intrebareAlta() const override { return QStringLiteral("Doriti sa introduceti alte inregistrari ?"); }
    QVariant cheieAfisata() const override;
    QVariant cheieRand() const override;
    QString criteriuCautare(const QVariant &cheie) const override;
    std::optional<shell::FelFisa> felFisa() const override { return shell::FelFisa::Tert; }
    void inainteDeFocus(QWidget *camp) override;
    void dupaActivareCampuri(bool activ) override;

private:
    struct Nume;
    const Nume &nume() const;
    void cautare(int index);
};
