// The stock-taking's print and preview, built from the screen as the user left it.
#include "stock/osinventar.h"

#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/progressbar.h"
#include "platform/controls/textbox.h"
#include "platform/db/adoconstants.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/recordsetmemorie.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/os/eroare.h"
#include "platform/reports/reportfactory.h"
#include "shell/amdialba.h"
#include "shell/asteptareanulabila.h"
#include "shell/modulsubrutine.h"

#include <optional>

namespace stock {

namespace {

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

}  // namespace

// Runs the same build as a real print with the flag off. The result is dropped, so a preview
// stopped by the user and one that was shown look alike to the caller.
void OSInventar::Vizualizeaza() { PrinteazaInventarul(false); }

// Fills an in-memory recordset from the grid and hands it to the report. False comes back only
// when the user stopped the wait. A report that is not registered, or one that fails with
// platform::Eroare, still gives true.
bool OSInventar::PrinteazaInventarul(bool tipareste)
{
    aMdiAlba::instance().setEnabled(false);
    arataAsteptarea(true);
    // A step that fails is skipped: the print goes on with what it has.
    QString unitatea;
    try {
        auto soc = legatura().Execute(QStringLiteral("SELECT DenumireS FROM AdmTessel.Societati WHERE ID = ?"),
                                      {ModulSubrutine::Sesiune().IdSocietate});
        if (!soc->Eof())
            unitatea = soc->Fields(0).Value().toString();
    } catch (const platform::Eroare &) {
    }
    using namespace platform::db;
    // The values are written by position further down, so the fourteen columns must keep the order
    // of `valori`.
    auto rs = recordsetInMemorie({{"Unitatea", adChar, 100},   {"DataDocument", adChar, 10}, {"DenDepozit", adChar, 50},
                                  {"DenProdus", adChar, 50},   {"CodProdus", adChar, 15},    {"UM", adChar, 15},
                                  {"StocFaptic", adDouble, 0}, {"StocScriptic", adDouble, 0}, {"DifPlus", adDouble, 0},
                                  {"DifMinus", adDouble, 0},   {"Pret", adDouble, 0},        {"Comisia", adChar, 100},
                                  {"Gestionar", adChar, 50},   {"Contabilitate", adChar, 100}});
    auto linii = LiniiInv->Linii();
    const int n = linii->NumarElemente();
    // One unit read per line: a depot's whole list shows how far it got, and Escape or
    // "Renunta" stops it before anything is printed.
    Bar->setMin(0);
    Bar->setValue(0);
    Bar->setMax(n);
    // Held in an optional so that the wait can be ended before the function returns, on a stop as
    // well as before the report opens.
    std::optional<shell::AsteptareAnulabila> asteptare(std::in_place, frmAsteapta, Bar);
    for (int i = 1; i <= n; ++i) {
        // The wait is asked every PasAsteptare lines and once more on the last one, so a short
        // list can be stopped too. With no lines the loop is skipped and the report gets an empty
        // recordset.
        if ((i % PasAsteptare == 0 || i == n) && !asteptare->continua(i, n)) {
            asteptare.reset();
            aMdiAlba::instance().setEnabled(true);
            arataAsteptarea(false);
            return false;
        }
        const auto *r = linii->Element(i);
        // Lines carrying free text are not products and stay out of the list.
        if (!r->Text().isEmpty())
            continue;
        try {
            rs->AddNew();
            // Counted stock less book stock: here Pret() holds the counted quantity, Cantitate()
            // the book one and Accize() the price. Counted 12 against 10 gives DifPlus 2 and
            // DifMinus 0; 7 against 10 gives DifPlus 0 and DifMinus -3, sign kept.
            const double d = r->Pret() - r->Cantitate();
            QString um;
            try {
                // This read has its own try, so a failed lookup leaves the unit empty and the line
                // is still listed.
                auto p = legatura().Execute(
                    QStringLiteral("SELECT [Unitate De Vanzare] FROM CoduriProdus WHERE [Cod Produs] = ?"), {r->CodProdus()});
                if (!p->Eof())
                    um = p->Fields(0).Value().toString();
            } catch (const platform::Eroare &) {
            }
            const QVariantList valori{unitatea, DataInv->text(), txtCod->text(), r->DenumireProdus(), r->CodProdus(), um,
                                      r->Pret(), r->Cantitate(), d > 0 ? d : 0.0, d > 0 ? 0.0 : d, r->Accize(),
                                      (*txt)(2)->text(), (*txt)(0)->text(), (*txt)(1)->text()};
            for (int k = 0; k < valori.size(); ++k)
                rs->Fields(k).setValue(valori.at(k));
            rs->Update();
        } catch (const platform::Eroare &) {
        }
    }
    asteptare.reset();   // the report's own preview takes the keys from here
    try {
        auto &rapoarte = platform::reports::ReportFactory::standard();
        if (rapoarte.has(QStringLiteral("RaportNumaratoare"))) {
            QVariantList args{QVariant::fromValue(rs), QStringLiteral("Plin"), QVariant(tipareste)};
            rapoarte.createAndCall(QStringLiteral("RaportNumaratoare"), QStringLiteral("Apel"), args);
        }
    } catch (const platform::Eroare &) {
    }
    aMdiAlba::instance().setEnabled(true);
    arataAsteptarea(false);
    return true;
}

}  // namespace stock
