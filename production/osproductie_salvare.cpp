// The production screen's choice frame, its two saves and its load.
#include "production/osproductie.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/textbox.h"
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniireteta.h"
#include "platform/os/eroare.h"
#include "production/productie_comun.h"
#include "shell/amdialba.h"
#include "shell/contracte.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/numeecrane.h"

#include <QTimer>

namespace production {

namespace {

using namespace platform::db;

// Routes a button of the choice frame to a print, a return to the lines or one of the two saves,
// and fills the screen from a stored sheet or note. Both saves run as a callback of
// shell::SalvareDocument and answer whether the document was stored; ApasaButon prints and closes
// after that answer. The load sets document_, from which the saves take inModificare, and a note
// also its key, so it has to come before the save of a stored document. The mode flag
// fisaTehnologica_ picks the tables, the grid and the way out on each path.
platform::components::CutieMesaj &mesaj() { return ModulSubrutine::objMesaj(); }

}  // namespace

// Preview leaves the screen open. Exit closes a sheet unsaved, but only takes a note back to its
// lines, because the stock those lines moved has already been booked. Indexes 0 and 2 share the
// save path and differ only in the print.
void OsProductie::ApasaButon(int index)
{
    if (index == 1) {
        PrinteazaDocumentul(false);
        return;
    }
    if (index == 3) {
        if (fisaTehnologica_)
            inchide();
        else
            revinoLaLinii();
        return;
    }
    if (!fisaTehnologica_ && LiniiNp->vizualizeaza()) {
        // A validated note is only shown: nothing is stored.
        if (index == 0)
            PrinteazaDocumentul(true);
        inchide();
        return;
    }
    const bool salvat = fisaTehnologica_ ? salveazaFisa() : salveazaNota();
    // Nothing of the screen may be touched after a false answer: salveazaFisa may already have
    // closed it on a failure that was not a refusal.
    if (!salvat)
        return;
    // The print reads the header fields and the grid of this screen, so it has to run after the
    // save and before inchide.
    if (index == 0)
        PrinteazaDocumentul(true);
    inchide();
}

void OsProductie::refuzFisa()
{
    // The header is enabled first because a disabled control cannot take the focus. The focus is
    // set once more at the end, after the grid has resumed editing, so that the user ends up in
    // the product code.
    frmAntet->setEnabled(true);
    (*txt)(0)->setFocus();
    // A new sheet's product is picked again. A stored sheet keeps its own, locked: its lookup
    // lists only products without a sheet, so the header could never be passed again.
    if (!document_.inModificare) {
        (*txt)(0)->setDataChanged(true);
        (*txt)(1)->setDataChanged(true);
    }
    frmTip->hide();
    LiniiFt->ReiaEditarea();
    (*txt)(0)->setFocus();
}

bool OsProductie::salveazaFisa()
{
    const bool stocata = document_.inModificare;
    const QString cod = (*txt)(0)->text();
    const double cantitate = txtX->Valoare();
    // The price stored is per unit of the base quantity: a total of 140 for a quantity of 10 gives
    // 14. A quantity of zero stores 0 instead of dividing by it.
    const double pret = cantitate != 0 ? lblTot->Valoare() / cantitate : 0;
    const int inactiv = chkInactiv->Value() != 0 ? 1 : 0;
    // Asked only for a stored sheet, and before the save object exists, so that no write is
    // waiting on the user's answer. The answer goes with each line to stocheazaLiniaFisei.
    bool da = false;
    if (stocata)
        da = mesaj().Arata(QStringLiteral("Doriti actualizarea datelor antecalculate din notele de productie nevalidate ") +
                               CRLF + QStringLiteral(" cu preturile din fisa tehnologica modificata ?"),
                           32, 4, QStringLiteral("Modificare Note Productie"), 3000, 3000) ==
             platform::components::CutieMesaj::Da;
    // A refusal leaves the screen open for a correction; any other failure ends the sheet's edit.
    bool refuzata = false;
    // The flag is set before the throw because scrie answers just false for any failure;
    // afterwards refuzata alone tells a refusal, which keeps the screen open, from an error, which
    // closes it.
    auto refuza = [&refuzata](const QString &text) {
        refuzata = true;
        throw shell::RefuzSalvare{text, 16, QStringLiteral("Date Eronate")};
    };
    shell::SalvareDocument salvare(frmAsteapta);
    const bool scrisa = salvare.scrie(cod, [&](shell::ScriereDocument &s) {
        try {
            if (!stocata) {
                // Only the key decides the refusal; any other failure is a failure.
                if (!s.legatura.Execute(QStringLiteral("SELECT 1 FROM pFT WHERE Cod = ?"), {s.cheie})->Eof())
                    refuza(QStringLiteral("Acest cod are deja o fisa tehnologica!!"));
                s.legatura.Execute(QStringLiteral("INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep, Intocmit, Inactiv)"
                                                  " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                   {s.cheie, (*txt)(1)->text(), cantitate, pret, depozitAles(), (*txt)(2)->text(), inactiv});
            } else {
                // The code and the name are not rewritten, since a stored sheet keeps its product.
                // Its lines are not compared with the old ones: all are deleted here and inserted
                // again below, so a line removed in the grid disappears from the table too.
                s.legatura.Execute(QStringLiteral("UPDATE pFT SET Cantitate = ?, Dep = ?, Pret = ?, Intocmit = ?, Inactiv = ?"
                                                  " WHERE Cod = ?"),
                                   {cantitate, depozitAles(), pret, (*txt)(2)->text(), inactiv, s.cheie});
                // The lines' phase rows go with them (the database cascades).
                s.legatura.Execute(QStringLiteral("DELETE FROM pLFT WHERE CodP = ?"), {s.cheie});
            }
            auto linii = LiniiFt->Linii();
            const EtapeFisei etape(*LiniiEtape);
            for (int i = 1; i <= linii->NumarElemente(); ++i) {
                const auto *r = linii->Element(i);
                // A line nobody filled is no line of the sheet.
                if (r->Cod().isEmpty())
                    continue;
                stocheazaLiniaFisei(s.legatura, *r, s.cheie, da, etape);
            }
            // The check comes after the inserts and on the same connection, so it sees the new
            // lines. Refusing from inside the callback keeps the circular sheet from being stored.
            if (fiseCirculare(s.legatura))
                refuza(QStringLiteral("Referinte circulare!") + CRLF +
                       QStringLiteral(" Ex: Produsul A contine produsul B, iar produsul B contine produsul A"));
        } catch (const platform::Eroare &e) {
            // A sheet's failure names the error's number too.
            throw shell::RefuzSalvare{e.Descriere + QStringLiteral("  - ") + QString::number(e.Numar), 16,
                                      QStringLiteral("Date Eronate")};
        }
    });
    if (scrisa)
        return true;
    if (refuzata) {
        refuzFisa();
        return false;
    }
    // Reached for a failure that is no refusal: the document is released and the screen closed
    // here. The false answer then keeps ApasaButon from printing or closing a second time.
    ModulSubrutine::ElibereazaDocument(document_.cheie);
    inchide();
    return false;
}

bool OsProductie::salveazaNota()
{
    shell::SalvareDocument salvare(frmAsteapta);
    const bool scrisa = salvare.scrie(document_.cheie, [&](shell::ScriereDocument &s) {
        shell::DocumentSalvat(s.legatura, s.cheie);
        // A stored note has its old lines and its yC3 rows removed first, as the loop below
        // inserts the whole grid again; without this every line would be there twice.
        if (document_.inModificare) {
            s.legatura.Execute(QStringLiteral("DELETE FROM pNpL WHERE Id = ?"), {s.cheie});
            s.legatura.Execute(QStringLiteral("DELETE FROM yC3 WHERE Document = ?"), {s.cheie});
        }
        auto linii = LiniiNp->Linii();
        for (int i = 1; i <= linii->NumarElemente(); ++i) {
            const auto *r = linii->Element(i);
            // The row class has no fields named after these columns: Discount carries Scriptic and
            // Accize carries PretScriptic. Incarca reads the same two columns back, and the print
            // multiplies them for ValoareFT, so the pairing must stay the same in all three
            // places.
            s.legatura.Execute(QStringLiteral("INSERT INTO pNpL (Crt, Cod, Denumire, Cantitate, Pret, Scriptic, PretScriptic,"
                                              " Tip, Id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {r->Crt(), r->Cod(), r->Denumire(), r->Cantitate(), r->pretNeconvertit(), r->Discount(),
                                r->Accize(), r->Text(), s.cheie});
        }
        // Saved with its lines, released with them: nothing of what they moved is given back
        // by a program that ends before the print.
        ModulSubrutine::ElibereazaDocument(s.cheie);
    });
    if (!scrisa) {
        // Rolled back; the note keeps its lock, the user may try again or leave.
        reiaLiniile();
        return false;
    }
    // From here DocumentPornit() answers false, before ApasaButon goes on to print and close.
    pornit_ = false;
    return true;
}

void OsProductie::Incarca(const shell::DocumentDeschis &document)
{
    // The control pointers start as null, so nothing can be filled in before the form is loaded.
    if (!isLoaded())
        return;
    document_ = document;
    document.activeaza();
    auto &ctx = ModulSubrutine::Context();
    const QString cheie = document_.cheie;
    const bool fisa = fisaTehnologica_;
    frmAsteapta->show();
    frmTip->hide();
    // A document that cannot be opened closes the screen; a sheet goes back to its list.
    auto iesire = [this, fisa](const QString &text) {
        // The note stops counting as started before the screen is closed, so whatever asks
        // DocumentPornit() during the close is told false.
        pornit_ = false;
        shell::IncarcareOprita(frmAsteapta, text);
        inchide();
        if (fisa)
            shell::DeschideEcran(shell::numeecrane::aaGrid, {{shell::numeecrane::TipGrid, 6}});
    };
    try {
        // Both statements return nine columns so that one reader serves both: 0 to 4 mean the same
        // in each, 5 is real only for a sheet and 6 to 8 only for a note, with constants holding
        // the other places.
        auto cap = legatura().Execute(fisa ? QStringLiteral("SELECT Cod, Denumire, Cantitate, Intocmit, Dep, Inactiv, 0, '', 0"
                                                            " FROM pFT WHERE Cod = ?")
                                           : QStringLiteral("SELECT Cod, Denumire, Cantitate, Intocmit, Dep, 0, Data, pc, V"
                                                            " FROM pNp WHERE Id = ?"),
                                      {cheie});
        if (cap->Eof()) {
            iesire(QStringLiteral("Acest document a fost sters!!"));
            return;
        }
        auto v = [&](int i) { return cap->Fields(i).Value(); };
        ctx.InModificare = true;
        document_.inModificare = true;
        pornit_ = !fisa;
        (*txt)(0)->setText(v(0).toString());
        (*txt)(1)->setText(v(1).toString());
        txtX->setValoare(v(2).toDouble());
        (*txt)(2)->setText(v(3).toString());
        // The depot is matched by the number taken from each list entry, not by its text. When no
        // entry has the stored number, the selection stays as it was.
        for (int i = 0; i < cmb->ListCount(); ++i)
            if (numarDepozit(cmb->List(i)) == v(4).toInt()) {
                cmb->setListIndex(i);
                break;
            }
        bool validata = false;
        if (fisa) {
            chkInactiv->setValue(v(5).toInt() != 0 ? 1 : 0);
        } else {
            // Only the date part is parsed: "2024-03-15T00:00:00" is cut to "2024-03-15", as a
            // time behind it would not fit Qt::ISODate for a QDate.
            Data->setValue(QDate::fromString(v(6).toString().left(10), Qt::ISODate));
            (*txt)(3)->setText(v(7).toString());
            (*txt)(3)->setDataChanged(false);
            validata = v(8).toInt() != 0;
            LiniiNp->setVizualizeaza(validata);
        }
        (*txt)(0)->setDataChanged(false);
        (*txt)(1)->setDataChanged(false);
        // A validated note is open for viewing only, so its lock is released at once and it no
        // longer counts as started. ApasaButon later asks the grid's vizualizeaza() and skips the
        // save.
        if (validata) {
            ModulSubrutine::ElibereazaDocument();
            pornit_ = false;
            mesaj().Arata(QStringLiteral("Acest Document nu poate fi modificat !"), 48, 0,
                          QStringLiteral("Vizualizare Document"), 3000, 3000);
            LiniiNp->Vizul();
        }
        // Column 4 is the phase number of a sheet line but PretScriptic of a note line, and column
        // 6 is IdL or Scriptic. Column 7, Crt, exists only for a sheet.
        auto linii = legatura().Execute(
            fisa ? QStringLiteral("SELECT Cod, Denumire, Cantitate, Pret, Faza, Tip, IdL, Crt FROM pLFT WHERE CodP = ? ORDER BY Crt")
                 : QStringLiteral("SELECT Cod, Denumire, Cantitate, Pret, PretScriptic, Tip, Scriptic FROM pNpL"
                                  " WHERE Id = ? ORDER BY Crt"),
            {cheie});
        if (linii->Eof()) {
            // The screen is closed before the delete, which therefore uses local copies of the key
            // and flags. V = 0 is tested in the statement as well, so a note validated since its
            // header was read is left alone.
            iesire(QStringLiteral("Acest document nu contine linii!!"));
            // A validated note is never deleted, lines or not.
            if (!fisa && !validata)
                legatura().Execute(QStringLiteral("DELETE FROM pNp WHERE Id = ? AND V = 0"), {cheie});
            return;
        }
        double sume[4] = {0, 0, 0, 0};   // P, R, O, T
        for (; !linii->Eof(); linii->MoveNext()) {
            auto f = [&](int i) { return linii->Fields(i).Value(); };
            const QString tip = f(5).toString().toUpper();
            if (fisa) {
                LiniiFt->PuneLinie(tip, f(0).toString(), f(1).toString(), f(2).toDouble(), f(3).toDouble(),
                                   f(4).toDouble(), true);
                // Phases are stored under the line's IdL, but in memory they are tied to the line
                // by its Crt and Cod, the pair by which the print finds them again.
                auto etape = legatura().Execute(QStringLiteral("SELECT CrtL, Crt, Cod, Minu, Faza FROM sal_liniiFT"
                                                               " WHERE IdL = ? ORDER BY Crt"),
                                                {f(6)});
                for (; !etape->Eof(); etape->MoveNext())
                    adaugaEtapa(*LiniiEtape, f(7).toInt(), f(0).toString(), etape->Fields(2).Value().toString(),
                                etape->Fields(1).Value().toDouble(), etape->Fields(4).Value().toDouble(),
                                etape->Fields(3).Value().toDouble());
            } else {
                LiniiNp->PuneLinie(tip, f(0).toString(), f(1).toString(), f(2).toDouble(), f(3).toDouble(),
                                   f(4).toDouble(), f(6).toDouble());
            }
            const double valoare = f(2).toDouble() * f(3).toDouble();
            // The position of the type's first letter in "PROT" is the index in sume: "O" gives 2.
            // The empty type is ruled out apart, since indexOf finds an empty string at 0 and
            // would count the line as material. Unknown letters give -1 and are left out.
            const int k = QStringLiteral("PROT").indexOf(tip.left(1));
            if (!tip.isEmpty() && k >= 0)
                sume[k] += valoare;
        }
        if (fisa)
            LiniiFt->IncheieIncarcarea();
        else
            LiniiNp->IncheieIncarcarea();
        lblProd->setValoare(sume[0]);
        lblRez->setValoare(sume[1]);
        lblOp->setValoare(sume[2]);
        // Residues have their own label but are not part of the total: materials 100, operations
        // 40 and residues 10 show 140.
        lblTot->setValoare(sume[0] + sume[2] + sume[3]);
        frmAsteapta->hide();
        if (fisa) {
            (*txt)(0)->setLocked(true);
            (*txt)(1)->setLocked(true);
            // A sheet opens with the focus in its header and the grid not editing; the list it
            // came from is hidden only now, when the load has succeeded. A note goes straight to
            // its lines, with the header disabled.
            LiniiFt->OpresteEditarea();
            (*txt)(0)->setFocus();
            shell::AscundeLista(*this, shell::numeecrane::aaGrid);
        } else {
            frmAntet->setEnabled(false);
            LiniiNp->ReiaEditarea();
            LiniiNp->Foc(0);
        }
    } catch (const platform::Eroare &e) {
        eroare(e.Descriere);
    }
}

}  // namespace production
