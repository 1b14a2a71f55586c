#pragma once
// The foreign-currency trade document editor: export invoices (13), import invoices (63),
// currency invoices of clients (77) and suppliers (87), their returns (78, 88), temporary export
// (79) and import (89). The twin of the lei editor: the controls and public members carry the
// same names, so the main window's lookup branches write a pick into either by control name.
//
// The header takes partner, agent, currency and rate, the two dates, the depot and the number,
// which the server's Start reserves and locks (op 9 a supplier's typed number, op 4 a client
// series); the lines move stock one change at a time; an import invoice spreads its customs
// duties per customs code; the transport frame takes the VAT date, the transport data and the
// attached expense invoices and holds the commands; the save writes the whole document in one
// transaction, with a goods receipt note when asked.
//
// Amounts are shown in the document's currency and stored in lei: the save multiplies by the
// rate, the load divides by the stored rate. VAT amounts, the partner's limit and expense
// invoices in lei stay in lei.
//
//   furnizoriefacturi.cpp          controls, per-class layout, load, unload, form keys
//   furnizoriefacturi_antet.cpp    partner, agent, currency and rate, dates, depot, number
//   furnizoriefacturi_linii.cpp    the line grid's events, customs duties, transport frame,
//                                  commands
//   furnizoriefacturi_salvare.cpp  the save, the receipt note, the load of a stored document
//   ecrane.cpp                     the screen by name and its lookup branches
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"
#include "shell/controaleeditor.h"
#include "shell/documentlock.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <memory>

namespace platform::controls {
class CheckBox;
class ComboBox;
}  // namespace platform::controls

namespace platform::db { class Legatura; }

namespace shell {
class SalvareDocument;
struct ScriereDocument;
}  // namespace shell

namespace platform::components {
class ListaAlocari;
}  // namespace platform::components
namespace shell {
class DialogCentre;
class EditorAjustari;
}  // namespace shell

namespace platform::linegrids {
class ColectieRanduri;
class GrilaVamala;
class TotaluriVamale;
}  // namespace platform::linegrids

namespace currencydocs {

bool clasaValuta(int ec);            // 13, 63, 77, 78, 79, 87, 88, 89
bool clasaClientValuta(int ec);      // 13, 77, 78, 79
bool clasaFurnizorValuta(int ec);    // 63, 87, 88, 89
QString titluClasaValuta(int ec);    // the caption; 63 keeps the design caption
int clasaBrowserValuta(int ec);      // 78 -> 77, 88 -> 87

}  // namespace currencydocs

class FurnizoriEFacturi : public platform::forms::Forma,
                          public shell::EcranDocument,
                          public shell::IncarcaAvizul,
                          public shell::DocumentNou,
                          public shell::DocumentDeTiparit,
                          public shell::RevenireDinFisa,
                          public shell::comert::ControaleEditor {
    Q_OBJECT
    Q_PROPERTY(QString Lp MEMBER Lp)
    Q_PROPERTY(double TvaServicii MEMBER TvaServicii)
public:
    FurnizoriEFacturi();
    ~FurnizoriEFacturi() override;

    // ---- public members ----
    double TvaServicii = 0;
    QString Lp = QStringLiteral("LP");

    void SetRepart(std::shared_ptr<platform::components::ListaAlocari> f);
    bool SalveazaTOT();
    void IncarcaAviz(const shell::DocumentDeschis &document) override;
    void FocusPrimulCamp() override;
    shell::DocumentTiparit documentTiparit() const override;
    QWidget *cadruAsteptare() const override;
    bool revineDinFisa(shell::FelFisa fel) const override;
    QWidget *campDupaFisa(shell::FelFisa fel) const override;
    void LaMisto_FaUnload(std::shared_ptr<platform::linegrids::ColectieRanduri> LiniiCV);

    // The client series pick of the main window: Start op 4 reserves the series' next number.
    void SerieAleasa(int IdTop, const QString &TipHartie);

    bool DocumentPornit() const override { return documentPornit_; }

    // ---- controls (valid while loaded; those both editors have come with ControaleEditor) ----
    QPointer<platform::controls::ComboBox> cmbValuta;
    QPointer<platform::controls::ComboBox> cmbDepozit;
    platform::forms::ControlArray<platform::controls::Label> *y;
    QPointer<platform::linegrids::GrilaVamala> Dvi;
    QPointer<platform::controls::Frame> zFRmJos;
    // line pop-ups
    QPointer<platform::controls::TextBox> txtCod;
    QPointer<platform::controls::Frame> frmAccize1;
    QPointer<platform::controls::CommandButton> cmdAcc;
    QPointer<platform::controls::CommandButton> cmdRenac;
    // transport frame
    QPointer<platform::controls::CheckBox> chk;
    QPointer<platform::controls::CasetaSuma> txtXtva;
    platform::forms::ControlArray<platform::controls::Frame> *yb;
    QPointer<platform::controls::AfisajSuma> lblExtern;

    // ---- events, public so the main window's branches and the tests can raise them ----
    void txtTert_KeyDown(int &KeyCode, int Shift);
    void txtAgent_KeyDown(int &KeyCode, int Shift);
    void cmbValuta_KeyDown(int &KeyCode, int Shift);
    void txtX_KeyDown(int &KeyCode, int Shift);
    void Calendar_KeyDown(int &KeyCode, int Shift);
    void Calendar_DateClick(const QDate &data);
    void cmbDepozit_KeyDown(int &KeyCode, int Shift);
    void txtDocument_KeyDown(int &KeyCode, int Shift);
    void txt_KeyDown(int Index, int &KeyCode, int Shift);
    void cmd_Click(int Index);
    void cmdAcA_Click();
    void cmdRac_Click();
    void cmdAcc_Click();
    void cmdRenac_Click();

    // The line grid's events.
    void CerereMesaj(const QString &Text, int Butoane, bool &Nu);
    void SchimbareCantitate(bool Restituie, const QString &CodProdus, double CantitateVeche, double &Cantitate,
                            int Crt);
    void EditareTaxe(double ValoareNeta, double Suma, const QString &Text, bool EsteVamal);
    void TotalLinii(double ValoareNeta, double Accize, double Tva);
    void SfarsitLinii(bool &Refuz);
    void CautareCod(const QString &Filtru);
    void ModificareLinii(double Suma, int Crt);
    // The customs grid's confirmation: each code's duty (lei) spread over its lines.
    void Dvi_TaxeConfirmate(std::shared_ptr<platform::linegrids::TotaluriVamale> totaluri);

    platform::linegrids::ColectieRanduri &liniiCentre() { return *LiniiCentre; }
    std::shared_ptr<platform::components::ListaAlocari> alocariRetur() const { return AlocariRetur; }

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;

private:
    // furnizoriefacturi.cpp
    void AranjeazaTipDocument();
    void umpleDepozitele();
    void umpleValutele();
    void focusGri(QWidget *w, bool primit);
    int mesaj(const QString &text, int icon, const QString &titlu, int buttons = 0);
    void inchideEditorul();

    // furnizoriefacturi_antet.cpp
    void reseteazaAntetul();
    void renuntaLaAntet();
    bool tastaPas(int &KeyCode);
    bool cursAcceptat();
    void rezervaNumarFurnizor();
    void primaLinie(int nrLinii);

    // furnizoriefacturi_linii.cpp
    void deschideCentrele(double Suma, int Crt);
    void TaxeVamale();
    void arataTransportul();
    void inchideTransportul();
    void pasTransport(int Index, int &KeyCode, int Shift);
    void cautaFacturaCheltuieli(int Index);
    void salveazaSiInchide();
    void alocaReturul();

    // furnizoriefacturi_salvare.cpp: the save's steps, in the order SalveazaTOT runs them
    QString intrebaDeNota(platform::linegrids::ColectieRanduri &linii);
    bool blocheazaCheltuielile(shell::SalvareDocument &salvare, const QString &stare, QString &blocata,
                               QString &blocataValuta);
    void scrieCentrele(shell::ScriereDocument &s, const platform::linegrids::ColectieRanduri &linii, double curs);
    bool documentNeschimbat(const platform::linegrids::ColectieRanduri &linii) const;
    void scrieLiniile(shell::ScriereDocument &s, const platform::linegrids::ColectieRanduri &linii, const QString &stare);
    void scrieAntetul(shell::ScriereDocument &s, const platform::linegrids::ColectieRanduri &linii, double curs);
    void predaNota(std::shared_ptr<platform::linegrids::ColectieRanduri> linii, const QString &cheie,
                   const QString &numar, const double valori[5]);
    void scrieAlocarile(shell::ScriereDocument &s, const platform::linegrids::ColectieRanduri &linii, double curs);
    void scrieNIR(shell::ScriereDocument &s, platform::linegrids::ColectieRanduri &linii, double curs,
                  QString &numarNir, double valori[5]);

    std::shared_ptr<platform::components::ListaAlocari> AlocariRetur;
    std::unique_ptr<platform::linegrids::ColectieRanduri> LiniiCentre;
    int LinieCentre = 0;
    QPointer<shell::EditorAjustari> ingeriiLuiCharlie;
    QPointer<shell::DialogCentre> LaMisto;
    bool documentPornit_ = false;
    // The document open here, as its save writes it; the session's current document is only
    // written from it (another window may point the session elsewhere meanwhile).
    shell::DocumentDeschis document_;

public:
    const shell::DocumentDeschis &documentDeschis() const { return document_; }
    // Takes `document` as the one open here and writes the session from it: a document Start
    // has just accepted, or one being loaded.
    void PreiaDocumentul(const shell::DocumentDeschis &document);
};
