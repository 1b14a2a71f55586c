/*
 * Builds an accounting note from one recordset and passes it to Randare. The currency and the
 * number of fields decide which columns exist, and each row is then assembled under the same
 * conditions, so the columns and the cells must be changed together. The total is added up in the
 * note's currency and converted to lei only at the end.
 */
#include "platform/reports/raportmonografie.h"

#include "platform/db/recordset.h"
#include "platform/os/vbruntime.h"
#include "platform/reports/randare.h"
#include "platform/reports/reportfactory.h"

namespace platform::reports {

QVariant RaportMonografie::call(const QString &method, QVariantList &args)
{
    verifica(method, QStringLiteral("Apel"), args, 3, 6);
    const auto rs = recordset(args, 0);
    const QString fel = text(args, 1).trimmed().toUpper();
    const bool tipareste = flag(args, 2);
    // A currency that is omitted and one that is blank after trimming both end up as ROL.
    QString valuta = text(args, 3, QStringLiteral("ROL")).trimmed();
    if (valuta.isEmpty())
        valuta = QStringLiteral("ROL");
    double curs = 1;
    // Without a usable rate the factor stays 1, so the lei amounts equal those in the currency.
    if (args.size() > 4 && !esteOmis(args.at(4)) && args.at(4).isValid() && !args.at(4).isNull())
        curs = platform::os::cdblVB(args.at(4));
    const bool storno = flag(args, 5, false);
    // Any of these three names, in any letter case, means the amounts are already in lei, so the
    // second amount column and the second total are left out.
    const bool inLei = valuta.compare(QLatin1String("ROL"), Qt::CaseInsensitive) == 0 ||
                       valuta.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0 ||
                       valuta.compare(QLatin1String("LEI"), Qt::CaseInsensitive) == 0;

    DocumentRaport doc;
    doc.titlu = fel == QLatin1String("INTRARE")  ? QStringLiteral("NOTA CONTABILA - INTRARE")
                : fel == QLatin1String("IESIRE") ? QStringLiteral("NOTA CONTABILA - IESIRE")
                                                 : QStringLiteral("NOTA CONTABILA");
    bool contrapartida = false;
    // The recordset is tested before its fields are counted, as it may be null. A seventh field
    // adds the counterpart column, and the explanation then narrows from 24 to 16 to make room.
    if (rs && rs->Fields().Count() >= 7)
        contrapartida = true;
    // A date is ten characters wide ("14-12-2026", "14/12/2026"): narrower, the printer's font cut it.
    doc.coloana(QStringLiteral("Data"), 10);
    doc.coloana(QStringLiteral("Document"), 12);
    doc.coloana(QStringLiteral("Explicatie"), contrapartida ? 16 : 24);
    if (contrapartida)
        doc.coloana(QStringLiteral("Explicatie contrapartida"), 14);
    doc.coloana(QStringLiteral("Debit"), 8);
    doc.coloana(QStringLiteral("Credit"), 8);
    doc.coloana(inLei ? QStringLiteral("Suma") : QStringLiteral("Suma ") + valuta, 11, Qt::AlignRight);
    if (!inLei)
        doc.coloana(QStringLiteral("Suma lei"), 11, Qt::AlignRight);

    const double semn = storno ? -1 : 1;
    double total = 0;
    pentruFiecareRand(rs.get(), [&](const CitireCamp &c) {
        // The number and date come from the first row that has a number; until one is found, each
        // row sets them again.
        if (doc.numar.isEmpty()) {
            doc.numar = c.text(2);
            doc.data = c.data(1);
        }
        // The sign is applied before the sum, so a reversal turns 150 into -150 in the row, in the
        // total and in the lei amounts.
        const double suma = semn * c.numar(6);
        total += suma;
        QStringList rand{c.data(1), c.text(2), c.text(3)};
        if (contrapartida)
            rand << c.text(7);
        rand << c.text(4) << c.text(5) << numarText(suma, 2);
        if (!inLei)
            rand << numarText(suma * curs, 2);
        doc.linii.append(rand);
    });
    doc.totaluri = {{QStringLiteral("Total"), numarText(total, 2)}};
    // The unrounded sum is converted, not the printed rows. Three rows of 10 at a rate of 4.9767
    // show 49.77 each, which makes 149.31, while the total comes from 149.301.
    if (!inLei)
        doc.totaluri.append({QStringLiteral("Total lei (curs %1)").arg(numarText(curs, 4)), numarText(total * curs, 2)});
    doc.subsol.append(QStringLiteral("Intocmit: ____________        Verificat: ____________"));
    Randare::arata(doc, className(), tipareste, nullptr);
    return {};
}

void registerRaportMonografie(ReportFactory &factory)
{
    factory.setCreator(QStringLiteral("RaportMonografie"), [] { return std::make_unique<RaportMonografie>(); });
}

void registerRaportMonografie() { registerRaportMonografie(ReportFactory::program()); }

}  // namespace platform::reports
