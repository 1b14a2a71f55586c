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
#include "platform/reports/randare.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/documentlock.h"
#include "shell/drepturi.h"
#include "shell/modulsubrutine.h"
#include "shell/salvaredocument.h"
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

// A save the transaction refused on purpose (no free receipt number): rolled back, then told.
struct Refuz {
    QString text;
};

QVariant dataSql(const QDate &d)
{
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
}

QVariant agentSql(const QString &tag)
{
    bool ok = false;
    const int a = tag.trimmed().toInt(&ok);
    return ok ? QVariant(a) : QVariant();
}

}  // namespace

bool Facturi::SalveazaTOT()
{
    using namespace tradedocs;
    aMdiAlba &main = aMdiAlba::instance();
    ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    const bool client = clasaClient(ec);
    const QString cheie = c.DocumentCurent;
    platform::db::Legatura &legatura = main.Legatura();
    alocareDeschisa_ = false;

    // Lines entered with a product and none with a quantity: the save would keep an empty
    // header, so it is refused and the user is taken back to the first such line.
    if (LiniiFacturi->refuzaLiniileFaraCantitate([this](const QString &text) {
            mesaj(text, 48, Caption());
            frmTrans->hide();
        }))
        return false;

    main.setEnabled(false);
    frmAsteapta->show();
    frmAsteapta->raise();
    frmAsteapta->repaint();
    const auto gata = [&] {
        frmAsteapta->hide();
        main.setEnabled(true);
    };
    const auto eroare = [&](const QString &text) {
        gata();
        mesaj(text, 16, QStringLiteral("Eroare"));
    };
    if ((*txt)(1)->Text().trimmed().isEmpty())
        (*txt)(1)->setText(QStringLiteral("1"));

    const std::shared_ptr<ColectieRanduri> linii = LiniiFacturi->Linii();

    // The receipt-note state, and the question, before anything is written.
    double tvaNir = 0;
    QString stare = stareTransfer(*linii, ec, &tvaNir);
    if (stare == QLatin1String("N")) {
        const int r = mesaj(QStringLiteral("Doriti generarea NIR-ului ? "), 32, QStringLiteral("NIR"), 4);
        if (r == 6 && ModulSubrutine::AreDrept(QStringLiteral("134"), QStringLiteral("A"))) {
            stare = QStringLiteral("T");
            for (int i = 1; i <= linii->NumarElemente(); ++i)
                if (!linii->Element(i)->CodProdus().isEmpty()) {
                    linii->Element(i)->setMarcajNIR(true);
                    break;
                }
        }
    }
    const bool cuNir = stare == QLatin1String("T");

    // The attached service invoice: used only when picked from its list and taken into the note.
    TextBox *serviciu = (*txt)(9);
    const QString facturaServicii = serviciu->Text().trimmed();
    const bool folosita = !serviciu->DataChanged() && cuNir && ValServ->Valoare() != 0 && !facturaServicii.isEmpty();
    bool blocata = false;
    if (folosita) {
        shell::FacturaServicii r;
        try {
            r = shell::blocheazaFacturaServicii(legatura, facturaServicii, ValServ->Valoare(), TvaServicii,
                                                ModulSubrutine::Sesiune().NumeCalculator);
        } catch (const platform::Eroare &e) {
            eroare(e.Descriere);
            return false;
        }
        if (r != shell::FacturaServicii::Blocata) {
            gata();
            mesaj(r == shell::FacturaServicii::Ocupata
                      ? QStringLiteral("Factura de servicii se modifica!") + QStringLiteral("\r\n") + QStringLiteral("Reveniti!")
                      : QStringLiteral("Factura de servicii a fost modificata.Reselectati documentul!"),
                  16, QStringLiteral("Modificare Document"));
            serviciu->setText(QString());
            serviciu->SetFocus();
            return false;
        }
        blocata = true;
    } else if (stare != QLatin1String("N")) {
        serviciu->setText(QString());
        ValServ->setValoare(0);
        TvaServicii = 0;
    }
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;

    const QString tert = txtTert->Text();
    const QString denumireTert = txtClient->Caption();
    const QVariant agent = agentSql(txtAgent->Tag());
    const QString denumireAgent = txtAgent->Text();
    QString nrNir;
    std::shared_ptr<ColectieRanduri> liniiNir;
    // Rolled back: the document stays open and locked (its heartbeat goes on), the attached
    // service invoice free again.
    const bool cuSesiune = ModulSubrutine::SesiuneActiva();
    const auto esuat = [&] {
        if (cuSesiune && !ModulSubrutine::SesiuneActiva())
            ModulSubrutine::ReiaSesiunea();
        if (blocata)
            eliberaLockupServicii(facturaServicii);
    };
    try {
        platform::db::Tranzactie tranzactie(legatura);

        // Cost centres.
        {
            QList<shell::RandCentru> randuri;
            for (int i = 1; i <= LiniiCentre->NumarElemente(); ++i) {
                const RandDocument *r = LiniiCentre->Element(i);
                const int crtLinie = int(r->Accize());
                const RandDocument *linie =
                    crtLinie >= 1 && crtLinie <= linii->NumarElemente() ? linii->Element(crtLinie) : nullptr;
                randuri.append({crtLinie, linie ? linie->CodProdus() : QString(), linie ? linie->DenumireProdus() : QString(),
                                int(r->Cantitate()), r->CodProdus(), r->DenumireProdus(), r->Pret()});
            }
            shell::AntetCentre antet{cheie, c.DataDocCurent, tert, denumireTert, ec,
                                     randuri.isEmpty() ? QString() : shell::contCategoriePartener(legatura, client, tert)};
            shell::scrieCentre(legatura, c.InModificare, antet, randuri);
        }

        // An unchanged new document: nothing more to write.
        bool schimbat = linii->Modificat() || DataInv->DataChanged();
        for (int i = 1; i <= 9; ++i)
            schimbat = schimbat || (*txt)(i)->DataChanged();
        if (!AlocareRetur && !schimbat && !c.InModificare) {
            tranzactie.commit();
            gata();
            ModulSubrutine::ElibereazaDocument();
            documentPornit_ = false;
            return true;
        }

        // Text and goods lines.
        QList<shell::LinieText> texte;
        for (int i = 1; i <= linii->NumarElemente(); ++i) {
            const RandDocument *r = linii->Element(i);
            if (r->CodProdus().isEmpty() && !r->esteGol())
                texte.append({r->Crt(), r->Text()});
        }
        shell::scrieLiniiText(legatura, cheie, texte);
        if (c.InModificare)
            legatura.Execute(client ? QStringLiteral("DELETE FROM Linii_IESIRI WHERE Document = ?")
                                    : QStringLiteral("DELETE FROM [Linii DocInt] WHERE Document = ?"),
                             {cheie});
        if (!client)
            legatura.Execute(QStringLiteral("UPDATE CapDocInt SET Transferat = ? WHERE Document = ?"), {stare, cheie});
        QList<QVariantList> randuri;
        for (int i = 1; i <= linii->NumarElemente(); ++i) {
            const RandDocument *r = linii->Element(i);
            if (r->CodProdus().isEmpty())
                continue;
            QVariantList v{cheie, r->CodProdus(), r->DenumireProdus(), r->Cantitate(), r->Pret(), r->Crt(), r->Tva(),
                           r->Discount(), r->Accize()};
            if (client)
                v << r->PretAchizitie();
            randuri.append(v);
        }
        shell::insereazaRanduri(
            legatura,
            client ? QStringLiteral("INSERT INTO Linii_IESIRI (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                                    " Crt, TVA, Discount, Accize, PretAchizitie) VALUES ")
                   : QStringLiteral("INSERT INTO [Linii DocInt] (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                                    " Crt, TVA, Discount, Accize) VALUES "),
            randuri);

        // The cash receipt.
        QString cheieChitanta;
        if (CuChitanta) {
            shell::IncasareFactura inc;
            inc.cheieVeche = strChitantaId;
            inc.numar = txtNumar->Text();
            inc.data = c.DataDocCurent;
            inc.agent = agent.toInt();
            inc.denumireAgent = denumireAgent;
            inc.valoare = txtValoare->Valoare();
            inc.casierie = strCasierieId.trimmed().toInt();
            inc.denumireCasierie = txtCasierie->Text();
            inc.tert = tert;
            inc.denumireTert = denumireTert;
            inc.factura = cheie;
            inc.ecFactura = ec;
            inc.totalFactura = txtVAlTOT->Valoare();
            cheieChitanta = shell::scrieIncasarea(legatura, inc);
            if (cheieChitanta.isEmpty())
                throw Refuz{QStringLiteral("Nu mai exista numere libere pentru chitantele acestei zile!") +
                            QStringLiteral("\r\n") + QStringLiteral("Documentul nu a fost salvat.")};
        }

        // The header.
        QString dateTransport;
        for (int i = 0; i <= 5; ++i)
            dateTransport += (*lbl)(i)->Caption() + QLatin1Char(':');
        if (!client)
            dateTransport += (*txt)(8)->Text() + QLatin1Char(':') + serviciu->Text() + QLatin1Char(':');
        const QVariantList comune{linii->TotalNet(), linii->TotalAccize(), txtX->Valoare(), dateTransport,
                                  dataSql(DataInv->Value().date()), (*txt)(1)->Text().trimmed().toInt(),
                                  agent, denumireAgent, tert, denumireTert};
        if (!client) {
            legatura.Execute(QStringLiteral("UPDATE CapDocInt SET [Valoare Neta] = ?, Accize = ?, [Valoare TVA] = ?,"
                                            " DateFactura = ?, DinData = ?, NrEx = ?, Agent = ?, [Denumire Agent] = ?,"
                                            " Furnizor = ?, [Denumire Furnizor] = ? WHERE Document = ?"),
                             comune + QVariantList{cheie});
        } else {
            int depCust = 0;
            if (ec == 70 || ec == 71)
                depCust = (*cmbDepozit)(1)->Text().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
            QString sql = QStringLiteral("UPDATE CAP_IESIRI SET [Valoare Neta] = ?, Accize = ?, [Valoare TVA] = ?,"
                                         " DateFactura = ?, DinData = ?, NrEx = ?, Agent = ?, [Denumire Agent] = ?,"
                                         " Client = ?, [Denumire Client] = ?, DepCust = ?");
            QVariantList v = comune + QVariantList{depCust};
            if (CuChitanta) {
                sql += QStringLiteral(", ChitantaId = ?");
                v << cheieChitanta;
            }
            legatura.Execute(sql + QStringLiteral(" WHERE Document = ?"), v + QVariantList{cheie});
        }

        // The delivery notes an invoice was made from.
        if (!DinAviz.isEmpty()) {
            int clasaNota = 0;
            if (ec == 11 || ec == 12)
                clasaNota = ec == 11 ? 7 : 8;
            else if (ec == 61 || ec == 62)
                clasaNota = ec == 61 ? 57 : 58;
            if (clasaNota) {
                legatura.Execute((ec == 11 || ec == 12) ? QStringLiteral("UPDATE CAP_IESIRI SET EC = ? WHERE Document = ?")
                                                        : QStringLiteral("UPDATE CapDocInt SET EC = ? WHERE Document = ?"),
                                 {clasaNota, DinAviz});
                // A stored invoice saved again keeps its one link.
                legatura.Execute(QStringLiteral("INSERT OR IGNORE INTO RelatedF (DocP, DocT) VALUES (?, ?)"), {DinAviz, cheie});
            }
        }

        // The goods receipt note.
        if (cuNir) {
            const double transport = linii->CalculeazaTransport(ValServ->Valoare());
            nrNir = shell::numarNirUrmator(legatura, c.DepozitCurent);
            shell::AntetNir antet;
            antet.tipDocument = (ec == 55 || ec == 80) ? QStringLiteral("A") : QStringLiteral("F");
            antet.idDocument = cheie;
            antet.numar = nrNir;
            antet.dataDocument = c.DataDocCurent;
            antet.depozit = c.DepozitCurent;
            antet.furnizor = tert;
            antet.denumireFurnizor = denumireTert;
            antet.gestionar = (*txt)(8)->Text();
            antet.delegat = (*txt)(2)->Text();
            antet.nrMasina = (*txt)(7)->Text();
            antet.documentTransport = serviciu->Text();
            antet.valoareNeta = txtVAlNet->Valoare() - transport + ValServ->Valoare();
            antet.valoareTva = tvaNir;
            antet.valoareTransport = transport;
            // The note's own collection: the grid keeps its lines should anything fail.
            liniiNir = linii->Copie();
            QList<shell::LinieNir> randuri;
            for (int i = liniiNir->NumarElemente(); i >= 1; --i) {
                const RandDocument *r = liniiNir->Element(i);
                if (r->CodProdus().isEmpty() || !felNir(r->Fel()))
                    liniiNir->Elimina(i);
            }
            for (int i = 1; i <= liniiNir->NumarElemente(); ++i) {
                RandDocument *r = liniiNir->Element(i);
                r->setCrt(i);
                randuri.append({r->CodProdus(), r->DenumireProdus(), r->Pret(), r->Cantitate(), r->Tva()});
            }
            shell::scrieNir(legatura, antet, randuri);
        }

        if (clasaReturClient(ec) || clasaReturFurnizor(ec)) {
            shell::Retur retur;
            retur.client = clasaReturClient(ec);
            retur.tert = tert;
            retur.document = cheie;
            retur.data = c.DataDocCurent;
            retur.clasa = ec;
            retur.total = txtVAlTOT->Valoare();
            shell::scrieAlocareRetur(legatura, retur, AlocareRetur.get());
        }
        if (ec == 72 || ec == 73 || ec == 82 || ec == 83)
            legatura.Execute(QStringLiteral("DELETE FROM Prod WHERE Document = ?"), {cheie});
        if (blocata)
            shell::elibereazaFacturaServicii(legatura, facturaServicii, cuNir, calculator);
        if (!DinAviz.isEmpty())
            legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"),
                             {DinAviz, calculator});
        // The document's own lock goes with the save: saved and released at once, never one
        // without the other.
        ModulSubrutine::ElibereazaDocument();
        tranzactie.commit();
    } catch (const Refuz &r) {
        esuat();
        eroare(r.text);
        return false;
    } catch (const platform::Eroare &e) {
        esuat();
        eroare(e.Descriere);
        return false;
    }
    documentPornit_ = false;

    if (!cuNir) {
        // The main window first: the reset's focus on the partner box is lost while it is
        // disabled.
        gata();
        DocumentNou();
        return true;
    }
    // The note opens over the hidden editor, which is reset meanwhile for the class the note
    // gives back when it closes.
    NIR &nir = platform::forms::instance<NIR>();
    nir.Load();
    nir.setTag(QStringLiteral("Facturi"));
    nir.frmAsteapta->show();
    nir.frmAsteapta->repaint();
    nir.lblClient->setCaption(denumireTert);
    nir.lblDataDocument->setCaption(lblDataDocument->Caption());
    nir.lblNIR->setCaption(nrNir);
    nir.lblNIR->setTag(QString::number(c.DepozitCurent));
    nir.lblTipDoc->setCaption((ec == 55 || ec == 80) ? QStringLiteral("Aviz") : QStringLiteral("Factura"));
    nir.lblDocument->setCaption(cheie);
    (*nir.txt)(0)->setValoare(txtVAlNet->Valoare());
    (*nir.txt)(1)->setValoare(0);
    (*nir.txt)(2)->setValoare(ValServ->Valoare());
    (*nir.txt)(3)->setValoare(txtVAlNet->Valoare() + ValServ->Valoare());
    (*nir.txt)(4)->setValoare(tvaNir);
    (*nir.lbl)(0)->setCaption(serviciu->Text());
    (*nir.lbl)(1)->setCaption((*txt)(2)->Text());
    (*nir.lbl)(2)->setCaption((*txt)(7)->Text());
    (*nir.lbl)(3)->setCaption((*txt)(8)->Text());
    nir.frmTip->hide();
    nir.lblDataNIR->setBackColor(0x404040);
    nir.CFTert = txtCodFiscal->Caption();
    nir.EcV = quint8(ec);
    DocumentNou();
    c.EcCurent = 64;
    Hide();
    frmAsteapta->hide();
    nir.Show();
    nir.PuneNIR(liniiNir);   // enables the main window once its lines are in
    return true;
}

void Facturi::eliberaLockupServicii(const QString &cheie)
{
    try {
        aMdiAlba::instance().Legatura().Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"),
                                                {cheie, ModulSubrutine::Sesiune().NumeCalculator});
    } catch (const platform::Eroare &) {
        // The lock goes with this computer's other rows when its session ends.
    }
}

// ---- the commands ------------------------------------------------------------------------------

// The print routine of the class, by name: delivery notes by one, every other class by the
// other. Not registered (the printing library absent): nothing is printed, false.
bool Facturi::tipareste(bool tiparire)
{
    const QString rutina = tradedocs::clasaAviz(ModulSubrutine::Context().EcCurent)
                               ? QStringLiteral("Facturi.PrinteazaAviz")
                               : QStringLiteral("Facturi.PrinteazaFactura");
    return shell::Tipareste(rutina, {tiparire});
}

void Facturi::cmd_Click(int Index)
{
    const ContextDocument &c = ModulSubrutine::Context();
    switch (Index) {
    case 2:
        tipareste(false);
        return;
    case 3:
        inchideCadrul(frmTrans);
        return;
    case 0: {
        // Printed first, marked printed outside any transaction (only when the print went
        // out), then saved.
        const platform::reports::UrmarireTiparire urmarire;
        if (tipareste(true) && !urmarire.refuzata() && tradedocs::clasaClient(c.EcCurent)) {
            try {
                aMdiAlba::instance().Legatura().Execute(QStringLiteral("UPDATE CAP_IESIRI SET Printat = 1 WHERE Document = ?"),
                                                        {c.DocumentCurent});
            } catch (const platform::Eroare &e) {
                mesaj(e.Descriere, 16, QStringLiteral("Eroare"));
            }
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
    ContextDocument &c = ModulSubrutine::Context();
    aMdiAlba &main = aMdiAlba::instance();
    alocareDeschisa_ = false;
    // A document opened only for viewing ends here, giving its lock back.
    if (LiniiFacturi->vizualizeaza() && DinAviz.isEmpty()) {
        ModulSubrutine::ElibereazaDocument();
        documentPornit_ = false;
        Unload();
        return;
    }
    const int ec = c.EcCurent;
    if (!clasaReturClient(ec) && !clasaReturFurnizor(ec)) {
        if (!SalveazaTOT())
            return;
        ModulSubrutine::ElibereazaDocument();
        if (c.EcCurent == 11 || c.EcCurent == 61)
            Unload();
        else
            c.InModificare = false;
        return;
    }

    // A return invoice: its lock names the partner, then its value is allocated.
    const bool client = clasaReturClient(ec);
    const QString tert = txtTert->Text();
    platform::db::Legatura &legatura = main.Legatura();
    try {
        platform::db::Tranzactie tranzactie(legatura);
        legatura.Execute(QStringLiteral("UPDATE Lockup SET Tert = ? WHERE Document = ?"), {tert, c.DocumentCurent});
        tranzactie.commit();
    } catch (const platform::Eroare &e) {
        mesaj(e.Descriere, 16, QStringLiteral("Eroare"));
        return;
    }
    const double total = txtVAlTOT->Valoare();
    if (total == 0) {
        AlocareRetur = std::make_shared<platform::components::ListaAlocari>();
        AlocareRetur->Adauga(1, QStringLiteral("NEREPARTIZAT"), 0, 1, 0, c.DataDocCurent, ec, QString());
        if (SalveazaTOT()) {
            ModulSubrutine::ElibereazaDocument();
            c.InModificare = false;
        }
        return;
    }
    std::shared_ptr<platform::components::ListaAlocari> lista;
    if (DinAviz.isEmpty() && c.InModificare) {
        // A stored return reopened for change: its stored allocation, read by column name.
        lista = std::make_shared<platform::components::ListaAlocari>();
        try {
            auto rs = legatura.Execute(
                client ? QStringLiteral("SELECT NrDocumentIncasat, Suma, CursF, ValIniF, DataF, EcF FROM IncasariDefalcate"
                                        " WHERE NrDocumentIncasare = ? AND Magazin = ? ORDER BY Id")
                       : QStringLiteral("SELECT NrDocumentPlatit, Suma, CursF, ValIniF, DataF, EcF FROM PlatiDefalcate"
                                        " WHERE NrDocumentPlata = ? AND Furnizor = ? ORDER BY Id"),
                {c.DocumentCurent, tert});
            for (int n = 1; !rs->Eof(); rs->MoveNext(), ++n)
                lista->Adauga(n, rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble(),
                              rs->Fields(2).Value().toDouble(), rs->Fields(3).Value().toDouble(),
                              dataDinCamp(rs->Fields(4).Value()), rs->Fields(5).Value().toInt(), QString());
        } catch (const platform::Eroare &e) {
            mesaj(e.Descriere, 16, QStringLiteral("Eroare"));
            return;
        }
        if (lista->NumarElemente() == 0)
            lista->Adauga(1, QStringLiteral("NEREPARTIZAT"), total, 1, total, c.DataDocCurent, ec, QString());
    }
    alocareDeschisa_ = true;
    shell::DeschideAlocarea(client ? QStringLiteral("SELECT * FROM repRetCust(?, ?, ?) ORDER BY DataIso")
                                   : QStringLiteral("SELECT * FROM repRetSup(?, ?, ?) ORDER BY DataIso"),
                            client ? QStringLiteral("Alocare Retur Client") : QStringLiteral("Alocare Retur Furnizor"),
                            QStringLiteral("ROL"), lista, total, 1, c.DataDocCurent, ec,
                            {tert, c.DataDocCurent.year(), c.DocumentCurent});
}
