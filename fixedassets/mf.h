#pragma once
// The fixed-asset card MF ("Mijloace Fixe"), on the shared card frame: page 1 the asset's
// identification, acquisition, depreciation settings, accounts and location; page 2 its monthly
// plan, its revaluations, its residual value and last closed month; page 3 its transactions.
// A new asset is stored with its whole plan in one transaction; a change rewrites only the
// descriptive fields and the accounts. Opened from the fixed-asset list (list 7), to which it
// returns.
//
// Closed months: a history row may carry a date only in a month after the asset's last closed
// month (DataPlatiiCurenta while the asset is shown) and not after 31 January of the year after
// the fiscal year.
#include "shell/contracte.h"
#include "shell/fisa.h"

#include <QDate>
#include <QPointer>

#include <array>

namespace platform::controls {
class AfisajSuma;
class CasetaSuma;
class ComboBox;
class DatePicker;
class Image;
class ListGrid;
class TextBox;
}  // namespace platform::controls

class MF : public masterdata::FisaMasterData, public shell::FisaInregistrare {
    Q_OBJECT
public:
    MF();

    // Called by the list window (by name) and by the card itself.
    Q_INVOKABLE void AdaugaProdus() override;
    // `Cod` "" keeps pr's current row.
    Q_INVOKABLE void PreiaCampuri(std::shared_ptr<platform::db::Recordset> pr, QString Cod) override;
    // Shows page 0, 1 or 2 with its titles and arrows.
    void ArataPagina(int index);
    void PermiteEditarea(bool activ) { ActiveazaCampurile(activ); }

    // Page arrows (the arrow or the caption under it).
    void imgPaginaInainte_Click();
    void imgPaginaInapoi_Click();

    // ---- history rows: each passes the card's checks before it reaches the database --------
    // A new revaluation; false when refused (message shown) or not written.
    bool AdaugaReevaluare(const QVariant &data, const QVariant &coef, const QVariant &aj);
    struct RandTranzactie {
        QVariant Document, Data, ContD, ContC, Valoare;
        bool Tip = true;   // Vi+: the transaction increases the entry value
        QVariant Observatii;
    };
    // What a new transaction row starts with: the asset's code and Vi+ ticked.
    RandTranzactie TranzactieNoua() const { return RandTranzactie{}; }
    bool AdaugaTranzactie(const RandTranzactie &rand);
    // The width of GridR's date column, in twips, that keeps its columns whole beside a
    // vertical scroll bar.
    double latimeDataReevaluari() const;
    // Deletes the current row of GridR or GridT; false when refused.
    bool StergeRandCurent(platform::controls::ListGrid *grid);
    // True when the date may carry a history row of the asset on screen.
    bool DataDeschisa(const QDate &data) const;

    // ---- controls ----
    QPointer<platform::controls::TextBox> txtCodProdus;
    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    platform::forms::ControlArray<platform::controls::CasetaSuma> *txtX;
    platform::forms::ControlArray<platform::controls::ComboBox> *cmb;
    std::array<QPointer<platform::controls::Label>, 3> eticheteListe_{};   // the captions of cmb(0) to cmb(2)
    platform::forms::ControlArray<platform::controls::DatePicker> *Data;
    platform::forms::ControlArray<platform::controls::Label> *lbl;   // the captions of txt(6) to txt(8)
    QPointer<platform::controls::Frame> fraGruparari;
    QPointer<platform::controls::Frame> fraTranzactii;
    QPointer<platform::controls::Image> imgPaginaInapoi;
    QPointer<platform::controls::Image> imgPaginaInainte;
    QPointer<platform::controls::Label> lblPaginaInapoi;
    QPointer<platform::controls::Label> lblPaginaInainte;
    QPointer<platform::controls::ListGrid> GridA;
    QPointer<platform::controls::ListGrid> GridR;
    QPointer<platform::controls::ListGrid> GridT;
    QPointer<platform::controls::AfisajSuma> lblX;
    QPointer<platform::controls::Label> lblLuna;

    // The Romanian month name of 1..12, "" otherwise.
    static QString NumeLuna(int luna);

protected:
    QString titlu() const override { return QStringLiteral("Mijloace Fixe"); }
    QString codDrept() const override { return QStringLiteral("75"); }
    int tipLista() const override { return 7; }
    void construireCampuri(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_Unload(bool &Cancel) override;
    QList<QWidget *> ordineCampuri() const override;
    QWidget *campDupaRenunta() const override;
    QWidget *campInainteDeAccepta() const override;
    void golesteCampuri() override;
    bool citesteInregistrarea() override;
    bool valideaza() override;
    bool salveazaNou() override;
    bool salveazaModificat() override;
    QString intrebareAlta() const override { return QStringLiteral("Doriti sa introduceti alte inregistrari ?"); }
    QVariant cheieAfisata() const override;
    QVariant cheieRand() const override;
    QString criteriuCautare(const QVariant &cheie) const override;
    void dupaActivareCampuri(bool activ) override;

private:
    bool obiectInventar() const;
    void schimbaTipul();
    void cautare(int index);
    void umpleStari();
    void latimeListelor();
    void latimeTranzactii();
    void IncarcaIstoric(const QString &cod);
    void citestePlanul();
    void citesteReziduala();
    bool refuzaRand(const QString &text);
    QDate ultimaData() const;
    void legaNavigare(QWidget *camp, bool lista, bool data);
    void legaEditareaIstoricului();
    void editareIstoric(const QString &cod);
    void mergiLaPagina(int index);
    int pagina_ = 0;
    double latimeProiect_ = 0;   // the card's design width, in twips, before the transactions widen it

    // The asset open here: its last closed month (dataPlatii) and its running plan date, which
    // the card's writes check against, whatever the session names by then.
    shell::DocumentDeschis document_;
};
