/*
 * Turns an invoice's recordsets into one DocumentRaport and hands it to Randare for preview or
 * print. The header recordset supplies the parties, dates and totals, the lines recordset the
 * table, and an optional receipt recordset two footer lines. The header has to be read before the
 * title is finished, since the header row can itself mark the invoice as a return. The totals are
 * printed as handed over; nothing here adds up the lines.
 */
#include "platform/db/recordset.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportdocumente.h"

namespace platform::reports {

QVariant RaportDocumentFiscal::call(const QString &method, QVariantList &args)
{
    verifica(method, QStringLiteral("AvizView"), args, 7, 9);
    const bool tipareste = flag(args, 0);
    const auto antet = recordset(args, 1);
    const auto linii = recordset(args, 2);
    const bool retur = flag(args, 3);
    const bool a4 = flag(args, 4, true);
    const int copii = intreg(args, 5, 1);
    // A receipt left off the end of the list and one passed as an omitted argument both give a
    // null pointer, so the length is tested before the element is touched.
    const auto chitanta = args.size() > 7 && !esteOmis(args.at(7)) ? recordset(args, 7) : nullptr;
    const bool ambalaje = flag(args, 8, false);

    DocumentRaport doc;
    doc.titlu = QStringLiteral("FACTURA FISCALA");
    doc.a5 = !a4;
    doc.copii = copii < 1 ? 1 : copii;
    doc.coloana(QStringLiteral("Nr."), 4, Qt::AlignRight);
    doc.coloana(QStringLiteral("Cod"), 8);
    doc.coloana(QStringLiteral("Denumirea produselor sau a serviciilor"), 26);
    doc.coloana(QStringLiteral("U.M."), 5);
    doc.coloana(QStringLiteral("Cantitate"), 9, Qt::AlignRight);
    doc.coloana(QStringLiteral("Pret unitar"), 11, Qt::AlignRight);
    doc.coloana(QStringLiteral("Valoare"), 12, Qt::AlignRight);
    doc.coloana(QStringLiteral("TVA"), 11, Qt::AlignRight);
    doc.coloana(QStringLiteral("Accize"), 9, Qt::AlignRight);

    bool esteRetur = retur;
    pentruFiecareRand(antet.get(), [&](const CitireCamp &c) {
        // The header counts as read once it has filled the number or the issuer. Without this stop
        // a second row would replace the parties and append its own header and footer entries to
        // those of the first.
        if (!doc.numar.isEmpty() || !doc.emitent.goala())
            return;   // one header row
        esteRetur = esteRetur || c.numar(27) != 0;
        doc.numar = c.text(17);
        doc.data = c.text(18);
        doc.emitent = emitentDocument(c, QStringLiteral("Furnizor"));
        doc.primitor = primitorDocument(c, QStringLiteral("Cumparator"));
        adaugaDelegat(doc, c.text(19));
        if (!c.text(20).isEmpty())
            doc.antet.append({QStringLiteral("Conform documentului"), c.text(20)});
        if (!c.text(21).isEmpty())
            doc.antet.append({QStringLiteral("Data scadenta"), c.text(21)});
        if (!c.text(29).isEmpty())
            doc.antet.append({QStringLiteral("Curs valutar"), c.text(29)});
        // Amounts come as the editor's texts or, from a stored invoice, as the database's numbers.
        doc.totaluri = {{QStringLiteral("Total valoare"), sumaText(c, 24)}, {QStringLiteral("Total TVA"), sumaText(c, 22)}};
        if (!c.text(25).isEmpty())
            doc.totaluri.append({QStringLiteral("din care accize"), sumaText(c, 25)});
        doc.totaluri.append({QStringLiteral("Total de plata"), sumaText(c, 26)});
        if (!c.text(23).isEmpty())
            doc.totaluri.append({QStringLiteral("Moneda"), c.text(23)});
        if (!c.text(28).isEmpty())
            doc.subsol.append(QStringLiteral("Intocmit de: %1").arg(c.text(28)));
    });
    // The suffix waits until here because either the caller's flag or a non-zero field 27 is
    // enough to make the document a return.
    if (esteRetur)
        doc.titlu += QStringLiteral(" - RETUR");

    pentruFiecareRand(linii.get(), [&](const CitireCamp &c) {
        const QString tip = c.text(2);
        if (randDeUmplutura(c, 1, 12))
            return;   // filler row
        // A text row brings its wording in field 10 and supplies only the first three of the nine
        // cells, so it shows no quantity or amount.
        if (tip == QLatin1String("T")) {
            doc.linii.append({c.text(1), QString(), c.text(10)});
            return;
        }
        QString denumire = c.text(4);
        if (ambalaje && tip == QLatin1String("A"))
            denumire += QStringLiteral(" (ambalaj)");
        // The cells must keep the order of the columns declared above. Field 10 is skipped because
        // it belongs to the text rows, so the excise comes from field 11.
        doc.linii.append({c.text(1), c.text(3), denumire, c.text(5), numarText(c.numar(6), 2), sumaText(c, 7),
                          sumaText(c, 8), sumaText(c, 9), sumaText(c, 11)});
    });

    pentruFiecareRand(chitanta.get(), [&](const CitireCamp &c) {
        if (c.campuri() < 7)
            return;
        doc.subsol.append(QStringLiteral("Chitanta nr. %1, suma %2, casieria %3, casier %4")
                              .arg(c.text(1), c.text(2), c.text(3), c.text(4)));
        doc.subsol.append(QStringLiteral("Adresa client: %1; adresa unitatii: %2").arg(c.text(5), c.text(6)));
    });

    Randare::arata(doc, className(), tipareste, nullptr);
    return {};
}

}  // namespace platform::reports
