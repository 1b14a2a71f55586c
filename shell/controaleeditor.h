#pragma once
// The controls the two trade editors (lei and currency) both build, under the names the main
// window's lookup branches and the shared header code reach them by, and the pieces of their
// windows they place alike. Each editor derives from ControaleEditor and builds the rest itself.
#include <QPointer>
#include <QString>
#include <initializer_list>

namespace platform::controls {
class AfisajSuma;
class CasetaSuma;
class CommandButton;
class DatePicker;
class Frame;
class Label;
class Line;
class MonthView;
class Shape;
class TextBox;
}  // namespace platform::controls
namespace platform::forms {
template <class T> class ControlArray;
}  // namespace platform::forms
namespace platform::linegrids {
class GrilaLiniiFactura;
}  // namespace platform::linegrids

class QObject;
class QWidget;

namespace shell {
struct DocumentTiparit;
enum class FelFisa;
}

namespace shell::comert {

struct ControaleEditor {
    // header
    QPointer<platform::controls::Frame> frmAntet;
    QPointer<platform::controls::TextBox> txtTert;
    QPointer<platform::controls::Label> txtClient;
    QPointer<platform::controls::AfisajSuma> txtCredit;
    QPointer<platform::controls::TextBox> txtAgent;
    QPointer<platform::controls::MonthView> Calendar;
    QPointer<platform::controls::Shape> ShDataD;
    QPointer<platform::controls::Shape> ShDataF;
    QPointer<platform::controls::Label> lblDataDocument;
    QPointer<platform::controls::Label> lblDataPlata;
    QPointer<platform::controls::TextBox> txtDocument;
    QPointer<platform::controls::CasetaSuma> txtX;
    // lines and totals
    QPointer<platform::linegrids::GrilaLiniiFactura> LiniiFacturi;
    QPointer<platform::controls::AfisajSuma> txtVAlNet;
    // the amount frame of a line and the lei editor's excise / the currency editor's customs code
    QPointer<platform::controls::Frame> frmAccize;
    QPointer<platform::controls::CasetaSuma> txtAccize;
    QPointer<platform::controls::AfisajSuma> lblAccize;
    QPointer<platform::controls::CommandButton> cmdAcA;
    QPointer<platform::controls::CommandButton> cmdRac;
    // transport frame
    QPointer<platform::controls::Frame> frmTrans;
    QPointer<platform::controls::DatePicker> DataInv;
    QPointer<platform::controls::AfisajSuma> ValServ;
    QPointer<platform::controls::Frame> frmAsteapta;
    // the captions, the transport text boxes and the transport frame's commands, by index
    platform::forms::ControlArray<platform::controls::Label> *z = nullptr;
    platform::forms::ControlArray<platform::controls::TextBox> *txt = nullptr;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd = nullptr;
    // The transport frame's divider above its commands, at index 9.
    platform::forms::ControlArray<platform::controls::Line> *Line1 = nullptr;
};

// What both editors show of a document to print: number, partner, dates, the transport boxes
// txt(2) to txt(7), the net total and the lines; each editor adds what only it has. A control not
// there (the editor not loaded) gives "" or 0.
DocumentTiparit DocumentTiparitComun(const ControaleEditor &c);

// The box that asked a master-data card of kind `fel` (shell::FelFisa): the partner or the agent
// box, or the line grid for a product.
QWidget *CampDupaFisa(const ControaleEditor &c, FelFisa fel);

// The control arrays z, txt, cmd and Line1 of the editor `forma`, made anew (the previous ones
// dropped) at each load: an array keeps every connection made on it for its elements to come,
// so an editor connecting its arrays at each load would otherwise run each handler once more
// per load (a second print and save for one press of a button).
void CreeazaMatricele(QObject *forma, ControaleEditor &c);

// An editor's text box: green on black, named when `nume` is given.
platform::controls::TextBox *Caseta(QWidget *parinte, const char *nume = nullptr);

// A caption placed in twips and kept at index `i` of a label array.
struct EtichetaPlasata {
    int i;
    const char *text;
    double x, y, w;
};
void Etichete(platform::forms::ControlArray<platform::controls::Label> &etichete, QWidget *parinte,
              std::initializer_list<EtichetaPlasata> lista);

// The editors' font on `host`; the window's width in twips, never under 12000.
double FereastraEditorului(QWidget *host);
// The header frame across the window and the partner's controls down its left side: code
// (`latimeTert` wide), name, credit limit and agent, under the editor's own captions, kept in
// `etichete` at their indexes.
struct EtichetaTert {
    int i;
    const char *text;
};
void ControaleTert(QWidget *host, ControaleEditor &c, double latime, double latimeTert,
                   platform::forms::ControlArray<platform::controls::Label> &etichete,
                   const EtichetaTert (&captiuni)[4]);
// The calendar in the header and the two dates right of it (document date over payment date).
void ControaleDate(ControaleEditor &c);
// The line grid under the header with the captions of its eight columns, kept in `etichete` at
// the given indexes.
void GrilaLiniilor(QWidget *host, ControaleEditor &c, double latime,
                   platform::forms::ControlArray<platform::controls::Label> &etichete, const int (&indici)[8]);

// The hidden transport frame at height `sus`, `inaltime` tall, and its first row: the date
// (DataInv) under `etichetaData`, caption z(28).
void CadruTransport(QWidget *host, ControaleEditor &c, double sus, double inaltime, const QString &etichetaData);
// The transport rows both editors show: delegate txt(2), the identity card frame at cadre(0)
// (series, number, issuer: txt(3) to txt(5), their captions into z at 0, 3 and 4 when
// `eticheteBiInZ`), vehicle and its number txt(6), txt(7), storekeeper txt(8), the attached
// expense invoice txt(9) with its net value ValServ (`latimeValServ` wide).
void RanduriTransport(ControaleEditor &c, platform::forms::ControlArray<platform::controls::Frame> &cadre,
                      bool eticheteBiInZ, double latimeValServ);
// The transport frame's four commands (print and save, save, view, back to the document) in two
// rows from `sus`: cmd(0) and cmd(2) on the upper row, cmd(1) and cmd(3) under them; the
// divider Line1(9) above them, across the frame, at the height `linie`.
void ComenziTransport(ControaleEditor &c, double sus, double linie);
// Moves the transport frame's divider Line1(9) to the height `y` (both ends), as the class of
// the document places the commands under it.
void LiniaTransport(ControaleEditor &c, double y);

// Shows a side frame over the lines (transport, cash receipt, amount): the line grid under it
// stops its line work until the frame closes and gives it back (`Activeaza`(True)), so Tab
// past the frame's last control never lands in lines the frame hides, where keys would change
// lines the user cannot see.
void ArataCadrul(ControaleEditor &c, QWidget *cadru);

}  // namespace shell::comert
