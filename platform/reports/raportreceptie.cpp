/*
 * Turns a goods receipt recordset into a printable document. The call checks the method name, the
 * argument count and the argument types before it touches the set, then fills the header from the
 * first row, adds one line per row while summing purchase and selling values, and hands the
 * finished document to Randare. The small helpers read the current row, so their result depends on
 * where the cursor stands. The set is shared with the caller, and after the lines the cursor goes
 * back to the first row.
 */
#include "platform/reports/raportreceptie.h"

#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "platform/reports/componentadocument.h"
#include "platform/reports/randare.h"
#include "platform/reports/reportfactory.h"

#include <QWidget>
#include <memory>

namespace platform::reports {

namespace {

// Positions count from 1, as in the report's field list, and Fields from 0: position 13 reads
// Fields(12).
QString text(platform::db::Recordset &rs, int pozitie) { return rs.Fields(pozitie - 1).Value().toString().trimmed(); }

// A null or unset field counts as 0 and never reaches the conversion in cdblVB.
double numar(platform::db::Recordset &rs, int pozitie)
{
    const QVariant v = rs.Fields(pozitie - 1).Value();
    return v.isValid() && !v.isNull() ? platform::os::cdblVB(v) : 0.0;
}

// A value that isn't a valid date is printed as its own text rather than lost; 5 March 2024 gives
// 05/03/2024.
QString data(platform::db::Recordset &rs, int pozitie)
{
    const QVariant v = rs.Fields(pozitie - 1).Value();
    const QDate d = v.toDate();
    return d.isValid() ? platform::os::formatDate(d, QStringLiteral("dd/mm/yyyy")) : v.toString();
}

QString suma(double x) { return platform::os::formatVB(x, QStringLiteral("#,##0.00")); }

}  // namespace

QVariant RaportReceptie::call(const QString &method, QVariantList &args)
{
    if (method.compare(QLatin1String("NrView"), Qt::CaseInsensitive) != 0)
        throw Eroare(err::MetodaInexistenta,
                     QStringLiteral("Obiectul nu accepta aceasta proprietate sau metoda (%1.%2)").arg(className(), method),
                     className());
    // The count is checked before args.at(1) and args.at(2), which must not be called with an
    // index out of range. The owner window has to be passed too, even as a null pointer.
    if (args.size() != 3)
        throw Eroare(err::NumarArgumenteGresit,
                     QStringLiteral("Numar gresit de argumente pentru %1.%2: %3 in loc de 3").arg(className(), method).arg(args.size()),
                     className());
    const auto rs = args.at(1).value<std::shared_ptr<platform::db::Recordset>>();
    // value<>() gives a null pointer both for another type and for an empty recordset pointer, so
    // !rs covers both. The flag must be a real bool: an integer 1 is refused.
    if (args.at(0).metaType() != QMetaType::fromType<bool>() || !rs)
        throw Eroare(err::TipNepotrivit, QStringLiteral("Tip nepotrivit pentru argumentele %1.%2").arg(className(), method),
                     className());
    const bool tipareste = args.at(0).toBool();
    QWidget *proprietar = args.at(2).value<QWidget *>();

    DocumentRaport doc;
    doc.titlu = QStringLiteral("Nota de intrare receptie");
    doc.coloana(QStringLiteral("Crt"), 4, Qt::AlignRight);
    doc.coloana(QStringLiteral("Cod Produs"), 8);
    doc.coloana(QStringLiteral("Denumire Produs"), 20);
    doc.coloana(QStringLiteral("U.M."), 5);
    doc.coloana(QStringLiteral("Cantitate"), 9, Qt::AlignRight);
    doc.coloana(QStringLiteral("Pret Achizitie"), 10, Qt::AlignRight);
    doc.coloana(QStringLiteral("Valoare"), 10, Qt::AlignRight);
    doc.coloana(QStringLiteral("Adaos %"), 7, Qt::AlignRight);
    doc.coloana(QStringLiteral("TVA %"), 6, Qt::AlignRight);
    doc.coloana(QStringLiteral("Pret Vanzare"), 10, Qt::AlignRight);
    doc.coloana(QStringLiteral("Valoare Vanzare"), 11, Qt::AlignRight);
    double totalAchizitie = 0, totalVanzare = 0;
    if (!(rs->Bof() && rs->Eof())) {
        rs->MoveFirst();
        doc.numar = text(*rs, 13);
        doc.data = data(*rs, 6);
        // The company receives the goods the supplier delivers.
        doc.emitent = {QStringLiteral("Furnizor"),
                       {{QStringLiteral("Denumire"), text(*rs, 7)}, {QStringLiteral("Cod fiscal"), text(*rs, 8)}}};
        doc.primitor = {QStringLiteral("Unitatea"),
                        {{QStringLiteral("Denumire"), text(*rs, 1)},
                         {QStringLiteral("Cod fiscal"), text(*rs, 2)},
                         {QStringLiteral("Nr. Reg. Com."), text(*rs, 3)},
                         {QStringLiteral("Banca"), text(*rs, 4)},
                         {QStringLiteral("Cont"), text(*rs, 5)}}};
        // The first label is itself data: position 9, the document kind, labels the number in
        // position 10.
        doc.antet = {{text(*rs, 9), text(*rs, 10)},
                     {QStringLiteral("Data Document"), data(*rs, 11)},
                     {QStringLiteral("Masina Transport"), text(*rs, 12)},
                     {QStringLiteral("Numar linii"), text(*rs, 24)}};
        for (; !rs->Eof(); rs->MoveNext()) {
            // The purchase value is read ready-made from position 23, while the selling value is
            // quantity times selling price. A single line with quantity 10, purchase value 100 and
            // selling price 12.5 gives a selling total of 125 and a mark-up of 25.
            const double cantitate = numar(*rs, 18), pretV = numar(*rs, 22), valoare = numar(*rs, 23);
            totalAchizitie += valoare;
            totalVanzare += cantitate * pretV;
            doc.linii.append({text(*rs, 14), text(*rs, 15), text(*rs, 16), text(*rs, 17),
                              platform::os::formatVB(cantitate, QStringLiteral("#,##0.00")), pretText(numar(*rs, 19)),
                              suma(valoare), suma(numar(*rs, 20)), suma(numar(*rs, 21)), pretText(pretV),
                              suma(cantitate * pretV)});
        }
        rs->MoveFirst();
    }
    doc.totaluri = {{QStringLiteral("Valoare achizitie"), suma(totalAchizitie)},
                    {QStringLiteral("Valoare vanzare"), suma(totalVanzare)},
                    {QStringLiteral("Adaos"), suma(totalVanzare - totalAchizitie)}};
    Randare::arata(doc, className(), tipareste, proprietar);
    return {};
}

void registerRaportReceptie(ReportFactory &factory)
{
    factory.setCreator(QStringLiteral("RaportReceptie"), [] { return std::make_unique<RaportReceptie>(); });
}

void registerRaportReceptie() { registerRaportReceptie(ReportFactory::program()); }

}  // namespace platform::reports
