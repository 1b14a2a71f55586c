// The note window's side of its line grid: the grid's messages and totals, the cost-centre
// dialog of a line and the rows it leaves, the account lookup, and the end of the lines.
#include "accounting/znoteconta.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "shell/dialogcentre.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniiinregistrari.h"
#include "platform/linegrids/randuricentre.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/modulsubrutine.h"

#include <cmath>

using platform::components::CutieMesaj;
using platform::linegrids::ColectieRanduri;

namespace {
// Answers the line grid's signals: it shows the grid's messages and totals, lets the user spread a
// line over cost centres, opens the account search and decides what follows when the lines end.
// The spread takes two steps: LiniiConta_ModificaLinii opens the dialog and keeps the line number
// in LiniaCentre, and LaMisto_FaUnload puts the returned rows back under that number.
// LiniiConta_SfarsitLinii later compares these rows with the line amounts before offering to save.
CutieMesaj &mesaj() { return ModulSubrutine::objMesaj(); }
}  // namespace

// One text is recognised by its exact wording and treated as a question; others are shown as plain
// warnings. Rewording it in the grid without changing it here would lose the cancel choice.
void zNoteConta::LiniiConta_CereMesaj(const QString &Text)
{
    if (Text == QLatin1String("Doriti anularea operatiei?")) {
        if (mesaj().Arata(Text, 32, CutieMesaj::DaNuImplicitNu, Caption(), 3000, 3000) == CutieMesaj::Da)
            PregatesteNotaNoua();
        else
            LiniiConta->Foc(0);
        return;
    }
    mesaj().Arata(Text, 48, 0, Caption(), 3000, 3000);
}

void zNoteConta::LiniiConta_Totaluri(double Credit, double Debit)
{
    lblCredit->setValoare(Credit);
    lblDEbit->setValoare(Debit);
    // The absolute value, so credit 100 with debit 120 shows 20, as does the reverse.
    lblDIferenta->setValoare(std::fabs(Credit - Debit));
}

void zNoteConta::LiniiConta_ModificaLinii(double Suma, int Crt)
{
    if (!RanduriCentre)
        return;
    // UrmeazaLiniile stands first so that it runs for negative amounts too; those never open the
    // dialog.
    if (platform::linegrids::UrmeazaLiniile(*RanduriCentre, Suma, Crt) || Suma < 0)
        return;
    using shell::DialogCentre;
    auto &fabrica = platform::components::ComponentFactory::instance();
    // Must be checked before the main window is disabled: with no dialog, nothing would enable it
    // again.
    if (!fabrica.has(QStringLiteral("DialogCentre")))
        return;
    aMdiAlba &main = aMdiAlba::instance();
    if (LaMisto)
        LaMisto->deleteLater();
    main.setEnabled(false);
    LaMisto = fabrica.create<DialogCentre>(QStringLiteral("DialogCentre"));
    // Kept because the closing signal brings only the rows, not the line they belong to.
    LiniaCentre = Crt;
    connect(LaMisto, &DialogCentre::FaUnload, this, &zNoteConta::LaMisto_FaUnload);
    const DateSesiune &s = ModulSubrutine::Sesiune();
    LaMisto->Deschide(main.Legatura(), platform::linegrids::RanduriLiniei(*RanduriCentre, Crt), Suma,
                      LiniiConta->DoarVizualizare(), s.IdUtilizator, s.IdSocietate);
}

void zNoteConta::LaMisto_FaUnload(std::shared_ptr<ColectieRanduri> LiniiCV)
{
    if (LaMisto)
        LaMisto->deleteLater();
    LaMisto = nullptr;
    aMdiAlba::instance().setEnabled(true);
    if (QWidget *w = ActiveControl())
        w->setFocus();
    // Form_Unload releases the collection, so it may be gone by the time the dialog closes.
    if (RanduriCentre)
        platform::linegrids::InlocuiesteRanduriLiniei(*RanduriCentre, LiniaCentre, LiniiCV);
}

void zNoteConta::LiniiConta_CautaCont(const QString &Conditie)
{
    if (shell::FereastraExternaDeschisa())
        return;
    // The grid's condition names a column of the chart of accounts; its pattern is bound.
    QString coloana, model;
    // A column name cannot be bound as a parameter, so it is placed in the statement's text, and a
    // condition that does not split into column and pattern starts no search.
    if (!platform::linegrids::GrilaLiniiInregistrari::DesparteConditia(Conditie, coloana, model))
        return;
    shell::DeschideCautarea(QStringLiteral("SELECT zConta_Plan.[Cont], zConta_Plan.[Titlu Cont] FROM zConta_Plan"
                                           " WHERE (zConta_Plan.%1 LIKE ? AND zConta_Plan.Inactiv = 0)"
                                           " GROUP BY zConta_Plan.[Cont], zConta_Plan.[Titlu Cont]"
                                           " ORDER BY zConta_Plan.[Cont]")
                                .arg(coloana),
                            QStringLiteral("Plan Conturi"), {model});
}

// If the grid does not take the focus, the header is opened again and its last field in use
// receives it, so the user is not left without an active control.
void zNoteConta::revinoLaLinii()
{
    LiniiConta->ReiaLiniile();
    if (LiniiConta->Foc(0))
        return;
    frmAntet->setEnabled(true);
    (!txtX->isHidden() ? static_cast<QWidget *>(txtX) : static_cast<QWidget *>(cmb))->setFocus();
}

void zNoteConta::LiniiConta_SfarsitLinii()
{
    const auto linii = LiniiConta->Linii();
    if (RanduriCentre && RanduriCentre->NumarElemente() > 0) {
        const double diferenta = platform::linegrids::DiferentaCentre(*RanduriCentre, [&linii](int crt) {
            // Lines count from 1. Cost-centre rows whose line no longer exists are compared with
            // an amount of 0.
            if (crt < 1 || crt > linii->NumarElemente())
                return 0.0;
            const auto *l = linii->Element(crt);
            // Takes whichever of the two amounts is filled in: Pret when it is not zero, otherwise
            // Cantitate.
            return l->Pret() != 0 ? l->Pret() : l->Cantitate();
        });
        // Whole lei, halves to the even number: a difference of 0.5 passes, 0.51 does not.
        if (std::fabs(std::nearbyint(std::fabs(diferenta))) >= 0.01) {
            mesaj().Arata(QStringLiteral("Repartizare pe centre incorecta !!"), 16, 0, QStringLiteral("Repartizare Incorecta"),
                          3000, 3000);
            revinoLaLinii();
            return;
        }
    }
    if (lblCredit->Valoare() != 0) {
        // The lines are suspended, not cleared; revinoLaLinii resumes them with ReiaLiniile.
        LiniiConta->SuspendaLiniile();
        frmTip->show();
        frmTip->raise();
        (*cmd)(2)->SetFocus();
        return;
    }
    // Reached when the credit total is zero. Any answer but yes leads back to the lines with the
    // entries kept.
    if (mesaj().Arata(QStringLiteral("Acesta nu este o inregistrare valida! \r\nDoriti iesirea fara salvare ? "), 32,
                      CutieMesaj::DaNuImplicitNu, QStringLiteral("Anulare "), 3000, 3000) == CutieMesaj::Da) {
        Inchide();
        return;
    }
    revinoLaLinii();
}
