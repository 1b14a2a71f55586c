#include "platform/db/recordset.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportdocumente.h"

#include <cmath>

namespace platform::reports {

QVariant RaportNumaratoare::call(const QString &method, QVariantList &args)
{
    // The print flag may be left out: the browser relies on a preview.
    verifica(method, QStringLiteral("Apel"), args, 2, 3);
    const auto rs = recordset(args, 0);
    const bool tipareste = flag(args, 2, false);

    DocumentRaport doc;
    doc.titlu = QStringLiteral("LISTA DE INVENTARIERE");
    doc.coloana(QStringLiteral("Nr."), 4, Qt::AlignRight);
    doc.coloana(QStringLiteral("Cod"), 8);
    doc.coloana(QStringLiteral("Denumire"), 22);
    doc.coloana(QStringLiteral("U.M."), 5);
    doc.coloana(QStringLiteral("Faptic"), 8, Qt::AlignRight);
    doc.coloana(QStringLiteral("Scriptic"), 8, Qt::AlignRight);
    doc.coloana(QStringLiteral("Plus"), 7, Qt::AlignRight);
    doc.coloana(QStringLiteral("Minus"), 7, Qt::AlignRight);
    doc.coloana(QStringLiteral("Pret"), 9, Qt::AlignRight);
    doc.coloana(QStringLiteral("Val. plus"), 10, Qt::AlignRight);
    doc.coloana(QStringLiteral("Val. minus"), 10, Qt::AlignRight);

    double plus = 0, minus = 0;
    int nr = 0;
    QString comisie, gestionar, contabilitate;
    pentruFiecareRand(rs.get(), [&](const CitireCamp &c) {
        if (nr == 0) {
            doc.data = c.text(2);
            // A count has no two parties: the company heads the paper and the depot counted is
            // the one header line; set as issuer and receiver they read as a hand-over.
            doc.unitatea = c.text(1);
            doc.antet = {{QStringLiteral("Gestiunea"), c.text(3)}};
            comisie = c.text(12);
            gestionar = c.text(13);
            contabilitate = c.text(14);
        }
        const double pret = c.numar(11);
        const double surplus = c.numar(9);
        const double lipsa = std::fabs(c.numar(10));   // a negative difference or an absolute shortage alike
        plus += surplus * pret;
        minus += lipsa * pret;
        doc.linii.append({QString::number(++nr), c.text(5), c.text(4), c.text(6), numarText(c.numar(7), 2),
                          numarText(c.numar(8), 2), numarText(surplus, 2), numarText(lipsa, 2), pretText(pret),
                          numarText(surplus * pret, 2), numarText(lipsa * pret, 2)});
    });
    doc.totaluri = {{QStringLiteral("Total plusuri"), numarText(plus, 2)}, {QStringLiteral("Total minusuri"), numarText(minus, 2)}};
    if (!comisie.isEmpty())
        doc.subsol.append(QStringLiteral("Comisia de inventariere: %1").arg(comisie));
    if (!gestionar.isEmpty())
        doc.subsol.append(QStringLiteral("Gestionar: %1").arg(gestionar));
    if (!contabilitate.isEmpty())
        doc.subsol.append(QStringLiteral("Contabilitate: %1").arg(contabilitate));

    Randare::arata(doc, className(), tipareste, nullptr);
    return {};
}

}  // namespace platform::reports
