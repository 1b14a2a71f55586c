// The line grid's events (product lists, stock moves, the line pop-ups, the cost centres and the
// end of the lines), the customs duties of an import invoice, the transport frame and the
// commands.
#include "currencydocs/furnizoriefacturi.h"

#include "platform/linegrids/randuricentre.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "shell/dialogcentre.h"
#include "platform/components/listaalocari.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/linegrids/grilavamala.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/salvare.h"
#include "shell/cautare.h"
#include "shell/conditieprodus.h"
#include "shell/documentecomerciale.h"
#include "shell/filtru.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"
#include "shell/tiparire.h"

#include <QMap>

using namespace platform::controls;
namespace vbKey = platform::forms::vbKey;
using platform::linegrids::ColectieRanduri;
using platform::linegrids::GrilaLiniiBaza;
using namespace currencydocs;

namespace {
// Both the summing in TaxeVamale and the spreading in Dvi_TaxeConfirmate pick their lines with
// this test. They must agree: a kind summed but not spread would leave part of a code's duty on no
// line.
bool felVamal(int fel) { return fel == 0 || fel == 2 || fel == 3 || fel == 7; }
}  // namespace

// ---- messages and products -------------------------------------------------------------------

void FurnizoriEFacturi::CerereMesaj(const QString &Text, int Butoane, bool &Nu)
{
    // The answer 7 is No, so Nu turns true on that answer alone; any other result of the box
    // leaves the grid free to go on.
    Nu = ModulSubrutine::objMesaj().Arata(Text, 48, Butoane, Caption(), 3000, 3000) == 7;
}

// The product list of the class; the grid's condition names the column (code or name) and its
// pattern, which is bound. Prices in the document's currency come from the partner's list, then
// the document's list, else the selling price divided by the rate.
void FurnizoriEFacturi::CautareCod(const QString &Filtru)
{
    // On success col is a column name that goes into the statement's text, while model is the
    // pattern bound to the LIKE at its end.
    QString col, model;
    if (!shell::comert::CautareProdusPermisa(Filtru, col, model))
        return;
    const ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    // The stock table comes in by a LEFT JOIN, so a product without a row there has nulls;
    // coalesce turns them into 0 and the product counts as having nothing available. Stock 10 with
    // R 4 gives 6.
    const QString disponibil = QStringLiteral("(coalesce(s.Stoc, 0) - coalesce(s.R, 0))");
    QString coloane3la5, conditie;
    bool stoc = false, cuPret = false;
    switch (ec) {
    // Kind 5 is listed whatever its stock; the other kinds need a quantity available in the depot.
    case 13: case 77:
        stoc = cuPret = true;
        conditie = QStringLiteral("((") + disponibil + QStringLiteral(" > 0 AND tp.Fel IN (3, 4, 5, 7, 8)) OR tp.Fel = 5)");
        break;
    // A client's return is priced like a sale but has no stock test, so a product that has run out
    // can still be picked.
    case 78:
        cuPret = true;
        conditie = QStringLiteral("tp.Fel IN (3, 4, 7, 5, 8)");
        break;
    case 79:
        stoc = true;
        conditie = disponibil + QStringLiteral(" > 0 AND tp.Fel = 8");
        break;
    // Goods going back to a supplier must be available in the depot, except kinds 5 and 6, which
    // are listed without a stock test. No price is proposed.
    case 88:
        stoc = true;
        conditie = QStringLiteral("((") + disponibil + QStringLiteral(" > 0 AND tp.Fel IN (0, 1, 2, 3, 4, 7, 8)) OR tp.Fel IN (5, 6))");
        break;
    case 63: case 87:
        conditie = QStringLiteral("tp.Fel IN (0, 1, 2, 3, 5, 6, 7, 8)");
        break;
    case 89:
        conditie = QStringLiteral("tp.Fel = 8");
        break;
    default:
        return;
    }
    // The depot's number is the name of the stock table joined below, so without a depot there is
    // nothing to query.
    if (stoc && c.DepozitCurent < 1)
        return;
    // Both forms give exactly three columns, which keeps TVA, Fel, Pret and Discount at the same
    // positions in the result for every class.
    coloane3la5 = stoc ? disponibil + QStringLiteral(" AS [Disponibil], coalesce(s.Stoc, 0) AS [Stoc Curent],"
                                                     " coalesce(s.C, 0) AS Comenzi")
                       : QStringLiteral("p.[Cod Vamal], 0 AS [Stoc Curent], 0 AS Comenzi");
    // Values bound in the joins gather here, those of the SELECT list in valoriSelect; they are
    // kept apart because the joins are built first but stand later in the statement.
    QVariantList valori;
    QString pret, discount, join;
    if (cuPret) {
        const double curs = txtX->Valoare();
        const QString data = c.DataDocCurent.toString(QStringLiteral("yyyy-MM-dd"));
        // The partner's own list, valid on the document's date, becomes ts. Its price goes through
        // the list currency's rate into the document's currency: 10 at a rate of 4.5, in a
        // document at 5, gives 9.00. The LEFT JOIN keeps products the list does not have, with a
        // null price that lets the next source in.
        join = QStringLiteral(" INNER JOIN Subgrupeprodus sg ON p.[Subgrupa Produs] = sg.[Subgrupa Produs]"
                              " INNER JOIN GrupeProdus g ON sg.[Grupa Produs] = g.[Grupa Produs]"
                              " LEFT JOIN (SELECT LpL.Cod AS Cod,"
                              "  round(CAST(LpL.Pret * LpVal.Curs / ? AS NUMERIC), 2) AS Pret,"
                              "  Magazine.Discount AS Discount FROM LpL INNER JOIN LP ON LpL.Lp = LP.Lp"
                              "  INNER JOIN LpVal ON LpL.Valuta = LpVal.Valuta INNER JOIN Magazine ON Magazine.LPS = LP.Lp"
                              "  WHERE Magazine.Magazin = ? AND ? BETWEEN LP.VDL AND LP.VPL) ts ON p.[Cod Produs] = ts.Cod");
        valori << curs << txtTert->Text() << data;
        // "LP" stands for no list chosen for the document: the fallback is then the selling price
        // divided by the rate, which puts one more placeholder into the SELECT list. The test
        // further down that fills valoriSelect must stay the same as this one, or the values no
        // longer match their placeholders.
        if (Lp == QLatin1String("LP")) {
            pret = QStringLiteral("coalesce(ts.Pret, round(CAST(p.[Pret Vanzare] / ? AS NUMERIC), 2))");
        } else {
            // With a list chosen, its price is the second source, as t, and a product in neither
            // list shows 0 instead of the selling price. A list price in ROL is taken at rate 1.
            join += QStringLiteral(" LEFT JOIN (SELECT LpL.Cod AS Cod,"
                                   "  round(CAST(LpL.Pret * CASE WHEN LpL.Valuta <> 'ROL' THEN LpVal.Curs ELSE 1 END / ?"
                                   "  AS NUMERIC), 2) AS Pret"
                                   "  FROM LpL INNER JOIN LP ON LpL.Lp = LP.Lp INNER JOIN LpVal ON LpL.Valuta = LpVal.Valuta"
                                   "  WHERE LP.Lp = ? AND ? BETWEEN LP.VDL AND LP.VPL) t ON p.[Cod Produs] = t.Cod");
            valori << curs << Lp << data;
            pret = QStringLiteral("coalesce(ts.Pret, t.Pret, 0)");
        }
        // The discount follows the source of the price. A price from the partner's list brings
        // that list's discount with its sign turned (5 becomes -5); otherwise the product group's
        // discount is proposed as it stands.
        discount = QStringLiteral("CASE WHEN ts.Pret IS NULL THEN g.Discount ELSE -ts.Discount END");
    }
    QString sql = QStringLiteral("SELECT p.[Cod Produs], p.[Denumire Produs], %1, p.TVA, tp.Fel").arg(coloane3la5);
    QVariantList valoriSelect;
    if (cuPret) {
        sql += QStringLiteral(", %1 AS Pret, %2 AS Discount").arg(pret, discount);
        if (Lp == QLatin1String("LP"))
            valoriSelect << txtX->Valoare();
    }
    sql += QStringLiteral(" FROM CoduriProdus p INNER JOIN TipuriProduse tp ON p.[Tip Produs] = tp.[Tip Produs]");
    // A table name cannot be bound, so the depot's number is written into the text: depot 3 reads
    // table [3].
    if (stoc)
        sql += QStringLiteral(" LEFT JOIN [%1] s ON p.[Cod Produs] = s.COD").arg(int(c.DepozitCurent));
    sql += join;
    sql += QStringLiteral(" WHERE p.%1 LIKE ? AND %2 AND p.Inactiv = 0 ORDER BY p.[Denumire Produs]").arg(col, conditie);
    // The values must follow the placeholders from left to right: SELECT list, joins, WHERE. With
    // "LP" that is rate, rate, partner, date, pattern; with another list it is rate, partner,
    // date, rate, list, date, pattern.
    shell::DeschideCautarea(sql, QStringLiteral("Coduri Produse"), valoriSelect + valori + QVariantList{model});
}

// ---- quantities and stock --------------------------------------------------------------------

// One change, one transaction of its own; a failure leaves the line with its old quantity.
void FurnizoriEFacturi::SchimbareCantitate(bool Restituie, const QString &CodProdus, double CantitateVeche,
                                           double &Cantitate, int Crt)
{
    (void)Crt;
    // The result is the error's text; an empty one means the change went through and there is
    // nothing to show.
    const QString eroare = ModulSubrutine::SchimbaCantitatea(Restituie, CodProdus, CantitateVeche, Cantitate);
    if (!eroare.isEmpty())
        ModulSubrutine::objMesaj().Arata(eroare, 16, 0, QStringLiteral("Eroare"), 0, 0);
}

// Only the net value is kept on the form. The VAT total is read from the line collection when it
// is needed, in arataTransportul and alocaReturul.
void FurnizoriEFacturi::TotalLinii(double ValoareNeta, double Accize, double Tva)
{
    (void)Accize;
    (void)Tva;
    txtVAlNet->setValoare(ValoareNeta);
}

// ---- line pop-ups ----------------------------------------------------------------------------

void FurnizoriEFacturi::EditareTaxe(double ValoareNeta, double Suma, const QString &Text, bool EsteVamal)
{
    // One event serves two pop-ups. For a customs code, Text is the line's code, shown in
    // frmAccize and locked when the document is only viewed; otherwise the amounts are the line's
    // net value and VAT, edited in frmAccize1.
    if (EsteVamal) {
        txtCod->setText(Text);
        txtCod->setLocked(LiniiFacturi->vizualizeaza());
        shell::comert::ArataCadrul(*this, frmAccize);
        txtCod->SetFocus();
        return;
    }
    const int clasa = LiniiFacturi->Clasa();
    if (!(clasa == 13 || clasa == 63 || clasa == 79 || clasa == 89)) {
        lblAccize->setValoare(ValoareNeta);
        txtAccize->setValoare(Suma);
    }
    if (LiniiFacturi->vizualizeaza())
        txtAccize->setBlocat(true);
    shell::comert::ArataCadrul(*this, frmAccize1);
    txtAccize->SetFocus();
}

// Accepts the customs code. It is trimmed because TaxeVamale groups lines by the exact text: a
// code with a trailing blank would form a group of its own, apart from the same code without it.
void FurnizoriEFacturi::cmdAcA_Click()
{
    LiniiFacturi->setCodVamalLinie(txtCod->Text().trimmed());
    LiniiFacturi->Activeaza(true);
    frmAccize->hide();
}

// Gives the customs code up: the line keeps the one it had and the grid is active again.
void FurnizoriEFacturi::cmdRac_Click()
{
    LiniiFacturi->Activeaza(true);
    frmAccize->hide();
}

// Accepts a typed VAT amount, which the line takes as a rate: 19 on a net of 100 sets 19 percent.
// An amount above the net value is refused and the pop-up stays open, so on a positive net the
// rate cannot pass 100.
void FurnizoriEFacturi::cmdAcc_Click()
{
    const double neta = lblAccize->Valoare();
    const double tva = txtAccize->Valoare();
    if (neta < tva) {
        mesaj(QStringLiteral("Valoarea nu poate fi mai mare decat valoarea neta ! "), 16, QStringLiteral("Valoare Gresita"));
        txtAccize->SetFocus();
        return;
    }
    // A line of net 0 keeps its rate: 0 / 0 is no percentage.
    if (neta != 0)
        LiniiFacturi->setCotaTvaLinie(tva / neta * 100);
    LiniiFacturi->Activeaza(true);
    frmAccize1->hide();
}

// Closes the VAT pop-up without touching the line's rate.
void FurnizoriEFacturi::cmdRenac_Click()
{
    LiniiFacturi->Activeaza(true);
    frmAccize1->hide();
}

// ---- cost centres ----------------------------------------------------------------------------

void FurnizoriEFacturi::ModificareLinii(double Suma, int Crt)
{
    // The values -1 and -2 are signals about line Crt, not amounts: they go on to the shared code
    // so that the cost centres follow the change in the lines. Other negative sums are ignored
    // below, while 0 and above opens the centres' dialog.
    if (Suma == -1 || Suma == -2) {
        platform::linegrids::UrmeazaLiniile(*LiniiCentre, Suma, Crt);
        return;
    }
    if (Suma < 0)
        return;
    deschideCentrele(Suma, Crt);
}

// Opens the cost centres of line Crt. The dialog's closing signal carries the edited rows but no
// line number, so the callback notes the line in LinieCentre for LaMisto_FaUnload to use.
void FurnizoriEFacturi::deschideCentrele(double Suma, int Crt)
{
    using shell::DialogCentre;
    shell::comert::DeschideCentrele(LaMisto, *LiniiCentre, Crt, Suma, LiniiFacturi->vizualizeaza(),
                                    [this, Crt](DialogCentre &d) {
                                        LinieCentre = Crt;
                                        connect(&d, &DialogCentre::FaUnload, this, &FurnizoriEFacturi::LaMisto_FaUnload);
                                    });
}

// Takes the dialog's rows back into LiniiCentre for the line noted in LinieCentre when it was
// opened.
void FurnizoriEFacturi::LaMisto_FaUnload(std::shared_ptr<ColectieRanduri> LiniiCV)
{
    shell::comert::InchideCentrele(*this, LaMisto, *LiniiCentre, LinieCentre, LiniiCV);
}

// ---- end of the lines ------------------------------------------------------------------------

void FurnizoriEFacturi::SfarsitLinii(bool &Refuz)
{
    // The lines are checked against their cost centres first. Refuz is set on a refusal and
    // otherwise left as the caller passed it.
    const auto linii = LiniiFacturi->LiniiDocument();
    if (!shell::comert::LiniiCorecte(*LiniiCentre, *linii)) {
        Refuz = true;
        return;
    }
    // An import invoice passes through the customs grid before the transport frame; the other
    // classes go there directly.
    if (ModulSubrutine::Context().EcCurent == 63)
        TaxeVamale();
    else
        arataTransportul();
}

// ---- customs duties --------------------------------------------------------------------------

// The goods lines of kinds 0, 2, 3 and 7 summed per customs code (in code order), with the duty
// each line holds now, handed to the customs grid. Worked out in memory: nothing is written.
void FurnizoriEFacturi::TaxeVamale()
{
    const auto linii = LiniiFacturi->LiniiDocument();
    struct Suma { double cantitate = 0, valoare = 0, taxa = 0; };
    QMap<QString, Suma> pecod;
    for (int i = 1; i <= linii->NumarElemente(); ++i) {
        // Elements count from 1. The empty line the grid keeps for typing has no product code and
        // is passed over.
        const auto *r = linii->Element(i);
        if (r->CodProdus().isEmpty() || !felVamal(r->Fel()))
            continue;
        // A code met for the first time starts at zeros. Lines without a customs code share one
        // group under the empty text.
        Suma &s = pecod[r->CodVamal()];
        s.cantitate += r->Cantitate();
        s.valoare += r->valoareNeconvertita();
        // The line's duty is divided by the document's rate before it is added: 500 at a rate of 5
        // adds 100. A rate of 0 counts as 1, so the sum stays a finite number.
        s.taxa += r->TaxaVamala() / (linii->Curs() == 0 ? 1 : linii->Curs());
    }
    // With no line subject to duty there is nothing to confirm, and the transport frame opens at
    // once.
    if (pecod.isEmpty()) {
        arataTransportul();
        return;
    }
    auto totaluri = std::make_shared<platform::linegrids::TotaluriVamale>();
    for (auto it = pecod.cbegin(); it != pecod.cend(); ++it)
        totaluri->Adauga(it.key(), it->cantitate, it->valoare, it->taxa, QString());
    // The way on from here is the grid's confirmation: Dvi_TaxeConfirmate spreads the duties and
    // then opens the transport frame.
    Dvi->ArataTotaluri(totaluri, cmbValuta->Text(), txtX->Valoare());
    if (LiniiFacturi->vizualizeaza())
        Dvi->NumaiCitire();
}

// Each code's duty (lei) shared by its lines in proportion to their values, in the currency.
void FurnizoriEFacturi::Dvi_TaxeConfirmate(std::shared_ptr<platform::linegrids::TotaluriVamale> totaluri)
{
    // For a code worth 1000 with a duty of 500 lei at a rate of 5, a line worth 250 gets 250 /
    // 1000 * (500 / 5) = 25. The lines must not change between TaxeVamale and this step, since the
    // shares rest on the totals summed there.
    const double curs = txtX->Valoare();
    const auto linii = LiniiFacturi->LiniiDocument();
    // Null totals skip the loop: the duties stay as they were and the transport frame still opens.
    for (int t = 1; totaluri && t <= totaluri->NumarElemente(); ++t) {
        const auto &total = totaluri->Element(t);
        for (int j = 1; j <= linii->NumarElemente(); ++j) {
            const auto *r = linii->Element(j);
            if (r->CodVamal() != total.Cod || !felVamal(r->Fel()) || r->CodProdus().isEmpty())
                continue;
            const double valoare = r->valoareNeconvertita();
            // A line or a code of value 0, or a rate of 0, gives a duty of 0 instead of a division
            // by zero.
            const double taxa = (valoare == 0 || total.Valoare == 0 || curs == 0)
                                    ? 0
                                    : (valoare / total.Valoare) * (total.Taxa / curs);
            LiniiFacturi->PuneTaxa(taxa, j);
        }
    }
    arataTransportul();
}

// ---- transport frame -------------------------------------------------------------------------

void FurnizoriEFacturi::arataTransportul()
{
    // The lines hold VAT in the document's currency and this box shows lei: 190 at a rate of 5
    // shows 950.
    const double tvaLei = txtX->Valoare() * LiniiFacturi->LiniiDocument()->TotalTva();
    txtXtva->setValoare(tvaLei);
    // Without VAT the check box is cleared and locked. With VAT it can be changed on an import
    // invoice and is locked for the other classes, its value left as it was.
    if (tvaLei == 0) {
        chk->setValue(0);
        chk->setLocked(true);
    } else {
        chk->setLocked(ModulSubrutine::Context().EcCurent != 63);
    }
    shell::comert::ArataCadrul(*this, frmTrans);
    (*txt)(2)->SetFocus();
}

void FurnizoriEFacturi::inchideTransportul()
{
    // Back to a document another computer took over, to a new one the user abandons, or to a
    // stored one whose changes the user drops once its save was refused: out of it instead.
    if (shell::IesireDinDocument(*this, documentPornit_))
        return;
    // Otherwise the user is back on the lines, with the document still open and nothing saved.
    LiniiFacturi->Activeaza(true);
    frmTrans->hide();
}

void FurnizoriEFacturi::txt_KeyDown(int Index, int &KeyCode, int Shift)
{
    if (shell::FereastraExternaDeschisa())
        return;
    // In the two expense invoice boxes Return on a changed text searches instead of moving on. On
    // an unchanged text it steps forward, so a pick already made is not searched again.
    if ((Index == 9 || Index == 10) && KeyCode == vbKey::Return && (*txt)(Index)->DataChanged()) {
        KeyCode = 0;
        cautaFacturaCheltuieli(Index);
        return;
    }
    pasTransport(Index, KeyCode, Shift);
}

// The expense invoices still free to attach ('S', NC 0), by the supplier's name; their net
// values show as money text ("1,234.50").
void FurnizoriEFacturi::cautaFacturaCheltuieli(int Index)
{
    // A slash typed by the user works as the wildcard: "abc/" becomes "abc%" and finds names that
    // start with abc. No wildcard is added otherwise.
    const QString model = QString((*txt)(Index)->Text()).replace(QLatin1Char('/'), QLatin1Char('%'));
    // Box 9 searches the invoices held in lei, box 10 the import invoices. The latter's net value
    // is divided back into its currency (5000 lei at 5 shows 1,000.00); NULLIF turns a rate of 0
    // into null, which coalesce shows as 0.
    if (Index == 9)
        shell::DeschideCautarea(
            QStringLiteral("SELECT fmt_date103(d.[Data Documentului]) AS [Data Document], d.Document,"
                           " d.[Denumire Furnizor],"
                           " fmt_money1(coalesce(d.[Valoare Neta], 0)) AS [Valoare Neta Factura],"
                           " d.[Valoare TVA] FROM CapDocInt d WHERE d.[Denumire Furnizor] LIKE ?"
                           " AND d.EC IN (59, 61) AND d.Transferat = 'S' AND d.NC = 0 ORDER BY d.Document"),
            QStringLiteral("Facturi Cheltuieli"), {model});
    else
        // Column 7 is the invoice's VAT in lei, as the load reads it back.
        shell::DeschideCautarea(
            QStringLiteral("SELECT fmt_date103(d.[Data Documentului]) AS [Data Document], d.Document,"
                           " d.[Denumire Furnizor],"
                           " fmt_money1(coalesce(d.[Valoare Neta] / NULLIF(d.[Curs Valutar], 0), 0)) AS [Valoare Neta Factura],"
                           " d.[Tip Valuta] AS Valuta, d.[Curs Valutar], d.[Valoare TVA] FROM CapDocIntE d"
                           " WHERE d.[Denumire Furnizor] LIKE ? AND d.EC = 63 AND d.Transferat = 'S' AND d.NC = 0 ORDER BY d.Document"),
            QStringLiteral("Facturi Cheltuieli Externe"), {model});
}

// Forward and back through the frame: 0 DataInv, 1 txtXtva, 2-10 txt(i), 20-23 cmd(i).
void FurnizoriEFacturi::pasTransport(int Index, int &KeyCode, int Shift)
{
    // Escape leaves the frame from any of its controls.
    if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        inchideTransportul();
        return;
    }
    // Bit 1 of Shift is the Shift key, which turns Tab from forward to back.
    const bool shiftTab = KeyCode == vbKey::Tab && (Shift & 1);
    bool inainte = false, inapoi = false;
    // The date is the first stop, so it has no way back, and its arrow keys stay with the date
    // control.
    if (Index == 0) {
        inainte = KeyCode == vbKey::Return || (KeyCode == vbKey::Tab && !shiftTab);
    } else if (Index == 1) {
        inainte = KeyCode == vbKey::Return || (KeyCode == vbKey::Tab && !shiftTab) || KeyCode == vbKey::Right ||
                  KeyCode == vbKey::Down;
        inapoi = KeyCode == vbKey::Left || KeyCode == vbKey::Up || shiftTab;
    } else if (Index <= 10) {
        TextBox *t = (*txt)(Index);
        // Left and Right leave a text box only from the start or the end of its text; anywhere
        // else they move the cursor as usual.
        inainte = KeyCode == vbKey::Return || (KeyCode == vbKey::Tab && !shiftTab) || KeyCode == vbKey::Down ||
                  (KeyCode == vbKey::Right && t->cursorPosition() >= t->Text().size());
        inapoi = KeyCode == vbKey::Up || shiftTab || (KeyCode == vbKey::Left && t->cursorPosition() == 0);
    } else {
        // Return is not taken on a button, so it keeps its own meaning there.
        inainte = (KeyCode == vbKey::Tab && !shiftTab) || KeyCode == vbKey::Right || KeyCode == vbKey::Down;
        inapoi = KeyCode == vbKey::Left || KeyCode == vbKey::Up || shiftTab;
    }
    // A key that does not move the focus keeps its code, and the control handles it as usual.
    if (!inainte && !inapoi)
        return;
    KeyCode = 0;
    // The frame can be shown with fewer boxes: txt(10) is the last one when it is visible,
    // otherwise txt(7).
    const bool complet = (*txt)(10)->isVisible();
    QWidget *tinta = nullptr;
    if (inainte) {
        // Box 7 jumps to the first button when box 8 is hidden. Buttons 20 to 22 go to the next
        // one (20 gives cmd(1)), and the last, 23, wraps round to the last visible box.
        if (Index == 0)
            tinta = txtXtva;
        else if (Index == 1)
            tinta = (*txt)(2);
        else if (Index == 7 && !(*txt)(8)->isVisible())
            tinta = (*cmd)(0);
        else if (Index >= 2 && Index <= 9)
            tinta = (*txt)(Index + 1);
        else if (Index == 10)
            tinta = (*cmd)(0);
        else if (Index >= 20 && Index < 23)
            tinta = (*cmd)(Index - 19);
        else
            tinta = complet ? (*txt)(10) : (*txt)(7);
    } else {
        // Back from txtXtva the date is skipped when it is disabled, and txt(2) takes the focus
        // instead. From the first button the way back leads to the last visible box; button 21
        // goes to cmd(0).
        if (Index == 1)
            tinta = DataInv->isEnabled() ? static_cast<QWidget *>(DataInv) : (*txt)(2);
        else if (Index == 2)
            tinta = txtXtva;
        else if (Index >= 3 && Index <= 10)
            tinta = (*txt)(Index - 1);
        else if (Index > 20)
            tinta = (*cmd)(Index - 21);
        else if (Index == 20)
            tinta = complet ? (*txt)(10) : (*txt)(7);
    }
    if (tinta)
        tinta->setFocus();
}

// ---- commands --------------------------------------------------------------------------------

void FurnizoriEFacturi::cmd_Click(int Index)
{
    // The class is taken from the editor's own document, not from the session, which another
    // window may have moved to a different one.
    const int ec = document_.clasa;
    // Both print questions stand where the print questions of the trade editors stand (0, 0).
    const auto inValuta = [](const QString &intrebare) {
        // The answer 6 is Yes; any other answer prints in lei.
        return ModulSubrutine::objMesaj().Arata(intrebare, 32, 4, QStringLiteral("Modalitate tiparire"), 0, 0) == 6;
    };
    switch (Index) {
    // Prints and stays in the frame, without saving.
    case 2: {
        const bool valuta = inValuta(QStringLiteral("Preturile in valuta?"));
        shell::Tipareste(shell::IdTiparire::FurnizoriEFacturi_PrinteazaFactura, {false, valuta});
        return;
    }
    case 3:
        inchideTransportul();
        return;
    // Prints first and then runs on into the save below, so this button does the work of button 1
    // as well.
    case 0: {
        const bool valuta = inValuta(QStringLiteral("Preturi in valuta?"));
        shell::Tipareste(shell::IdTiparire::FurnizoriEFacturi_PrinteazaFactura, {true, valuta});
        if (ec == 13) {
            // The export mark, in a short transaction of its own before the save.
            shell::SalvareDocument(nullptr).scrie(document_.cheie, [](shell::ScriereDocument &s) {
                s.legatura.Execute(QStringLiteral("UPDATE CapDocIntE SET Transferat = 'D' WHERE Document = ?"), {s.cheie});
            });
        }
        [[fallthrough]];
    }
    case 1:
        // A return is not saved from here: its allocation comes first, and the save follows from
        // that.
        if (ec == 78 || ec == 88)
            alocaReturul();
        else
            salveazaSiInchide();
        return;
    default:
        return;
    }
}

// The order matters. A refused save leaves the editor open with its number still reserved; after a
// good one the document is released by its key, and the flag is cleared before Unload so that
// DocumentPornit() no longer reports a document in progress while the form closes.
void FurnizoriEFacturi::salveazaSiInchide()
{
    if (!SalveazaTOT())
        return;
    ModulSubrutine::ElibereazaDocument(document_.cheie);
    documentPornit_ = false;
    Unload();
}

// A return is allocated to the partner's open documents before it is saved: the popup's
// allocation ends in the main window's branch, which calls SetRepart and SalveazaTOT.
void FurnizoriEFacturi::alocaReturul()
{
    const shell::DocumentDeschis &c = document_;
    const int ec = c.clasa;
    const QString tert = txtTert->Text();
    // A partner refused here ends the command with nothing allocated or saved.
    if (!shell::comert::TertInBlocare(c.cheie, tert))
        return;
    // The amount to allocate is the gross value in the document's currency: a net of 100 with 19
    // VAT gives 119. The rate travels beside it.
    const double T = txtVAlNet->Valoare() + LiniiFacturi->LiniiDocument()->TotalTva();
    const double r = txtX->Valoare();
    using platform::components::ListaAlocari;
    // With a net value of 0 there is nothing to share out, so the popup is skipped: a single row
    // marked NEREPARTIZAT stands for the allocation and the save runs at once.
    if (txtVAlNet->Valoare() == 0) {
        AlocariRetur = std::make_shared<ListaAlocari>();
        AlocariRetur->Adauga(1, QStringLiteral("NEREPARTIZAT"), 0, 1, 0, c.data, ec, QString());
        salveazaSiInchide();
        return;
    }
    std::shared_ptr<ListaAlocari> lista;
    // A stored return starts from the allocation saved with it, and the command stops if that
    // cannot be had. A new one hands the popup a null list.
    if (c.inModificare) {
        lista = shell::comert::AlocareStocata(ec == 78, c.cheie, tert, T, r, c.data, ec);
        if (!lista)
            return;
        AlocariRetur = lista;
    }
    // Client returns read IncasariValuta, supplier returns PlatiValuta. Both take the same four
    // values in the same order: partner, year of the document, its key and the currency.
    const QString sql = ec == 78 ? QStringLiteral("SELECT * FROM IncasariValuta(?, ?, ?, ?) ORDER BY [Data Document]")
                                 : QStringLiteral("SELECT * FROM PlatiValuta(?, ?, ?, ?) ORDER BY [Data Document]");
    shell::DeschideAlocarea(sql,
                            ec == 78 ? QStringLiteral("Alocare Retur Valuta Client")
                                     : QStringLiteral("Alocare Retur Valuta Furnizor"),
                            cmbValuta->Text(), lista, T, r, c.data, ec,
                            {tert, c.data.year(), c.cheie, cmbValuta->Text()});
}
