// What the list does with its records: new, open, copy (products), delete through the
// server's Sterge, the chart-of-accounts editor, the print of a technical sheet, and leaving.
#include "masterdata/aagrid.h"

#include "masterdata/agenti.h"
#include "masterdata/stocuridetaliu.h"
#include "masterdata/terti.h"
#include "masterdata/tipnomenclator.h"
#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/components/editorplangeneral.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "platform/os/program.h"
#include "platform/reports/reportfactory.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/contracte.h"
#include "shell/drepturi.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

namespace Tip = masterdata::TipNomenclator;
using platform::components::CutieMesaj;

namespace {

// Asks through the shared message box and hands back its answer, which callers compare with
// CutieMesaj::Da or CutieMesaj::Nu.
int intreaba(const QString &text, const QString &titlu)
{
    return ModulSubrutine::objMesaj().Arata(text, 32, 4, titlu, 0, 0);
}

}  // namespace

// Opening and deleting need a row, and their buttons are enabled even with no list shown, so both
// check for the grid first.
void aaGrid::cmdAction_Click(int Index)
{
    switch (Index) {
    case 0: IntroduceNou(); break;
    case 1:
        if (gridAratat())
            DeschideInregistrarea();
        break;
    case 2:
        if (gridAratat())
            StergeInregistrarea();
        break;
    case 3: IntoarceLaMeniu(); break;
    default: break;
    }
}

template <class I> I *aaGrid::deschideEcranExtern(const QString &nume, const QVariantMap &proprietati)
{
    // Looked up before anything is hidden, so that without the screen the list stays as it was.
    // The list is only hidden here; the caller unloads it once it has used the screen it got back.
    I *ecran = shell::ecranCu<I>(nume);
    if (!ecran)
        return nullptr;
    Hide();
    shell::DeschideEcran(nume, proprietati);
    return ecran;
}

void aaGrid::IntroduceNou()
{
    // The description gives the code under which the user's rights are kept. Each action asks with
    // its own letter: A here, M to modify, V to view and S to delete.
    const auto *d = masterdata::descriere(TipGrid);
    if (!d || !ModulSubrutine::AreDrept(QString::fromLatin1(d->codDrept), QStringLiteral("A")))
        return;
    // The cards share one sequence: hide the list, load the card, clear its Tag, start a new
    // record and only then unload the list. The kinds that can fail to open or that work over the
    // list leave it loaded.
    switch (TipGrid) {
    case Tip::Agenti: {
        Hide();
        auto &card = platform::forms::instance<::Agenti>();
        card.Load();
        card.setTag(QString());
        card.AdaugaProdus();
        Unload();
        break;
    }
    case Tip::Produse:
        if (intreaba(QStringLiteral("Doriti copierea unui articol existent?"), QStringLiteral("Adaugare articol")) ==
            CutieMesaj::Da) {
            // The list stays under the popup; a pick comes back through CopieazaProdusExistent.
            shell::DeschideCautarea(QStringLiteral("SELECT [Cod Produs], [Denumire Produs] FROM CoduriProdus ORDER BY [Cod Produs]"),
                                    QStringLiteral("Articol existent"));
        } else {
            Hide();
            auto &card = platform::forms::instance<StocuriDetaliu>();
            card.Load();
            card.setTag(QString());
            card.AdaugaProdus();
            Unload();
        }
        break;
    case Tip::Clienti:
    case Tip::Furnizori: {
        Hide();
        auto &card = platform::forms::instance<Terti>();
        // Set before Load, so the card already knows whether it holds clients (0) or suppliers (1)
        // while it loads.
        card.TipForma = TipGrid == Tip::Clienti ? 0 : 1;
        card.Load();
        card.setTag(QString());
        card.AdaugaProdus();
        Unload();
        break;
    }
    case Tip::Conturi: {
        // The editor works over the list, with the main window disabled. That is also what
        // cheieBlocata tests, so keys in the list are swallowed until Contite_FaUnload enables it
        // again.
        aMdiAlba::instance().setEnabled(false);
        Contite = platform::components::ComponentFactory::instance().create<platform::components::EditorPlanGeneral>(
            QStringLiteral("EditorPlanGeneral"));
        // Connected before Deschide, so the editor's closing cannot be missed.
        connect(Contite.get(), &platform::components::EditorPlanGeneral::FaUnload, this, [this] { Contite_FaUnload(); });
        const auto &s = ModulSubrutine::Sesiune();
        // The false after the working date marks a new account, and the account's fields go in
        // empty; ModificaContul passes true and the row's values.
        Contite->Deschide(aMdiAlba::instance().Legatura(), s.DataLucru, false, s.IdSocietate, s.IdUtilizator, {}, {},
                          {}, {}, {}, false, QDate());
        break;
    }
    case Tip::FiseTehnologice:
        // Without the production screen nothing was hidden and the list simply stays; with it, the
        // list is unloaded after the new sheet has the focus.
        if (auto *fisa = deschideEcranExtern<shell::DocumentNou>(shell::numeecrane::OsProductie,
                                                                 {{shell::numeecrane::FisaTEhnologica, true}})) {
            fisa->FocusPrimulCamp();
            Unload();
        }
        break;
    case Tip::MijloaceFixe:
    case Tip::Angajati:
        // Fixed assets and employees differ only in the screen's name, since both offer the same
        // FisaInregistrare contract.
        if (auto *fisa = deschideEcranExtern<shell::FisaInregistrare>(
                TipGrid == Tip::MijloaceFixe ? shell::numeecrane::MF : shell::numeecrane::Sal_pers)) {
            fisa->AdaugaProdus();
            Unload();
        }
        break;
    default:
        break;
    }
}

void aaGrid::DeschideInregistrarea()
{
    // Return and a double click arrive here without the check made by the button, so it is
    // repeated. Row 0 and the group rows hold no record to open.
    if (!gridAratat() || Grid->Row() == 0 || Grid->IsGroupRow(Grid->Row()))
        return;
    const auto *d = masterdata::descriere(TipGrid);
    if (!d)
        return;
    const QString drept = QString::fromLatin1(d->codDrept);
    // Accounts and technical sheets are settled before the common M check: an account is edited
    // over the list, and a sheet may need only the right to view.
    if (TipGrid == Tip::Conturi) {
        if (ModulSubrutine::AreDrept(drept, QStringLiteral("M")))
            ModificaContul();
        return;
    }
    if (TipGrid == Tip::FiseTehnologice) {
        if (intreaba(QStringLiteral("Doriti doar vizualizarea documentului?"), QStringLiteral("Vizualizare document")) ==
            CutieMesaj::Da) {
            if (ModulSubrutine::AreDrept(drept, QStringLiteral("V")))
                TiparesteFisaTehnologica();
        } else if (ModulSubrutine::AreDrept(drept, QStringLiteral("M"))) {
            // Set before the screen opens and before Incarca is called, as the document travels
            // through the session and not as an argument of its own.
            ModulSubrutine::Context().DocumentCurent = Grid->Value(1).toString();
            // The production editor unloads the list once the sheet shows, or shows it again.
            if (auto *fisa = deschideEcranExtern<shell::IncarcaDocument>(shell::numeecrane::OsProductie,
                                                                         {{shell::numeecrane::FisaTEhnologica, true}}))
                fisa->Incarca(shell::DocumentDeschis::dinSesiune());
            else
                Show();
        }
        return;
    }
    // The remaining kinds all open a card for editing and share this one right.
    if (!ModulSubrutine::AreDrept(drept, QStringLiteral("M")))
        return;
    // This copy of the shared pointer keeps the rows alive while the list is hidden and unloaded;
    // the card receives them together with the code of the record to show.
    const auto rs = lista();
    switch (TipGrid) {
    case Tip::Agenti: {
        // The code is read while the grid still exists, as in the other branches; agents are the
        // kind whose code is a number.
        const long cod = Grid->Value(1).toLongLong();
        Hide();
        auto &card = platform::forms::instance<::Agenti>();
        card.Load();
        card.setTag(QString());
        card.PreiaCampuri(rs, cod);
        Unload();
        break;
    }
    case Tip::Produse: {
        const QString cod = Grid->Value(1).toString();
        Hide();
        auto &card = platform::forms::instance<StocuriDetaliu>();
        card.Load();
        card.setTag(QString());
        card.PreiaCampuri(rs, cod);
        Unload();
        break;
    }
    case Tip::Clienti:
    case Tip::Furnizori: {
        // Clients and suppliers have their code in column 2, where the other kinds handled here
        // have it in column 1.
        const QString cod = Grid->Value(2).toString();
        Hide();
        auto &card = platform::forms::instance<Terti>();
        card.TipForma = TipGrid == Tip::Clienti ? 0 : 1;
        card.Load();
        card.setTag(QString());
        // Only the client card gets its caption from here; for suppliers the one it has after
        // loading stays.
        if (TipGrid == Tip::Clienti)
            card.setCaption(QStringLiteral("Clienti"));
        card.PreiaCampuri(rs, cod);
        Unload();
        break;
    }
    case Tip::MijloaceFixe:
    case Tip::Angajati: {
        const QString nume = TipGrid == Tip::MijloaceFixe ? shell::numeecrane::MF : shell::numeecrane::Sal_pers;
        const QString cod = Grid->Value(1).toString();
        // The list is unloaded only if the screen opened; otherwise it was not hidden and remains
        // in use.
        if (auto *fisa = deschideEcranExtern<shell::FisaInregistrare>(nume)) {
            fisa->PreiaCampuri(rs, cod);
            Unload();
        }
        break;
    }
    default:
        break;
    }
}

void aaGrid::ModificaContul()
{
    // Same protocol as a new account in IntroduceNou: main window disabled, editor created,
    // closing signal connected, then opened. The window must stay loaded, since it owns the editor
    // and handles its closing.
    aMdiAlba::instance().setEnabled(false);
    Contite = platform::components::ComponentFactory::instance().create<platform::components::EditorPlanGeneral>(
        QStringLiteral("EditorPlanGeneral"));
    connect(Contite.get(), &platform::components::EditorPlanGeneral::FaUnload, this, [this] { Contite_FaUnload(); });
    const auto &s = ModulSubrutine::Sesiune();
    // An account may have no date, which goes on as an invalid QDate. Otherwise the first ten
    // characters are parsed, so a text such as 2024-03-01T00:00:00 gives 1 March 2024.
    const QVariant data = Grid->Value(7);
    Contite->Deschide(aMdiAlba::instance().Legatura(), s.DataLucru, true, s.IdSocietate, s.IdUtilizator,
                      Grid->Value(1).toString(), Grid->Value(2).toString(), Grid->Value(3).toString(),
                      Grid->Value(4).toString(), Grid->Value(5).toString(), Grid->Value(6).toInt() != 0,
                      data.isNull() ? QDate() : QDate::fromString(data.toString().left(10), Qt::ISODate));
}

void aaGrid::Contite_FaUnload()
{
    // The list shows nothing until the user filters again.
    if (Grid) {
        // With the grid hidden gridAratat turns false, so opening and deleting do nothing until a
        // new filtering; dropping the source also lets go of rows read before the edit.
        Grid->hide();
        Grid->setDataSource(nullptr);
    }
    // Undoes the disabling done when the editor was opened; without it the list's keys would stay
    // blocked.
    aMdiAlba::instance().setEnabled(true);
    Contite.reset();
}

void aaGrid::StergeInregistrarea()
{
    // Runs under the S right, and only after the question; everything up to the call of the
    // procedure is inside the try, so a failed lookup of the company ends like a failed deletion.
    const auto *d = masterdata::descriere(TipGrid);
    if (!d || !ModulSubrutine::AreDrept(QString::fromLatin1(d->codDrept), QStringLiteral("S")))
        return;
    if (intreaba(QStringLiteral("Doriti Stergerea Inregistrarii ?"), QStringLiteral("Stergere Inregistrare")) ==
        CutieMesaj::Nu)
        return;
    try {
        using namespace platform::db;
        auto &l = aMdiAlba::instance().Legatura();
        const auto &s = ModulSubrutine::Sesiune();
        // The procedure is given the company as its name, an underscore and the working year: a
        // Societate of X in 2024 gives X_2024, and with no row found just _2024.
        auto soc = l.Execute(QStringLiteral("SELECT Societate FROM AdmTessel.Societati WHERE ID = ?"), {s.IdSocietate});
        const QString numeSoc =
            (soc->Eof() ? QString() : soc->Fields(0).Value().toString().trimmed()) + QLatin1Char('_') +
            QString::number(s.AnLucru);
        // Agents are identified by number, the other kinds by text. The procedure takes both
        // parameters each time, so the one not used is filled with 0 or a single blank.
        const bool agent = TipGrid == Tip::Agenti;
        const int tipStergere = d->tipStergere;
        Comanda cmd(&l);
        cmd.setCommandText(QStringLiteral("Sterge"));
        cmd.setCommandType(adCmdStoredProc);
        auto &p = cmd.Parameters();
        p.Append(cmd.CreateParameter(QStringLiteral("NumeSoc"), adVarWChar, adParamInput, 50, numeSoc));
        p.Append(cmd.CreateParameter(QStringLiteral("what"), adInteger, adParamInput, 0, tipStergere));
        p.Append(cmd.CreateParameter(QStringLiteral("varInt"), adInteger, adParamInput, 0,
                                     agent ? Grid->Value(1).toInt() : 0));
        // The column of the code comes from the description because it differs between kinds.
        p.Append(cmd.CreateParameter(QStringLiteral("varString"), adVarWChar, adParamInput, 50,
                                     agent ? QStringLiteral(" ") : Grid->Value(d->coloanaCod).toString()));
        cmd.Execute();
    } catch (const platform::Eroare &e) {
        // The list stays shown with its rows, so the user can carry on from the same place after
        // the message.
        ModulSubrutine::objMesaj().Arata(e.Descriere, 48, 0, QStringLiteral("Stergere Date"), 0, 0);
        return;
    }
    // The rows on screen were read before the deletion, so the list is put away rather than shown
    // with the deleted record still in it. The focus ends in the first box, ready for a new
    // filtering.
    frmAsteapta->hide();
    Grid->hide();
    ActiveazaLista();
    (*txt)(0)->SetFocus();
}

void aaGrid::TiparesteFisaTehnologica() { TiparesteFisaTehnologicaPentru(Grid->Value(1).toString()); }

// Shows the chosen form of the sheet for any product code, not just the selected row. Both windows
// are disabled for the whole run, so each way out has to enable them again.
void aaGrid::TiparesteFisaTehnologicaPentru(const QString &cod)
{
    auto &main = aMdiAlba::instance();
    // Painted at once with Refresh, since the query below runs to its end before the window could
    // repaint by itself.
    frmAsteapta->show();
    frmAsteapta->Refresh();
    // The main window first: disabled, it keeps the list's focused button and gives it the
    // focus back when enabled again, which it could not if the list had dropped it already.
    main.setEnabled(false);
    setEnabled(false);
    // Any answer other than Nu chooses the consolidated sheet.
    const bool consolidata = intreaba(QStringLiteral("Doriti vizualizarea fisei tehologice consolidate?"),
                                      QStringLiteral("Tip Fisa Tehnologica")) != CutieMesaj::Nu;
    // The month of the working date, not of today, picks the pRegie row.
    const int luna = ModulSubrutine::Sesiune().DataLucru.month();
    QString sql;
    QVariantList valori;
    if (!consolidata) {
        // One row for each line of the sheet, in Crt order. The outer joins keep lines without a
        // product, an operation or a labour entry. Types P and R pass unchanged; any other becomes
        // O when the operation's nru is 0, else M, also when no operation is found.
        sql = QStringLiteral(
            "SELECT pFT.Cod AS CodP, pFT.Denumire AS DenP, pFT.Intocmit AS Intocmit, pFT.Dep AS Depozit,"
            " pFT.Cantitate AS Cantitate,"
            " CASE WHEN pLFT.Tip IN ('P','R') THEN pLFT.Tip ELSE CASE WHEN pOFT.nru = 0 THEN 'O' ELSE 'M' END END AS Tip,"
            " pLFT.Faza AS Faza, pLFT.Cod AS Cod, pLFT.Denumire AS Denumire, pLFT.Cantitate AS Timp, pLFT.Pret AS Pret,"
            " pLFT.Cantitate * pLFT.Pret AS Valoare, (SELECT regie FROM pRegie WHERE T = ?), (SELECT luna FROM pRegie WHERE T = ?),"
            " CASE WHEN pLFT.Tip IN ('P','R') THEN CoduriProdus.[Unitate de Vanzare] ELSE '' END,"
            " Sal_AcordCod.Cod, Sal_AcordCod.Descriere, Sal_LiniiFT.Minu, Sal_LiniiFT.Faza, pLFT.Crt"
            " FROM pFT INNER JOIN pLFT ON pFT.Cod = pLFT.CodP LEFT OUTER JOIN CoduriProdus ON pLFT.Cod = CoduriProdus.[Cod Produs]"
            " LEFT OUTER JOIN pOFT ON pLFT.Cod = pOFT.Cod LEFT OUTER JOIN Sal_LiniiFT ON pLFT.IdL = Sal_LiniiFT.IdL"
            " LEFT OUTER JOIN Sal_AcordCod ON Sal_AcordCod.Cod = Sal_LiniiFT.Cod WHERE pFT.Cod = ? ORDER BY pLFT.Crt");
        // The order follows the question marks: the month for each of the two pRegie lookups, then
        // the code.
        valori = {luna, luna, cod};
    } else {
        // Its fifteen columns stand in the same order as the first fifteen of the plain sheet; the
        // labour columns and Crt are left out. Quantities are scaled to the sheet: CantS 2 at
        // PretS 3 for a Cantitate of 10 gives Timp 20 and Valoare 60.
        sql = QStringLiteral(
            "SELECT pFT.Cod AS CodP, pFT.Denumire AS DenP, '' AS Intocmit, '' AS Depozit, pFT.Cantitate AS Cantitate,"
            " CASE WHEN F.TipS IN ('P','R') THEN F.TipS ELSE 'O' END AS Tip, 0 AS Faza, F.CodS AS Cod,"
            " CASE WHEN F.TipS IN ('P','R') THEN CoduriProdus.[Denumire Produs] ELSE pOFT.Denumire END AS Denumire,"
            " F.CantS * pFT.Cantitate AS Timp, F.PretS AS Pret, F.CantS * pFT.Cantitate * F.PretS AS Valoare,"
            " (SELECT regie FROM pRegie WHERE T = ?), (SELECT luna FROM pRegie WHERE T = ?),"
            " CASE WHEN F.TipS IN ('P','R') THEN CoduriProdus.[Unitate de Vanzare] ELSE '' END"
            " FROM pFT INNER JOIN fisatdetaliat(?) F ON pFT.Cod = F.CodPF"
            " LEFT OUTER JOIN CoduriProdus ON F.CodS = CoduriProdus.[Cod Produs] LEFT OUTER JOIN pOFT ON F.CodS = pOFT.Cod"
            " WHERE pFT.Cod = ?");
        // The code is bound twice, once as the argument of fisatdetaliat and once in the WHERE
        // clause.
        valori = {luna, luna, cod, cod};
    }
    // Each step goes on after a failed one: a failed query is a sheet without rows.
    std::shared_ptr<platform::db::Recordset> rs;
    try {
        rs = main.Legatura().Execute(sql, valori);
    } catch (const platform::Eroare &) {
        rs.reset();
    }
    // A failed query, a closed recordset and an empty one all end in the same message. The null
    // test must come first, as the other two use rs.
    if (!rs || rs->State() != platform::db::adStateOpen || rs->Eof()) {
        // Everything is opened again before the message, so the early return leaves no window
        // disabled.
        setEnabled(true);
        frmAsteapta->hide();
        main.setEnabled(true);
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Acest document a fost sters!"), 16, 0,
                                         QStringLiteral("Inregistrare Stearsa"), 3000, 3000);
        return;
    }
    // Through the report registry, as every print: a component not registered prints nothing.
    try {
        // The extra true is added only for the consolidated sheet; the plain one is called with
        // three arguments.
        QVariantList argumente{false, QVariant::fromValue(rs), platform::os::programFolder()};
        if (consolidata)
            argumente << true;
        // A failure in the report is swallowed here, so the lines that enable the windows again
        // run in either case.
        platform::reports::ReportFactory::standard().createAndCall(QStringLiteral("RaportReteta"),
                                                                   QStringLiteral("AvizView"), argumente);
    } catch (const platform::Eroare &) {
    }
    frmAsteapta->hide();
    frmAsteapta->Refresh();
    // The reverse of the disabling order: the list must be enabled already when the main window
    // gives the focus back to its button.
    setEnabled(true);
    main.setEnabled(true);
}

// Completes the copy begun in IntroduceNou, which left the list loaded under the popup. The steps
// are those of a new product card, with CopiazaArticol filling it from the picked code in place of
// AdaugaProdus.
void aaGrid::CopieazaProdusExistent(const QString &strCodProdusExistent)
{
    Hide();
    auto &card = platform::forms::instance<StocuriDetaliu>();
    card.Load();
    card.setTag(QString());
    card.CopiazaArticol(strCodProdusExistent);
    Unload();
}

