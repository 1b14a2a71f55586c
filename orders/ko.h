#pragma once
// KO: client orders (class 161) and supplier orders (class 160). The header is entered field by
// field (partner and agent through lookups, depot, price list, currency), then the lines in the
// order grid, priced by the lookup the kind of order and the chosen list decide; the save menu
// saves (number, header and every line in one transaction), previews or prints. The screen takes
// no document lock: two computers may change one order, the last save wins; an order deleted
// elsewhere is not written again.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"

#include <QStringList>

namespace platform::controls {
class AfisajSuma;
class ComboBox;
class CommandButton;
class DatePicker;
class Frame;
class Label;
class TextBox;
}  // namespace platform::controls
namespace platform::linegrids { class GrilaLiniiComanda; }

namespace orders {

class KO : public platform::forms::Forma,
           public shell::IncarcaDocument,
           public shell::DocumentNou,
           public shell::RevenireDinFisa {
    Q_OBJECT
public:
    KO();

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

    // The stored order named by DocumentCurent (the browser sets it and EcCurent first).
    void Incarca(const shell::DocumentDeschis &document) override;
    void FocusPrimulCamp() override;
    bool revineDinFisa(shell::FelFisa fel) const override;
    QWidget *campDupaFisa(shell::FelFisa fel) const override;
    // The form ready for the next new order.
    void PregatesteComandaNoua();
    // The order as the form shows it to the report component: true prints, false previews.
    void PrinteazaComanda(bool tipareste);

    // The lookup picks (cells as the statements list them; cell 0 is the row number).
    void aleTertul(const QStringList &celule);
    void aleAgentul(const QStringList &celule);
    void aleProdusul(const QStringList &celule);

    // The save menu's commands: 0 save and print, 1 preview, 2 save, 3 leave without saving.
    void Comanda(int index);

    // The lookup statements with their bound values, as the form sends them (for the lists'
    // checks): the partner or agent search of a header box, the product search of the grid.
    void cautaTertul();
    void cautaAgentul();
    void cautaProdusul(const QString &filtru);

    platform::forms::ControlArray<platform::controls::DatePicker> *Data = nullptr;
    platform::forms::ControlArray<platform::controls::TextBox> *txt = nullptr;
    platform::forms::ControlArray<platform::controls::ComboBox> *cmb = nullptr;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd = nullptr;
    platform::controls::Label *lbl = nullptr;
    platform::controls::Label *lblValuta = nullptr;
    platform::controls::AfisajSuma *lblTot = nullptr;
    platform::controls::Frame *frmAntet = nullptr;
    platform::controls::Frame *frmTip = nullptr;
    platform::controls::Frame *frmAsteapta = nullptr;
    platform::linegrids::GrilaLiniiComanda *LiniiCo = nullptr;

protected:
    void createControls(QWidget *host) override;

private:
    enum class Rezultat { Salvat, Sters, Eroare };
    bool client() const;
    void umpleListaPreturi();
    void incepeLiniile();
    void sfarsitLinii();
    void aratameniul();
    Rezultat salveaza();
    void inchide();
    void tastaAntet(QWidget *camp, int &KeyCode, int Shift);

    // The order open here, as its save writes it; the session's current document is only
    // written from it (another window may point the session elsewhere meanwhile).
    shell::DocumentDeschis document_;
};

void inregistreazaEcranele();

}  // namespace orders
