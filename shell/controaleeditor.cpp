/*
 * Builds the controls that the trade editors have in common and records them in the
 * ControaleEditor each editor passes in. The control arrays come first, since later builders add
 * to them; the partner header must exist before the date controls, and the transport frame before
 * its rows and buttons, because each is the parent of what follows. Positions are fixed numbers in
 * twips, with widths and some heights left to the caller. The last functions work on the finished
 * set: they bring a frame to the front, read the document for printing and choose the field that
 * takes the focus back.
 */
#include "shell/controaleeditor.h"

#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/monthview.h"
#include "platform/controls/shape.h"
#include "platform/controls/textbox.h"
#include "platform/forms/controlarray.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/screen.h"
#include "shell/contracte.h"
#include "shell/documentecomerciale.h"

#include <QFont>
#include <algorithm>

using namespace platform::controls;
using platform::forms::ControlArray;

namespace shell::comert {

namespace {

// The partner's values start right of its captions.
constexpr double ColoanaValori = 1740;

}  // namespace

void CreeazaMatricele(QObject *forma, ControaleEditor &c)
{
    // Arrays from an earlier call go first, so the editor can be built again. The pointers must be
    // null or valid on entry; deleting null does nothing.
    delete c.z;
    delete c.txt;
    delete c.cmd;
    delete c.Line1;
    c.z = new ControlArray<Label>(QStringLiteral("z"), forma);
    c.txt = new ControlArray<TextBox>(QStringLiteral("txt"), forma);
    c.cmd = new ControlArray<CommandButton>(QStringLiteral("cmd"), forma);
    c.Line1 = new ControlArray<Line>(QStringLiteral("Line1"), forma);
}

TextBox *Caseta(QWidget *parinte, const char *nume)
{
    auto *t = new TextBox(parinte);
    // A null name leaves the object name unset, as for the transport boxes, which are reached by
    // their index in txt.
    if (nume)
        t->setObjectName(QString::fromLatin1(nume));
    t->setBackColor(0);
    t->setForeColor(Verde);
    return t;
}

void Etichete(ControlArray<Label> &etichete, QWidget *parinte, std::initializer_list<EtichetaPlasata> lista)
{
    for (const EtichetaPlasata &e : lista)
        etichete.add(e.i, Eticheta(QString::fromLatin1(e.text), parinte, e.x, e.y, e.w));
}

double FereastraEditorului(QWidget *host)
{
    host->setFont(QFont(QStringLiteral("Arial"), 9));
    // At 15 twips to a pixel the minimum of 12000 is 800 pixels. A screen 28800 twips wide gives
    // 28700, one 10000 wide still gives 12000.
    return std::max(12000.0, platform::os::screenWidthTwips() - 100);
}

// The captions come as a reference to an array of exactly four, so a caller with another number
// does not compile. They land at 240, 660, 1080 and 1500, and the boxes beside them start 30
// higher, which lines up the text.
void ControaleTert(QWidget *host, ControaleEditor &c, double latime, double latimeTert, ControlArray<Label> &etichete,
                   const EtichetaTert (&captiuni)[4])
{
    // Parent of the partner and date controls alike. Starting at 60 and 120 narrower than the
    // window, it leaves an equal margin on both sides.
    c.frmAntet = Numit(new Frame(host), "frmAntet");
    c.frmAntet->setBackColor(0);
    c.frmAntet->Move(60, 0, latime - 120, 2760);
    // The captions are wider than drawn at first, so "Denumire Furnizor:" shows whole at our font.
    for (int k = 0; k < 4; ++k)
        etichete.add(captiuni[k].i,
                     Eticheta(QString::fromLatin1(captiuni[k].text), c.frmAntet, 120, 240 + k * 420, 1600));
    c.txtTert = Caseta(c.frmAntet, "txtTert");
    c.txtTert->Move(ColoanaValori, 210, latimeTert, 315);
    c.txtClient = Numit(Eticheta(QString(), c.frmAntet, ColoanaValori, 660, 3600), "txtClient");
    c.txtCredit = Numit(new AfisajSuma(c.frmAntet), "txtCredit");
    c.txtCredit->Move(ColoanaValori, 1050, 1500, 315);
    c.txtAgent = Caseta(c.frmAntet, "txtAgent");
    c.txtAgent->Move(ColoanaValori, 1470, 2800, 315);
    // The partner's code and the agent's name go to the header's columns of 12 and 50
    // characters: a longer text is refused as typed, never at the start.
    c.txtTert->setMaxLength(12);
    c.txtAgent->setMaxLength(50);
}

void ControaleDate(ControaleEditor &c)
{
    c.Calendar = Numit(new MonthView(c.frmAntet), "Calendar");
    c.Calendar->Move(5700, 150, 3600, 2460);
    c.ShDataD = Numit(new Shape(c.frmAntet), "ShDataD");
    c.ShDataD->Move(9500, 510, 1800, 360);
    // The caption lies inside its box with 60 to spare left and right: 9500 + 60, and 1800 - 120.
    // Moving one means moving the other.
    c.lblDataDocument = Numit(Eticheta(QString(), c.frmAntet, 9560, 560, 1680), "lblDataDocument");
    c.ShDataF = Numit(new Shape(c.frmAntet), "ShDataF");
    c.ShDataF->Move(9500, 1230, 1800, 360);
    c.lblDataPlata = Numit(Eticheta(QString(), c.frmAntet, 9560, 1280, 1680), "lblDataPlata");
    // Opaque: the date still to choose paints its box dark grey, a chosen one black.
    for (platform::controls::Shape *s : {c.ShDataD, c.ShDataF})
        s->setBackStyle(1);
    for (platform::controls::Label *l : {c.lblDataDocument, c.lblDataPlata})
        l->setBackStyle(1);
}

// The eight indices give the place of each heading in the caller's array, in column order from
// "Crt" to "TVA", so each editor can keep its own numbering.
void GrilaLiniilor(QWidget *host, ControaleEditor &c, double latime, ControlArray<Label> &etichete,
                   const int (&indici)[8])
{
    const struct { const char *text; double x; } coloane[] = {
        {"Crt", 120}, {"Cod Produs", 600}, {"Denumire Produs", 2100}, {"Cantitate", 6300},
        {"Pret", 7500}, {"%", 8700}, {"Valoare Neta", 9300}, {"TVA", 10800}};
    QList<QWidget *> titluri;
    for (int i = 0; i < 8; ++i)
        titluri.append(
            etichete.add(indici[i], Eticheta(QString::fromLatin1(coloane[i].text), host, coloane[i].x, 2820, 1200)));
    c.LiniiFacturi = Numit(new platform::linegrids::GrilaLiniiFactura(host), "LiniiFacturi");
    c.LiniiFacturi->Move(60, 3090, latime - 120, 4200);
    // The grid receives the headings in the order of its columns, so the table above and this list
    // must stay in step.
    c.LiniiFacturi->setTitluriDeasupra(titluri);
}

void CadruTransport(QWidget *host, ControaleEditor &c, double sus, double inaltime, const QString &etichetaData)
{
    c.frmTrans = Numit(new Frame(host), "frmTrans");
    c.frmTrans->setBackColor(0);
    c.frmTrans->Move(2000, sus, 8400, inaltime);
    // Needs the arrays of CreeazaMatricele; index 28 must be free in z.
    c.z->add(28, Eticheta(etichetaData, c.frmTrans, 120, 240, 1800));
    c.DataInv = Numit(new DatePicker(c.frmTrans), "DataInv");
    c.DataInv->setCustomFormat(QStringLiteral("dd/MMM/yy"));
    c.DataInv->Move(2000, 210, 1500, 315);
}

void RanduriTransport(ControaleEditor &c, ControlArray<Frame> &cadre, bool eticheteBiInZ, double latimeValServ)
{
    Frame *trans = c.frmTrans;
    c.z->add(18, Eticheta(QStringLiteral("Nume Delegat:"), trans, 120, 1080, 1800));
    c.txt->add(2, Caseta(trans))->Move(2000, 1050, 3000, 315);
    Frame *bi = cadre.add(0, new Frame(QStringLiteral("BI"), trans));
    bi->Move(120, 1440, 8100, 700);
    bi->setBackColor(0);
    const struct { int z; const char *text; } actIdentitate[] = {{0, "Seria"}, {3, "Nr"}, {4, "Eliberat"}};
    for (int i = 0; i < 3; ++i) {
        Label *l = Eticheta(QString::fromLatin1(actIdentitate[i].text), bi, 120 + i * 2700, 300, 600);
        // Without this the three captions still show, owned by their frame, but take no index,
        // which leaves 0, 3 and 4 of z free for the editor.
        if (eticheteBiInZ)
            c.z->add(actIdentitate[i].z, l);
        // Boxes 3, 4 and 5 start at 750, 3450 and 6150; the last ends at 7950, inside the frame's
        // 8100.
        c.txt->add(3 + i, Caseta(bi))->Move(750 + i * 2700, 270, 1800, 315);
    }
    // In each row z is the caption's index and t the box's index in txt, two separate numberings.
    // Entries with the same sus share a line, as the first two do at 2250.
    const struct { int z; const char *text; double xEticheta, wEticheta; int t; double x, w; double sus; } randuri[] = {
        {11, "Mijloc Transport:", 120, 1800, 6, 2000, 2400, 2250},
        {22, "Nr Mijloc Trans:", 4500, 1500, 7, 6100, 2100, 2250},
        {27, "Nume Gestionar:", 120, 1800, 8, 2000, 3000, 2670},
        {26, "Factura  Servicii:", 120, 1800, 9, 2000, 2400, 3090}};
    for (const auto &r : randuri) {
        c.z->add(r.z, Eticheta(QString::fromLatin1(r.text), trans, r.xEticheta, r.sus + 30, r.wEticheta));
        c.txt->add(r.t, Caseta(trans))->Move(r.x, r.sus, r.w, 315);
    }
    c.ValServ = Numit(new AfisajSuma(trans), "ValServ");
    // Shares the line of box 9, which ends at 4400, just left of this amount.
    c.ValServ->Move(4500, 3090, latimeValServ, 315);
    // The service invoice is named by its key, of 50 characters.
    (*c.txt)(9)->setMaxLength(50);
}

void ComenziTransport(ControaleEditor &c, double sus, double linie)
{
    // LiniaTransport finds the line by this index, so it may be called only after this function.
    Line *despartitor = c.Line1->add(9, new Line(c.frmTrans));
    despartitor->setBorderColor(Verde);
    despartitor->setEnds(120, linie, 8220, linie);
    const char *comenzi[] = {"    Salveaza si tipareste", "      Salveaza document", "Vizualizeaza document",
                             "       Revino la document"};
    // Two columns of two: i / 2 picks the column and i % 2 the row, so button 1 goes to (120, sus
    // + 735) and button 2 to (4220, sus). The right column ends at 8220, where the dividing line
    // ends.
    for (int i = 0; i < 4; ++i)
        c.cmd->add(i, new CommandButton(QString::fromLatin1(comenzi[i]), c.frmTrans))
            ->Move(120 + (i / 2) * 4100, sus + (i % 2) * 735, 4000, 600);
}

// Moves both ends together, which keeps the line level when the frame's layout changes height.
void LiniaTransport(ControaleEditor &c, double y)
{
    (*c.Line1)(9)->setY1(y);
    (*c.Line1)(9)->setY2(y);
}

void ArataCadrul(ControaleEditor &c, QWidget *cadru)
{
    // The grid is switched off before the frame appears over it. Nothing here switches it on
    // again, so whoever hides the frame must do so.
    c.LiniiFacturi->Activeaza(false);
    cadru->show();
    // The frame may share its parent with the grid, and showing it does not change the stacking
    // order, so it is raised explicitly.
    cadru->raise();
}

// Fills only what the editors share; the fiscal code, VAT, total, currency and receipt fields keep
// their defaults for the caller to set. Each control is tested because an editor may lack it, and
// a missing one gives "" or 0.
DocumentTiparit DocumentTiparitComun(const ControaleEditor &c)
{
    DocumentTiparit d;
    d.document = c.txtDocument ? c.txtDocument->Text() : QString();
    d.tert = c.txtTert ? c.txtTert->Text() : QString();
    d.numeTert = c.txtClient ? c.txtClient->Caption() : QString();
    d.dataDocument = c.lblDataDocument ? c.lblDataDocument->Caption() : QString();
    d.dataPlata = c.lblDataPlata ? c.lblDataPlata->Caption() : QString();
    // A missing box adds an empty text instead of being skipped, so the list has six entries and
    // entry k is always box k + 2.
    for (int i = 2; i <= 7; ++i)
        d.caseteTransport << (c.txt && c.txt->exists(i) ? (*c.txt)(i)->Text() : QString());
    d.net = c.txtVAlNet ? c.txtVAlNet->Valoare() : 0.0;
    d.linii = c.LiniiFacturi ? c.LiniiFacturi->LiniiDocument() : nullptr;
    return d;
}

QWidget *CampDupaFisa(const ControaleEditor &c, FelFisa fel)
{
    switch (fel) {
    case FelFisa::Tert: return c.txtTert;
    case FelFisa::Agent: return c.txtAgent;
    case FelFisa::Produs: return c.LiniiFacturi;
    }
    // Reached only by a value outside the three kinds; nullptr leaves the focus where it was.
    return nullptr;
}

}  // namespace shell::comert
