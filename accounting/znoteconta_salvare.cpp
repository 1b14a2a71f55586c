// The note window's choice frame (save and print, preview, save, leave), the load of a stored
// note, the print of the note on the screen, and the registration of the window and of the
// main window's branches for its lookups.
#include "accounting/notacontabila.h"
#include "accounting/znoteconta.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/shape.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniiinregistrari.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/ecrane.h"
#include "shell/editoareexterne.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/numeecrane.h"

#include <cmath>

using platform::components::CutieMesaj;
using platform::linegrids::ColectieRanduri;
namespace vbKey = platform::forms::vbKey;

namespace {

// Moves an accounting note between its window and the database. A save gathers the header, lines
// and centre rows into one record, writes it in a transaction, and only afterwards prints and
// closes or resets the window. A load runs the other way and divides the stored amounts by the
// note's rate to fill the grid. The two share document_: the load marks it as being modified, and
// the save reads that mark to choose between replacing a note and adding one. The registration at
// the end routes rows picked in the lookups to this window while it is the one asking.
CutieMesaj &mesaj() { return ModulSubrutine::objMesaj(); }

// Tells which journals keep the explanation as "name*code". The save joins the two boxes by this
// test and the load splits them by it, so both must go on using the same rule. Case is ignored
// because the load passes TipNotabil as it stands, while the save passes it in capitals.
bool jurnalCuTert(const QString &jurnal)
{
    return jurnal.compare(QLatin1String("JC"), Qt::CaseInsensitive) == 0 ||
           jurnal.compare(QLatin1String("JV"), Qt::CaseInsensitive) == 0;
}

// Copies the grid's rows into note lines, for the save and the print alike. The grid's rows are
// general document rows: here the product code holds the account, the product name its title, and
// price and quantity the two amounts. LinieNota is filled by position, so the order of the
// arguments matters.
QList<accounting::LinieNota> liniile(const platform::linegrids::GrilaLiniiInregistrari &grila)
{
    QList<accounting::LinieNota> out;
    const auto linii = grila.Linii();
    // The collection counts from 1, so the last index is the count itself.
    for (int i = 1; i <= linii->NumarElemente(); ++i) {
        const auto *r = linii->Element(i);
        out << accounting::LinieNota{r->Crt(), r->CodProdus(), r->DenumireProdus(), r->Pret(), r->Cantitate()};
    }
    return out;
}

}  // namespace

// Index 0 saves and prints, 1 previews, 2 saves, 3 leaves. The preview is tested first so that it
// still works on a note open only for viewing.
void zNoteConta::cmd_Click(int Index)
{
    if (Index == 1) {
        TiparesteNota(false);
        return;
    }
    // A validated note is only viewed: every button but the preview closes it.
    if (LiniiConta->DoarVizualizare() || Index == 3) {
        Inchide();
        return;
    }
    salveaza(Index);
}

void zNoteConta::cmd_KeyDown(int Index, int &KeyCode, int Shift)
{
    (void)Index;
    (void)Shift;
    if (KeyCode != vbKey::Escape)
        return;
    // Zeroing the key through the reference tells the caller that it has been dealt with.
    KeyCode = 0;
    frmTip->hide();
    LiniiConta->ReiaLiniile();
    LiniiConta->Foc(0);
}

// Saves the note for buttons 0 and 2; the index matters only after the write, where 0 also prints.
// The window's state and the shared context change only once the write has succeeded.
void zNoteConta::salveaza(int Index)
{
    ContextDocument &ctx = ModulSubrutine::Context();
    // A stored note reaches this menu by Escape from its header, past the header check: a
    // note of a period closed since it was stored would otherwise be written again there.
    // Its header opens again for another date, as after the load.
    if (!DataDupaValidare()) {
        frmTip->hide();
        LiniiConta->ReiaLiniile();
        frmAntet->setEnabled(true);
        Data->SetFocus();
        return;
    }
    accounting::NotaDeSalvat nota;
    nota.jurnal = TipNotabil.toUpper();
    nota.numar = (*txt)(0)->Text();
    nota.denumire = (*txt)(1)->Text();
    // With name "Partener 7" and code "RO7", JC and JV store "Partener 7*RO7"; other journals
    // store the name alone.
    nota.explicatie = jurnalCuTert(nota.jurnal) ? (*txt)(1)->Text() + QLatin1Char('*') + (*txt)(2)->Text()
                                                : (*txt)(1)->Text();
    nota.data = Data->Value().date();
    nota.valuta = cmb->Text();
    nota.curs = txtX->Valoare();
    nota.storno = StorneazaDocument;
    nota.linii = liniile(*LiniiConta);
    // RanduriCentre may be null, which the loop condition tests before each use; the note then
    // simply has no centre rows.
    for (int i = 1; RanduriCentre && i <= RanduriCentre->NumarElemente(); ++i) {
        const auto *r = RanduriCentre->Element(i);
        // The line number travels in Accize and the position within the line in Cantitate, a
        // floating value that is rounded so that 2.9999 gives 3 and not 2.
        nota.centre << accounting::RandCentru{int(r->Accize()), int(std::nearbyint(r->Cantitate())), r->CodProdus(),
                                             r->DenumireProdus(), r->Pret()};
    }
    // For a new note the old key stays empty. The same value goes to the save helper and, inside
    // the record, to ScrieNota, so both agree on whether a note is being replaced.
    if (document_.inModificare)
        nota.cheieVeche = document_.cheie;

    shell::SalvareDocument salvare(frmAsteapta);
    QString cheie;
    // The lambda fills cheie during the write, so the key may be used only after scrie has
    // returned true.
    if (!salvare.scrie(nota.cheieVeche,
                       [&](shell::ScriereDocument &s) { cheie = accounting::ScrieNota(s.legatura, nota); })) {
        // Nothing was stored (the transaction rolled back): the note stays on the screen as it was.
        (*cmd)(2)->SetFocus();
        return;
    }
    // Only a note with centre rows sets its class here; without them document_.clasa keeps its
    // earlier value.
    if (!nota.centre.isEmpty())
        document_.clasa = accounting::ClasaCentre(nota.jurnal, nota.storno);
    document_.cheie = cheie;
    ctx.EcCurent = quint8(document_.clasa);
    ctx.DocumentCurent = cheie;
    // Saved: a failure of the print or of the reset for the next note is said, the note kept.
    salvare.dupaSalvare([&] {
        salvare.incheie();
        // The print reads the window's controls, so it must come before the window is closed or
        // emptied for the next note.
        if (Index == 0)
            TiparesteNota(true);
        if (document_.inModificare)
            Inchide();
        else
            PregatesteNotaNoua();
    });
}

// Prints or previews from what the window shows, not from the database, so an unsaved note can be
// previewed too.
void zNoteConta::TiparesteNota(bool tipareste)
{
    // The window takes no input while the report is prepared, so a second click cannot start
    // another print or save.
    setEnabled(false);
    frmAsteapta->show();
    frmAsteapta->raise();
    frmAsteapta->Refresh();
    QString tip;
    // tip is handed to IntrariNota to be filled and then goes to the report call, so this step has
    // to come first.
    const QList<accounting::Intrare> intrari = accounting::IntrariNota(liniile(*LiniiConta), tip);
    auto rs = accounting::RecordsetIntrari(Data->Value().date().toString(QStringLiteral("dd-MM-yyyy")),
                                           (*txt)(0)->Text() + QStringLiteral(" - ") + (*txt)(1)->Text(), intrari);
    // In Qt, isHidden() tells whether Rosu itself was hidden; isVisible() would also be false
    // whenever a parent is not shown.
    accounting::ApeleazaMonografia(rs, tip, tipareste, cmb->Text(), txtX->Valoare(), !Rosu->isHidden());
    setEnabled(true);
    frmAsteapta->hide();
}

// Fills the window from a stored note: header first, then lines, then centre rows. The order
// matters because the rate read with the header divides the amounts that follow. A missing header,
// a note without lines or a database error closes the window, so a partly loaded note is not left
// open.
void zNoteConta::Incarca(const shell::DocumentDeschis &document)
{
    document_ = document;
    document.activeaza();
    ContextDocument &ctx = ModulSubrutine::Context();
    auto &l = aMdiAlba::instance().Legatura();
    frmAsteapta->show();
    frmAsteapta->raise();
    frmTip->hide();
    Refresh();
    const QString cheie = document_.cheie;
    try {
        auto antet = l.Execute(QStringLiteral("SELECT NumarDocument, DataDocument, ExplicatieDoc, TipValuta, RataCurs,"
                                              " Storno, Validat FROM zConta_CapInregistrari WHERE IdDocument = ?"),
                               {cheie});
        if (antet->Eof()) {
            antet->Close();
            frmAsteapta->hide();
            mesaj().Arata(QStringLiteral("Acest document a fost sters!!"), 16, 0, QStringLiteral("Inregistrare Stearsa"), 3000,
                          3000);
            Inchide();
            return;
        }
        // Modification is marked only once the header is found; from here a save replaces this
        // note instead of adding one.
        ctx.InModificare = true;
        document_.inModificare = true;
        (*txt)(0)->setText(antet->Fields(0).Value().toString());
        // The first ten characters drop any time part: "2009-06-01 00:00:00" gives 2009-06-01. A
        // value that is not a date leaves the picker as it was.
        const QDate data = QDate::fromString(antet->Fields(1).Value().toString().left(10), Qt::ISODate);
        if (data.isValid()) {
            // A note of another year is shown with its own date.
            if (data < Data->MinDate())
                Data->setMinDate(data);
            if (data > Data->MaxDate())
                Data->setMaxDate(data);
            Data->setValue(data);
        }
        const QString explicatie = antet->Fields(2).Value().toString();
        const int stea = explicatie.indexOf(QLatin1Char('*'));
        // The cut is at the first star: "Partener 7*RO7" gives "Partener 7" and "RO7".
        if (jurnalCuTert(TipNotabil) && stea >= 0) {
            (*txt)(1)->setText(explicatie.left(stea));
            (*txt)(2)->setText(explicatie.mid(stea + 1));
        } else {
            // "OD", or a partner's text stored without a fiscal code: the whole text is the name.
            (*txt)(1)->setText(explicatie);
            (*txt)(2)->setText(QString());
        }
        const QString valuta = antet->Fields(3).Value().toString();
        int index = -1;
        for (int i = 0; i < cmb->ListCount(); ++i)
            if (cmb->List(i).compare(valuta, Qt::CaseInsensitive) == 0)
                index = i;
        // A currency missing from the list is added, so the note keeps its own. An empty one
        // leaves the index at -1, which the next step turns into the first entry.
        if (index < 0 && !valuta.isEmpty()) {
            cmb->AddItem(valuta);
            index = cmb->ListCount() - 1;
        }
        cmb->setListIndex(std::max(0, index));
        cmb_Change();
        // The stored rate is set after cmb_Change(), so that whatever the currency change does to
        // the rate box, the note's own rate stands.
        txtX->setValoare(antet->Fields(4).Value().toDouble());
        StorneazaDocument = antet->Fields(5).Value().toInt() != 0;
        aspectStorno(StorneazaDocument);
        const bool validat = antet->Fields(6).Value().toInt() != 0;
        antet->Close();
        if (validat) {
            mesaj().Arata(QStringLiteral("Acest Document nu poate fi modificat !"), 48, 0, QStringLiteral("Vizualizare Document"),
                          3000, 3000);
            LiniiConta->PregatesteVizualizarea();
            LiniiConta->setDoarVizualizare(true);
        }
        // The grid's flag is tested rather than validat, so a window already set to view only has
        // its header locked as well.
        if (LiniiConta->DoarVizualizare()) {
            blocheazaAntetul(true);
            cmdAlege->hide();
        }

        // A zero rate counts as 1, which avoids dividing by zero below.
        const double curs = txtX->Valoare() != 0 ? txtX->Valoare() : 1;
        auto linii = l.Execute(
            QStringLiteral("SELECT Cont, TitluCont, Credit, Debit FROM zContaLinii_I WHERE Document = ? ORDER BY Crt"), {cheie});
        if (linii->Eof()) {
            linii->Close();
            frmAsteapta->hide();
            mesaj().Arata(QStringLiteral("Acest document nu contine linii!!"), 16, 0, QStringLiteral("Inregistrare Stearsa"),
                          3000, 3000);
            Inchide();
            return;
        }
        double debit = 0, credit = 0;
        for (; !linii->Eof(); linii->MoveNext()) {
            const double c = linii->Fields(2).Value().toDouble();
            const double d = linii->Fields(3).Value().toDouble();
            // The amounts go in as credit, then debit, the order of the SELECT. At a rate of 5, a
            // stored credit of 500 appears in the line as 100, while the totals add the undivided
            // 500.
            LiniiConta->PuneLinie(linii->Fields(0).Value().toString(), linii->Fields(1).Value().toString(), c / curs, d / curs,
                                  true);
            debit += d;
            credit += c;
        }
        linii->Close();
        LiniiConta->IncheieIncarcarea();

        // A centre row is stored as two records, Tip 0 and Tip 1. Sorting by Tip last puts the two
        // of a pair side by side, which the loop below relies on.
        auto centre = l.Execute(QStringLiteral("SELECT YCR.CrtD, YCR.Crt, YCR.CodC, YCR.Valoare, YCR.Tip FROM YCR"
                                               " INNER JOIN yC3 ON YCR.Document = yC3.Document WHERE YCR.Document = ?"
                                               " ORDER BY YCR.CrtD, YCR.Crt, YCR.Tip"),
                                {cheie});
        int k = 0;
        platform::linegrids::RandDocument *rand = nullptr;
        for (; !centre->Eof(); centre->MoveNext()) {
            // Tip 0 opens a grid row and the Tip 1 after it only adds its code as the name:
            // records "VANZ" and "MAG1" become one row. A Tip 1 with no row before it is passed
            // over.
            if (centre->Fields(4).Value().toInt() == 0) {
                // The position goes in as the quantity and the line number near the end, where the
                // save looks for them; moving either would attach centres to the wrong lines.
                rand = RanduriCentre->Adauga(++k, QString(), centre->Fields(2).Value().toString(), QString(),
                                             centre->Fields(1).Value().toDouble(), centre->Fields(3).Value().toDouble() / curs,
                                             0, 0, 1, centre->Fields(0).Value().toDouble(), QString());
            } else if (rand) {
                rand->setDenumireProdus(centre->Fields(2).Value().toString());
            }
        }
        centre->Close();

        lblCredit->setValoare(credit);
        lblDEbit->setValoare(debit);
    } catch (const platform::Eroare &e) {
        // Only platform errors are caught here; any other exception passes to the caller.
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        Inchide();
        return;
    }
    frmAsteapta->hide();
    if (Data->isEnabled())
        Data->SetFocus();
    else
        (*txt)(0)->SetFocus();
    // The journal browser is closed only after a successful load; the early returns above leave it
    // open.
    if (platform::forms::Forma *browser = shell::ecran(shell::numeecrane::zInregistrari); browser && browser->isLoaded())
        browser->Unload();
}

namespace accounting {

namespace {

// Returns the note window only if it is loaded and is the screen that asked for the lookup; null
// means the chosen row belongs to another screen.
zNoteConta *notaActiva(const shell::RandAles &rand)
{
    auto &nota = platform::forms::instance<zNoteConta>();
    return rand.ecran == &nota && nota.isLoaded() ? &nota : nullptr;
}

// A branch of the note window; another screen asking under the same list name keeps the
// branch registered before.
void ramuraNota(const QString &lista, std::function<void(zNoteConta &, const shell::RandAles &)> scrie)
{
    // The earlier branch must be fetched before the new one is registered; fetched afterwards, it
    // would be this same branch, calling itself without end.
    const shell::RamuraCautare anterioara = shell::ramuraCautare(lista);
    // Both functions are captured by value because the branch outlives this call.
    shell::inregistreazaRamuraCautare(lista, [scrie, anterioara](const shell::RandAles &rand) {
        if (zNoteConta *nota = notaActiva(rand)) {
            scrie(*nota, rand);
            return;
        }
        if (anterioara)
            anterioara(rand);
    });
}

}  // namespace

// Must run after any screen that shares these two list names has registered its branches, since
// ramuraNota can hand on only to what is already there.
void inregistreazaNoteConta()
{
    shell::inregistreazaEcran(shell::numeecrane::zNoteConta,
                              []() -> platform::forms::Forma & { return platform::forms::instance<zNoteConta>(); });

    ramuraNota(QStringLiteral("Inregistrari Predefinite"), [](zNoteConta &nota, const shell::RandAles &rand) {
        // The entry's number is bound as a whole number, never pasted.
        bool ok = false;
        // " 12 " is read as 12; a missing or empty cell fails the conversion and raises the type
        // mismatch instead of querying with 0.
        const qlonglong id = rand.celule.value(2).trimmed().toLongLong(&ok);
        if (!ok)
            throw platform::Eroare(13, QStringLiteral("Type mismatch"), QStringLiteral("Inregistrari Predefinite"));
        auto rs = aMdiAlba::instance().Legatura().Execute(
            QStringLiteral("SELECT Cont, DEnum FROM ZConta_LiniiDef WHERE CrtInreg = ? ORDER BY Ordine, Cont"), {id});
        // A template with no lines still puts in one empty line; otherwise each of its accounts
        // becomes a line with zero amounts, left for the user to fill in.
        if (rs->Eof()) {
            nota.LiniiConta->PuneLinie(QString(), QString(), 0, 0, false);
        } else {
            for (; !rs->Eof(); rs->MoveNext())
                nota.LiniiConta->PuneLinie(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(), 0, 0, true);
        }
        rs->Close();
        nota.frmCAuta->hide();
        nota.LiniiConta->Foc(0);
    });
    // The chosen account's cells 1 and 2 become the line's account and title, with both amounts at
    // zero.
    ramuraNota(QStringLiteral("Plan Conturi"), [](zNoteConta &nota, const shell::RandAles &rand) {
        nota.LiniiConta->PuneLinie(rand.celule.value(1), rand.celule.value(2), 0, 0, false);
        nota.LiniiConta->Foc(2);
    });
    // These two branches ignore their arguments and open the matching editor, for templates here
    // and for the chart of accounts below.
    shell::inregistreazaRamuraCevaNou(QStringLiteral("Inregistrari Predefinite"),
                                      [](const QString &, platform::forms::Forma *) { shell::DeschideEditorSabloane(); });
    shell::inregistreazaRamuraCevaNou(QStringLiteral("Plan Conturi"),
                                      [](const QString &, platform::forms::Forma *) { shell::DeschideEditorPlanGeneralNou(); });
}

}  // namespace accounting
