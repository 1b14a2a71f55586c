// The production note and the production order.
#include "platform/db/recordset.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportdocumente.h"
#include "platform/reports/raportreceptie.h"
#include "platform/reports/reportfactory.h"

namespace platform::reports {

// Fills the header from the first row and makes every row, that one included, a printed line. The
// values in positions 14 and 17 are taken as the set gives them, not worked out again from
// quantity and price. With no rows the lambda never runs, so the header stays unset and the four
// totals come from zeros.
QVariant RaportBonFabricatie::call(const QString &method, QVariantList &args)
{
    verifica(method, QStringLiteral("AvizView"), args, 2, 3);
    // Here the flag is argument 0 and the recordset argument 1, while RaportNumaratoare has the
    // recordset at 0 and the flag at 2, so the indexes can't be copied between them.
    const bool tipareste = flag(args, 0);
    const auto rs = recordset(args, 1);

    DocumentRaport doc;
    doc.titlu = QStringLiteral("NOTA DE PRODUCTIE");
    doc.coloana(QStringLiteral("Tip"), 4);
    doc.coloana(QStringLiteral("Cod"), 8);
    doc.coloana(QStringLiteral("Denumire"), 22);
    doc.coloana(QStringLiteral("Cant. FT"), 8, Qt::AlignRight);
    doc.coloana(QStringLiteral("Pret FT"), 9, Qt::AlignRight);
    doc.coloana(QStringLiteral("Valoare FT"), 10, Qt::AlignRight);
    doc.coloana(QStringLiteral("Cant. NP"), 8, Qt::AlignRight);
    doc.coloana(QStringLiteral("Pret NP"), 9, Qt::AlignRight);
    doc.coloana(QStringLiteral("Valoare NP"), 10, Qt::AlignRight);

    // A note's total is its materials and operations, as the production screen shows it: the
    // residues it yields are no cost of the product and are totalled apart.
    double totalFT = 0, totalNP = 0, reziduriFT = 0, reziduriNP = 0;
    bool primul = true;
    pentruFiecareRand(rs.get(), [&](const CitireCamp &c) {
        // The flag lives outside the lambda and is captured by reference, so only the first row
        // writes the header and the header fields of later rows are ignored.
        if (primul) {
            primul = false;
            doc.numar = c.text(1);
            doc.data = c.data(2);
            doc.emitent = {QStringLiteral("Produs finit"),
                           {{QStringLiteral("Cod"), c.text(4)}, {QStringLiteral("Denumire"), c.text(5)},
                            {QStringLiteral("Cantitate"), numarText(c.numar(8), 2)}}};
            doc.primitor = {QStringLiteral("Gestiunea"),
                            {{QStringLiteral("Depozit"), c.text(7)}, {QStringLiteral("Comanda"), c.text(3)},
                             {QStringLiteral("Intocmit"), c.text(6)}}};
            doc.antet = {{QStringLiteral("Regie"), numarText(c.numar(18), 2) + QStringLiteral(" % (") + c.text(19) + QStringLiteral(")")}};
        }
        // Trimmed and upper-cased for the comparison only; the printed line uses position 9
        // without the upper-casing. Rows worth P 100, O 20 and R 5 give a total of 120 and
        // residues of 5. A row of another kind is printed but enters no sum.
        const QString tip = c.text(9).trimmed().toUpper();
        if (tip == QLatin1String("R")) {
            reziduriFT += c.numar(14);
            reziduriNP += c.numar(17);
        } else if (tip == QLatin1String("P") || tip == QLatin1String("O") || tip == QLatin1String("T")) {
            totalFT += c.numar(14);
            totalNP += c.numar(17);
        }
        doc.linii.append({c.text(9), c.text(10), c.text(11), numarText(c.numar(12), 2), pretText(c.numar(13)),
                          numarText(c.numar(14), 2), numarText(c.numar(15), 2), pretText(c.numar(16)),
                          numarText(c.numar(17), 2)});
    });
    doc.totaluri = {{QStringLiteral("Total fisa tehnologica"), numarText(totalFT, 2)},
                    {QStringLiteral("Total nota de productie"), numarText(totalNP, 2)},
                    {QStringLiteral("Reziduri fisa tehnologica"), numarText(reziduriFT, 2)},
                    {QStringLiteral("Reziduri nota de productie"), numarText(reziduriNP, 2)}};
    Randare::arata(doc, className(), tipareste, nullptr);
    return {};
}

QVariant RaportOrdinLucru::call(const QString &method, QVariantList &args)
{
    verifica(method, QStringLiteral("AvizView"), args, 2, 3);
    const bool tipareste = flag(args, 0);
    const auto rs = recordset(args, 1);

    DocumentRaport doc;
    doc.titlu = QStringLiteral("ORDIN DE LUCRU");
    doc.coloana(QStringLiteral("Cod produs"), 10);
    doc.coloana(QStringLiteral("Denumire"), 30);
    doc.coloana(QStringLiteral("Cantitate"), 10, Qt::AlignRight);
    doc.coloana(QStringLiteral("Destinatie"), 12);
    bool primul = true;
    pentruFiecareRand(rs.get(), [&](const CitireCamp &c) {
        // This return leaves only the lambda, so each later row ends here and the order keeps one
        // line however many rows the set has.
        if (!primul)
            return;
        primul = false;
        doc.numar = c.text(1);
        doc.data = c.data(6);
        doc.antet = {{QStringLiteral("Intocmit"), c.text(4)}, {QStringLiteral("Termen"), c.data(7)}};
        // An empty position 8 leaves out the label as well, not just the value.
        if (!c.text(8).isEmpty())
            doc.antet.append({QStringLiteral("Comanda client"), c.text(8)});
        doc.linii.append({c.text(2), c.text(3), numarText(c.numar(5), 2), c.text(9)});
    });
    Randare::arata(doc, className(), tipareste, nullptr);
    return {};
}

// Each key is the exact, case-sensitive name that create() looks up, and each lambda makes a new
// instance when it runs. RaportReceptie is registered through its own function, so one call here
// covers it too.
void registerRaportDocumente(ReportFactory &factory)
{
    factory.setCreator(QStringLiteral("RaportDocumentFiscal"), [] { return std::make_unique<RaportDocumentFiscal>(); });
    factory.setCreator(QStringLiteral("RaportInsotire"), [] { return std::make_unique<RaportInsotire>(); });
    factory.setCreator(QStringLiteral("RaportEliberareMateriale"), [] { return std::make_unique<RaportEliberareMateriale>(); });
    factory.setCreator(QStringLiteral("RaportNumaratoare"), [] { return std::make_unique<RaportNumaratoare>(); });
    factory.setCreator(QStringLiteral("RaportBonFabricatie"), [] { return std::make_unique<RaportBonFabricatie>(); });
    factory.setCreator(QStringLiteral("RaportOrdinLucru"), [] { return std::make_unique<RaportOrdinLucru>(); });
    registerRaportReceptie(factory);
}

// Fills the program's own registry, not standard(): a factory put in its place with setStandard
// does not receive these creators.
void registerRaportDocumente() { registerRaportDocumente(ReportFactory::program()); }

}  // namespace platform::reports
