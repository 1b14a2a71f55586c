#pragma once
// The goods receipt note NIR ("Note Intrare Receptie"): the header of the supplier document the
// note comes from, its stock lines with purchase and selling price, the entry date into the
// depot and the totals. The user fixes the entry date, sets the selling prices and saves,
// prints or previews the note.
//
// Opened right after a supplier document's save made a note (the saving editor fills the
// header controls, then calls PuneNIR with the note's lines, and sets Tag to its own name), or
// from the document browser's receipt notes (IncarcaNIR reads the stored note). When it closes
// it hands back by Tag: "Facturi" shows the editor again, anything else loads the browser.
//
// Every value reaches the database as a bound parameter. The entry date and the printed mark
// are written on their own; the selling prices of the lines (and, when the user agrees, of the
// products) in one transaction, line by line by the note's key and line number, and only when
// the note still has exactly the lines on screen.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"
#include "shell/documentecomerciale.h"

#include <QDate>
#include <QPointer>
#include <memory>

namespace platform::controls {
class AfisajSuma;
class CommandButton;
class Frame;
class Label;
class MonthView;
}  // namespace platform::controls
namespace platform::linegrids {
class ColectieRanduri;
class GrilaLiniiReceptie;
}  // namespace platform::linegrids

class NIR : public platform::forms::Forma, public shell::comert::PrimesteNIR, public shell::IncarcaNotaReceptie {
    Q_OBJECT
public:
    NIR();

    // The partner's fiscal code printed on the note; the class put back when the note closes.
    QString CFTert;
    quint8 EcV = 0;

    // A note just generated: one grid line per item, at the product's current selling price
    // (written into each item's selling price too). `cheieNota`, when the note's lines are
    // already stored under that key in the items' order, lets the prices be read by it.
    void PuneNIR(std::shared_ptr<platform::linegrids::ColectieRanduri> LiniiNirului,
                 const QString &cheieNota = QString());
    // A note made by another editor's save (shell::comert::PredaNIR): the class to give back,
    // the fiscal code to print, then the lines (stored under the document key it shows).
    void PrimesteLiniile(std::shared_ptr<platform::linegrids::ColectieRanduri> linii, quint8 clasa,
                         const QString &codFiscal) override;
    // A stored note, the one whose key `document` holds.
    void IncarcaNIR(const shell::DocumentDeschis &document) override;

    // ---- events, public so the tests and the callers can raise them ----
    // Enter in the calendar or a click on a date: the entry date check.
    void VerificaDataIntrarii();
    void cmd_Click(int Index);
    void cmd_KeyDown(int Index, int &KeyCode, int Shift);
    void PrinteazaNIR(bool tipareste);

    // ---- controls (valid while loaded) ----
    QPointer<platform::controls::Label> lblClient;
    QPointer<platform::controls::Label> lblDataDocument;
    QPointer<platform::controls::Label> lblDataNIR;
    QPointer<platform::controls::Label> lblNIR;
    QPointer<platform::controls::Label> lblTipDoc;
    QPointer<platform::controls::Label> lblDocument;
    platform::forms::ControlArray<platform::controls::Label> *lbl;
    platform::forms::ControlArray<platform::controls::AfisajSuma> *txt;
    QPointer<platform::controls::AfisajSuma> txtValNet;
    QPointer<platform::controls::AfisajSuma> txtAdaos;
    QPointer<platform::controls::AfisajSuma> txtValTO;
    QPointer<platform::controls::MonthView> Calendar;
    QPointer<platform::linegrids::GrilaLiniiReceptie> LiniiNir;
    platform::forms::ControlArray<platform::controls::Frame> *y;
    QPointer<platform::controls::Frame> frmTip;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd;
    QPointer<platform::controls::Frame> frmAsteapta;

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;

private:
    void Salveaza();
    void arataAsteptarea(bool on);
    void stearsa();
};
