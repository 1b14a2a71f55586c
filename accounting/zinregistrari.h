#pragma once
// The journal browser: the accounting-note headers of one journal ("JC", "JV", "OD"), the price
// lists or the piece-work records (TipGrid), filtered by month, day range and a text pattern,
// queried asynchronously while a wait frame offers a cancel, shown in a read-only grid. From it
// notes are started (note or reversal), opened, viewed and deleted; the family combo switches
// journal, or leaves for the treasury window. Escape in the list and the exit button go back to
// the menu.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "accounting/interogarejurnal.h"
#include "shell/interogareasincrona.h"

#include <QPointer>
#include <QString>

namespace platform::controls {
class ComboBox;
class CommandButton;
class Frame;
class Label;
class ListGrid;
class TextBox;
}  // namespace platform::controls
namespace platform::db { class Recordset; }

class zInregistrari : public platform::forms::Forma {
    Q_OBJECT
    Q_PROPERTY(int TipGrid MEMBER TipGrid)
public:
    zInregistrari();

    // The mode (accounting::TipInregistrari), set before the window loads; kept while unloaded.
    int TipGrid = 0;

    // The main window's completion dispatch calls it when this window's list query ends.
    void Filtreaza();

    // The controls, by their names (valid while loaded).
    platform::forms::ControlArray<platform::controls::ComboBox> *cmb;
    platform::forms::ControlArray<platform::controls::Label> *Label1;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmdAction;
    QPointer<platform::controls::Label> y10;
    QPointer<platform::controls::TextBox> txt;
    QPointer<platform::controls::CommandButton> cmdFiltreaza;
    QPointer<platform::controls::ListGrid> Grid;
    QPointer<platform::controls::Frame> frmAsteapta;
    QPointer<platform::controls::Label> Label5;
    QPointer<platform::controls::CommandButton> cmdCAncelrs;
    QPointer<platform::controls::Frame> frmTip;
    QPointer<platform::controls::Label> lblTip;
    QPointer<platform::controls::CommandButton> cmdFActura;
    QPointer<platform::controls::CommandButton> cmdREtur;

    // The events, as the controls raise them (public so tests drive them as a user's click).
    void cmdFiltreaza_Click();
    void cmdCAncelrs_Click();
    void cmdAction_Click(int Index);
    void cmdFActura_Click();
    void cmdREtur_Click();
    void cmb_Change(int Index);
    void DeschideDocumentul();
    void StergeDocumentele();
    void VizualizeazaNota(bool tipareste);
    // The price lists' exchange rates (LpVal), edited in place; made on first use.
    QPointer<platform::controls::Frame> frmC;
    QPointer<platform::controls::ListGrid> GridEX1;
    QPointer<platform::controls::CommandButton> cmdC;
    void ArataCursurile();
    void InchideCursurile();
    // The piece-work editor, held from its opening to its exit event.
    QPointer<QWidget> TeArzi;
    void TeArzi_FaUnload();

    std::shared_ptr<platform::db::Recordset> lista() const { return lista_.recordset(); }

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;

private:
    void AranjeazaModul();
    void DezactiveazaComenzile();
    // The controls open again, the focus on `foc` (none: the first action button).
    void ActiveazaComenzile(QWidget *foc = nullptr);
    void IntoarceLaMeniu();
    void ArataAlegerea();
    void InchideAlegerea();
    void NotaNoua(bool storno);
    void DeschideLucrul(int editare, const QString &cheie);
    void AscundeLista();
    void ComboInapoi();
    void DeschideTrezoreria(int tip);
    bool gridAratat() const;
    void focusDupaFiltre();

    void cmb_KeyDown(int Index, int &KeyCode, int Shift);
    void txt_KeyDown(int &KeyCode, int Shift);
    void txt_KeyPress(int &KeyAscii);
    void cmdFiltreaza_KeyDown(int &KeyCode, int Shift);
    void cmdAction_KeyDown(int Index, int &KeyCode, int Shift);
    void alegere_KeyDown(bool factura, int &KeyCode, int Shift);
    void Grid_KeyDown(int &KeyCode, int Shift);

    // The list query; true when it started (its filters are then the list's).
    bool deschideLista(const accounting::FiltreJurnal &f);

    shell::InterogareAsincrona lista_;
    // The filters of the list shown, which a header click's sort asks again.
    accounting::FiltreJurnal filtreAfisate_;
    std::shared_ptr<platform::db::Recordset> cursuri_;
    // Caption set by the last query's completion, for column 5 (kept across a journal switch).
    int modLista_ = 0;
};

namespace accounting {
// Registers the screens of this library by name; called once when the program starts.
void inregistreazaEcranele();
}  // namespace accounting
