// The asset's row: read into the fields (with the history behind it), checked before a save,
// stored new with its whole plan, or changed in its descriptive fields and accounts.
#include "fixedassets/mf.h"

#include "fixedassets/planamortizare.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/asteptareanulabila.h"
#include "shell/modulsubrutine.h"

#include <optional>

using platform::controls::DatePicker;
namespace Mod = masterdata::Mod;

// Fills the card from the row under the list's current key. Once the row is found, order matters:
// the code box and the closed month must be set before IncarcaIstoric, because citestePlanul and
// citesteReziduala read them from the card, not from the argument. Returns false if the row is
// gone, before any field is locked or changed.
bool MF::citesteInregistrarea()
{
    ArataPagina(0);
    const QString codLista = cheieRand().toString();
    auto rs = aMdiAlba::instance().Legatura().Execute(
        QStringLiteral("SELECT Cod, NrInventar, Descriere, TipMf, Grupa, Ani, Functionare, DAtaInt, DataA, VA, VI,"
                       " Invoice, Furnizor, TipAmo, Stare, Sectie, LastClose, ContA, ContAm, ContC, ContR"
                       " FROM mf_Coduri WHERE Cod = ?"),
        {codLista});
    if (rs->Eof()) {
        mesaj(QStringLiteral("Codul %1 a fost deja sters").arg(codLista), 48, 0, QStringLiteral("Inregistrare Stearsa"));
        return false;
    }
    // Columns are read by their position in the SELECT, from 0 for Cod to 20 for ContR, so a
    // column added in the middle shifts every index below.
    auto v = [&](int i) { return rs->Fields(i).Value(); };
    for (int i : {5, 6, 9, 10})
        if (v(i).isNull())
            throw platform::Eroare(platform::err::UtilizareNull, QStringLiteral("Invalid use of Null"));
    // The code, type, method, dates and amounts are locked because the stored plan was computed
    // from them or is keyed by them, and salveazaModificat does not write them.
    txtCodProdus->setLocked(true);
    (*cmb)(0)->setLocked(true);
    (*cmb)(1)->setLocked(true);
    (*Data)(0)->setEnabled(false);
    (*Data)(1)->setEnabled(false);
    for (auto *s : txtX->elements())
        s->setBlocat(true);

    txtCodProdus->setText(v(0).toString());
    (*txt)(1)->setText(v(1).toString());
    (*txt)(0)->setText(v(2).toString());
    (*cmb)(0)->setListIndex(v(3).toString() == QLatin1String("Obiect De Inventar") ? 1 : 0);
    schimbaTipul();
    (*txt)(4)->setText(v(4).toString());
    (*txtX)(2)->setValoare(v(5).toDouble());
    (*txtX)(3)->setValoare(v(6).toDouble());
    // A null or unreadable date gives an invalid QDate, which puneData skips, leaving the picker
    // as it was.
    const QDate dataInt = QDate::fromString(v(7).toString(), Qt::ISODate);
    const QDate dataA = QDate::fromString(v(8).toString(), Qt::ISODate);
    // The pickers keep their bounds; a stored date outside them shows at the bound.
    auto puneData = [](DatePicker *d, const QDate &data) {
        if (!data.isValid())
            return;
        // A bound that is not set is ignored. With a minimum of 2000-01-01, a stored 1998-05-10
        // shows as 2000-01-01; the row keeps its own date, since a change does not write dates.
        d->setValue(data < d->MinDate() && d->MinDate().isValid() ? d->MinDate()
                    : (d->MaxDate().isValid() && data > d->MaxDate() ? d->MaxDate() : data));
    };
    puneData((*Data)(1), dataInt);
    puneData((*Data)(0), dataA);
    (*txtX)(0)->setValoare(v(9).toDouble());
    (*txtX)(1)->setValoare(v(10).toDouble());
    (*txt)(2)->setText(v(11).toString());
    (*txt)(3)->setText(v(12).toString());
    // A method missing from the list shows as the first entry. The state list, by contrast, is
    // rebuilt from the stored text, so it cannot miss.
    const int metoda = (*cmb)(1)->findText(v(13).toString());
    (*cmb)(1)->setListIndex(metoda < 0 ? 0 : metoda);
    (*cmb)(2)->Clear();
    (*cmb)(2)->AddItem(v(14).toString());
    (*cmb)(2)->setListIndex(0);
    (*txt)(9)->setText(v(15).toString());
    (*txt)(5)->setText(v(17).toString());
    (*txt)(6)->setText(obiectInventar() ? v(19).toString() : v(18).toString());
    (*txt)(7)->setText(v(19).toString());
    (*txt)(8)->setText(v(20).toString());

    auto &context = ModulSubrutine::Context();
    // The first ten characters drop any time part: "2023-05-31 00:00:00" gives 2023-05-31.
    const QDate inchisa = QDate::fromString(v(16).toString().left(10), Qt::ISODate);
    // With no closed month, the last day before the working year stands in. For working year 2024
    // that is 2023-12-31, so DataDeschisa accepts history rows from January 2024 on.
    if (v(16).isNull() || !inchisa.isValid()) {
        lblLuna->setCaption(QString());
        context.DataPlatiiCurenta = QDate(ModulSubrutine::Sesiune().AnLucru - 1, 12, 31);
    } else {
        lblLuna->setCaption(NumeLuna(inchisa.month()));
        context.DataPlatiiCurenta = inchisa;
    }
    // DataDeschisa and citesteReziduala compare against this copy, so it has to follow the row
    // being shown.
    document_.dataPlatii = context.DataPlatiiCurenta;
    // valideaza refuses boxes 4 to 9 while their changed flag is set, so a freshly read card must
    // start with the flags cleared.
    for (int i = 0; i <= 9; ++i)
        (*txt)(i)->setDataChanged(false);
    IncarcaIstoric(v(0).toString());
    // Only an asset still being depreciated can be moved to "Casat"; in any other state the list
    // offers just the stored one.
    if ((*cmb)(2)->Text() == QLatin1String("In curs de amortizare"))
        (*cmb)(2)->AddItem(QStringLiteral("Casat"));
    return true;
}

// ---- validation and saving ---------------------------------------------------------------------

bool MF::valideaza()
{
    // Checks run in order and stop at the first refusal. The code is tested only for a new asset,
    // as a stored one has its code locked.
    if (ModFisa == Mod::Nou && txtCodProdus->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Codul  este obligatoriu!!"), txtCodProdus);
    if ((*txt)(0)->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Descrierea  este obligatorie !"), (*txt)(0));
    const double ani = (*txtX)(2)->Valoare(), uzura = (*txtX)(3)->Valoare();
    if (ani <= 0)
        return refuza(QStringLiteral("Introduceti o valoare corecta!"), (*txtX)(2));
    // A usage of zero passes. Otherwise the life must be strictly longer: 5 against 5 is refused,
    // 5 against 4 passes.
    if (uzura != 0 && ani <= uzura)
        return refuza(QStringLiteral("Introduceti o valoare corecta!"), (*txtX)(3));
    // A new plan only for a life its method's yearly loops fit, and whose months the calendar
    // holds (a change never replans).
    if (ModFisa == Mod::Nou && (!fixedassets::DurataPotrivita((*cmb)(1)->ListIndex(), ani, uzura) ||
                                !fixedassets::PlanInCalendar((*cmb)(1)->ListIndex(), ani, uzura,
                                                             (*Data)(1)->Value().date())))
        return refuza(QStringLiteral("Introduceti o valoare corecta!"), (*txtX)(2));
    // The flag is tested, not the text, so a box still marked as changed is refused whatever it
    // holds. The accounts and the location follow the same rule.
    if ((*txt)(4)->DataChanged())
        return refuza(QStringLiteral("Introduceti o grupa valaida !"), (*txt)(4));
    for (int i = 5; i <= 8; ++i)
        if ((*txt)(i)->DataChanged())
            return refuza(QStringLiteral("Introduceti un cont valid!"), (*txt)(i));
    if ((*txt)(9)->DataChanged())
        return refuza(QStringLiteral("Introduceti o locatie valida!"), (*txt)(9));
    // Equal dates pass; only an acquisition later than the entry into service is refused.
    if ((*Data)(0)->Value().date() > (*Data)(1)->Value().date())
        return refuza(QStringLiteral("Data achizitiei mai mica ca data intrarii in functiune !"), (*Data)(0));
    return true;
}

// Stores the row and its plan in one transaction, so a failed or stopped plan does not leave an
// asset without its months.
bool MF::salveazaNou()
{
    // The same trimmed code goes to the row and to the plan, which keeps the two matched.
    const QString cod = txtCodProdus->Text().trimmed();
    const bool oi = obiectInventar();
    const QDate dataInt = (*Data)(1)->Value().date();
    // Declared outside the transaction because its last date is needed afterwards.
    std::vector<fixedassets::RandPlan> plan;
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        l.Execute(QStringLiteral("INSERT INTO mf_Coduri (Cod, NrInventar, Descriere, TipMF, Grupa, Ani, DataInt, DataA,"
                                 " VA, VI, Invoice, Furnizor, TipAmo, Stare, Sectie, ContA, ContAm, ContC, ContR, Functionare)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {cod, (*txt)(1)->Text().trimmed(), (*txt)(0)->Text(), (*cmb)(0)->Text(), (*txt)(4)->Text(),
                   (*txtX)(2)->Valoare(), dataInt.toString(Qt::ISODate),
                   (*Data)(0)->Value().date().toString(Qt::ISODate), (*txtX)(0)->Valoare(),
                   (*txtX)(1)->Valoare(), (*txt)(2)->Text(), (*txt)(3)->Text(), (*cmb)(1)->Text(), (*cmb)(2)->Text(),
                   (*txt)(9)->Text(), (*txt)(5)->Text(), oi ? (*txt)(5)->Text() : (*txt)(6)->Text(),
                   oi ? (*txt)(6)->Text() : (*txt)(7)->Text(), oi ? (*txt)(6)->Text() : (*txt)(8)->Text(),
                   (*txtX)(3)->Valoare()});
        // The plan starts from the amount stored as VI, not VA, and from the date of entry into
        // service.
        plan = fixedassets::CalculeazaPlan((*cmb)(1)->ListIndex(), (*txtX)(1)->Valoare(), (*txtX)(2)->Valoare(),
                                           (*txtX)(3)->Valoare(), dataInt);
        // A long plan counts its rows in the wait frame and stops on Escape or "Renunta".
        shell::AsteptareAnulabila asteptare(frmAsteapta, nullptr, frmAsteapta->findChild<platform::controls::Label *>());
        fixedassets::ScriePlan(l, cod, plan, [&asteptare](int scrise, int total) { return asteptare.continua(scrise, total); });
    });
    // A stop by the user arrives as an error too, told apart only by its text. This test must come
    // before the general one, or the user's own stop would be reported as a failed save.
    if (eroare && *eroare == shell::AsteptareAnulabila::Anulare().Descriere) {
        txtCodProdus->SetFocus();   // stopped by the user: nothing written, nothing to say
        return false;
    }
    if (eroare) {
        mesaj(QStringLiteral("Au aparut erori la salvare !!") + *eroare, 16, 0, titlu());
        txtCodProdus->SetFocus();
        return false;
    }
    // The running plan date stays on the last month written.
    document_.data = plan.empty() ? dataInt : plan.back().Data;
    // The context gets the same date as the card: a plan ending on 2028-12-31 leaves both there,
    // an empty plan leaves both on the entry into service.
    ModulSubrutine::Context().DataDocCurent = document_.data;
    return true;
}

bool MF::salveazaModificat()
{
    // An inventory object uses two account boxes: box 5 goes to ContA and ContAm, box 6 to ContC
    // and ContR. Other assets store boxes 5 to 8 in order. salveazaNou and citesteInregistrarea
    // rely on the same mapping, so all three must change together.
    const bool oi = obiectInventar();
    // A row deleted meanwhile on another computer is said; the typed values stay.
    const bool scris = scrieModificarea(
        [&](platform::db::Legatura &l, long &randuri) {
            // The row count goes back through randuri, since an UPDATE that matches no row is not
            // an error in itself.
            l.Execute(QStringLiteral("UPDATE mf_Coduri SET NrInventar = ?, Descriere = ?, Invoice = ?, Furnizor = ?,"
                                     " Stare = ?, Sectie = ?, ContA = ?, ContAm = ?, ContC = ?, ContR = ? WHERE Cod = ?"),
                      {(*txt)(1)->Text().trimmed(), (*txt)(0)->Text(), (*txt)(2)->Text(), (*txt)(3)->Text(),
                       (*cmb)(2)->Text(), (*txt)(9)->Text(), (*txt)(5)->Text(),
                       oi ? (*txt)(5)->Text() : (*txt)(6)->Text(), oi ? (*txt)(6)->Text() : (*txt)(7)->Text(),
                       oi ? (*txt)(6)->Text() : (*txt)(8)->Text(), txtCodProdus->Text()},
                      &randuri);
        },
        (*txt)(0), QStringLiteral("Codul %1 a fost deja sters").arg(txtCodProdus->Text()));
    if (scris)
        ArataPagina(0);
    return scris;
}
