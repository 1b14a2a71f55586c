#pragma once
// The treasury window: one list window for eight families of documents (its mode, TipGrid):
// payment and receipt forecasts, supplier payments, customer receipts, partner balance
// corrections and other payments and receipts. Payments, receipts and their forecasts are
// entered and changed in the window's own panel and allocated to the partner's open documents
// in the shared popup; the main window's branch of the four "Alocare ..." list names saves them
// (ramuri.cpp). Corrections and other payments go to outside editors when these are built.
//
// The code is split by concern:
//   pic.cpp          controls, load, modes, family combo, keys, leaving, shared routines
//   pic_lista.cpp    the Ok button's asynchronous list query, Filtreaza and the columns
//   pic_panou.cpp    the panel: new document, lookups, rate check, checks, lock and popup, Iesire
//   pic_document.cpp opening, deleting and transferring a listed document
//   ramuri.cpp       the main window's branches (picks and the save) and the registrations
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"
#include "shell/documentlock.h"
#include "shell/interogareasincrona.h"
#include "treasury/interogare.h"
#include "treasury/salvare.h"

#include <QDate>
#include <QPointer>
#include <QVariant>

namespace platform::controls {
class CasetaSuma;
class ComboBox;
class CommandButton;
class DatePicker;
class Frame;
class Label;
class Line;
class ListGrid;
class MonthView;
class TextBox;
}  // namespace platform::controls

class Pic : public platform::forms::Forma, public shell::EcranDocument, public shell::RevenireDinFisa {
    Q_OBJECT
    Q_PROPERTY(int TipGrid READ TipGrid WRITE setTipGrid)
public:
    Pic();

    // A new partner or agent asked from the header's lookups goes back to its box.
    bool revineDinFisa(shell::FelFisa fel) const override;
    QWidget *campDupaFisa(shell::FelFisa fel) const override;

    int TipGrid() const { return tipGrid_; }
    void setTipGrid(int tipGrid) { tipGrid_ = tipGrid; }

    // Called by the main window when the list query completes.
    void Filtreaza();
    // Called by the save (ramuri.cpp) after a payment or receipt was saved.
    void Iesire();

    // The panel holds a document locked for its allocation (between "Salveaza " and the
    // popup's end): the lookup's Escape then releases it.
    bool DocumentPornit() const override { return false; }

    // ---- controls (valid while loaded) ----
    platform::forms::ControlArray<platform::controls::ComboBox> *cmb;
    platform::forms::ControlArray<platform::controls::Label> *y;
    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    QPointer<platform::controls::CommandButton> cmdFiltreaza;
    QPointer<platform::controls::ListGrid> Grid;
    QPointer<platform::controls::Line> LinieGrid;
    QPointer<platform::controls::Line> LinieButoane;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmdAction;
    QPointer<platform::controls::Frame> frmAsteapta;
    QPointer<platform::controls::Label> Label5;
    QPointer<platform::controls::CommandButton> cmdCAncelrs;
    // The panel.
    QPointer<platform::controls::Frame> frmPI;
    platform::forms::ControlArray<platform::controls::DatePicker> *dtaP;
    platform::forms::ControlArray<platform::controls::ComboBox> *cmbP;
    platform::forms::ControlArray<platform::controls::TextBox> *txtPI;
    platform::forms::ControlArray<platform::controls::CasetaSuma> *txtXPI;
    platform::forms::ControlArray<platform::controls::Label> *lblP;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmdPI;
    QPointer<platform::controls::Label> zT1;
    // The transfer's date frame.
    QPointer<platform::controls::Frame> fraData;
    QPointer<platform::controls::Label> lblData;
    QPointer<platform::controls::MonthView> dtaTrans;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmdT;

    // ---- events, public so the tests can raise them ----
    void cmdFiltreaza_Click();
    void cmdCAncelrs_Click();
    void cmdAction_Click(int Index);
    void cmb_Click(int Index);
    void cmbP_Change(int Index);
    void cmbP_KeyDown(int Index, int &KeyCode);
    void cmdPI_Click(int Index);
    void cmdT_Click(int Index);
    void Grid_KeyDown(int &KeyCode, int Shift);
    void txtPI_KeyDown(int Index, int &KeyCode, int Shift);
    void txtXPI_KeyDown(int Index, int &KeyCode, int Shift);

    void GolesteCampurile();
    void blocheazaPanoul(bool blocat);
    void DezactiveazaComenzile();
    // The controls open again, the focus on `foc` (none: the first action button).
    void ActiveazaComenzile(QWidget *foc = nullptr);
    void ModificaDocumentul();
    void StergeDocumentul();

    bool doarVizualizare() const { return DoarVizualizare; }
    bool doarRepartitii() const { return DoarRepartitii; }
    bool gridVizibil() const;
    // The panel's values as the save takes them.
    treasury::DocumentPanou documentPanou() const;
    const shell::DocumentDeschis &documentDeschis() const { return document_; }
    QWidget *frameAsteptare() const;
    shell::InterogareAsincrona &lista() { return lista_; }

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;

private:
    // pic.cpp
    void conecteazaEvenimentele();
    void AranjeazaModul();
    void paraseste();
    void cmb_KeyDown(int Index, int &KeyCode, int Shift);
    void txt_KeyDown(int Index, int &KeyCode, int Shift);
    void cmdAction_KeyDown(int Index, int &KeyCode, int Shift);
    bool vizibil(QWidget *w) const;
    void focusGridSauButon();
    QVariant celula(int coloana) const;
    void ascundeLista();
    void pozitioneazaFamilia();

    // pic_panou.cpp
    void faceCampurilePanoului(QWidget *host);
    void IntroduceNou();
    void deschideCautarea(int Index);
    bool verificaCursul();
    bool verificaPanoul();
    void Salveaza();
    void focusPanou(int pas);

    // pic_document.cpp
    void deschideCorectia(double vizualizare, int editare, const QString &cheie);
    void ingeriiLuiCharlie_FaUnload();
    void deschideDecontarea(double vizualizare, int editare, const QString &cheie);
    void CApDEPluta_FaUnload();
    void inchideEditorul(QPointer<QWidget> &editor);
    void incepeTransferul();
    void acceptaTransferul();
    void stergeDinLista();
    void randDisparut(bool focusLista = true);
    bool blocheazaTertul(const QString &cheie, const QString &tert);
    void renuntaLaLista();
    // pic_lista.cpp: the list query; true when it started (its filters are then the list's).
    bool deschideLista(const treasury::Filtre &f);

    shell::InterogareAsincrona lista_;
    // The filters of the list shown, which a header click's sort asks again.
    treasury::Filtre filtreAfisate_;
    int tipGrid_ = 2;
    bool DoarVizualizare = false;
    bool DoarRepartitii = false;
    // The key of the stored document the panel shows, empty for a new one. A deletion or a
    // transfer from the list, which stays usable under a stored document, takes the current
    // document over; the panel's save goes back to its own.
    QString cheiePanou_;
    // The panel's document as its lock was taken for the save (a new one under the key the
    // server gave it): what the save writes and releases, whatever the session names by then.
    shell::DocumentDeschis document_;
    QPointer<QWidget> ingeriiLuiCharlie;   // the open EditorAjustari (modes 5 and 6)
    QPointer<QWidget> CApDEPluta;          // the open EditorDecontariDiverse (modes 7 and 8)
};

namespace treasury {
// Registers the window under "Pic" and the main window's branches of its list names; called
// once when the program starts.
void inregistreazaEcranele();
}  // namespace treasury
