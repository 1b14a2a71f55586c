#pragma once
// OSInventar: the stock-taking of one depot (document class 1). A new stock-taking takes its
// depot from the lookup; its date is the day after the depot's earliest validation date; the
// product filter picks types and subgroups; the list is every product of the depot with its
// book stock at that date (stocscriptic.h), counted stock first equal to it. The user corrects
// the counts; the save stores the header and the lines with their differences (counted - book)
// in one transaction, numbering the new stock-taking and locking its key there. A stored
// stock-taking is opened by the browser (locked first) through Incarca.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"
#include "shell/documentlock.h"

namespace platform::controls {
class AfisajSuma;
class CommandButton;
class Frame;
class Label;
class ListBox;
class ProgressBar;
class TextBox;
}  // namespace platform::controls
namespace platform::linegrids { class GrilaLiniiNumarare; }

namespace stock {

struct FiltruProduse;

class OSInventar : public platform::forms::Forma,
                   public shell::EcranDocument,
                   public shell::IncarcaDocument,
                   public shell::DocumentNou {
    Q_OBJECT
public:
    OSInventar();

    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;

    // A stored stock-taking holds the browser's lock from Incarca to its save.
    bool DocumentPornit() const override { return blocat_; }

    // After the depot pick: the date from the validation dates, then the filter lists.
    Q_INVOKABLE void ArataLst();
    // A stored stock-taking, locked by the browser: header and lines.
    void Incarca(const shell::DocumentDeschis &document) override;
    void FocusPrimulCamp() override;

    void aleDepozitul(const QStringList &celule);
    // The filter frame's buttons.
    void Accepta();
    void Renunta();

    // The save frame's buttons.
    void SalveazaSiTipareste();
    void SalveazaDocument();
    void Vizualizeaza();
    void RevinoLaLinii();

    enum class Salvare { Scrisa, NimicDeScris, Esuata };
    Salvare SalveazaInventarul();
    // The print (true) or preview (false) of the stock-taking as the screen shows it; false when
    // the user stopped it before it reached the report.
    bool PrinteazaInventarul(bool tipareste);

    platform::controls::Frame *frmAntet = nullptr;
    platform::controls::TextBox *txtCod = nullptr;
    platform::controls::Label *DataInv = nullptr;
    platform::controls::Frame *frmFiltru = nullptr;
    platform::controls::ListBox *lstTipProdus = nullptr;
    platform::controls::ListBox *lstGrupa = nullptr;
    platform::controls::ListBox *lstSubgrupa = nullptr;
    platform::controls::CommandButton *cmdOK = nullptr;
    platform::controls::CommandButton *cmdCancel = nullptr;
    platform::controls::Frame *frmAsteapta = nullptr;
    platform::controls::ProgressBar *Bar = nullptr;
    platform::linegrids::GrilaLiniiNumarare *LiniiInv = nullptr;
    platform::controls::Frame *frmTrans = nullptr;
    platform::forms::ControlArray<platform::controls::TextBox> *txt = nullptr;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd = nullptr;
    platform::forms::ControlArray<platform::controls::Label> *lbl = nullptr;
    platform::controls::AfisajSuma *lblPlus = nullptr;
    platform::controls::AfisajSuma *lblMinus = nullptr;
    platform::controls::AfisajSuma *lblValStoc = nullptr;

protected:
    void createControls(QWidget *host) override;

private:
    // Lines between two turns of a long fill, save or print's wait (its progress and its stop).
    static constexpr int PasAsteptare = 200;

    void cautaDepozit();
    void incarcaSubgrupe();
    void bifa(platform::controls::ListBox *lista, int index);
    bool filtru(FiltruProduse &f);
    void focusLista(platform::controls::ListBox *lista);
    void arataAsteptarea(bool da);
    void arata(const QString &text, int icon, const QString &titlu, int x = 3000, int y = 3000);
    void inchide();

    bool blocat_ = false;
    bool inBifare_ = false;
    // The stock-taking open here, as its save writes it; the session's current document is only
    // written from it (another window may point the session elsewhere meanwhile).
    shell::DocumentDeschis document_;
};

void inregistreazaEcranulInventar();

}  // namespace stock
