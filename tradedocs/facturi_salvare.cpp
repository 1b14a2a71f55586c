// The save of the open document (SalveazaTOT) and the commands at the foot of the transport
// frame: print and save, save, preview, back to the lines.
//
// The save asks its questions and checks the attached service invoice first; then everything
// of the document is written in one write transaction: cost-centre rows, text and goods lines,
// the receipt-note state, the cash receipt, the header, the origin notes, the goods receipt note,
// the return's allocation and the service invoice's mark. No message box opens while it is open
// (SQLite locks the whole file for the other computers meanwhile); any failure rolls it all back
// and leaves the document on screen, still locked.
#include "tradedocs/facturi.h"
#include "tradedocs/nir.h"

#include "platform/components/listaalocari.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/documentlock.h"
#include "shell/drepturi.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/salvaredocument.h"
#include "shell/documentecomerciale.h"
#include "shell/tiparire.h"

using namespace platform::controls;
using platform::linegrids::ColectieRanduri;
using platform::linegrids::RandDocument;

namespace tradedocs {

bool clasaReturClient(int ec) { return ec == 10 || ec == 12 || ec == 73 || ec == 76; }
bool clasaReturFurnizor(int ec) { return ec == 60 || ec == 62 || ec == 83 || ec == 86; }

bool clasaAviz(int ec)
{
    switch (ec) {
    case 5: case 6: case 7: case 8: case 70: case 71: case 55: case 56: case 57: case 58: case 80: case 81:
        return true;
    default:
        return false;
    }
}

bool felNir(int fel) { return fel == 0 || fel == 3 || fel == 4 || fel == 7; }

QString stareTransfer(const ColectieRanduri &linii, int ec, double *tvaNir)
{
    // Only supplier notes and invoices of goods may make a note; every other class is "F".
    const bool clasaNir = ec == 55 || ec == 80 || ec == 59 || ec == 84;
    QString stare = clasaNir ? QStringLiteral("S") : QStringLiteral("F");
    bool areMarfa = false;
    double v = 0;
    for (int i = 1; i <= linii.NumarElemente(); ++i) {
        const RandDocument *r = linii.Element(i);
        if (r->CodProdus().isEmpty())
            continue;   // a text line is neither goods nor a note line
        areMarfa = true;
        const int fel = r->Fel();
        if (clasaNir && (fel == 0 || fel == 1 || fel == 2 || felNir(fel)))
            stare = QStringLiteral("F");
    }
    for (int i = 1; clasaNir && i <= linii.NumarElemente(); ++i) {
        const RandDocument *r = linii.Element(i);
        if (r->CodProdus().isEmpty() || !felNir(r->Fel()))
            continue;
        stare = QStringLiteral("N");
        v += (r->Valoare() - r->Cantitate() * r->Accize()) * r->Tva() / 100.0;
    }
    if (!areMarfa)
        stare = QStringLiteral("F");
    if (tvaNir)
        *tvaNir = v;
    return stare;
}

}  // namespace tradedocs

namespace {

QVariant agentSql(const QString &tag)
{
    bool ok = false;
    const int a = tag.trimmed().toInt(&ok);
    return ok ? QVariant(a) : QVariant();
}

const shell::TabeleComerciale &tabele(bool client)
{
    static const shell::TabeleComerciale iesiri{QStringLiteral("CAP_IESIRI"), QStringLiteral("Linii_IESIRI"),
                                                QStringLiteral("Client"), QStringLiteral("Accize"),
                                                {QStringLiteral("Accize"), QStringLiteral("PretAchizitie")}};
    static const shell::TabeleComerciale intrari{QStringLiteral("CapDocInt"), QStringLiteral("[Linii DocInt]"),
                                                 QStringLiteral("Furnizor"), QStringLiteral("Accize"),
                                                 {QStringLiteral("Accize")}};
    return client ? iesiri : intrari;
}

}  // namespace

// What the save settles before its transaction, and what the transaction hands to the note.
struct Facturi::PlanSalvare {
    int ec = 0;
    bool client = false;
    std::shared_ptr<ColectieRanduri> linii;
    QString stare;                 // the receipt-note state; "T" when the note is written now
    double tvaNir = 0;
    bool cuNir = false;
    QString facturaServicii;       // the attached service invoice, locked for this save when
    bool serviciiBlocate = false;  // it goes into the note
    QString nrNir;
    std::shared_ptr<ColectieRanduri> liniiNir;
    // What the writing takes from the screen and the reference tables, gathered before the
    // transaction: the other computers wait for the folder's file while it is open.
    QList<shell::RandCentru> centre;
    QString contCentre;
    QList<shell::LinieText> liniiText;
    QList<shell::LinieComerciala> liniiComerciale;
    shell::AntetComercial antet;   // the receipt's key is added when it is written
};

bool Facturi::SalveazaTOT()
{
    // The key is read once here; every step of the save is handed it.
    const QString cheie = document_.cheie;
    alocareDeschisa_ = false;

    shell::SalvareDocument salvare(frmAsteapta);
    if ((*txt)(1)->Text().trimmed().isEmpty())
        (*txt)(1)->setText(QStringLiteral("1"));
    PlanSalvare p;
    p.ec = document_.clasa;
    p.client = tradedocs::clasaClient(p.ec);
    p.linii = LiniiFacturi->Linii();
    intrebaDeNota(p);
    if (!blocheazaServiciile(salvare, p))
        return false;
    if (!salvare.ruleaza([&] { pregatesteScrierea(p); })) {
        if (p.serviciiBlocate)
            shell::comert::ElibereazaServiciile(p.facturaServicii);
        return false;
    }

    bool neschimbat = false;
    const bool scris = salvare.scrie(cheie, [&](shell::ScriereDocument &s) {
        shell::DocumentSalvat(s.legatura, s.cheie);
        scrieCentrele(s, p);
        if (neschimbat = documentNeschimbat(); neschimbat) {
            // An unchanged new document: nothing more is written; its lock goes with the save.
            uitaComandaPreluata(s);
            ModulSubrutine::ElibereazaDocument(s.cheie);
            return;
        }
        scrieLiniile(s, p);
        scrieAntetul(s, p, scrieChitanta(s));
        inchideAvizeleOriginii(s);
        if (p.cuNir)
            scrieNota(s, p);
        scrieAlocareaReturului(s, p);
        elibereazaCuSalvarea(s, p);
    });
    if (!scris) {
        // Rolled back: the document stays open and locked (its heartbeat goes on), the attached
        // service invoice free again.
        if (p.serviciiBlocate)
            shell::comert::ElibereazaServiciile(p.facturaServicii);
        return false;
    }
    documentPornit_ = false;
    if (neschimbat) {
        salvare.incheie();
        return true;
    }
    // Saved: whatever fails from here is said and the document stays saved.
    salvare.dupaSalvare([&] {
        if (!p.cuNir) {
            // The main window first: the reset's focus on the partner box is lost while it is
            // disabled.
            salvare.incheie();
            DocumentNou();
            return;
        }
        predaNota(p, cheie);
    });
    return true;
}

// The receipt-note state, and the question, before anything is written.
void Facturi::intrebaDeNota(PlanSalvare &p)
{
    p.stare = tradedocs::stareTransfer(*p.linii, p.ec, &p.tvaNir);
    if (p.stare == QLatin1String("N")) {
        const int r = mesaj(QStringLiteral("Doriti generarea NIR-ului ? "), 32, QStringLiteral("NIR"), 4);
        if (r == 6 && ModulSubrutine::AreDrept(QStringLiteral("134"), QStringLiteral("A"))) {
            p.stare = QStringLiteral("T");
            for (int i = 1; i <= p.linii->NumarElemente(); ++i)
                if (!p.linii->Element(i)->CodProdus().isEmpty()) {
                    p.linii->Element(i)->setMarcajNIR(true);
                    break;
                }
        }
    }
    p.cuNir = p.stare == QLatin1String("T");
}

// The attached service invoice is used only when picked from its list and taken into the note:
// it is locked and checked before the save's transaction. False: the save ended, refused.
bool Facturi::blocheazaServiciile(shell::SalvareDocument &salvare, PlanSalvare &p)
{
    TextBox *serviciu = (*txt)(9);
    p.facturaServicii = serviciu->Text().trimmed();
    const bool folosita = !serviciu->DataChanged() && p.cuNir && ValServ->Valoare() != 0 && !p.facturaServicii.isEmpty();
    if (!folosita) {
        if (p.stare != QLatin1String("N")) {
            serviciu->setText(QString());
            ValServ->setValoare(0);
            TvaServicii = 0;
        }
        return true;
    }
    shell::FacturaServicii r = shell::FacturaServicii::Ocupata;
    if (!salvare.ruleaza([&] {
            r = shell::blocheazaFacturaServicii(aMdiAlba::instance().Legatura(), p.facturaServicii, ValServ->Valoare(),
                                                TvaServicii, ModulSubrutine::Sesiune().NumeCalculator);
        }))
        return false;
    if (r != shell::FacturaServicii::Blocata) {
        salvare.esueaza(r == shell::FacturaServicii::Ocupata
                            ? QStringLiteral("Factura de servicii se modifica!") + QStringLiteral("\r\n") + QStringLiteral("Reveniti!")
                            : QStringLiteral("Factura de servicii a fost modificata.Reselectati documentul!"),
                        16, QStringLiteral("Modificare Document"));
        serviciu->setText(QString());
        serviciu->SetFocus();
        return false;
    }
    p.serviciiBlocate = true;
    return true;
}

// An unchanged new document has nothing more to write than its centre rows.
bool Facturi::documentNeschimbat() const
{
    bool schimbat = LiniiFacturi->Linii()->Modificat() || DataInv->DataChanged();
    for (int i = 1; i <= 9; ++i)
        schimbat = schimbat || (*txt)(i)->DataChanged();
    return !AlocareRetur && !schimbat && !document_.inModificare;
}

// The rows, lines and header values the writing takes, read from the screen (and the partner's
// category account from its table) before the transaction opens. Raises when the read fails.
void Facturi::pregatesteScrierea(PlanSalvare &p)
{
    p.centre = shell::comert::RanduriCentre(*LiniiCentre, *p.linii, 1);
    if (!p.centre.isEmpty())
        p.contCentre = shell::contCategoriePartener(aMdiAlba::instance().Legatura(), p.client, txtTert->Text());
    p.liniiText = shell::comert::LiniiText(*p.linii);
    p.liniiComerciale = shell::comert::LiniiComerciale(*p.linii, [&](const RandDocument &r) {
        return p.client ? QVariantList{r.Accize(), r.PretAchizitie()} : QVariantList{r.Accize()};
    });
    p.antet = antetul(p);
}

void Facturi::scrieCentrele(shell::ScriereDocument &s, const PlanSalvare &p)
{
    shell::scrieCentre(s.legatura, document_.inModificare,
                       shell::AntetCentre{s.cheie, document_.data, txtTert->Text(), txtClient->Caption(), p.ec,
                                          p.contCentre},
                       p.centre);
}

// Text and goods lines; a supplier document also takes its receipt-note state.
void Facturi::scrieLiniile(shell::ScriereDocument &s, const PlanSalvare &p)
{
    shell::scrieLiniiText(s.legatura, s.cheie, p.liniiText);
    shell::scrieLiniiComerciale(s.legatura, tabele(p.client), s.cheie, document_.inModificare,
                                p.client ? QString() : p.stare, p.liniiComerciale);
}

// The cash receipt taken with the invoice: its new key, or empty without one.
QString Facturi::scrieChitanta(shell::ScriereDocument &s)
{
    if (!CuChitanta)
        return {};
    shell::IncasareFactura inc;
    inc.cheieVeche = strChitantaId;
    inc.numar = txtNumar->Text();
    inc.data = document_.data;
    inc.agent = agentSql(txtAgent->Tag()).toInt();
    inc.denumireAgent = txtAgent->Text();
    inc.valoare = txtValoare->Valoare();
    inc.casierie = strCasierieId.trimmed().toInt();
    inc.denumireCasierie = txtCasierie->Text();
    inc.tert = txtTert->Text();
    inc.denumireTert = txtClient->Caption();
    inc.factura = s.cheie;
    inc.ecFactura = document_.clasa;
    inc.totalFactura = txtVAlTOT->Valoare();
    const QString cheie = shell::scrieIncasarea(s.legatura, inc);
    if (cheie.isEmpty())
        throw shell::RefuzSalvare{QStringLiteral("Nu mai exista numere libere pentru chitantele acestei zile!") +
                                  QStringLiteral("\r\n") + QStringLiteral("Documentul nu a fost salvat.")};
    return cheie;
}

// The header's values as the screen holds them, but the receipt's key.
shell::AntetComercial Facturi::antetul(const PlanSalvare &p)
{
    QStringList transport;
    for (int i = 0; i <= 5; ++i)
        transport << (*lbl)(i)->Caption();
    if (!p.client)
        transport << (*txt)(8)->Text() << (*txt)(9)->Text();
    shell::AntetComercial a;
    a.valoareNeta = p.linii->TotalNet();
    a.taxe = p.linii->TotalAccize();
    a.valoareTva = txtX->Valoare();
    a.dateFactura = shell::comert::CompuneDateFactura(transport);
    a.dinData = DataInv->Value().date();
    a.nrEx = (*txt)(1)->Text().trimmed().toInt();
    a.agent = agentSql(txtAgent->Tag());
    a.denumireAgent = txtAgent->Text();
    a.tert = txtTert->Text();
    a.denumireTert = txtClient->Caption();
    if (p.client) {
        int depCust = 0;
        if (p.ec == 70 || p.ec == 71)
            depCust = (*cmbDepozit)(1)->Text().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
        a.alteColoane << qMakePair(QStringLiteral("DepCust"), QVariant(depCust));
    }
    return a;
}

void Facturi::scrieAntetul(shell::ScriereDocument &s, const PlanSalvare &p, const QString &cheieChitanta)
{
    shell::AntetComercial a = p.antet;
    if (p.client && CuChitanta)
        a.alteColoane << qMakePair(QStringLiteral("ChitantaId"), QVariant(cheieChitanta));
    shell::scrieAntetComercial(s.legatura, tabele(p.client), s.cheie, a);
}

// The delivery notes an invoice was made from take the invoiced class and the link to it.
void Facturi::inchideAvizeleOriginii(shell::ScriereDocument &s)
{
    if (DinAviz.isEmpty())
        return;
    const int ec = document_.clasa;
    int clasaNota = 0;
    if (ec == 11 || ec == 12)
        clasaNota = ec == 11 ? 7 : 8;
    else if (ec == 61 || ec == 62)
        clasaNota = ec == 61 ? 57 : 58;
    if (!clasaNota)
        return;
    s.legatura.Execute((ec == 11 || ec == 12) ? QStringLiteral("UPDATE CAP_IESIRI SET EC = ? WHERE Document = ?")
                                              : QStringLiteral("UPDATE CapDocInt SET EC = ? WHERE Document = ?"),
                       {clasaNota, DinAviz});
    // A stored invoice saved again keeps its one link.
    s.legatura.Execute(QStringLiteral("INSERT INTO RelatedF (DocP, DocT) VALUES (?, ?) ON CONFLICT DO NOTHING"), {DinAviz, s.cheie});
}

// The goods receipt note: its own collection of the note's lines (the grid keeps its lines
// should anything fail), numbered 1, 2, 3 ...
void Facturi::scrieNota(shell::ScriereDocument &s, PlanSalvare &p)
{
    const double transport = p.linii->CalculeazaTransport(ValServ->Valoare());
    p.nrNir = shell::numarNirUrmator(s.legatura, document_.depozit);
    shell::AntetNir antet;
    antet.tipDocument = (p.ec == 55 || p.ec == 80) ? QStringLiteral("A") : QStringLiteral("F");
    antet.idDocument = s.cheie;
    antet.numar = p.nrNir;
    antet.dataDocument = document_.data;
    antet.depozit = document_.depozit;
    antet.furnizor = txtTert->Text();
    antet.denumireFurnizor = txtClient->Caption();
    antet.gestionar = (*txt)(8)->Text();
    antet.delegat = (*txt)(2)->Text();
    antet.nrMasina = (*txt)(7)->Text();
    antet.documentTransport = (*txt)(9)->Text();
    antet.valoareNeta = txtVAlNet->Valoare() - transport + ValServ->Valoare();
    antet.valoareTva = p.tvaNir;
    antet.valoareTransport = transport;
    p.liniiNir = p.linii->Copie();
    QList<shell::LinieNir> randuri;
    for (int i = p.liniiNir->NumarElemente(); i >= 1; --i) {
        const RandDocument *r = p.liniiNir->Element(i);
        if (r->CodProdus().isEmpty() || !tradedocs::felNir(r->Fel()))
            p.liniiNir->Elimina(i);
    }
    for (int i = 1; i <= p.liniiNir->NumarElemente(); ++i) {
        RandDocument *r = p.liniiNir->Element(i);
        r->setCrt(i);
        randuri.append({r->CodProdus(), r->DenumireProdus(), r->Pret(), r->Cantitate(), r->Tva()});
    }
    shell::scrieNir(s.legatura, antet, randuri);
}

void Facturi::scrieAlocareaReturului(shell::ScriereDocument &s, const PlanSalvare &p)
{
    using namespace tradedocs;
    if (clasaReturClient(p.ec) || clasaReturFurnizor(p.ec)) {
        shell::Retur retur;
        retur.client = clasaReturClient(p.ec);
        retur.tert = txtTert->Text();
        retur.document = s.cheie;
        retur.data = document_.data;
        retur.clasa = p.ec;
        retur.total = txtVAlTOT->Valoare();
        shell::scrieAlocareRetur(s.legatura, retur, AlocareRetur.get());
    }
    if (p.ec == 72 || p.ec == 73 || p.ec == 82 || p.ec == 83)
        s.legatura.Execute(QStringLiteral("DELETE FROM Prod WHERE Document = ?"), {s.cheie});
}

// The locks the save held go with it: the service invoice's, the origin delivery note's and the
// document's own, saved and released at once, never one without the other.
void Facturi::elibereazaCuSalvarea(shell::ScriereDocument &s, const PlanSalvare &p)
{
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    if (p.serviciiBlocate)
        shell::elibereazaFacturaServicii(s.legatura, p.facturaServicii, p.cuNir, calculator);
    if (!DinAviz.isEmpty())
        s.legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"),
                           {DinAviz, calculator});
    uitaComandaPreluata(s);
    ModulSubrutine::ElibereazaDocument(s.cheie);
}

// Saved, the invoice stands for the order it was made from: the copy kept to give it back goes.
void Facturi::uitaComandaPreluata(shell::ScriereDocument &s)
{
    if (EsteStorno == 3)
        s.legatura.Execute(QStringLiteral("DELETE FROM ComenziPreluate WHERE DocumentNou = ?"), {s.cheie});
}

// The note opens over the hidden editor, which is reset meanwhile for the class the note gives
// back when it closes.
void Facturi::predaNota(const PlanSalvare &p, const QString &cheie)
{
    ContextDocument &c = ModulSubrutine::Context();
    const shell::DocumentDeschis salvat = document_;
    NIR &nir = platform::forms::instance<NIR>();
    nir.Load();
    nir.setTag(QStringLiteral("Facturi"));
    nir.frmAsteapta->show();
    nir.frmAsteapta->repaint();
    nir.lblClient->setCaption(txtClient->Caption());
    nir.lblDataDocument->setCaption(lblDataDocument->Caption());
    nir.lblNIR->setCaption(p.nrNir);
    nir.lblNIR->setTag(QString::number(salvat.depozit));
    nir.lblTipDoc->setCaption((p.ec == 55 || p.ec == 80) ? QStringLiteral("Aviz") : QStringLiteral("Factura"));
    nir.lblDocument->setCaption(cheie);
    (*nir.txt)(0)->setValoare(txtVAlNet->Valoare());
    (*nir.txt)(1)->setValoare(0);
    (*nir.txt)(2)->setValoare(ValServ->Valoare());
    (*nir.txt)(3)->setValoare(txtVAlNet->Valoare() + ValServ->Valoare());
    (*nir.txt)(4)->setValoare(p.tvaNir);
    (*nir.lbl)(0)->setCaption((*txt)(9)->Text());
    (*nir.lbl)(1)->setCaption((*txt)(2)->Text());
    (*nir.lbl)(2)->setCaption((*txt)(7)->Text());
    (*nir.lbl)(3)->setCaption((*txt)(8)->Text());
    nir.frmTip->hide();
    nir.lblDataNIR->setBackColor(0x404040);
    nir.CFTert = txtCodFiscal->Caption();
    nir.EcV = quint8(p.ec);
    DocumentNou();
    c.EcCurent = 64;
    notaPredata_ = true;
    Hide();
    frmAsteapta->hide();
    nir.Show();
    nir.PuneNIR(p.liniiNir, cheie);   // enables the main window once its lines are in
}

// ---- the commands ------------------------------------------------------------------------------

// The print routine of the class: delivery notes by one, every other class by the other. Not
// registered (the printing library absent): nothing is printed, false.
bool Facturi::tipareste(bool tiparire)
{
    const shell::IdTiparire rutina = tradedocs::clasaAviz(document_.clasa)
                                         ? shell::IdTiparire::Facturi_PrinteazaAviz
                                         : shell::IdTiparire::Facturi_PrinteazaFactura;
    return shell::Tipareste(rutina, {tiparire});
}

void Facturi::cmd_Click(int Index)
{
    switch (Index) {
    case 2:
        tipareste(false);
        return;
    case 3:
        inchideCadrul(frmTrans);
        return;
    case 0: {
        // Printed first, then a client document is marked printed outside any transaction,
        // whatever became of the print (no printer took it, a PDF stands for it, it failed):
        // the mark records that the document was given out to print. Then saved.
        if (tipareste(true) && tradedocs::clasaClient(document_.clasa)) {
            shell::SalvareDocument(nullptr).scrie(document_.cheie, [](shell::ScriereDocument &s) {
                s.legatura.Execute(QStringLiteral("UPDATE CAP_IESIRI SET Printat = 1 WHERE Document = ?"), {s.cheie});
            });
        }
        salveazaComanda();
        return;
    }
    case 1:
        salveazaComanda();
        return;
    default:
        return;
    }
}

void Facturi::salveazaComanda()
{
    using namespace tradedocs;
    alocareDeschisa_ = false;
    // A document opened only for viewing ends here, giving its lock back.
    if (LiniiFacturi->vizualizeaza() && DinAviz.isEmpty()) {
        ModulSubrutine::ElibereazaDocument(document_.cheie);
        documentPornit_ = false;
        Unload();
        return;
    }
    const int ec = document_.clasa;
    if (!clasaReturClient(ec) && !clasaReturFurnizor(ec)) {
        notaPredata_ = false;
        if (!SalveazaTOT())
            return;
        ModulSubrutine::ElibereazaDocument(document_.cheie);
        // An invoice made from delivery notes closes after its save, unless its receipt note
        // now stands over the editor.
        if (!notaPredata_ && (document_.clasa == 11 || document_.clasa == 61))
            Unload();
        else
            terminaModificarea();
        return;
    }

    // A return invoice: its lock names the partner, then its value is allocated.
    const bool client = clasaReturClient(ec);
    const QString tert = txtTert->Text();
    if (!shell::comert::TertInBlocare(document_.cheie, tert))
        return;
    const double total = txtVAlTOT->Valoare();
    const QDate data = document_.data;
    if (total == 0) {
        AlocareRetur = std::make_shared<platform::components::ListaAlocari>();
        AlocareRetur->Adauga(1, QStringLiteral("NEREPARTIZAT"), 0, 1, 0, data, ec, QString());
        if (SalveazaTOT()) {
            ModulSubrutine::ElibereazaDocument(document_.cheie);
            terminaModificarea();
        }
        return;
    }
    std::shared_ptr<platform::components::ListaAlocari> lista;
    if (DinAviz.isEmpty() && document_.inModificare) {
        // A stored return reopened for change: its stored allocation, read by column name.
        lista = shell::comert::AlocareStocata(client, document_.cheie, tert, total, 1, data, ec);
        if (!lista)
            return;
    }
    alocareDeschisa_ = true;
    shell::DeschideAlocarea(client ? QStringLiteral("SELECT * FROM repRetCust(?, ?, ?) ORDER BY DataIso")
                                   : QStringLiteral("SELECT * FROM repRetSup(?, ?, ?) ORDER BY DataIso"),
                            client ? QStringLiteral("Alocare Retur Client") : QStringLiteral("Alocare Retur Furnizor"),
                            QStringLiteral("ROL"), lista, total, 1, data, ec, {tert, data.year(), document_.cheie});
}

void Facturi::terminaModificarea()
{
    document_.inModificare = false;
    ModulSubrutine::Context().InModificare = false;
}
