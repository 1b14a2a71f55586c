#pragma once
// OsLp: one price list, its validity period and description, and its lines (product, name,
// price, currency). A new list can be filled in one go from chosen product types and subgroups
// (the "Liste Predefinite" window). The save writes the number, the header and every line in
// one transaction; a list deleted elsewhere is not written again. Price lists take no lock:
// the last save of a list wins.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"

#include <QStringList>

namespace platform::controls {
class CommandButton;
class DatePicker;
class Frame;
class ListBox;
class TextBox;
}  // namespace platform::controls
namespace platform::linegrids { class GrilaLiniiTarif; }

namespace orders {

class OsLp : public platform::forms::Forma,
             public shell::IncarcaDocument,
             public shell::DocumentNou,
             public shell::RevenireDinFisa {
    Q_OBJECT
public:
    OsLp();

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

    // The stored list named by DocumentCurent (the journal browser sets it after the load).
    void Incarca(const shell::DocumentDeschis &document) override;
    void FocusPrimulCamp() override;
    bool revineDinFisa(shell::FelFisa fel) const override;
    QWidget *campDupaFisa(shell::FelFisa fel) const override;
    // Saves the list on screen; false after a failure (rolled back and shown) or when the list
    // was deleted elsewhere (said so).
    bool SalveazaListaPreturi();

    // A product picked in the lookup.
    void aleProdusul(const QStringList &celule);
    void cautaProdusul(const QString &conditie);

    // The predefined-list window: opening it, "Accepta", "Renunta".
    void ListePredefinite();
    void Accepta();
    void Renunta();

    platform::forms::ControlArray<platform::controls::DatePicker> *dta = nullptr;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd = nullptr;
    platform::controls::TextBox *txt = nullptr;
    platform::controls::CommandButton *cmpL = nullptr;
    platform::controls::Frame *frmAntet = nullptr;
    platform::controls::Frame *frmAsteapta = nullptr;
    platform::controls::Frame *frmTip = nullptr;
    platform::controls::Frame *frmFiltru = nullptr;
    platform::controls::ListBox *lstTipProdus = nullptr;
    platform::controls::ListBox *lstGrupa = nullptr;
    platform::controls::ListBox *lstSubgrupa = nullptr;
    platform::controls::CommandButton *cmdOK = nullptr;
    platform::controls::CommandButton *cmdCancel = nullptr;
    platform::linegrids::GrilaLiniiTarif *LiniiLp = nullptr;

protected:
    void createControls(QWidget *host) override;

private:
    void laLinii();
    void sfarsitLinii(int v);
    void bifa(platform::controls::ListBox *lista, int item);
    void IncarcaSubgrupe();
    void mutaIntreListe(platform::controls::ListBox *din, QWidget *in);
    void inchide();

    bool bifare_ = false;   // a check set by the rules, not by the user
    bool esecLaSalvare_ = false;   // the last save failed: the list is still only on the screen

    // The price list open here, as its save writes it; the session's current document is only
    // written from it (another window may point the session elsewhere meanwhile).
    shell::DocumentDeschis document_;
};

}  // namespace orders
