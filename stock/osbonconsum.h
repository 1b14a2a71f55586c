#pragma once
// OsBonConsum: one screen for other receipts (class 2), other issues (3) and transfers
// between depots (4). The header is entered box by box through lookups; the type pick (or the
// number / series of a delivery-note type) starts the document on the server, which numbers
// and locks it. Every quantity change then moves the source depot's live stock at once; the
// save replaces the lines and writes the value in one transaction and releases the lock.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"
#include "shell/documentlock.h"

#include <QStringList>

namespace platform::controls {
class AfisajSuma;
class CommandButton;
class DatePicker;
class Frame;
class Label;
class TextBox;
}  // namespace platform::controls
namespace platform::linegrids { class GrilaLiniiMiscare; }
namespace platform::db { class Legatura; }

namespace stock {

class OsBonConsum : public platform::forms::Forma,
                    public shell::EcranDocument,
                    public shell::IncarcaAvizul,
                    public shell::DocumentNou,
                    public shell::RevenireDinFisa {
    Q_OBJECT
public:
    OsBonConsum();

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_Unload(bool &Cancel) override;

    bool DocumentPornit() const override { return pornit_; }

    // A stored document, locked by the browser before the screen loads: header and lines.
    void IncarcaAviz(const shell::DocumentDeschis &document) override;
    void FocusPrimulCamp() override;
    bool revineDinFisa(shell::FelFisa fel) const override;
    QWidget *campDupaFisa(shell::FelFisa fel) const override;

    // The lookup picks (cells as the statements list them; cell 0 is the row number).
    void aleDepozitPlecare(const QStringList &celule);
    void aleDepozitDestinatie(const QStringList &celule);
    void aleTipul(const QStringList &celule);
    void aleSeria(const QStringList &celule);
    void aleProdusul(const QStringList &celule);

    // The buttons of the save frame.
    void SalveazaSiTipareste();
    void Salveaza();
    void RevinoLaDocument();
    // Writes the lines and the value (nothing when unchanged or view-only). False after a
    // failure, which was rolled back and shown.
    bool SalveazaDocumentStoc();
    // The print (true) or preview (false) in the form of the document's type.
    void PrinteazaDocumentStoc(bool tipareste);

    platform::forms::ControlArray<platform::controls::TextBox> *txt = nullptr;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd = nullptr;
    platform::controls::DatePicker *DataInv = nullptr;
    platform::controls::Frame *frmAntet = nullptr;
    platform::controls::Frame *frmTrans = nullptr;
    platform::controls::Frame *frmAsteapta = nullptr;
    platform::linegrids::GrilaLiniiMiscare *LiniiBon = nullptr;
    platform::controls::AfisajSuma *txtVAlNET = nullptr;

protected:
    void createControls(QWidget *host) override;

private:
    void verificaDestinatia(platform::db::Legatura &l, const QString &cheie);
    int clasa() const;
    bool esteAviz() const;
    bool verificaData();
    void porneste(int operatiune, int idTop, const QString &document, int limita);
    void cautaDepozit(bool destinatie);
    void cautaTipul();
    void cautaSeria();
    void cautaProdus(const QString &filtru);
    void schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate);
    void PrinteazaAvizStoc(bool tipareste);
    void inchide();

    bool pornit_ = false;
    int tastaInchidere_ = 0;   // the close comes from the screen itself
    // The document open here, as its save writes it; the session's current document is only
    // written from it (another window may point the session elsewhere meanwhile).
    shell::DocumentDeschis document_;
};

void inregistreazaEcranele();

}  // namespace stock
