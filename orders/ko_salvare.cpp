// The order's save, load and print.
#include "orders/ko.h"

#include "orders/comun.h"
#include "orders/numerotare.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "platform/reports/reportfactory.h"
#include "shell/amdialba.h"
#include "shell/ecrane.h"
#include "shell/liniicomanda.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"

#include <QCoreApplication>

namespace orders {

namespace {

// The key of a new order is this text with the number right behind it, so the trailing space
// belongs to the key: number 57 gives "COMANDA 57". Both number searches in salveaza get the same
// prefix.
const QString PrefixComanda = QStringLiteral("COMANDA ");

}  // namespace

// Reads the form first, then writes in one callback: document_.inModificare chooses between INSERT
// and UPDATE. Eroare means the write failed, Sters that the UPDATE found no header. Salvat alone
// changes the form's key, the session's current document and the modified mark.
KO::Rezultat KO::salveaza()
{
    shell::SalvareDocument salvare(frmAsteapta);
    auto linii = LiniiCo->Linii();
    // "Fara Dep." has no number: the order is saved without a depot.
    const QString depozitText = (*cmb)(0)->Text().section(u'-', 0, 0).trimmed();
    // The depot number stands before the first hyphen: "3-Central" gives 3. "Fara Dep." has no
    // hyphen, so the whole text reaches toInt, which fails, and dep becomes a typed null instead
    // of 0.
    bool areDepozit = false;
    const int depozit = depozitText.toInt(&areDepozit);
    const QVariant dep = areDepozit ? QVariant(depozit) : QVariant(QMetaType(QMetaType::Int));
    // The separator includes the spaces Incarca puts between a list's code and its name; LP stores
    // the code and not the whole text of the box.
    const QString lista = inainteDeLiniuta((*cmb)(1)->Text(), QStringLiteral(" - "));
    // ISO text (2024-03-05) does not depend on the computer's regional settings, and it is the
    // form Incarca parses when the order is opened again.
    const QString data = (*Data)(0)->Value().date().toString(Qt::ISODate);
    const QString data2 = (*Data)(1)->Value().date().toString(Qt::ISODate);
    // The agent's number sits in the Tag of the box that shows the name. An empty Tag is stored as
    // NULL, and Incarca turns NULL back into an empty Tag, so an order without an agent stays that
    // way. A Tag that is not a number would become 0.
    const QVariant agent = (*txt)(1)->Tag().trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::Int))
                                                                  : QVariant((*txt)(1)->Tag().trimmed().toInt());
    const bool nou = !document_.inModificare;
    const int clasa = document_.clasa;
    // Amounts are stored as the number text the system writes: the sum of the lines' values
    // (3 x 72.2233) is 216.6699, not the double's 216.66989999999998 that PostgreSQL would keep.
    const double total = ModulSubrutine::NumarStocat(linii->TotalNet());
    // These two are filled inside the callback and read after scrie returns, so they must be
    // declared outside it.
    QString document;
    bool sters = false;
    // Number, header and lines together: a failure anywhere leaves nothing behind.
    const bool scris = salvare.scrie(nou ? QString() : document_.cheie, [&](shell::ScriereDocument &s) {
        // A stored order uses this key in the UPDATE, the DELETE and every line; a new one passes
        // an empty key to scrie and replaces the value just below.
        document = s.cheie;
        // The larger of the two next numbers wins: 58 from CC and 61 from ComenziPreluate give
        // "COMANDA 61". Both are read through the connection that then inserts the order.
        if (nou) {
            // An order an unsaved invoice took keeps its number: given up, the invoice gives it back.
            document = PrefixComanda +
                       QString::number(qMax(numarUrmator(s.legatura, QStringLiteral("CC"), QStringLiteral("Document"),
                                                         PrefixComanda),
                                            numarUrmator(s.legatura, QStringLiteral("ComenziPreluate"),
                                                         QStringLiteral("Document"), PrefixComanda)));
            // Sold is the literal 0 after the ninth placeholder, so twelve values serve thirteen
            // columns. The UPDATE below does not name Sold, so changing an order keeps the stored
            // one.
            s.legatura.Execute(QStringLiteral("INSERT INTO CC (Document, Depozit, Data, Tert, Denumire, Ec, Valoare, Agent,"
                                              " DenumireA, Sold, LP, Data2, Valuta)"
                                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                               {document, dep, data, (*txt)(0)->text(), lbl->Caption(), clasa,
                                total, agent, (*txt)(1)->text(), lista, data2, (*cmb)(2)->Text()});
        } else {
            long atinse = 0;
            // The count of touched rows tells whether the order still exists. PostgreSQL counts a
            // matched row even when no value changes, so 0 means there is no such Document, not
            // that nothing was edited.
            s.legatura.Execute(QStringLiteral("UPDATE CC SET Depozit = ?, Data = ?, Tert = ?, Denumire = ?, Ec = ?,"
                                              " Valoare = ?, Agent = ?, DenumireA = ?, LP = ?, Data2 = ?, Valuta = ?"
                                              " WHERE Document = ?"),
                               {dep, data, (*txt)(0)->text(), lbl->Caption(), clasa, total,
                                agent, (*txt)(1)->text(), lista, data2, (*cmb)(2)->Text(), document},
                               &atinse);
            sters = atinse == 0;
            // Leaves before the lines are touched, so no rows enter CL for a header that is gone;
            // sters carries the outcome to the end of the method.
            if (sters)
                return;
            // The lines are not compared one by one: the old set goes and the grid's set is
            // written whole, which covers added, removed, changed and reordered lines alike.
            s.legatura.Execute(QStringLiteral("DELETE FROM CL WHERE Document = ?"), {document});
        }
        QList<QVariantList> randuri;
        randuri.reserve(linii->NumarElemente());
        // The line collection counts from 1, so the last index is NumarElemente() itself.
        for (int i = 1; i <= linii->NumarElemente(); ++i) {
            const auto *r = linii->Element(i);
            // A text line keeps its text where a product's name stands, with no code.
            const bool text = r->esteText();
            // The values follow the column order of the INSERT below. The price is the unconverted
            // one, and a nonzero FlagC is stored as 1, which Incarca reads back as true.
            randuri.append({r->Crt(), text ? QString() : r->CodProdus(), text ? r->Text() : r->DenumireProdus(),
                            ModulSubrutine::NumarStocat(r->pretNeconvertit()), ModulSubrutine::NumarStocat(r->Cantitate()),
                            r->FlagC() != 0 ? 1 : 0, document});
        }
        // Needs a name: it lives until the callback ends and so spans the insert, while an unnamed
        // temporary would be gone before ExecuteRanduri starts.
        const platform::db::Legatura::ScriereInSerie serie(s.legatura);
        s.legatura.ExecuteRanduri(QStringLiteral("INSERT INTO CL (Crt, Cod, Denumire, Pret, Cantitate, C, Document)"
                                                 " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                  randuri);
    });
    // On failure the form keeps its lines, its key and its modified mark, so the user's work can
    // be saved again.
    if (!scris)
        return Rezultat::Eroare;
    salvare.incheie();
    if (sters)
        return Rezultat::Sters;
    // From here on the form stands for the stored order: its own key is set first, then the
    // session's, and the lines no longer count as changed.
    document_.cheie = document;
    ctx().DocumentCurent = document;
    linii->setModificat(false);
    return Rezultat::Salvat;
}

// Fills the form from CC (header), LP (price list) and CL (lines). A missing header or an order
// without lines shows a message and closes the form; a database error is reported and closes it
// too.
void KO::Incarca(const shell::DocumentDeschis &deschis)
{
    // The control pointers start as nullptr, so the form has to be loaded before anything below
    // uses them.
    if (!isLoaded())
        Load();
    document_ = deschis;
    deschis.activeaza();
    frmAsteapta->show();
    frmTip->hide();
    const QString document = document_.cheie;
    // Closing the form does not leave Incarca, so each caller of iesire must return right after
    // it.
    auto iesire = [this](const QString &text) {
        frmAsteapta->hide();
        ModulSubrutine::objMesaj().Arata(text, 16, 0, QStringLiteral("Inregistrare Stearsa"), 3000, 3000);
        inchide();
    };
    try {
        auto cap = legatura().Execute(QStringLiteral("SELECT Data, Data2, Tert, Denumire, DenumireA, Agent, Valuta,"
                                                     " Depozit, LP FROM CC WHERE Document = ?"),
                                      {document});
        if (cap->Eof()) {
            iesire(QStringLiteral("Acest document a fost sters!!"));
            return;
        }
        // Reads by position in the SELECT (0 is Data, 8 is LP), so a column added in the middle
        // shifts the later ones. It looks into cap, so every use must come before cap->Close().
        auto v = [&](int i) { return cap->Fields(i).Value(); };
        // Set only once the header is found; the form's own mark is what sends the next salveaza
        // to the UPDATE instead of a new number.
        ctx().InModificare = true;
        document_.inModificare = true;
        // The first ten characters drop a time part: "2024-03-05T00:00:00" becomes "2024-03-05". A
        // NULL or unreadable date gives an invalid QDate, and the picker keeps the value it had.
        const QDate data = QDate::fromString(v(0).toString().left(10), Qt::ISODate);
        const QDate data2 = QDate::fromString(v(1).toString().left(10), Qt::ISODate);
        if (data.isValid())
            (*Data)(0)->setValue(data);
        if (data2.isValid())
            (*Data)(1)->setValue(data2);
        (*txt)(0)->setText(v(2).toString());
        lbl->setCaption(v(3).toString());
        (*txt)(1)->setText(v(4).toString());
        (*txt)(1)->setTag(v(5).isNull() ? QString() : v(5).toString());
        (*cmb)(2)->setText(v(6).toString());
        if (int i = (*cmb)(2)->ListIndex(); i < 0) {
            // A currency no longer among the rate columns is still the order's.
            (*cmb)(2)->AddItem(v(6).toString());
            (*cmb)(2)->setListIndex((*cmb)(2)->ListCount() - 1);
        }
        // The depot: the first item whose number matches; no depot matches "Fara Dep."; none
        // found leaves the last item.
        auto *depozite = (*cmb)(0);
        // Makes sure there is an item without a number, because that is what the search below
        // stops on when the depot is NULL.
        if (v(7).isNull()) {
            bool fara = false;
            for (int i = 0; i < depozite->ListCount() && !fara; ++i)
                fara = depozite->List(i) == QStringLiteral("Fara Dep.");
            if (!fara)
                depozite->AddItem(QStringLiteral("Fara Dep."));
        }
        // The selection moves along with the search, so the break leaves the match selected. For
        // depot 3, "1-Nord" reads as 1 and is passed over, and "3-Central" stops the loop.
        for (int i = 0; i < depozite->ListCount(); ++i) {
            depozite->setListIndex(i);
            // The same cut as in salveaza, so a matched depot is saved back under the same number.
            const QString numar = depozite->List(i).section(u'-', 0, 0).trimmed();
            bool ok = false;
            const int n = numar.toInt(&ok);
            if (v(7).isNull() ? !ok : (ok && n == v(7).toInt()))
                break;
        }
        (*txt)(0)->setDataChanged(false);
        (*txt)(1)->setDataChanged(false);
        // When the list is found, the box is reduced to that single item, written "code - name" so
        // that salveaza can take the code out again.
        auto lp = legatura().Execute(QStringLiteral("SELECT Lp, Denumire FROM LP WHERE Lp = ?"), {v(8).toString()});
        if (!lp->Eof()) {
            (*cmb)(1)->Clear();
            (*cmb)(1)->AddItem(lp->Fields(0).Value().toString() + QStringLiteral(" - ") + lp->Fields(1).Value().toString());
        }
        (*cmb)(1)->setListIndex(0);
        cap->Close();

        // SQL promises no row order of its own; Crt brings the lines back in the order they had in
        // the grid.
        auto linii = legatura().Execute(QStringLiteral("SELECT Cod, Denumire, Pret, Cantitate, C FROM CL"
                                                       " WHERE Document = ? ORDER BY Crt"),
                                        {document});
        if (linii->Eof()) {
            iesire(QStringLiteral("Acest document nu contine linii!!"));
            return;
        }
        LiniiCo->GolesteLiniile(false);
        {
            // The inner braces end the bulk fill before IncheieIncarcarea is called.
            const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(LiniiCo);
            for (; !linii->Eof(); linii->MoveNext()) {
                const QString cod = linii->Fields(0).Value().toString();
                const QString denumire = linii->Fields(1).Value().toString();
                // A text line was stored with an empty code and its text in Denumire. It returns
                // to the grid with the text as first argument, ";" as the second, and price and
                // quantity 0.
                if (shell::EsteLinieTextComanda(cod, denumire))
                    LiniiCo->PuneLinie(denumire, QStringLiteral(";"), 0, true, 0, false);
                else
                    LiniiCo->PuneLinie(cod, denumire, linii->Fields(2).Value().toDouble(), true,
                                       linii->Fields(3).Value().toDouble(), linii->Fields(4).Value().toInt() != 0);
            }
        }
        LiniiCo->IncheieIncarcarea();
    } catch (const platform::Eroare &e) {
        // The form is closed rather than left half filled: salveaza replaces all the stored lines
        // with those in the grid, so saving a partial load would lose the rest.
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        inchide();
        return;
    }
    lblValuta->setCaption((*cmb)(2)->Text());
    // The total is worked out from the loaded lines; the Valoare stored in the header is not read.
    lblTot->setValoare(LiniiCo->Linii()->TotalNet());
    frmAsteapta->hide();
    (*Data)(0)->setFocus();
}

// ---- print --------------------------------------------------------------------------------

void KO::PrinteazaComanda(bool tipareste)
{
    using platform::db::Recordset;
    // The lines come from the grid as it stands, unsaved changes included, while the company's and
    // the partner's details are read from the database now.
    auto linii = LiniiCo->Linii();
    frmAsteapta->show();
    // Paints the waiting frame at once; the work below keeps the event loop from doing it.
    frmAsteapta->repaint();
    // Matched by the call with true at the end. An exception escaping in between would skip that
    // call, so a new step that can throw belongs inside pas.
    activeazaFereastra(false);
    // Each step is guarded: what fails is left out and the print goes on, without a message.
    auto pas = [](auto &&f) {
        try {
            f();
        } catch (...) {
        }
    };
    // Both recordsets are filled by hand, not by a query: antet gets one record for the header,
    // randuri one for each line.
    auto antet = std::make_shared<Recordset>();
    auto randuri = std::make_shared<Recordset>();
    const std::pair<const char *, int> campuri[] = {
        {"DenSoc", 50}, {"Sediul", 50}, {"Judetul", 50}, {"CodF", 20}, {"NrReg", 20}, {"Banca", 50}, {"Cont", 50},
        {"Aut", 30}, {"Tert", 50}, {"NrRegT", 20}, {"CodFT", 20}, {"SediulT", 65}, {"JudetulT", 30}, {"ContT", 50},
        {"BancaT", 50}, {"AutT", 30}, {"Document", 50}, {"DataDoc", 20}, {"Delegat", 200}};
    // The fields are defined before Open, and their names must match those written further down.
    // All this is one guarded step, so a failure here skips the definitions after it.
    pas([&] {
        for (const auto &[nume, latime] : campuri)
            antet->Fields().Append(QString::fromLatin1(nume), platform::db::adVarChar, latime);
        antet->Open();
        randuri->Fields().Append(QStringLiteral("CRT"), platform::db::adInteger, 50);
        randuri->Fields().Append(QStringLiteral("DenumireProdus"), platform::db::adVarChar, 50);
        randuri->Fields().Append(QStringLiteral("UnitV"), platform::db::adVarChar, 50);
        randuri->Fields().Append(QStringLiteral("Cantitatea"), platform::db::adDouble, 0);
        // Price and net value are text because they arrive already formatted; the quantity stays a
        // number.
        randuri->Fields().Append(QStringLiteral("Pret"), platform::db::adVarChar, 20);
        randuri->Fields().Append(QStringLiteral("ValNet"), platform::db::adVarChar, 20);
        randuri->Fields().Append(QStringLiteral("Text"), platform::db::adVarChar, 100);
        randuri->Fields().Append(QStringLiteral("Document"), platform::db::adVarChar, 50);
        randuri->Open();
    });
    const int clasa = document_.clasa;
    // For another class nothing is handed to the report, and the window is simply enabled again.
    if (clasa == 160 || clasa == 161) {
        const bool cl = clasa == 161;
        // The company: county, name, address, fiscal code, register number, bank, account.
        QStringList soc(7);
        // soc starts as seven empty strings, so a missing row or a failed query prints blanks and
        // the indexes used below stay in range.
        pas([&] {
            auto rs = legatura().Execute(QStringLiteral("SELECT Judetul, DenumireS, Adresa, CodFiscal, J, Banca, ContBanca"
                                                        " FROM AdmTessel.Societati WHERE ID = ?"),
                                         {ModulSubrutine::Sesiune().IdSocietate});
            if (!rs->Eof())
                for (int i = 0; i < 7; ++i)
                    soc[i] = rs->Fields(i).Value().toString();
        });
        // The partner: register number, address, county, account, bank, fiscal code.
        QStringList ter(6);
        // Clients are looked up in Magazine and suppliers in Furnizori. Both statements list the
        // same columns in the same order, so the indexes into ter hold for either.
        pas([&] {
            auto rs = legatura().Execute(
                cl ? QStringLiteral("SELECT [Nr de imatriculare in RC], [Adresa Facturare], Judet, [Cont Bancar], DenumireBanca,"
                                    " [Cod Fiscal] FROM Magazine WHERE Magazin = ?")
                   : QStringLiteral("SELECT [Nr de imatriculare in RC], [Adresa Facturare], Judet, [Cont Bancar], DenumireBanca,"
                                    " [Cod Fiscal] FROM Furnizori WHERE Furnizor = ?"),
                {(*txt)(0)->text()});
            if (!rs->Eof())
                for (int i = 0; i < 6; ++i)
                    ter[i] = rs->Fields(i).Value().toString();
        });
        const QString partener = lbl->Caption();
        // The issuing block and the partner block: the company issues a client order, the
        // supplier a supplier order.
        const QStringList emitent = cl ? QStringList{soc[1], soc[2], soc[0], soc[3], soc[4], soc[5], soc[6]}
                                       : QStringList{partener, ter[1], ter[2], ter[5], ter[0], ter[4], ter[3]};
        // The two blocks do not share an order: emitent follows nume1 and destinatar follows
        // nume2. Place 5, for example, is the bank in the first and the account in the second.
        const QStringList destinatar = cl ? QStringList{partener, ter[0], ter[5], ter[1], ter[2], ter[3], ter[4]}
                                          : QStringList{soc[1], soc[4], soc[3], soc[2], soc[0], soc[6], soc[5]};
        const QString document = document_.cheie;
        pas([&] { antet->AddNew(); });
        // Each field has its own guard, so a value that cannot be written costs that field alone
        // and not the record.
        auto scrie = [&](const std::shared_ptr<Recordset> &rs, const QString &camp, const QVariant &valoare) {
            pas([&] { rs->Fields(camp).setValue(valoare); });
        };
        const char *nume1[] = {"DenSoc", "Sediul", "Judetul", "CodF", "NrReg", "Banca", "Cont"};
        for (int i = 0; i < 7; ++i)
            scrie(antet, QString::fromLatin1(nume1[i]), emitent[i]);
        scrie(antet, QStringLiteral("Aut"), QString());
        const char *nume2[] = {"Tert", "NrRegT", "CodFT", "SediulT", "JudetulT", "ContT", "BancaT"};
        for (int i = 0; i < 7; ++i)
            scrie(antet, QString::fromLatin1(nume2[i]), destinatar[i]);
        scrie(antet, QStringLiteral("AutT"), QString());
        scrie(antet, QStringLiteral("Document"), document);
        scrie(antet, QStringLiteral("DataDoc"), platform::os::formatDate((*Data)(0)->Value().date(), QStringLiteral("dd/mm/yyyy")));
        scrie(antet, QStringLiteral("Delegat"), QStringLiteral(":::::"));
        pas([&] { antet->Update(); });

        const int n = linii->NumarElemente();
        for (int i = 1; i <= n; ++i) {
            const auto *r = linii->Element(i);
            pas([&] { randuri->AddNew(); });
            scrie(randuri, QStringLiteral("CRT"), r->Crt());
            scrie(randuri, QStringLiteral("DenumireProdus"), r->DenumireProdus());
            // A line with text has no product to look up, so its unit stays blank; each other line
            // runs its own query for the unit.
            if (!r->Text().isEmpty()) {
                scrie(randuri, QStringLiteral("UnitV"), QString());
            } else {
                pas([&] {
                    auto rs = legatura().Execute(QStringLiteral("SELECT [Unitate De Vanzare] FROM CoduriProdus"
                                                                " WHERE [Cod Produs] = ?"),
                                                 {r->CodProdus()});
                    randuri->Fields(QStringLiteral("UnitV")).setValue(rs->Fields(0).Value());
                });
            }
            scrie(randuri, QStringLiteral("Cantitatea"), r->Cantitate());
            pas([&] {
                // The discount is a percentage taken off the price. The result is printed in whole
                // units: 72.2233 without a discount shows as 72, while the order keeps its
                // decimals.
                const double pret = r->Pret() * (1 - r->Discount() / 100);
                randuri->Fields(QStringLiteral("Pret"))
                    .setValue(platform::os::formatVB(platform::os::roundVB(pret), QStringLiteral("##,##0")));
            });
            // Each value is rounded by itself, so the printed lines need not add up to the total:
            // three lines of 10.4 print as 10 each, against a total of 31.2.
            pas([&] {
                randuri->Fields(QStringLiteral("ValNet"))
                    .setValue(platform::os::formatVB(platform::os::roundVB(r->Valoare()), QStringLiteral("##,##0")));
            });
            scrie(randuri, QStringLiteral("Text"), r->Text());
            scrie(randuri, QStringLiteral("Document"), document);
            pas([&] { randuri->Update(); });
        }
        pas([&] {
            auto &fabrica = platform::reports::ReportFactory::standard();
            if (!fabrica.has(QStringLiteral("RaportInsotire")))
                return;   // no component: nothing is shown
            auto raport = fabrica.create(QStringLiteral("RaportInsotire"));
            // The component takes these by position. The variants hold shared pointers, so the
            // recordsets stay alive as long as a copy of them is kept.
            QVariantList argumente{tipareste,
                                   QVariant::fromValue(antet),
                                   QVariant::fromValue(randuri),
                                   clasa,
                                   39,
                                   1,
                                   QCoreApplication::applicationDirPath(),
                                   (*cmb)(2)->Text(),
                                   // The lines' values travel rounded; the total is the order's.
                                   linii->TotalNet()};
            raport->call(QStringLiteral("AvizView"), argumente);
        });
    }
    // Reached also when guarded steps failed, so the window comes back and the waiting frame goes
    // away even if nothing was printed.
    activeazaFereastra(true);
    frmAsteapta->hide();
}

}  // namespace orders
