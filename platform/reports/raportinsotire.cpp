/*
 * Builds a delivery note or an order from a header and a lines recordset and passes it to Randare.
 * The class code picks both the title and the captions of the two parties. Unlike the invoice, the
 * total is added up here while the lines are read, and is then replaced by the document's own
 * total if the caller gave one.
 */
#include "platform/db/recordset.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportdocumente.h"

namespace platform::reports {

namespace {

QString titluInsotire(int clasa)
{
    // Codes 160 and 161 are both orders. The call below tests the same two codes for the party
    // captions, so a new order code has to be added in both places.
    switch (clasa) {
    case 160:
    case 161:
        return QStringLiteral("COMANDA");
    case 4:
        return QStringLiteral("AVIZ DE INSOTIRE A MARFII - TRANSFER");
    default:
        return QStringLiteral("AVIZ DE INSOTIRE A MARFII");
    }
}

}  // namespace

QVariant RaportInsotire::call(const QString &method, QVariantList &args)
{
    verifica(method, QStringLiteral("AvizView"), args, 7, 9);
    const bool tipareste = flag(args, 0);
    const auto antet = recordset(args, 1);
    const auto linii = recordset(args, 2);
    const int clasa = intreg(args, 3);
    const int hartie = intreg(args, 4, 39);
    const int copii = intreg(args, 5, 1);
    const QString valuta = text(args, 7).trimmed();
    // The editors hand each line's value rounded to a whole number; the document's own total,
    // when they give it, is printed in place of the sum of those rounded values.
    const QVariant totalDocument = args.size() > 8 ? args.at(8) : QVariant();

    DocumentRaport doc;
    doc.titlu = titluInsotire(clasa);
    doc.a5 = hartie != 39;
    doc.copii = copii < 1 ? 1 : copii;
    doc.coloana(QStringLiteral("Nr."), 4, Qt::AlignRight);
    doc.coloana(QStringLiteral("Denumirea produselor"), 30);
    doc.coloana(QStringLiteral("U.M."), 6);
    doc.coloana(QStringLiteral("Cantitate"), 10, Qt::AlignRight);
    doc.coloana(QStringLiteral("Pret unitar"), 11, Qt::AlignRight);
    doc.coloana(QStringLiteral("Valoare"), 12, Qt::AlignRight);

    pentruFiecareRand(antet.get(), [&](const CitireCamp &c) {
        // A filled issuer marks the header as read, so later rows change nothing.
        if (!doc.emitent.goala())
            return;
        doc.numar = c.text(17);
        doc.data = c.text(18);
        const bool comanda = clasa == 160 || clasa == 161;
        doc.emitent = emitentDocument(c, comanda ? QStringLiteral("Emitent") : QStringLiteral("Expeditor"));
        doc.primitor = primitorDocument(c, comanda ? QStringLiteral("Destinatar") : QStringLiteral("Primitor"));
        adaugaDelegat(doc, c.text(19));
    });

    double total = 0;
    pentruFiecareRand(linii.get(), [&](const CitireCamp &c) {
        if (randDeUmplutura(c, 1, 8))
            return;
        // A row with a text in field 7 and no name in field 2 is a remark: it gets two cells and
        // returns before the sum, so it never changes the total.
        if (!c.text(7).isEmpty() && c.text(2).isEmpty()) {
            doc.linii.append({c.text(1), c.text(7)});
            return;
        }
        total += sumaDin(c, 6);
        doc.linii.append({c.text(1), c.text(2), c.text(3), numarText(c.numar(4), 2), sumaText(c, 5), sumaText(c, 6)});
    });
    // This must follow the loop, or the lines would be added on top of the handed total. With line
    // values 10 and 21 and a document total of 30.6, the sum 31 is dropped and 30.6 is printed. A
    // handed 0 also counts as a total.
    if (totalDocument.isValid() && !totalDocument.isNull())
        total = totalDocument.toDouble();
    doc.totaluri.append({QStringLiteral("Total valoare"), numarText(total, 2) + (valuta.isEmpty() ? QString() : QStringLiteral(" ") + valuta)});
    if (!valuta.isEmpty())
        doc.totaluri.append({QStringLiteral("Moneda"), valuta});

    Randare::arata(doc, className(), tipareste, nullptr);
    return {};
}

}  // namespace platform::reports
