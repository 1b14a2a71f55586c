#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/vbruntime.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportdocumente.h"

namespace platform::reports {

QVariant RaportEliberareMateriale::call(const QString &method, QVariantList &args)
{
    verifica(method, QStringLiteral("Apel"), args, 2, 5);
    const auto rs = recordset(args, 1);
    // The caller hands the document's date; the rows carry it too, so it stands in the header
    // only when there is no row to read it from.
    const QString dataDocument = text(args, 2);
    const bool tipareste = flag(args, 3);
    const int clasa = intreg(args, 4, 3);

    DocumentRaport doc;
    doc.titlu = clasa == 4   ? QStringLiteral("BON DE TRANSFER")
                : clasa == 2 ? QStringLiteral("BON DE PRIMIRE")
                             : QStringLiteral("BON DE CONSUM");
    doc.coloana(QStringLiteral("Cod"), 9);
    doc.coloana(QStringLiteral("Denumire material"), 26);
    doc.coloana(QStringLiteral("U.M."), 5);
    doc.coloana(QStringLiteral("Debit"), 7);
    doc.coloana(QStringLiteral("Credit"), 7);
    doc.coloana(QStringLiteral("Cant. necesara"), 10, Qt::AlignRight);
    doc.coloana(QStringLiteral("Cant. eliberata"), 10, Qt::AlignRight);
    doc.coloana(QStringLiteral("Pret"), 10, Qt::AlignRight);
    doc.coloana(QStringLiteral("Valoare"), 11, Qt::AlignRight);

    double total = 0;
    pentruFiecareRand(rs.get(), [&](const CitireCamp &c) {
        if (doc.numar.isEmpty()) {
            doc.numar = c.text(2);
            if (!c.nul(3))
                doc.data = QStringLiteral("%1/%2/%3")
                               .arg(int(c.numar(3)), 2, 10, QLatin1Char('0'))
                               .arg(int(c.numar(4)), 2, 10, QLatin1Char('0'))
                               .arg(int(c.numar(5)));
            // The company heads the paper, apart from the two parties: on a receipt it is the
            // receiving side, and the party that hands over is the third party typed on the
            // document, not a depot.
            doc.unitatea = c.text(1);
            doc.emitent = {QStringLiteral("Predator"), {{QStringLiteral("Denumire"), c.text(7)}}};
            doc.primitor = {QStringLiteral("Primitor"), {{QStringLiteral("Denumire"), c.text(8)}}};
        }
        const double valoare = c.numar(16) * c.numar(17);
        total += valoare;
        doc.linii.append({c.text(13), c.text(10), c.text(14), c.text(11), c.text(12), numarText(c.numar(15), 2),
                          numarText(c.numar(16), 2), pretText(c.numar(17)), numarText(valoare, 2)});
    });
    doc.totaluri = {{QStringLiteral("Total valoare"), numarText(total, 2)}};
    if (doc.data.isEmpty())
        doc.data = dataDocument;
    // The day the paper came out, not the document's: a voucher dated tomorrow printed today
    // said it was printed tomorrow.
    doc.subsol.append(QStringLiteral("Tiparit la %1").arg(platform::os::today().toString(QStringLiteral("dd/MM/yyyy"))));
    doc.subsol.append(QStringLiteral("Predator: ____________        Primitor: ____________"));

    Randare::arata(doc, className(), tipareste, nullptr);
    return {};
}

}  // namespace platform::reports
