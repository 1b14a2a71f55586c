// Demo rows of the document browser: a few stored documents of several classes, so every list
// of the browser shows something on a fresh demo server. The partners and agents are those of
// the master-data demo; the document dates are in the fiscal year.
#include "server/demo.h"
#include "server/depozite.h"
#include "server/executie.h"

namespace server::demo {

void browser(const QSqlDatabase &db, int an)
{
    const auto zi = [an](int luna, int ziua) {
        return QStringLiteral("%1-%2-%3").arg(an).arg(luna, 2, 10, QLatin1Char('0')).arg(ziua, 2, 10, QLatin1Char('0'));
    };

    // Client documents: a delivery note, one already invoiced, the invoice made from it, and a
    // plain invoice; each with the partner's credit, its payment date and the series it was
    // numbered in (the prints' demo rows 20 "FC" and 21 "AV"), as the editor stores them.
    executa(db,
            QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent,"
                           " Client, [Denumire Client], [Denumire Agent], [Debit Maxim], [Valoare Neta], [Valoare TVA], Printat,"
                           " Validat, DepCust, IdSerie) VALUES"
                           " ('AV 1', 5, 1, ?, ?, 1, 'C100', 'Magazinul Central SRL', 'Ionescu Andrei', 10000, 130, 11.7, 0, 0, 0,"
                           "  21),"
                           " ('AV 2', 7, 1, ?, ?, 2, 'C200', 'Alimentara Nord SRL', 'Marin Elena', 5000, 64, 5.76, 1, 0, 0, 21),"
                           " ('FC 1', 11, 1, ?, ?, 2, 'C200', 'Alimentara Nord SRL', 'Marin Elena', 5000, 64, 5.76, 1, 0, 0, 20),"
                           " ('FC 2', 9, 2, ?, ?, 1, 'C100', 'Magazinul Central SRL', 'Ionescu Andrei', 10000, 325, 29.25, 0, 0, 0,"
                           "  20)"),
            {zi(1, 10), zi(2, 9), zi(1, 12), zi(2, 11), zi(1, 15), zi(2, 14), zi(2, 3), zi(3, 5)});
    executa(db, QStringLiteral("INSERT INTO RelatedF (DocP, DocT) VALUES ('AV 2', 'FC 1')"));
    executa(db,
            QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                           " Discount, TVA, Accize, PretAchizitie) VALUES"
                           " ('AV 1', 1, 'P1', 'Lapte 1L', 20, 6.5, 0, 9, 0, 5),"
                           " ('AV 2', 1, 'P2', 'Paine alba', 20, 3.2, 0, 9, 0, 2.5),"
                           // The invoice made from AV 2 carries the note's line (the note moved the stock).
                           " ('FC 1', 1, 'P2', 'Paine alba', 20, 3.2, 0, 9, 0, 2.5),"
                           " ('FC 2', 1, 'P1', 'Lapte 1L', 50, 6.5, 0, 9, 0, 5)"));
    // The delivery notes' and the invoice's lines left their depots as their entry moved them, so
    // recomputing the stock finds the live stock as the documents leave it.
    executa(db, QStringLiteral("UPDATE %1 SET Stoc = Stoc - 20 WHERE COD IN ('P1', 'P2')").arg(numeTabelStocDepozit(1)));
    executa(db, QStringLiteral("UPDATE %1 SET Stoc = Stoc - 50 WHERE COD = 'P1'").arg(numeTabelStocDepozit(2)));

    // Supplier documents: an invoice taken into stock by a receipt note, one not yet, and a
    // service invoice.
    executa(db,
            QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Agent, Furnizor,"
                           " [Denumire Furnizor], [Denumire Agent], [Valoare Neta], [Valoare TVA], Accize, DateFactura,"
                           " Transferat, Validat) VALUES"
                           " ('F-100', 59, 1, ?, 1, 'F100', 'Lacta SA', 'Ionescu Andrei', 500, 45, 0, ':::::::S-1', 'T', 0),"
                           " ('F-101', 59, 1, ?, 2, 'F200', 'Panif SRL', 'Marin Elena', 250, 22.5, 0, '', 'N', 0),"
                           " ('S-1', 59, 1, ?, 1, 'F100', 'Lacta SA', 'Ionescu Andrei', 40, 7.6, 0, '', 'R', 0)"),
            {zi(1, 5), zi(2, 7), zi(1, 5)});
    executa(db,
            QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                           " Discount, TVA, Accize) VALUES"
                           " ('F-100', 1, 'P1', 'Lapte 1L', 100, 5, 0, 9, 0),"
                           " ('F-101', 1, 'P2', 'Paine alba', 100, 2.5, 0, 9, 0),"
                           " ('S-1', 1, 'S1', 'Transport', 1, 40, 0, 19, 0)"));
    executa(db,
            QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC, [Data Documentului], Depozit,"
                           " Furnizor, [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Data Intrare Gestiune])"
                           " VALUES ('F', 'F-100', 'NIR 1', 64, ?, 1, 'F100', 'Lacta SA', 540, 48.6, ?)"),
            {zi(1, 5), zi(1, 6)});
    // Its line: the invoice's goods, brought into depot 1 by the depot's trigger.
    executa(db, QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], [Denumire Produs],"
                               " [Pret Achizitie], Cantitatea, PretV, TVA) VALUES ('F-100', 1, 'P1', 'Lapte 1L', 5, 100, 6.5, 9)"));

    // Orders of both sides, one of them past its delivery date, numbered as the order screen numbers
    // a new order; the later groups' orders take the next numbers.
    executa(db,
            QStringLiteral("INSERT INTO CC (Document, Ec, Data, Data2, Depozit, Tert, Denumire, Agent, DenumireA, Valoare,"
                           " Valuta) VALUES"
                           " ('COMANDA 0', 161, ?, ?, 1, 'C100', 'Magazinul Central SRL', 1, 'Ionescu Andrei', 650, 'ROL'),"
                           " ('COMANDA 1', 160, ?, ?, 1, 'F200', 'Panif SRL', 2, 'Marin Elena', 300, 'ROL')"),
            {zi(1, 20), zi(1, 31), zi(2, 1), zi(12, 31)});
    executa(db, QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Cantitate, Pret) VALUES"
                               " ('COMANDA 0', 1, 'P1', 'Lapte 1L', 100, 6.5), ('COMANDA 1', 1, 'P2', 'Paine alba', 120, 2.5)"));

    // A production order for the finished product.
    executa(db,
            QStringLiteral("INSERT INTO pC (Id, DataDoc, DataLimita, Cod, Denumire, Cantitate, Intocmit, IdSup)"
                           " VALUES ('OP 1', ?, ?, 'PF1', 'Cozonac', 10, 'Demo', NULL)"),
            {zi(1, 2), zi(3, 31)});
}

}  // namespace server::demo
