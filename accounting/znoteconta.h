#pragma once
// The accounting note window: one note of one journal ("JC", "JV" or "OD") at a time, a header
// (date, number, explanation or partner with fiscal code, currency and rate) checked against
// the journal's last validation date, then the debit and credit lines in the grid LiniiConta
// with their cost-centre spread (RanduriCentre), then the choice frame: save and print,
// preview, save, leave. A reversal is a note with StorneazaDocument set. A new note saved
// leaves the window ready for the next; a stored note saved, and every other way out, brings
// the journal browser back in the note's journal.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace platform::controls {
class AfisajSuma;
class CasetaSuma;
class ComboBox;
class CommandButton;
class DatePicker;
class Frame;
class Label;
class Shape;
class TextBox;
}  // namespace platform::controls
namespace shell {
class DialogCentre;
class EditorDecontariDiverse;
}  // namespace shell
namespace platform::linegrids {
class ColectieRanduri;
class GrilaLiniiInregistrari;
}  // namespace platform::linegrids

class zNoteConta : public platform::forms::Forma,
                   public shell::IncarcaDocument,
                   public shell::DocumentNou,
                   public shell::RevenireLaLinii {
    Q_OBJECT
    Q_PROPERTY(QString TipNotabil MEMBER TipNotabil)
    Q_PROPERTY(bool StorneazaDocument MEMBER StorneazaDocument)
public:
    zNoteConta();

    // Set by the opener before the window loads; kept while the window lives.
    QString TipNotabil = QStringLiteral("OD");
    bool StorneazaDocument = false;
    // Loads the stored note whose key is in DocumentCurent.
    void Incarca(const shell::DocumentDeschis &document) override;
    void FocusPrimulCamp() override;
    bool RevinoLaLinii() override;

    // The controls, by their names (valid while loaded).
    QPointer<platform::controls::Frame> frmAntet;
    QPointer<platform::controls::DatePicker> Data;
    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    platform::forms::ControlArray<platform::controls::Label> *lblTipDocument;
    QPointer<platform::controls::ComboBox> cmb;
    QPointer<platform::controls::CasetaSuma> txtX;
    QPointer<platform::controls::CommandButton> cmdAlege;
    platform::forms::ControlArray<platform::controls::Label> *y;
    platform::forms::ControlArray<platform::controls::Label> *z;
    platform::forms::ControlArray<platform::controls::Label> *zT;
    QPointer<platform::controls::Frame> zfrmTotal;
    QPointer<platform::controls::AfisajSuma> lblCredit;
    QPointer<platform::controls::AfisajSuma> lblDEbit;
    QPointer<platform::controls::AfisajSuma> lblDIferenta;
    QPointer<platform::controls::Shape> Rosu;
    QPointer<platform::controls::Frame> frmCAuta;
    QPointer<platform::controls::TextBox> txtCautare;
    QPointer<platform::controls::Frame> frmTip;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd;
    QPointer<platform::controls::Frame> frmAsteapta;
    QPointer<platform::linegrids::GrilaLiniiInregistrari> LiniiConta;

    // The cost-centre rows of every line (Accize = the line, Cantitate = the position).
    std::shared_ptr<platform::linegrids::ColectieRanduri> RanduriCentre;
    // The note open here, as its save writes it; the session's current document is only written
    // from it (another window may point the session elsewhere meanwhile).
    shell::DocumentDeschis document_;
    int LiniaCentre = 0;
    QPointer<shell::DialogCentre> LaMisto;
    QPointer<shell::EditorDecontariDiverse> Metallica;

    // The events, as the controls raise them (public so tests drive them as the user would).
    void cmd_Click(int Index);
    void cmd_KeyDown(int Index, int &KeyCode, int Shift);
    void LiniiConta_CereMesaj(const QString &Text);
    void LiniiConta_Totaluri(double Credit, double Debit);
    void LiniiConta_ModificaLinii(double Suma, int Crt);
    void LiniiConta_SfarsitLinii();
    void LiniiConta_CautaCont(const QString &Conditie);
    void LaMisto_FaUnload(std::shared_ptr<platform::linegrids::ColectieRanduri> LiniiCV);
    void Metallica_FaUnload();
    void cmdAlege_Click();
    void txt_KeyDown(int Index, int &KeyCode, int Shift);
    void txt_KeyPress(int Index, int &KeyAscii);
    void txtX_KeyDown(int &KeyCode, int Shift);
    void cmb_KeyDown(int &KeyCode, int Shift);
    void Data_KeyDown(int &KeyCode, int Shift);
    void txtCautare_KeyDown(int &KeyCode, int Shift);
    void cmb_Change();
    // The header check (Enter on the rate, or on the currency without a rate).
    void VerificaAntetul();
    // Whether the note's date is after its journal's last validation date; otherwise the
    // refusal has been shown.
    bool DataDupaValidare();
    // The rate check run before every key on the rate box; false: the key is not acted on.
    bool VerificaCursul(int KeyCode);
    void PregatesteNotaNoua();
    void TiparesteNota(bool tipareste);
    // Closes the window and brings the journal browser back in the note's journal.
    void Inchide();
    // F2 and Alt+D, seen before the controls.
    void Form_KeyDown(int &KeyCode, int Shift) override;

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;

private:
    void regulaEscape();
    void aspectStorno(bool storno);
    void revinoLaLinii();
    void blocheazaAntetul(bool blocat);
    void salveaza(int Index);
    bool esteFocusat(QWidget *w) const;
    QWidget *dupaValuta() const;

    bool inchidere_ = false;
};

namespace accounting {
// Registers the note window by name ("zNoteConta") and the lookup branches of its lists.
void inregistreazaNoteConta();
}  // namespace accounting
