#pragma once
// The trade document editor: every local-currency delivery note, invoice and return of both
// sides, custody and consignment notes and invoices, instalment and advance invoices. The class
// the document browser hands it (or sets in EcCurent for a new document) decides the captions,
// the fields shown and the product lists; the header takes partner, agent, depot, dates and the
// number, which the server's Start reserves and locks; the lines move stock one change at a
// time; the side frames take excise, VAT, the cash receipt and the transport details.
//
// The code is split by concern:
//   facturi.cpp           controls, per-class layout, load, reset, unload, form keys, focus
//   facturi_antet.cpp     partner, agent, depot, dates, series and number
//   facturi_linii.cpp     the line grid's events: products, quantities and stock, totals,
//                         end of lines, cost centres
//   facturi_cadre.cpp     the amount, cash receipt and transport frames
//   facturi_incarcare.cpp a stored document, the origin lines, clearing the grid
//   ecrane.cpp            the screen by name and the main window's lookup branches
//
// The main window's lookup branches write picked rows into the controls below by name, so the
// control names are part of the editor's interface.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"
#include "shell/controaleeditor.h"
#include "shell/documentdeschis.h"
#include "shell/documentlock.h"
#include "shell/salvare.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <memory>

namespace platform::controls {
class ComboBox;
}  // namespace platform::controls

namespace platform::components {
class ListaAlocari;
}  // namespace platform::components
namespace shell {
class DialogCentre;
struct AntetComercial;
class EditorAjustari;
}  // namespace shell

namespace platform::linegrids {
class ColectieRanduri;
}  // namespace platform::linegrids

namespace shell {
class SalvareDocument;
struct ScriereDocument;
}  // namespace shell

namespace tradedocs {

// The thirty classes the editor serves, by side and kind.
bool clasaClient(int ec);          // 5-12, 70-76
bool clasaFurnizor(int ec);        // 55-62, 80-86
bool clasaServita(int ec);         // one of the thirty
bool clasaRetur(int ec);           // the returns, shown in the reversal style
QString titluClasa(int ec);        // the form's caption; "" outside the thirty
int clasaDupaResetare(int ec);     // the class a new document of the same family takes
int clasaBrowser(int ec, const QString &dinAviz);   // the browser list the editor returns to
bool clasaCustodie(int ec);
QDate dataDinCamp(const QVariant &v);   // a stored date (ISO text), invalid when NULL        // 72, 73, 82, 83: booked through ConsStore

// The save's class sets.
bool clasaReturClient(int ec);     // 10, 12, 73, 76: allocated over repRetCust
bool clasaReturFurnizor(int ec);   // 60, 62, 83, 86: allocated over repRetSup
bool clasaAviz(int ec);            // printed by the delivery-note routine
// The receipt-note state of a document's lines ("S", "N", "F"; the save's question may turn
// "N" into "T") and the deductible VAT of its note lines.
QString stareTransfer(const platform::linegrids::ColectieRanduri &linii, int ec, double *tvaNir = nullptr);

// The server's booking of custody and consignment quantities (a quantity change: Tip true,
// the line and its new and old quantity; a pick: Tip false, the row's values). Runs in the
// caller's transaction; returns Stocul, the quantity the line may have.
double ConsStore(bool Tip, const QString &Document, const QString &Tert, const QString &CodProdus, bool TipC, int Crt,
                 int ec, const QString &Denumire, double Discount, double Tva, double Pret, int Dep, double ocx,
                 double dll);

}  // namespace tradedocs

class Facturi : public platform::forms::Forma,
                public shell::EcranDocument,
                public shell::IncarcaAvizul,
                public shell::FacturaPredata,
                public shell::DocumentNou,
                public shell::DocumentDeTiparit,
                public shell::RevenireDinFisa,
                public shell::comert::ControaleEditor {
    Q_OBJECT
    Q_PROPERTY(QString Lp MEMBER Lp)
    Q_PROPERTY(QString DinAviz MEMBER DinAviz)
    Q_PROPERTY(int EsteStorno READ esteStorno WRITE setEsteStorno)
    Q_PROPERTY(bool bolAvizTransferat MEMBER bolAvizTransferat)
    Q_PROPERTY(double TvaServicii MEMBER TvaServicii)
    Q_PROPERTY(QString strCasierieId MEMBER strCasierieId)
public:
    Facturi();
    ~Facturi() override;

    // ---- public members ----
    QString Lp = QStringLiteral("LP");
    QString DinAviz;
    double ValoareOrigine = 0;   // an order's value as the browser's list read it
    quint8 EsteStorno = 1;   // 1 plain or from delivery notes, 2 reversal, 3 from an order
    bool bolAvizTransferat = false;
    double TvaServicii = 0;
    QString strCasierieId;

    int esteStorno() const { return EsteStorno; }
    void setEsteStorno(int v) override { EsteStorno = quint8(v); }
    void setDinAviz(const QString &document) override { DinAviz = document; }
    void setValoareOrigine(double valoare) override { ValoareOrigine = valoare; }
    void setAvizTransferat(bool transferat) override { bolAvizTransferat = transferat; }
    void PunePartenerul(const shell::PartenerPredat &partener) override;
    void FocusPrimulCamp() override;
    shell::DocumentTiparit documentTiparit() const override;
    QWidget *cadruAsteptare() const override;
    bool revineDinFisa(shell::FelFisa fel) const override;
    QWidget *campDupaFisa(shell::FelFisa fel) const override;

    void SetRepart(std::shared_ptr<platform::components::ListaAlocari> f);
    // Writes the whole open document in one transaction (facturi_salvare.cpp). True: committed
    // and its lock released (the editor reset, or hidden under the receipt note it made, or, for
    // an unchanged new document, left on screen). False: the save refused or failed after its
    // message; nothing was written and the document is still open and locked.
    bool SalveazaTOT();
    void IncarcaAviz(const shell::DocumentDeschis &document) override;
    Q_INVOKABLE void IncarcaLiniiFactura() override;
    Q_INVOKABLE void StergeLinii();

    // The client series pick of the main window: Start reserves the series' next number.
    void SerieAleasa(int IdTop, const QString &TipHartie);
    // The lines of the document this one is made from, once its number is reserved.
    void PreiaLiniileOriginii();

    // A document reserved by Start (or locked by the browser) and not yet saved or left.
    // While a return's allocation popup is open the lock counts as given up: Escape there
    // releases it and saves nothing.
    bool DocumentPornit() const override { return documentPornit_ && !alocareDeschisa_; }

    // ---- controls (valid while loaded; those both editors have come with ControaleEditor) ----
    QPointer<platform::controls::Label> txtCodFiscal;
    platform::forms::ControlArray<platform::controls::ComboBox> *cmbDepozit;
    QPointer<platform::controls::TextBox> txtSerie;
    QPointer<platform::controls::Shape> Rosu;
    QPointer<platform::controls::Label> lblValnet;
    QPointer<platform::controls::Label> lblTva;
    QPointer<platform::controls::Label> lblValTOT;
    QPointer<platform::controls::Label> lblAccizeJos;
    QPointer<platform::controls::AfisajSuma> txtTVA1;
    QPointer<platform::controls::AfisajSuma> txtVAlTOT;
    QPointer<platform::controls::AfisajSuma> txtAccizeJos;
    platform::forms::ControlArray<platform::controls::Frame> *y;
    platform::forms::ControlArray<platform::controls::Label> *lbl;
    // cash receipt frame
    QPointer<platform::controls::Frame> fmeChitante;
    QPointer<platform::controls::TextBox> txtNumar;
    QPointer<platform::controls::CasetaSuma> txtValoare;
    QPointer<platform::controls::TextBox> txtCasierie;
    QPointer<platform::controls::CommandButton> cmdOk;

    // ---- events, public so the main window's branches and the tests can raise them ----
    void txtTert_KeyDown(int &KeyCode, int Shift);
    void txtAgent_KeyDown(int &KeyCode, int Shift);
    void cmbDepozit_KeyDown(int Index, int &KeyCode, int Shift);
    void Calendar_KeyDown(int &KeyCode, int Shift);
    void Calendar_DateClick(const QDate &data);
    void txtSerie_KeyPress(int &KeyAscii);
    void txtSerie_KeyDown(int &KeyCode, int Shift);
    void txtDocument_KeyPress(int &KeyAscii);
    void txtDocument_KeyDown(int &KeyCode, int Shift);
    void DataInv_Validate(bool &Cancel);
    void cmdAcA_Click();
    void cmdRac_Click();
    void cmdOk_Click();
    void txtCasierie_KeyDown(int &KeyCode, int Shift);
    void txt_KeyDown(int Index, int &KeyCode, int Shift);
    void cmd_Click(int Index);

    // The line grid's events (public: the grid's signals reach them, and the tests).
    void CereMesaj(const QString &Text, int Butoane, bool &Nu);
    void SchimbareCantitate(bool Restituie, const QString &CodProdus, double CantitateVeche, double &Cantitate,
                            int Crt);
    void CereTaxe(double ValoareNeta, double Suma, const QString &Text, bool EsteAcciza);
    void Totaluri(double ValoareNeta, double Accize, double Tva);
    void SfarsitLinii(bool &Refuz);
    void CautareProdus(const QString &Filtru);
    void ModificaLinii(double Suma, int Crt);
    // The custody booking of line Crt brought down to what the line holds (the main window's
    // pick, after the depot gave less).
    void rezervaCatLinia(int Crt, double Cantitate);
    void CerePretAchizitie(double PretAchizitie, int Crt);
    void LaMisto_FaUnload(std::shared_ptr<platform::linegrids::ColectieRanduri> LiniiCV);

    // The cost-centre rows of the open document (line number in Accize).
    platform::linegrids::ColectieRanduri &liniiCentre() { return *LiniiCentre; }
    bool cuChitanta() const { return CuChitanta; }
    // The cash receipt the save writes, as the end of lines (a series "Cu chitante") or the load
    // of a stored document that has one leaves it: whether it takes one, and the stored key.
    void puneChitanta(bool cu, const QString &cheieStocata)
    {
        CuChitanta = cu;
        strChitantaId = cheieStocata;
    }

    // The statement of a stored document's lines, with its key bound twice (also the origin
    // lines of a document made from another one).
    static QString interogareLinii(bool client);

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;

private:
    // facturi.cpp
    void conecteazaEvenimentele();
    void AranjeazaTipDocument();
    void DocumentNou();
    void umpleDepozitele();
    void inchideEditorul();
    void focusGri(QWidget *w, bool primit);
    int mesaj(const QString &text, int icon, const QString &titlu, int buttons = 0);

    // facturi_antet.cpp
    void cautaTert();
    void cautaAgent();
    bool tastaAntet(int &KeyCode);
    bool dataDocumentului(const QDate &ales);
    void dataPlatii(const QDate &ales);
    void rezervaNumarFurnizor();
    void DocumentGol();
    // Start for the header as typed: reserves and locks the document's number; its answer.
    int pornesteDocumentul(int operatiune, int IdTop, const QString &transferat, int catreDep);
    // Start said yes: the document is held, and a new one starts empty while one made from
    // another document takes its origin's lines.
    void documentRezervat();
    void IncepeLiniile(int NrLinii);

    // facturi_cadre.cpp
    void inchideCadrul(platform::controls::Frame *cadru);
    void arataTransportul();
    void pasTransport(int Index, int &KeyCode, int Shift);
    bool numarExercitiiDeCorectat() const;
    static bool avans(int ec);   // advance income or expense invoices and their returns
    void cautaDelegat();
    void cautaFacturaServicii();
    void cautaCasieria();
    // The save writes the cash receipt with the document's date `data`, in the receipts'
    // period: false, after saying so, when the company's receipts are validated up to that day.
    bool chitantaPermisa(const QDate &data);

    // facturi_salvare.cpp: the save's steps, in the order SalveazaTOT runs them
    struct PlanSalvare;
    void intrebaDeNota(PlanSalvare &p);
    bool blocheazaServiciile(shell::SalvareDocument &salvare, PlanSalvare &p);
    void pregatesteScrierea(PlanSalvare &p);
    shell::AntetComercial antetul(const PlanSalvare &p);
    void scrieCentrele(shell::ScriereDocument &s, const PlanSalvare &p);
    bool documentNeschimbat() const;
    void scrieLiniile(shell::ScriereDocument &s, const PlanSalvare &p);
    QString scrieChitanta(shell::ScriereDocument &s);
    void scrieAntetul(shell::ScriereDocument &s, const PlanSalvare &p, const QString &cheieChitanta);
    void inchideAvizeleOriginii(shell::ScriereDocument &s);
    void scrieNota(shell::ScriereDocument &s, PlanSalvare &p);
    void scrieAlocareaReturului(shell::ScriereDocument &s, const PlanSalvare &p);
    void elibereazaCuSalvarea(shell::ScriereDocument &s, const PlanSalvare &p);
    void uitaComandaPreluata(shell::ScriereDocument &s);
    void predaNota(const PlanSalvare &p, const QString &cheie);
    // and the commands
    void salveazaComanda();
    bool tipareste(bool tiparire);

    // facturi_linii.cpp
    void curataProd(int Crt);
    void urmeazaRezervarile(double Suma, int Crt);
    void deschideCentrele(double Suma, int Crt);

    std::shared_ptr<platform::components::ListaAlocari> AlocareRetur;
    std::unique_ptr<platform::linegrids::ColectieRanduri> LiniiCentre;
    int CrtCentre = 0;
    // The line whose custody or consignment bookings the quantity handler has just removed
    // (and the later lines' moved up): the grid's removal of that line that follows
    // (ModificaLinii -1) must not move them a second time.
    int ProdCuratat = 0;
    bool CuChitanta = false;
    QString strChitantaId;
    QString strNumarChitanta;
    QString strDenumireCasierie;
    QPointer<shell::EditorAjustari> ingeriiLuiCharlie;
    QPointer<shell::DialogCentre> LaMisto;

    bool documentPornit_ = false;
    bool alocareDeschisa_ = false;
    // The document open here, as its save writes it; the session's current document is only
    // written from it (another window may point the session elsewhere meanwhile).
    shell::DocumentDeschis document_;
    bool notaPredata_ = false;   // the save handed its receipt note over the editor
    // What the document took of the one it was made from, given back when it is given up.
    shell::OrigineDocument origine_;
    shell::OrigineDocument origineLuata(const QString &d) const;
    // facturi_origine.cpp: Start refused the origin as no longer what the list showed.
    bool origineRefuzata(int raspuns);
    bool recitesteLista_ = false;   // the browser reads its list again when the editor leaves

public:
    const shell::DocumentDeschis &documentDeschis() const { return document_; }
    // Takes `document` as the one open here and writes the session from it: a document Start
    // has just accepted, or one being loaded.
    void PreiaDocumentul(const shell::DocumentDeschis &document);
    // A saved document that stays on screen is no longer a stored one opened for change.
    void terminaModificarea();
};
