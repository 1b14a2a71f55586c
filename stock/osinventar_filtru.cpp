// The stock-taking's depot, its date from the depot's validations, the product filter lists and
// the list of the depot's products with their book stock.
#include "stock/osinventar.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/progressbar.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/asteptareanulabila.h"
#include "shell/cautare.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "stock/stocscriptic.h"

using platform::controls::ListBox;

namespace stock {

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Stands at index 0 in all three filter lists. The code below recognises it by position, not by
// text, so real entries start at index 1.
const QString Tot = QStringLiteral("SELECTEAZA TOT");

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
ContextDocument &ctx() { return ModulSubrutine::Context(); }

// A validation date as read, a missing one as 1 January 1900 (before any fiscal year).
QDate dataValidare(const QVariant &v)
{
    // Only the first ten characters are parsed, so a time after the date does no harm: "2024-03-31
    // 00:00:00" gives 31 March 2024.
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d : QDate(1900, 1, 1);
}

}  // namespace

void OSInventar::cautaDepozit()
{
    // "/" is the user's wildcard; no other is added, so a plain text must match the whole name.
    const QString t = txtCod->text();
    // Blank text becomes "%", which matches every name; "Dep/" becomes "Dep%", which matches names
    // starting with "Dep".
    const QString tipar = t.trimmed().isEmpty() ? QStringLiteral("%") : QString(t).replace(u'/', u'%');
    shell::DeschideCautarea(QStringLiteral("SELECT Depozite.Depozit, Depozite.[Denumire Depozit] FROM Depozite "
                                           " WHERE Depozite.Custodie =  0 AND   Depozite.[Denumire Depozit] LIKE ?"
                                           " ORDER BY Depozite.Depozit"),
                            QStringLiteral("Depozite"), {tipar});
}

void OSInventar::aleDepozitul(const QStringList &c)
{
    // Set before ArataLst, whose query takes the depot from the session context; the save takes it
    // from document_.
    ctx().DepozitCurent = quint8(c.value(1).toInt());
    document_.depozit = ctx().DepozitCurent;
    // The save cuts the depot name out of this text after the first dash, so "3-Nord-Est" still
    // yields "Nord-Est". Keep the number first and the dash between them.
    txtCod->setText(c.value(1) + u'-' + c.value(2));
    ArataLst();
}

void OSInventar::ArataLst()
{
    const int an = ModulSubrutine::Sesiune().AnLucru;
    QDate data;
    try {
        auto rs = legatura().Execute(QStringLiteral("SELECT Clienti, Furnizori, Altele FROM Depozite WHERE Depozit = ?"),
                                     {int(ctx().DepozitCurent)});
        if (rs->Eof())
            return;
        // The earliest of the three dates decides, so a single missing one (read as 1900) is
        // enough to make this an opening stock-taking, even when the other two are recent.
        data = qMin(dataValidare(rs->Fields(0).Value()),
                    qMin(dataValidare(rs->Fields(1).Value()), dataValidare(rs->Fields(2).Value())));
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return;
    }
    // With working year 2024, an earliest date of 31/12/2023 or before gives 01/01/2024, while
    // 31/03/2024 gives 01/04/2024.
    if (data.year() < an) {
        arata(QStringLiteral("Nu aveti nici o perioada validata pentru depozitul ales !! ") + CRLF +
                  QStringLiteral(" Acest Inventar este considerat inventar de redeschidere."),
              16, QStringLiteral("Documente nevalidate"));
        data = QDate(an, 1, 1);
    } else {
        data = data.addDays(1);
    }
    // Checked after the day is added: a depot validated up to 31/12/2024 gives 01/01/2025, outside
    // working year 2024, and is refused before any date is stored.
    if (data.year() > an) {
        arata(QStringLiteral("Exercitiu incheiat!!"), 16, QStringLiteral("Documente validate"));
        txtCod->setText(QString());
        txtCod->setFocus();
        return;
    }
    DataInv->setCaption(data.toString(QStringLiteral("dd/MM/yyyy")));
    // Accepta builds the book stock at the session's date, while the save writes the one in
    // document_, so both must get the same value.
    ctx().DataDocCurent = data;
    ctx().DataPlatiiCurenta = data;
    document_.data = data;
    document_.dataPlatii = data;

    // While this is set, bifa returns at once, so checks made by code don't set off its rules or
    // reload the subgroups for each entry.
    inBifare_ = true;
    for (ListBox *l : {lstTipProdus, lstGrupa, lstSubgrupa}) {
        l->Clear();
        l->AddItem(Tot);
        l->setSelected(0, true);
    }
    try {
        for (auto rs = legatura().Execute(QStringLiteral("SELECT [Tip Produs] FROM TipuriProduse WHERE Fel IN (0,1,3,4,7) ORDER BY [Tip Produs]"));
             !rs->Eof(); rs->MoveNext())
            lstTipProdus->AddItem(rs->Fields(0).Value().toString());
        for (auto rs = legatura().Execute(QStringLiteral("SELECT [Grupa Produs] FROM GrupeProdus ORDER BY [Grupa Produs]")); !rs->Eof();
             rs->MoveNext())
            lstGrupa->AddItem(rs->Fields(0).Value().toString());
    } catch (const platform::Eroare &e) {
        // The guard has to be lifted on this exit too, or bifa would ignore every later check by
        // the user.
        inBifare_ = false;
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return;
    }
    // Index 0 is included. This has to come before incarcaSubgrupe, which reads the group checks
    // to choose its query.
    for (ListBox *l : {lstTipProdus, lstGrupa})
        for (int i = 0; i < l->ListCount(); ++i)
            l->setSelected(i, true);
    lstTipProdus->setListIndex(0);
    lstGrupa->setListIndex(0);
    incarcaSubgrupe();
    inBifare_ = false;
    frmFiltru->show();
    // The depot can't be changed while the filter is open, since the date just worked out belongs
    // to it.
    frmAntet->setEnabled(false);
    lstTipProdus->setFocus();
}

// Rebuilds the subgroup list from the checked groups and checks every entry it finds, so
// individual subgroup choices made earlier are lost.
void OSInventar::incarcaSubgrupe()
{
    // Both ArataLst and bifa call this with the guard already set. Putting back the old value,
    // rather than false, keeps the caller's guard in force.
    const bool guard = inBifare_;
    inBifare_ = true;
    lstSubgrupa->Clear();
    lstSubgrupa->AddItem(Tot);
    try {
        if (lstGrupa->ListCount() > 0 && lstGrupa->Selected(0)) {
            lstSubgrupa->setSelected(0, true);
            for (auto rs = legatura().Execute(QStringLiteral("SELECT [Subgrupa Produs] FROM Subgrupeprodus ORDER BY [Subgrupa Produs]")); !rs->Eof();
                 rs->MoveNext())
                lstSubgrupa->AddItem(rs->Fields(0).Value().toString());
        } else {
            // filtru reads index 0 as "no subgroup restriction", so it must stay unchecked here,
            // or the list would also take products of unchecked groups.
            lstSubgrupa->setSelected(0, false);
            for (int g = 1; g < lstGrupa->ListCount(); ++g) {
                if (!lstGrupa->Selected(g))
                    continue;
                for (auto rs = legatura().Execute(
                         QStringLiteral("SELECT [Subgrupa Produs] FROM Subgrupeprodus WHERE [Grupa Produs] = ? ORDER BY [Subgrupa Produs]"),
                         {lstGrupa->List(g)});
                     !rs->Eof(); rs->MoveNext())
                    lstSubgrupa->AddItem(rs->Fields(0).Value().toString());
            }
        }
    } catch (const platform::Eroare &e) {
        inBifare_ = guard;
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return;
    }
    // Starts at 1 because index 0 was already decided above by the state of the groups.
    for (int i = 1; i < lstSubgrupa->ListCount(); ++i)
        lstSubgrupa->setSelected(i, true);
    lstSubgrupa->setListIndex(0);
    inBifare_ = guard;
}

// The check rules: "SELECTEAZA TOT" checks every entry; unchecking an entry unchecks it;
// checking the last unchecked entry checks it again. The subgroups follow the checked groups,
// and their "SELECTEAZA TOT" holds only while every group is checked.
void OSInventar::bifa(ListBox *l, int i)
{
    if (inBifare_ || i < 0 || i >= l->ListCount())
        return;
    inBifare_ = true;
    const bool bifat = l->Selected(i);
    bool toateGrupele = true;
    for (int g = 0; g < lstGrupa->ListCount(); ++g)
        toateGrupele = toateGrupele && lstGrupa->Selected(g);
    // With some group unchecked, the list holds only part of the subgroups, so the user's check on
    // "SELECTEAZA TOT" is taken back.
    if (l == lstSubgrupa && i == 0 && bifat && !toateGrupele) {
        l->setSelected(0, false);
    } else if (i == 0) {
        // Unchecking "SELECTEAZA TOT" leaves the other entries as they are, so the user can then
        // remove a few of them.
        if (bifat) {
            for (int k = 1; k < l->ListCount(); ++k)
                l->setSelected(k, true);
            l->setListIndex(0);
        }
    } else if (!bifat) {
        l->setSelected(0, false);
    } else {
        bool toate = true;
        for (int k = 1; k < l->ListCount(); ++k)
            toate = toate && l->Selected(k);
        if (toate && (l != lstSubgrupa || toateGrupele))
            l->setSelected(0, true);
    }
    // Runs last, once the group checks are settled, and still under the guard.
    if (l == lstGrupa)
        incarcaSubgrupe();
    inBifare_ = false;
}

void OSInventar::focusLista(ListBox *lista)
{
    lista->setFocus();
    if (lista->ListCount() > 0)
        lista->setListIndex(0);
}

bool OSInventar::filtru(FiltruProduse &f)
{
    // A list's checked entries; with none checked and not "SELECTEAZA TOT" the text refuses.
    auto bifate = [this](ListBox *l, bool &toate, QStringList &alese, const QString &refuz) {
        toate = l->Selected(0);
        alese.clear();
        for (int i = 1; i < l->ListCount(); ++i)
            if (l->Selected(i))
                alese << l->List(i);
        // Names are collected even when index 0 is checked; an empty list is refused only when it
        // is not.
        if (toate || !alese.isEmpty())
            return true;
        // Accepta has already shown the wait frame, so it is taken down before the message
        // appears.
        arataAsteptarea(false);
        arata(refuz, 16, Caption(), 0, 0);
        focusLista(l);
        return false;
    };
    // The && stops at the first refusal, so the user gets one message and the focus stays on the
    // list it concerns.
    return bifate(lstTipProdus, f.toateTipurile, f.tipuri,
                  QStringLiteral("Trebuie sa alegeti cel putin un tip de produse !")) &&
           bifate(lstSubgrupa, f.toateSubgrupele, f.subgrupe,
                  QStringLiteral("Trebuie sa alegeti cel putin o subgrupa de produse !"));
}

void OSInventar::Accepta()
{
    // Only "SELECTEAZA TOT" is left when no group is checked or the checked ones have no
    // subgroups.
    if (lstSubgrupa->ListCount() <= 1) {
        arata(QStringLiteral("Trebuie sa alegeti cel putin o grupa de produse !"), 16, Caption(), 0, 0);
        lstGrupa->setFocus();
        return;
    }
    Bar->setValue(0);
    arataAsteptarea(true);
    FiltruProduse f;
    if (!filtru(f))
        return;
    QList<LinieStocScriptic> linii;
    try {
        StocScriptic stoc(legatura());
        // Counting first turns away a filter that matches no product before the long build starts.
        if (stoc.numaraProduse(f) == 0) {
            arataAsteptarea(false);
            arata(QStringLiteral("In selectia facuta nu exista coduri de produs !"), 16, Caption());
            focusLista(lstTipProdus);
            return;
        }
        const int an = ModulSubrutine::Sesiune().AnLucru;
        // The build shows its progress in Bar and stops on Escape or "Renunta".
        shell::AsteptareAnulabila asteptare(frmAsteapta, Bar);
        // The third argument is true when the date shown is 1 January of the working year, as it
        // is for an opening stock-taking.
        linii = stoc.listeaza(ctx().DepozitCurent, ctx().DataDocCurent,
                              DataInv->text() == QDate(an, 1, 1).toString(QStringLiteral("dd/MM/yyyy")), f,
                              [&asteptare](int facute, int total) { return asteptare.continua(facute, total); });
    } catch (const platform::Eroare &e) {
        // A stop by the user arrives as the same exception type as a database error, so it is told
        // apart here and shows no error.
        if (shell::AsteptareAnulabila::esteAnulare(e)) {
            arataAsteptarea(false);   // stopped by the user: the filter stays as it was
            return;
        }
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return;
    }
    if (linii.isEmpty()) {
        arataAsteptarea(false);
        arata(QStringLiteral("In selectia facuta nu exista coduri de produs! "), 16, Caption());
        focusLista(lstTipProdus);
        return;
    }
    Bar->setMin(0);
    Bar->setMax(linii.size() + 100);
    // Declared outside the block so that the bulk fill and the wait have both ended before the
    // result is acted on.
    bool oprita = false;
    {
        // The grid's fill is long too: stopped, it leaves no line and the filter as it was.
        shell::AsteptareAnulabila asteptare(frmAsteapta, Bar);
        // One layout and one totals event for the whole depot, not one per line.
        const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(LiniiInv);
        for (int i = 1; i <= linii.size(); ++i) {
            const LinieStocScriptic &l = linii.at(i - 1);
            // The book stock goes in twice, as book and as counted, so every difference starts at
            // 0 until the user corrects a count.
            LiniiInv->PuneLinie(l.cod, l.denumire, l.stoc, l.pret, l.stoc);
            Bar->setValue(Bar->Value() + 1);
            if ((i % PasAsteptare == 0 || i == linii.size()) && !asteptare.continua(Bar->Value(), Bar->Max())) {
                LiniiInv->Linii()->Goleste();
                oprita = true;
                break;
            }
        }
    }
    arataAsteptarea(false);
    if (oprita)
        return;
    LiniiInv->IncheieIncarcarea();
    frmFiltru->hide();
    LiniiInv->Activeaza(true);
    LiniiInv->Foc(3);
}

}  // namespace stock
