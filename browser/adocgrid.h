#pragma once
// The document browser: the one window that lists the stored documents of one document class
// (the class in EcCurent when it loads), filters them by period, number, partner and transfer
// state, and from which documents are created, opened, deleted and handed over to the invoice
// editor. The editors are reached by name through the screen registry; an editor that is not
// built yet makes its action do nothing.
//
// The code is split by concern:
//   adocgrid.cpp            controls, layout, set-up per class, keys, busy state, leaving
//   adocgrid_lista.cpp      the Ok button's asynchronous list query and the cancel button
//   adocgrid_grid.cpp       Filtreaza, the column layout, sorting, groups and the grid's keys
//   adocgrid_deschidere.cpp the action dispatcher, new, view, modify, loading the editors
//   adocgrid_stergere.cpp   deleting documents and expired orders
//   adocgrid_predare.cpp    hand-overs to the invoice editor and the invoice / return chooser
#include "browser/clasedocument.h"
#include "browser/interogarelista.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"
#include "shell/interogareasincrona.h"

#include <QPointer>
#include <QVariant>
#include <functional>

namespace platform::controls {
class ComboBox;
class CommandButton;
class Frame;
class Image;
class Label;
class Line;
class ListBox;
class ListGrid;
class TextBox;
}  // namespace platform::controls

class aDocGrid : public platform::forms::Forma, public shell::ListaDocumente {
    Q_OBJECT
public:
    aDocGrid();

    // What the previews of the printing subsystem use of the browser.
    QWidget *cadruAsteptare() const override;
    QWidget *grilaDocumente() const override;
    void RecitesteLista() override;

    // Called by the main window when the list query completes.
    void Filtreaza();

    // ---- controls (valid while loaded) ----
    QPointer<platform::controls::Label> z0;
    QPointer<platform::controls::ComboBox> cmbLuna;
    platform::forms::ControlArray<platform::controls::Label> *lbl;
    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    QPointer<platform::controls::CommandButton> cmdFiltreaza;
    QPointer<platform::controls::Label> lblTransfGestiune;
    QPointer<platform::controls::Image> imgTransfGestiune;
    QPointer<platform::controls::Label> lblTRansferaFactura;
    QPointer<platform::controls::Image> imgTransfFactura;
    QPointer<platform::controls::ListGrid> Grid;
    QPointer<platform::controls::Line> LinieGrid;
    QPointer<platform::controls::Line> LinieButoane;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmdAction;
    QPointer<platform::controls::Frame> frmAsteapta;
    QPointer<platform::controls::Label> Label5;
    QPointer<platform::controls::CommandButton> cmdCAncelrs;
    QPointer<platform::controls::Frame> frmTip;
    QPointer<platform::controls::ListBox> lstLp;
    QPointer<platform::controls::Label> lblDOc;
    QPointer<platform::controls::Line> Line1;
    QPointer<platform::controls::CommandButton> cmdFActura;
    QPointer<platform::controls::CommandButton> cmdREtur;

    // ---- events, public so the tests and the main window can raise them ----
    void cmdFiltreaza_Click();
    void cmdCAncelrs_Click();
    void cmdAction_Click(int Index);
    void imgTransfGestiune_MouseDown();
    void imgTransfFactura_MouseDown();
    void Grid_ColumnHeaderClick(int coloana);
    void Grid_GroupByBoxHeaderClick(int grup);
    void Grid_KeyDown(int &KeyCode, int Shift);
    void cmdFActura_Click();
    void cmdREtur_Click();

    void DezactiveazaComenzile();
    // The controls open again, the focus on `foc` (none: the first action button).
    void ActiveazaComenzile(QWidget *foc = nullptr);

public Q_SLOTS:
    // The production-order editor's exit event.
    void pcom_FaUnload();

public:
    // The list recordset (it survives the window's unload, as the window's members do).
    shell::InterogareAsincrona &lista() { return lista_; }

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;

private:
    // adocgrid.cpp
    void conecteazaEvenimentele();
    void aplicaClasa(const browser::ClasaDocument &clasa);
    void paraseste();
    void cmdAction_KeyDown(int Index, int &KeyCode, int Shift);
    void cmbLuna_KeyDown(int &KeyCode, int Shift);
    void txt_KeyDown(int Index, int &KeyCode, int Shift);
    void focusGridSauLuna();
    // The toggles set to their state `i` (caption, tag, picture).
    void puneStareGestiune(int i);
    void puneStareFactura(int i);
    void focusPrimulButon();
    void arataAsteptarea();
    void ascundeLista();
    bool gridVizibil() const;
    QString titlu() const;
    // A cell of the selected row, 1-based in the list query's order.
    QVariant celula(int coloana) const;

    // adocgrid_deschidere.cpp
    void AdaugaDocumentul();
    void DeschideDocumentul();
    void VizualizeazaDocumentul();
    void ModificaDocumentul();
    void IncarcaEditorul();
    void preiaRandulInContext();
    void arataAlegerea();
    void deschideOrdinLucru(bool existent, const QString &cheie);

    // adocgrid_stergere.cpp
    void StergeDocumentul();
    void StergeComenziExpirate();
    void StergeNIR();
    int StergeBonConsum();
    void StergeInventar();
    void StergeNotaProductie();
    void dupaStergere();
    void stergeInTranzactie(const std::function<void()> &scrie);
    void incheieStergerea(const QString &eroare);

    // adocgrid_predare.cpp
    void TransferaComandaInFactura();
    void TransferaAvizInFactura();
    void StorneazaDocumentul();
    void alegere_KeyDown(bool factura, int &KeyCode, int Shift);

    // adocgrid_lista.cpp: the list query with the filters of the list shown and a header
    // click's order (column 0: the list's own order).
    void deschideLista(const browser::FiltreLista &f);

    shell::InterogareAsincrona lista_;
    browser::FiltreLista filtreLista_;   // the filters of the list shown (a sort re-asks them)
    QPointer<QObject> pcom;   // the production-order editor while it is open from here
    int clasaBrowser_ = 0;    // the class the window was loaded for
};

namespace browser {
// Registers the browser under "aDocGrid" (shell/ecrane.h); called once when the program starts.
void inregistreazaEcranele();
}  // namespace browser
