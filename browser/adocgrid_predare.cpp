// Hand-overs to the invoice editor: an order or a delivery note taken into an invoice, and the
// reversal of a stored document; and the invoice / return chooser's buttons. The browser reads
// the row, checks the right and the row's state, loads the editor (which unloads the browser),
// marks its mode and fills its partner block through what the editor offers (FacturaPredata).
#include "browser/adocgrid.h"
#include "browser/editoare.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/drepturi.h"
#include "shell/modulsubrutine.h"

namespace ed = browser::editoare;
namespace vbKey = platform::forms::vbKey;

namespace {

// A cell may hold a real date or text. Of text only the first ten characters are read, so
// "2024-03-15 00:00:00" gives 15 March 2024; text in another form gives an invalid QDate, not an
// error.
QDate dataCelulei(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// Holds what differs between the three hand-overs, so predaFacturii can serve them all. The
// callers set esteStorno to 1 for a delivery note, 2 for a reversal and 3 for an order; the depot
// label and its lock keep their defaults except for reversals.
struct Predare {
    int clasaNoua = 0;
    int esteStorno = 1;
    bool liniiLaIncarcare = false;    // IncarcaLiniiFactura right after the load (delivery notes)
    bool liniiLaSfarsit = false;      // ... or as the last step (reversals)
    QString eticheta = QStringLiteral("Nr. Depozit");
    bool blocheazaDepozitul = true;
    QString cod, denumire;
    double valoare = 0;               // the origin's value as the list read it (orders)
};

// Chooses the partner's table from the new class: these five look in Magazine, while the others
// the callers pass (56, 59, 60, 61, 62) look in Furnizori. A new target class must be added here
// if its partner is in Magazine.
bool clientNou(int ec)
{
    return ec == 9 || ec == 11 || ec == 12 || ec == 6 || ec == 10;
}

// Steps 3 to 10 of every hand-over, once the right and the refusals are through.
void predaFacturii(aDocGrid &fereastra, const Predare &p, const QDate &data, int depozit, const QString &document)
{
    ContextDocument &c = ModulSubrutine::Context();
    c.DataDocCurent = data;
    c.DepozitCurent = quint8(depozit);
    c.DocumentCurent = document;

    c.EcCurent = quint8(p.clasaNoua);
    // Both statements return their four columns in the same order, so the code below reads them by
    // position. Column 1 is Credit in one and Debit in the other, and either ends up in
    // predat.credit.
    const QString sql = clientNou(p.clasaNoua)
                            ? QStringLiteral("SELECT Magazine.[Cod Fiscal], Magazine.Credit, Magazine.Agent, Agenti.[Denumire Agent]"
                                             " FROM Magazine INNER JOIN Agenti ON Magazine.Agent = Agenti.Agent"
                                             " WHERE Magazine.Magazin = ?")
                            : QStringLiteral("SELECT Furnizori.[Cod Fiscal], Furnizori.Debit, Furnizori.Agent, Agenti.[Denumire Agent]"
                                             " FROM Furnizori INNER JOIN Agenti ON Furnizori.Agent = Agenti.Agent"
                                             " WHERE Furnizori.Furnizor = ?");
    auto partener = aMdiAlba::instance().Legatura().Execute(sql, {p.cod});
    // A partner (or its agent) that is gone leaves the block empty; the editor asks for it.
    const bool arePartener = !partener->Eof();
    // Without a row each field is a null QVariant, which later converts to empty text or to 0 for
    // the credit.
    auto camp = [&](int i) { return arePartener ? partener->Fields(i).Value() : QVariant(); };
    const QVariant codFiscal = camp(0), credit = camp(1), agent = camp(2), numeAgent = camp(3);
    partener->Close();

    (void)fereastra;   // the editor's load unloads the browser: nothing of it is touched below
    auto *factura = ed::ca<shell::FacturaPredata>(ed::Facturi);
    if (!factura)
        return;
    ed::incarca(ed::Facturi);
    if (p.liniiLaIncarcare) {
        factura->IncarcaLiniiFactura();
        factura->setAvizTransferat(true);
    }
    c.InModificare = true;
    factura->setEsteStorno(p.esteStorno);
    // c refers to the shared context, so this passes the number it holds after the load, not the
    // document parameter.
    factura->setDinAviz(c.DocumentCurent);
    factura->setValoareOrigine(p.valoare);

    shell::PartenerPredat predat;
    predat.cod = p.cod;
    predat.denumire = p.denumire;
    // Depot 3 reads "3-Nr. Depozit" for orders and delivery notes, and "3-Depozit" for reversals.
    predat.depozit = QString::number(depozit) + QStringLiteral("-") + p.eticheta;
    predat.depozitBlocat = p.blocheazaDepozitul;
    predat.codFiscal = codFiscal.toString();
    predat.credit = credit.toDouble();
    predat.agent = agent.toString();
    predat.numeAgent = numeAgent.toString();
    factura->PunePartenerul(predat);
    // A reversal's lines are loaded only once the editor has its mode, origin and partner; a
    // delivery note's were loaded before these.
    if (p.liniiLaSfarsit)
        factura->IncarcaLiniiFactura();
}

}  // namespace

// Class 160 becomes invoice class 59, whose partner is read from Furnizori; any other class
// becomes 9, read from Magazine. An order row has its own column order: the number is in cell 3
// and the partner in 5, against 2 and 4 for the other two hand-overs.
void aDocGrid::TransferaComandaInFactura()
{
    if (!ModulSubrutine::AreDrept(clasaBrowser_ == 160 ? QStringLiteral("131") : QStringLiteral("141"), QStringLiteral("A")))
        return;
    // Checked before the wait frame appears, so a missing editor leaves the list and its commands
    // as they were.
    if (!ed::ca<shell::FacturaPredata>(ed::Facturi))
        return;
    // Every cell is copied into locals before predaFacturii runs, because loading the editor
    // unloads this window and its grid.
    Predare p;
    p.clasaNoua = clasaBrowser_ == 160 ? 59 : 9;
    p.esteStorno = 3;
    p.cod = celula(5).toString().trimmed();
    p.denumire = celula(6).toString();
    p.valoare = celula(8).toDouble();
    const QDate data = dataCelulei(celula(1));
    const int depozit = platform::os::cintVB(celula(4));
    const QString document = celula(3).toString().trimmed();
    arataAsteptarea();
    DezactiveazaComenzile();
    predaFacturii(*this, p, data, depozit, document);
}

void aDocGrid::TransferaAvizInFactura()
{
    if (!ModulSubrutine::AreDrept(clasaBrowser_ == 5 ? QStringLiteral("1421") : QStringLiteral("1321"), QStringLiteral("A")))
        return;
    // The row's own class decides from here on, as one list can hold several: a browser of class 5
    // may show rows of 5, 6, 7 or 8.
    const int ecRand = celula(3).toInt();
    if (ecRand == 7 || ecRand == 8 || ecRand == 57 || ecRand == 58) {
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Aviz Deja Transferat !!"), 48, 0, titlu(), 0, 0);
        Grid->SetFocus();
        return;
    }
    if (clasaBrowser_ == 55 && celula(9).toString().trimmed().toUpper() == QLatin1String("N")) {
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Avizele Trebuiesc Transferate In Gestiune"), 16, 0, titlu(), 0, 0);
        Grid->SetFocus();
        return;
    }
    if (!ed::ca<shell::FacturaPredata>(ed::Facturi))
        return;
    Predare p;
    // Rows of 5 and 6 become 11 and 12, and rows of 55 and 56 become 61 and 62. Another class
    // leaves quietly, while the commands are still on.
    switch (ecRand) {
    case 5: p.clasaNoua = 11; break;
    case 6: p.clasaNoua = 12; break;
    case 55: p.clasaNoua = 61; break;
    case 56: p.clasaNoua = 62; break;
    default: return;
    }
    p.esteStorno = 1;
    p.liniiLaIncarcare = true;
    p.cod = celula(4).toString().trimmed();
    p.denumire = celula(5).toString();
    arataAsteptarea();
    DezactiveazaComenzile();
    predaFacturii(*this, p, dataCelulei(celula(1)), platform::os::cintVB(celula(6)), celula(2).toString().trimmed());
}

void aDocGrid::StorneazaDocumentul()
{
    QString cod;
    // Only these four classes can be reversed, and the +1 that gives the new class below relies on
    // it.
    switch (clasaBrowser_) {
    case 5: cod = QStringLiteral("1421"); break;
    case 9: cod = QStringLiteral("1431"); break;
    case 55: cod = QStringLiteral("1321"); break;
    case 59: cod = QStringLiteral("1331"); break;
    default: return;
    }
    if (!ModulSubrutine::AreDrept(cod, QStringLiteral("A")))
        return;
    const int ecRand = celula(3).toInt();
    // These are the row classes of returns. The test uses the row and not the browser's class,
    // since returns are listed beside the documents they belong to.
    switch (ecRand) {
    case 6: case 8: case 10: case 12: case 56: case 58: case 60: case 62:
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Retururile nu se pot storna !"), 16, 0, titlu(), 0, 0);
        Grid->SetFocus();
        return;
    default:
        break;
    }
    if ((clasaBrowser_ == 55 || clasaBrowser_ == 59) && celula(9).toString().trimmed().toUpper() == QLatin1String("N")) {
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Aceste facturi nu au NIR"), 16, 0, titlu(), 0, 0);
        Grid->SetFocus();
        return;
    }
    if (!ed::ca<shell::FacturaPredata>(ed::Facturi))
        return;
    Predare p;
    p.clasaNoua = clasaBrowser_ + 1;   // 5->6, 9->10, 55->56, 59->60
    p.esteStorno = 2;
    // The lines come last, and the depot is left unlocked, unlike in the other two hand-overs.
    p.liniiLaSfarsit = true;
    p.eticheta = QStringLiteral("Depozit");
    p.blocheazaDepozitul = false;
    p.cod = celula(4).toString().trimmed();
    p.denumire = celula(5).toString();
    arataAsteptarea();
    DezactiveazaComenzile();
    predaFacturii(*this, p, dataCelulei(celula(1)), platform::os::cintVB(celula(6)), celula(2).toString().trimmed());
}

// ---- the invoice / return chooser ----------------------------------------------------------

void aDocGrid::cmdFActura_Click()
{
    if (browser::esteClasaValuta(clasaBrowser_))
        shell::DeschideDocumentNou(ed::FurnizoriEFacturi);
    else
        shell::DeschideDocumentNou(ed::Facturi, {{shell::numeecrane::Lp, QStringLiteral("LP")}});
}

void aDocGrid::cmdREtur_Click()
{
    // The return class is the listed class plus one, as 70 gives 71, but only for the classes
    // named; for others the button does nothing.
    int retur = 0;
    switch (clasaBrowser_) {
    case 5: retur = 6; break;
    case 70: retur = 71; break;
    case 9: retur = 10; break;
    case 72: retur = 73; break;
    case 75: retur = 76; break;
    case 55: retur = 56; break;
    case 80: retur = 81; break;
    case 59: retur = 60; break;
    case 82: retur = 83; break;
    case 85: retur = 86; break;
    case 77: retur = 78; break;
    case 87: retur = 88; break;
    default: return;
    }
    const QString editor = browser::esteClasaValuta(clasaBrowser_) ? ed::FurnizoriEFacturi : ed::Facturi;
    // Tested before the shared class is changed, so when the editor is missing EcCurent keeps its
    // value.
    if (!ed::exista(editor))
        return;
    ModulSubrutine::Context().EcCurent = quint8(retur);
    shell::DeschideDocumentNou(editor);
}

// Moves between the two buttons and presses them from the keyboard; factura tells which one has
// the focus. Shift is tested only on the return button, where Shift+Tab goes back and a plain Tab
// stays put.
void aDocGrid::alegere_KeyDown(bool factura, int &KeyCode, int Shift)
{
    if (factura && (KeyCode == vbKey::Right || KeyCode == vbKey::Tab))
        cmdREtur->SetFocus();
    else if (!factura && (KeyCode == vbKey::Left || (KeyCode == vbKey::Tab && (Shift & 1))))
        cmdFActura->SetFocus();
    else if (KeyCode == vbKey::Escape)
        ActiveazaComenzile();
    else if (KeyCode == vbKey::Space || KeyCode == vbKey::Return)
        factura ? cmdFActura_Click() : cmdREtur_Click();
    // KeyCode is the caller's variable, so zeroing it consumes each key, including those that
    // matched no branch.
    KeyCode = 0;
}
