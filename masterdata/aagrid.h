#pragma once
// The master-data list window: one of eight kinds of record (TipGrid), filtered by up to three
// boxes and the inactive toggle, queried asynchronously while a wait frame offers a cancel,
// shown in a read-only grid. From it records are added, opened in their card or editor,
// copied (products), and deleted through the server's Sterge. Escape and the exit button go
// back to the menu.
#include "platform/components/editorplangeneral.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "platform/forms/holder.h"
#include "shell/interogareasincrona.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace platform::controls {
class CommandButton;
class Frame;
class Label;
class ListGrid;
class TextBox;
}  // namespace platform::controls
namespace platform::db { class Recordset; }

class aaGrid : public platform::forms::Forma {
    Q_OBJECT
    Q_PROPERTY(int TipGrid MEMBER TipGrid)
public:
    // The preview of the sheet of product `cod` (plain or consolidated, as the user answers).
    void TiparesteFisaTehnologicaPentru(const QString &cod);
    aaGrid();

    // The list kind (masterdata::TipNomenclator), set before the window loads; kept while it
    // is unloaded.
    int TipGrid = 0;

    // The main window's completion dispatch calls it when this window's list query ends.
    void Filtreaza();
    // A product picked in the "Articol existent" popup: a new product card copying it.
    void CopieazaProdusExistent(const QString &strCodProdusExistent);

    // The controls, by their names (valid while loaded).
    platform::forms::ControlArray<platform::controls::Label> *lbl;
    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmdAction;
    QPointer<platform::controls::CommandButton> cmdInactiv;
    QPointer<platform::controls::CommandButton> cmdFiltreaza;
    QPointer<platform::controls::ListGrid> Grid;
    QPointer<platform::controls::Frame> frmAsteapta;
    QPointer<platform::controls::Label> Label5;
    QPointer<platform::controls::CommandButton> cmdCAncelrs;

    // The events, as the buttons raise them (public so tests drive them as a user's click).
    void cmdFiltreaza_Click();
    void cmdCAncelrs_Click();
    void cmdInactiv_Click();
    void cmdAction_Click(int Index);

    // The list's recordset (the cards walk it).
    std::shared_ptr<platform::db::Recordset> lista() const { return lista_.recordset(); }
    // The chart-of-accounts editor while it is open.
    platform::components::EditorPlanGeneral *editorConturi() const;

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;

private:
    void DezactiveazaLista();
    // The controls open again, the focus on `foc` (none: the first action button).
    void ActiveazaLista(QWidget *foc = nullptr);
    void IntoarceLaMeniu();
    void DeschideInregistrarea();
    void ModificaContul();
    void Contite_FaUnload();
    void TiparesteFisaTehnologica();
    void IntroduceNou();
    void StergeInregistrarea();
    // Opens a screen of another subsystem (production, fixed assets, payroll) in place of the
    // list and gives it back as what it offers (I); nullptr, and nothing happens, when that
    // subsystem is not built.
    template <class I> I *deschideEcranExtern(const QString &nume, const QVariantMap &proprietati = {});

    void txt_KeyDown(int Index, int &KeyCode, int Shift);
    void txt_KeyPress(int Index, int &KeyAscii);
    void cmdAction_KeyDown(int Index, int &KeyCode, int Shift);
    void Grid_KeyDown(int &KeyCode, int Shift);
    bool inactiveIncluse() const;
    bool gridAratat() const;
    // While the main window is disabled a key only brings the open popup back; true then.
    bool cheieBlocata(int &KeyCode);
    bool cheieBlocataSimplu();

    // The list query with the filters of the list shown and a header click's order (column 0:
    // the list's own order).
    void deschideLista(const QString &t0, const QString &t1, const QString &t2, bool inactive, int coloana, int ordine);

    shell::InterogareAsincrona lista_;
    // The filters of the list shown, which a header click's sort asks again.
    struct FiltreAfisate {
        QString txt[3];
        bool inactive = false;
        int coloana = 0;
        int ordine = 1;
    } filtreAfisate_;
    platform::forms::Holder<platform::components::EditorPlanGeneral> Contite;
};

namespace masterdata {
// Registers the screens of this library by name and its branches of the main window's lookup
// dispatch (picks and new-entry requests); called once when the program starts.
void inregistreazaEcranele();
}  // namespace masterdata
