// The production screen's print: the sheet or note as the screen holds it, in a recordset
// built in memory, handed to RaportReteta or RaportBonFabricatie through the report registry.
// Each lookup that fails leaves its field empty and the print goes on; nothing is written.
#include "production/osproductie.h"

#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/textbox.h"
#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniireteta.h"
#include "platform/os/eroare.h"
#include "platform/os/program.h"
#include "platform/reports/reportfactory.h"
#include "production/productie_comun.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

namespace production {

namespace {

using namespace platform::db;

// The first column of the first row, or an invalid value when there is none or it failed.
QVariant primaValoare(const QString &sql, const QVariantList &valori)
{
    // A failed query ends like one without rows. An invalid QVariant is also null, so the isNull
    // tests on pRegie cover both cases, while the other lookups test isValid and leave the field
    // unset.
    try {
        auto rs = legatura().Execute(sql, valori);
        if (!rs->Eof())
            return rs->Fields(0).Value();
    } catch (const platform::Eroare &) {
    }
    return {};
}

// One column of the in-memory recordset: its name, its ADO type and its width, which is 0 for the
// numeric columns.
struct Camp {
    const char *nume;
    int tip;
    int marime;
};

std::shared_ptr<Recordset> setNou(std::initializer_list<Camp> campuri)
{
    // The recordset has no connection or statement behind it. Its columns are appended by hand,
    // which has to happen before Open; after that rows can be added.
    auto rs = std::make_shared<Recordset>();
    rs->setCursorLocation(adUseClient);
    rs->setLockType(adLockOptimistic);
    rs->setCursorType(adOpenDynamic);
    for (const Camp &c : campuri)
        rs->Fields().Append(QLatin1String(c.nume), c.tip, c.marime);
    rs->Open();
    return rs;
}

}  // namespace

// Builds one recordset for either mode and passes it to the report's AvizView. The screen and the
// main window stay disabled meanwhile, so the body has no early return: both the normal path and a
// platform::Eroare run on to the lines at the end that enable them again.
void OsProductie::PrinteazaDocumentul(bool tipareste)
{
    frmAsteapta->show();
    // The main window first: disabled, it keeps the screen's focused control and gives it the
    // focus back when enabled again, which it could not if the screen had dropped it already.
    if (aMdiAlba::exists())
        aMdiAlba::instance().setEnabled(false);
    setEnabled(false);
    try {
        const bool fisa = fisaTehnologica_;
        // The overhead row is chosen by month number. A sheet has no date of its own, so the
        // session's working date is used; a note dated 15 March reads T = 3.
        const int luna = fisa ? ModulSubrutine::Sesiune().DataLucru.month() : Data->Value().date().month();
        const QVariant regie = primaValoare(QStringLiteral("SELECT regie FROM pRegie WHERE T = ?"), {luna});
        const QVariant eticheta = primaValoare(QStringLiteral("SELECT luna FROM pRegie WHERE T = ?"), {luna});
        const double valoareRegie = regie.isNull() ? 0 : regie.toDouble();
        const QString textLuna = eticheta.isNull() ? QString() : eticheta.toString();
        std::shared_ptr<Recordset> rs;
        QString clasa;
        if (fisa) {
            clasa = QStringLiteral("RaportReteta");
            rs = setNou({{"CodP", adChar, 50}, {"DenP", adChar, 50}, {"Intocmit", adChar, 50}, {"Depozit", adChar, 65},
                         {"Cantitate", adDouble, 0}, {"Tip", adChar, 1}, {"Faza", adInteger, 0}, {"Cod", adChar, 50},
                         {"Denumire", adChar, 50}, {"Timp", adDouble, 0}, {"Pret", adDouble, 0}, {"Valoare", adDouble, 0},
                         {"Regie", adDouble, 0}, {"Luna", adChar, 20}, {"UM", adChar, 50}, {"CodOP", adChar, 50},
                         {"DenOP", adChar, 50}, {"Minute", adDouble, 0}, {"f", adDouble, 0}, {"CRT", adDouble, 0}});
            auto linii = LiniiFt->Linii();
            const int n = linii->NumarElemente();
            for (int i = 1; i <= n; ++i) {
                const auto *r = linii->Element(i);
                // A line is skipped only when both code and name are empty. This is wider than the
                // sheet's save, which leaves out every line without a code, so a line with just a
                // name is still printed.
                if (r->Cod().isEmpty() && r->Denumire().isEmpty())
                    continue;
                const QString tip = r->Text().toUpper();
                // Adds one report row for the current line. With a phase it also fills CodOP,
                // DenOP, Minute and f; with null those stay unset. The line's own values, such as
                // Timp and Valoare, are repeated in the row of each phase.
                auto rand = [&](const platform::linegrids::RandDocument *etapa) {
                    rs->AddNew();
                    // Texts are cut to the width declared for their column above, so a name of 60
                    // characters goes in as its first 50. A changed width has to be changed in
                    // both places.
                    rs->Fields(QStringLiteral("CodP")).setValue((*txt)(0)->text().left(50));
                    rs->Fields(QStringLiteral("DenP")).setValue((*txt)(1)->text().left(50));
                    rs->Fields(QStringLiteral("Intocmit")).setValue((*txt)(2)->text().left(50));
                    rs->Fields(QStringLiteral("Depozit")).setValue(cmb->Text().left(65));
                    rs->Fields(QStringLiteral("Cantitate")).setValue(txtX->Valoare());
                    // Materials and residues print their own letter. An operation is looked up in
                    // pOFT: nru = 0 gives "O", anything else, NULL included, gives "M", and an
                    // operation not found leaves Tip unset.
                    if (tip != QLatin1String("O"))
                        rs->Fields(QStringLiteral("Tip")).setValue(tip.left(1));
                    else if (const QVariant t = primaValoare(QStringLiteral("SELECT CASE WHEN nru = 0 THEN 'O' ELSE 'M' END"
                                                                            " FROM pOFT WHERE Cod = ?"), {r->Cod()});
                             t.isValid())
                        rs->Fields(QStringLiteral("Tip")).setValue(t);
                    // The phase number is kept as a double in Accize, and it is rounded because a
                    // plain cast would cut 2.9999 down to 2.
                    rs->Fields(QStringLiteral("Faza")).setValue(int(std::lround(r->Accize())));
                    rs->Fields(QStringLiteral("Cod")).setValue(r->Cod().left(50));
                    rs->Fields(QStringLiteral("Denumire")).setValue(r->Denumire().left(50));
                    rs->Fields(QStringLiteral("Timp")).setValue(r->Cantitate());
                    rs->Fields(QStringLiteral("Pret")).setValue(r->Pret());
                    rs->Fields(QStringLiteral("Valoare")).setValue(r->Valoare());
                    rs->Fields(QStringLiteral("Regie")).setValue(valoareRegie);
                    rs->Fields(QStringLiteral("Luna")).setValue(textLuna.left(20));
                    if (tip == QLatin1String("O"))
                        rs->Fields(QStringLiteral("UM")).setValue(QString());
                    else if (const QVariant um = primaValoare(QStringLiteral("SELECT [Unitate de Vanzare] FROM CoduriProdus"
                                                                             " WHERE [Cod Produs] = ?"), {r->Cod()});
                             um.isValid())
                        rs->Fields(QStringLiteral("UM")).setValue(um.toString().left(50));
                    if (etapa) {
                        rs->Fields(QStringLiteral("CodOP")).setValue(etapa->Cod().left(50));
                        // A phase whose description is NULL gets a single space, while a code
                        // missing from the table leaves DenOP unset.
                        const QVariant d = primaValoare(QStringLiteral("SELECT coalesce(Descriere, ' ') FROM Sal_AcordCod"
                                                                       " WHERE Cod = ?"), {etapa->Cod()});
                        if (d.isValid())
                            rs->Fields(QStringLiteral("DenOP")).setValue(d.toString().left(50));
                        rs->Fields(QStringLiteral("Minute")).setValue(etapa->Accize());
                        rs->Fields(QStringLiteral("f")).setValue(etapa->pretNeconvertit());
                    }
                    rs->Fields(QStringLiteral("CRT")).setValue(double(r->Crt()));
                    rs->Update();
                };
                bool cuEtape = false;
                for (int k = 1; LiniiEtape && k <= LiniiEtape->NumarElemente(); ++k) {
                    const auto *e = LiniiEtape->Element(k);
                    if (e->Tva() == double(r->Crt()) && e->Denumire() == r->Cod()) {
                        cuEtape = true;
                        rand(e);
                    }
                }
                if (!cuEtape)
                    rand(nullptr);
            }
        } else {
            clasa = QStringLiteral("RaportBonFabricatie");
            // The rows below are filled by position, so the values must follow the order of this
            // list exactly: a column added or moved here needs the same change in valori.
            rs = setNou({{"NrDoc", adChar, 28}, {"Data", adChar, 10}, {"Comanda", adChar, 50}, {"CodP", adChar, 50},
                         {"DenP", adChar, 50}, {"Intocmit", adChar, 50}, {"Depozit", adChar, 65}, {"Cantitate", adDouble, 0},
                         {"Tip", adChar, 1}, {"Cod", adChar, 50}, {"Denumire", adChar, 50}, {"TimpFT", adDouble, 0},
                         {"PretFT", adDouble, 0}, {"ValoareFT", adDouble, 0}, {"TimpNP", adDouble, 0},
                         {"PretNP", adDouble, 0}, {"ValoareNP", adDouble, 0}, {"Regie", adDouble, 0}, {"Luna", adChar, 20}});
            auto linii = LiniiNp->Linii();
            const int n = linii->NumarElemente();
            for (int i = 1; i <= n; ++i) {
                const auto *r = linii->Element(i);
                // Discount and Accize are the line's Scriptic and PretScriptic, printed as TimpFT
                // and PretFT beside the note's own quantity and price. With 2 and 3 in them
                // ValoareFT is 6, whatever the actual quantity is.
                const QVariantList valori = {
                    document_.cheie.left(28),
                    Data->Value().date().toString(QStringLiteral("dd/MM/yyyy")),
                    (*txt)(3)->text().left(50), (*txt)(0)->text().left(50), (*txt)(1)->text().left(50),
                    (*txt)(2)->text().left(50), cmb->Text().left(65), txtX->Valoare(), r->Text().left(1),
                    r->Cod().left(50), r->Denumire().left(50), r->Discount(), r->Accize(), r->Accize() * r->Discount(),
                    r->Cantitate(), r->Pret(), r->Cantitate() * r->Pret(), valoareRegie, textLuna.left(20)};
                rs->AddNew();
                for (int k = 0; k < valori.size(); ++k)
                    rs->Fields(k).setValue(valori.at(k));
                rs->Update();
            }
        }
        // The order is what AvizView receives: print or preview, the rows, the program folder. The
        // shared pointer inside the QVariant keeps the recordset alive for as long as the argument
        // is held.
        QVariantList argumente{tipareste, QVariant::fromValue(rs), platform::os::programFolder()};
        platform::reports::ReportFactory::standard().createAndCall(clasa, QStringLiteral("AvizView"), argumente);
    } catch (const platform::Eroare &) {
        // Nothing printed; the screen is given back as it was.
    }
    // The screen is enabled before the main window, so that when the main window comes back and
    // returns the focus, the control that had it can accept it.
    setEnabled(true);
    frmAsteapta->hide();
    if (aMdiAlba::exists())
        aMdiAlba::instance().setEnabled(true);
}

}  // namespace production
