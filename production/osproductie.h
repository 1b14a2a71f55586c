#pragma once
// OsProductie: one screen in two modes, chosen by the opener through FisaTEhnologica before it
// loads. A technical sheet (true) is the recipe of one product for a base quantity: material
// ("P"), residue ("R") and operation ("O") lines, each operation with its phases; it is opened
// from the master-data list of sheets and returns there. A production note (false, class 90)
// makes a quantity of a product from its sheet in one depot: Enter in the quantity has the
// server number and lock the note, reads the sheet scaled to the quantity, takes the materials
// from the depot and gives the residues to it in one transaction, and lays the lines down;
// every later quantity change moves stock at once; the save only stores the lines. It is
// opened from the document browser and returns there.
//
// Every outside value reaches SQL bound; a lookup condition from a line grid is taken apart
// into a column of a fixed list and a bound pattern.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"
#include "shell/documentlock.h"

#include <QPointer>
#include <QStringList>
#include <memory>

namespace platform::controls {
class AfisajSuma;
class CasetaSuma;
class CheckBox;
class ComboBox;
class CommandButton;
class DatePicker;
class Frame;
class Label;
class TextBox;
}  // namespace platform::controls
namespace platform::linegrids {
class ColectieRanduri;
class GrilaLiniiFabricatie;
class GrilaLiniiReteta;
}  // namespace platform::linegrids

namespace production {

class OsProductie : public platform::forms::Forma,
                    public shell::EcranDocument,
                    public shell::IncarcaDocument,
                    public shell::DocumentNou,
                    public shell::CampComanda,
                    public shell::RevenireDinFisa {
    Q_OBJECT
    Q_PROPERTY(bool FisaTEhnologica READ FisaTEhnologica WRITE setFisaTEhnologica)
public:
    OsProductie();

    bool FisaTEhnologica() const { return fisaTehnologica_; }
    void setFisaTEhnologica(bool on) { fisaTehnologica_ = on; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_Unload(bool &Cancel) override;
    bool DocumentPornit() const override { return pornit_; }
    QWidget *CampComandaProductie() const override;
    bool revineDinFisa(shell::FelFisa fel) const override;
    QWidget *campDupaFisa(shell::FelFisa fel) const override;

    // A stored sheet (DocumentCurent = its product) or note (locked by the browser).
    void Incarca(const shell::DocumentDeschis &document) override;
    void FocusPrimulCamp() override;

    // The lookup picks (cell 0 is the row number; cells as the statements list them).
    void aleProdusul(const QStringList &celule);
    void aleComanda(const QStringList &celule);
    void aleFisa(const QStringList &celule);
    void aleLinia(const QStringList &celule);

    // The buttons of frmTip, by index (0 save and print, 1 preview, 2 save, 3 exit / back).
    void ApasaButon(int index);
    // The phases editor closed: the rows it hands back (or none) replace the line's phases.
    void LaMisto_FaUnload(std::shared_ptr<platform::linegrids::ColectieRanduri> LiniiCV);
    // Enter in the quantity (what starts a note, or a sheet's lines).
    void IntroduCantitatea();
    // Prints (true) or previews (false) what the screen shows.
    void PrinteazaDocumentul(bool tipareste);

    std::shared_ptr<platform::linegrids::ColectieRanduri> LiniiEtape;

    platform::forms::ControlArray<platform::controls::TextBox> *txt = nullptr;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd = nullptr;
    platform::controls::CheckBox *chkInactiv = nullptr;
    platform::controls::DatePicker *Data = nullptr;
    platform::controls::ComboBox *cmb = nullptr;
    platform::controls::CasetaSuma *txtX = nullptr;
    platform::controls::Frame *frmAntet = nullptr;
    platform::controls::Frame *frmTip = nullptr;
    platform::controls::Frame *frmCAuta = nullptr;
    platform::controls::Frame *frmAsteapta = nullptr;
    platform::controls::Frame *zfrmTotal = nullptr;
    platform::controls::TextBox *txtCautare = nullptr;
    platform::controls::AfisajSuma *lblProd = nullptr;
    platform::controls::AfisajSuma *lblOp = nullptr;
    platform::controls::AfisajSuma *lblRez = nullptr;
    platform::controls::AfisajSuma *lblTot = nullptr;
    platform::linegrids::GrilaLiniiReteta *LiniiFt = nullptr;
    platform::linegrids::GrilaLiniiFabricatie *LiniiNp = nullptr;

protected:
    void createControls(QWidget *host) override;

private:
    // Header entry.
    void tastaText(int i, int &k, int shift);
    void escapeAntet();
    void cautaProdusAntet(bool dupaCod);
    void cautaComanda();
    int depozitAles() const;
    bool verificaDataValidarii();
    void pornesteNota();
    // Lines.
    void cautaFisa();
    void cautaLinie(const QString &conditie, const QString &tip);
    void cereEtape(int crt);
    void arataTotaluri(double materiale, double operatii, double reziduri);
    void sfarsitLiniiFisa();
    void sfarsitLiniiNota();
    // The user's way back to the lines (the choice frame's last button, Escape on it).
    void revinoLaLinii();
    // Back to the lines, as after a save that did not go through.
    void reiaLiniile();
    void schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate);
    // Saves: true when stored (the screen then closes).
    bool salveazaFisa();
    bool salveazaNota();
    void refuzFisa();
    void eroare(const QString &text);
    void inchide();

    bool fisaTehnologica_ = true;
    bool pornit_ = false;
    // The note or sheet open here, as its save writes it; the session's current document is
    // only written from it (another window may point the session elsewhere meanwhile).
    shell::DocumentDeschis document_;
    int linieEtape_ = 0;                 // the sheet line whose phases are open
    QPointer<QObject> LaMisto;           // the phases editor while it is open
};

void inregistreazaEcranele();

}  // namespace production
