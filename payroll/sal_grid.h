#pragma once
// The payroll window: the month's payroll rows under nine filters and a month, with the
// computed gross, net and remaining pay and five totals; the month-wide commands the server
// carries out (calculate, validate), the deletion of a month, editing of the rows (each
// accepted edit recomputed by the server) and the sick-leave editor. Every exit shows the menu.
#include "payroll/interogaresalarii.h"
#include "payroll/editorabsente.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "platform/forms/holder.h"
#include "shell/interogareasincrona.h"

#include <QDate>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace platform::controls {
class AfisajSuma;
class ComboBox;
class CommandButton;
class Frame;
class Label;
class ListGrid;
class TextBox;
}  // namespace platform::controls
namespace platform::db { class Recordset; }

class sal_Grid : public platform::forms::Forma {
    Q_OBJECT
public:
    sal_Grid();

    QPointer<platform::controls::ComboBox> cmbLuna;
    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    platform::forms::ControlArray<platform::controls::Label> *lbl;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmdAction;
    platform::forms::ControlArray<platform::controls::AfisajSuma> *lblX;
    QPointer<platform::controls::CommandButton> cmdFiltreaza;
    QPointer<platform::controls::ListGrid> Grid;
    QPointer<platform::controls::Frame> frm;
    QPointer<platform::controls::Frame> frmAsteapta;
    QPointer<platform::controls::Label> Label5;
    QPointer<platform::controls::CommandButton> cmdCAncelrs;

    // The window's payroll rows, bound to the grid; written back by IdSal. A year's list runs to
    // a million rows: it is read on a worker, the grid showing its first block at once.
    std::shared_ptr<platform::db::Recordset> rsSalarii;

    // The events, public so the tests drive them as the user's clicks.
    void cmdFiltreaza_Click();
    void cmdCAncelrs_Click();
    void cmdAction_Click(int Index);
    // The completion of the list query: the grid bound to its first block.
    void Filtreaza();
    shell::InterogareAsincrona &lista() { return lista_; }
    // The totals of the last Ok are still being read.
    bool totaluriInCurs() const { return totaluri_ != nullptr; }

    void DezactiveazaControalele();
    // The controls open again, the focus on `foc` (none: the first action button).
    void ActiveazaControalele(QWidget *foc = nullptr);

    // The sick-leave editor while it is open.
    payroll::EditorAbsente *editorAbsente() const { return CM.get(); }

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;

private:
    // The list query of `filtru` (an Ok's, or a header click's with the filter of the list shown).
    void deschideLista(const payroll::FiltruSalarii &filtru);
    void esecFiltru();
    // The five totals of the list's filter, read on a worker once the list has completed (so
    // they do not hold its first page back), and shown when they are in.
    void pornesteTotalurile();
    void opresteTotalurile();
    void totaluriGata(int adStatus, platform::db::Recordset *rs);
    // The wait frame of a command: no cancel button, the server's work cannot be stopped.
    void arataAsteptarea();

    void CalculeazaSalarii();
    void ValideazaPerioada();
    void StergeSalarii();
    void ConcediiMedicale();
    void CM_FaUnload();
    void IntoarceLaMeniu();
    // The commands, the filter, its boxes, the month list and the grid, in this order.
    void activeaza(bool activ);
    void aranjeazaColoanele();
    void listeConturi();
    bool gridAratat() const;
    int mesaj(const QString &text, int icon, int butoane, const QString &titlu);
    // A month of the list other than "Toate Perioadele" in which some work group is validated.
    bool lunaValidata(int luna);
    // False, with its message, for "Toate Perioadele".
    bool lunaAleasa(int luna);

    void cmbLuna_KeyDown(int &KeyCode, int Shift);
    void txt_KeyDown(int Index, int &KeyCode, int Shift);
    void cmdAction_KeyDown(int Index, int &KeyCode, int Shift);
    void Grid_BeforeColEdit(int column, bool &Cancel);
    void Grid_BeforeUpdate(bool &Cancel);
    // True, after its message, when the month and work group are validated (or the check fails).
    bool editareRefuzata(const QVariant &luna, const QVariant &grupa);
    // The grid's write of an edited row: the row and the server's recomputation of it (sal_modi)
    // in one transaction, so a failed recomputation leaves the row as it was.
    void scrieRandul(platform::db::Recordset &rs);

    shell::InterogareAsincrona lista_;
    payroll::FiltruSalarii filtruCerut_;
    // The totals of the list's filter were asked for (a header click's list reads none).
    bool totaluriCerute_ = false;
    // A header click on a grid being edited: its sorted list is editable too.
    bool editabilDupaSortare_ = false;
    std::shared_ptr<platform::db::Recordset> totaluri_;
    QMetaObject::Connection totaluriConectate_;
    // After a calculation the focus goes back to its button once the list is shown.
    bool focusPeCalcul_ = false;
    platform::forms::Holder<payroll::EditorAbsente> CM;
    // The row being written: its code and month, taken before the write for sal_modi.
    QString codEditat_;
    int lunaEditata_ = 0;
    QString eroareScriere_;   // why the last row write failed, shown by the grid's Error
};

namespace payroll {
// The month names of the list, index 0 "Toate Perioadele" then the twelve months.
QString numeLuna(int index);
// The month the window opens on: December when the working date lies in the year after the
// fiscal year, otherwise the working date's month.
int lunaImplicita(int anLucru, const QDate &dataLucru);

// Registers this library's screens by name and its lookup branches; called once at start-up.
void inregistreazaEcranele();
}  // namespace payroll
