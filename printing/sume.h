#pragma once
// The texts in which amounts travel to the report components, under the pinned regional
// settings ("," grouping, "." decimal sign).
#include <QString>

namespace printing {

// Delivery notes and local-currency invoices: rounded to whole lei, halves to even, then
// "##,##0" (1234.5 -> "1,234", 2.5 -> "2", 3.5 -> "4").
QString sumaIntreaga(double valoare);

// The currency invoice: rounded to two decimals (halves to even), then in lei "##,##" (0 and
// 0.4 give "", 1234.5 gives "1,235"), in the currency "##,##0.00" + " " + its code.
QString sumaFactura(double valoare, bool inValuta, const QString &moneda);

// "1 EUR = 3 ROL": the rate as the shortest decimal text, no grouping.
QString cursValutar(const QString &moneda, double curs);

// The series and the number of a document text "AB 000123": ("AB", 123). No blank: no series,
// the number read from the whole text. The series is compared trimmed.
struct SerieNumar {
    QString serie;
    double numar = 0;
};
SerieNumar separaSerie(const QString &document);

}  // namespace printing
