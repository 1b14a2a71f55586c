/*
 * Draws a product's technical sheet in two forms, plain or consolidated, chosen by the optional
 * fourth argument. That one choice decides the title, the columns, the page direction, where the
 * line number comes from and whether repeated rows are counted, so the branches on it must stay in
 * step. Rows are read at the cursor through helpers that accept a missing field, and the first row
 * also gives the header. Each counted value goes into one of three sums, from which the totals are
 * made.
 */
#include "platform/reports/raportreteta.h"

#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "platform/reports/componentadocument.h"
#include "platform/reports/randare.h"
#include "platform/reports/reportfactory.h"

#include <QSet>
#include <memory>

namespace platform::reports {

namespace {

// The consolidated set stops at position 15, so a position past the last field reads as empty text
// instead of reaching Fields with an index it doesn't have.
QString text(platform::db::Recordset &rs, int pozitie)
{
    if (pozitie > rs.Fields().Count())
        return {};
    return rs.Fields(pozitie - 1).Value().toString().trimmed();
}

// Missing, null and non-numeric fields all give 0, so such a value adds nothing to the sums and
// raises no error.
double numar(platform::db::Recordset &rs, int pozitie)
{
    if (pozitie > rs.Fields().Count())
        return 0;
    const QVariant v = rs.Fields(pozitie - 1).Value();
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok ? x : 0;
}

QString suma(double x) { return platform::os::formatVB(x, QStringLiteral("#,##0.00")); }
QString cantitate(double x) { return platform::os::formatVB(x, QStringLiteral("#,##0.000")); }

}  // namespace

QVariant RaportReteta::call(const QString &method, QVariantList &args)
{
    if (method.compare(QLatin1String("AvizView"), Qt::CaseInsensitive) != 0)
        throw Eroare(err::MetodaInexistenta,
                     QStringLiteral("Obiectul nu accepta aceasta proprietate sau metoda (%1.%2)").arg(className(), method),
                     className());
    // The third argument has to be counted in, but its value is not read here.
    if (args.size() < 3 || args.size() > 4)
        throw Eroare(err::NumarArgumenteGresit,
                     QStringLiteral("Numar gresit de argumente pentru %1.%2: %3").arg(className(), method).arg(args.size()),
                     className());
    const auto rs = args.at(1).value<std::shared_ptr<platform::db::Recordset>>();
    if (!rs)
        throw Eroare(err::TipNepotrivit, QStringLiteral("Tip nepotrivit pentru argumentele %1.%2").arg(className(), method),
                     className());
    const bool tipareste = args.at(0).toBool();
    // Only a real bool true selects the consolidated sheet; an Omitted{} or a number in that place
    // gives the plain one.
    const bool consolidata = args.size() == 4 && args.at(3).metaType() == QMetaType::fromType<bool>() && args.at(3).toBool();

    DocumentRaport doc;
    doc.titlu = consolidata ? QStringLiteral("Fisa tehnologica consolidata") : QStringLiteral("Fisa tehnologica");
    // Widths by what the columns hold; the plain sheet's thirteen columns take the page turned
    // landscape. Equal shares of a portrait page cut "Cantitate / Timp", "Faza Acord" and the names.
    doc.coloana(QStringLiteral("Crt"), 3, Qt::AlignRight);
    doc.coloana(QStringLiteral("Tip"), 3);
    doc.coloana(QStringLiteral("Faza"), 4, Qt::AlignRight);
    doc.coloana(QStringLiteral("Cod"), 6);
    doc.coloana(QStringLiteral("Denumire"), 14);
    doc.coloana(QStringLiteral("U.M."), 4);
    doc.coloana(QStringLiteral("Cantitate / Timp"), 11, Qt::AlignRight);
    doc.coloana(QStringLiteral("Pret"), 6, Qt::AlignRight);
    doc.coloana(QStringLiteral("Valoare"), 7, Qt::AlignRight);
    // These four columns pair with the four values added to each plain line further down; change
    // both together.
    if (!consolidata) {
        doc.peLatime = true;
        doc.coloana(QStringLiteral("Cod Acord"), 7);
        doc.coloana(QStringLiteral("Operatie"), 11);
        doc.coloana(QStringLiteral("Minute"), 6, Qt::AlignRight);
        doc.coloana(QStringLiteral("Faza Acord"), 7, Qt::AlignRight);
    }
    double materiale = 0, operatii = 0, reziduri = 0;
    if (rs->RecordCount() != 0) {
        rs->MoveFirst();
        doc.titlu += QStringLiteral(" ") + text(*rs, 1);
        doc.antet = {{QStringLiteral("Produs"), text(*rs, 1) + QStringLiteral(" - ") + text(*rs, 2)},
                     {QStringLiteral("Cantitate"), cantitate(numar(*rs, 5))},
                     {QStringLiteral("Intocmit"), text(*rs, 3)},
                     {QStringLiteral("Depozit"), text(*rs, 4)},
                     {QStringLiteral("Regie ") + text(*rs, 14), suma(numar(*rs, 13))}};
        QSet<QString> numarate;
        int rand = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++rand;
            const QString tip = text(*rs, 6);
            // The consolidated set has no position 20, so its rows are numbered here. The plain
            // sheet keeps the line number it is given, which repeats for each phase.
            const QString crt = consolidata ? QString::number(rand) : text(*rs, 20);
            const double valoare = numar(*rs, 12);
            // A line with several phases comes once per phase: its value counts once.
            if (consolidata || !numarate.contains(crt)) {
                numarate.insert(crt);
                // Kinds are compared exactly, upper case included; whatever is not P or R counts
                // as an operation.
                if (tip == QLatin1String("P"))
                    materiale += valoare;
                else if (tip == QLatin1String("R"))
                    reziduri += valoare;
                else
                    operatii += valoare;
            }
            QStringList linie{crt, tip, text(*rs, 7), text(*rs, 8), text(*rs, 9), text(*rs, 15),
                              cantitate(numar(*rs, 10)), pretText(numar(*rs, 11)), suma(valoare)};
            // Without a piece-work code the minutes and the phase stay blank, where suma would
            // print a zero.
            if (!consolidata)
                linie << text(*rs, 16) << text(*rs, 17) << (text(*rs, 16).isEmpty() ? QString() : suma(numar(*rs, 18)))
                      << (text(*rs, 16).isEmpty() ? QString() : text(*rs, 19));
            doc.linii.append(linie);
        }
        rs->MoveFirst();
    }
    // Residues are shown but left out of the final total: P 100, O 40, M 10 and R 5 give 150.
    doc.totaluri = {{QStringLiteral("Total Produse"), suma(materiale)},
                    {QStringLiteral("Cost Operatii"), suma(operatii)},
                    {QStringLiteral("Total Reziduri"), suma(reziduri)},
                    {QStringLiteral("Total"), suma(materiale + operatii)}};
    Randare::arata(doc, className(), tipareste, nullptr);
    return {};
}

void registerRaportReteta(ReportFactory &factory)
{
    factory.setCreator(QStringLiteral("RaportReteta"), [] { return std::make_unique<RaportReteta>(); });
}

void registerRaportReteta() { registerRaportReteta(ReportFactory::program()); }

}  // namespace platform::reports
