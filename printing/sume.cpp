/*
 * Turns amounts, rates and document numbers into the texts and values the prints use, rounding
 * before formatting so that the format never decides the rounding of a half.
 */
#include "printing/sume.h"

#include "platform/os/vbruntime.h"

namespace printing {

using platform::os::formatVB;
using platform::os::roundVB;

QString sumaIntreaga(double valoare) { return formatVB(roundVB(valoare, 0), QStringLiteral("##,##0")); }

QString sumaFactura(double valoare, bool inValuta, const QString &moneda)
{
    const double v = roundVB(valoare, 2);
    if (!inValuta)
        return formatVB(v, QStringLiteral("##,##"));
    return formatVB(v, QStringLiteral("##,##0.00")) + QStringLiteral(" ") + moneda;
}

QString cursValutar(const QString &moneda, double curs)
{
    return QStringLiteral("1 ") + moneda + QStringLiteral(" = ") + platform::os::cstrVB(curs) + QStringLiteral(" ROL");
}

SerieNumar separaSerie(const QString &document)
{
    // Only the first blank splits: "AB 000123" has it at 2, so the series is "AB" and the number
    // is read from "000123".
    const qsizetype blanc = document.indexOf(QLatin1Char(' '));
    SerieNumar r;
    if (blanc < 0) {
        r.numar = platform::os::valVB(document);
        return r;
    }
    r.serie = document.left(blanc).trimmed();
    r.numar = platform::os::valVB(document.mid(blanc + 1));
    return r;
}

}  // namespace printing
