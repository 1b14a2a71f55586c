// Demo rows of the trade documents: what a new user needs to enter each kind of trade document
// at once: series for invoices with a cash receipt and for custody notes, a finished product in
// stock in depot 1, a price list of the year with a client on it and a currency rate, a custody
// note whose goods wait in the custody depot, a consignment note, a supplier delivery note not
// yet invoiced and a client order to invoice. Partners, products and depots are those of the
// earlier groups' demo rows.
#include "server/demo.h"
#include "server/depozite.h"
#include "server/executie.h"

namespace server::demo {

void tradedocs(const QSqlDatabase &db, int an)
{
    const auto zi = [an](int luna, int ziua) {
        return QStringLiteral("%1-%2-%3").arg(an).arg(luna, 2, 10, QLatin1Char('0')).arg(ziua, 2, 10, QLatin1Char('0'));
    };
    const QString sfarsit = QStringLiteral("%1-01-31").arg(an + 1);

    // Series: invoices paid on the spot (cash desk 1) and custody notes, numbered from 1; the
    // custody note below is the first number of its series.
    executa(db,
            QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc,"
                           " CurrentDoc, DataDoc, TipHartie, TipFactura, Casierie, NumarCopii) VALUES"
                           " (3, 'Facturi cu chitanta', 'DMC', 'F', 1, 9999, NULL, NULL, 'A4', 'Cu chitante', 1, 2),"
                           " (4, 'Avize custodie', 'DMT', 'A', 1, 9999, 1, ?, 'A4', 'Normal', 0, 1)"
                           " ON CONFLICT DO NOTHING"),
            {zi(2, 10)});

    // A price list of the whole working window, partly in euro, and the client who buys from it.
    executaToate(db, {
        QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 4.97), ('USD', 4.60) ON CONFLICT DO NOTHING"),
    });
    executa(db, QStringLiteral("INSERT INTO LP (Lp, Denumire, VDL, VPL) VALUES ('LP 0', 'Lista standard', ?, ?)"),
            {zi(1, 1), sfarsit});
    executa(db, QStringLiteral("INSERT INTO LPL (Lp, Cod, Denumire, Pret, Valuta, Crt) VALUES"
                               " ('LP 0', 'P1', 'Lapte 1L', 6.2, 'ROL', 1), ('LP 0', 'P2', 'Paine alba', 3, 'ROL', 2),"
                               " ('LP 0', 'PF1', 'Cozonac', 5.5, 'EUR', 3)"));
    executa(db, QStringLiteral("UPDATE Magazine SET Lp = 'LP 0' WHERE Magazin = 'C200'"));

    // The finished product PF1 (kind 3) came into depot 1 through a supplier invoice's receipt
    // note.
    executa(db,
            QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent,"
                           " Furnizor, [Denumire Furnizor], [Denumire Agent], [Valoare Neta], [Valoare TVA], Accize,"
                           " Transferat) VALUES"
                           " ('F-102', 59, 1, ?, ?, 2, 'F200', 'Panif SRL', 'Marin Elena', 600, 54, 0, 'T'),"
                           // A delivery note of the supplier, not yet invoiced nor taken into stock.
                           " ('AVF-7', 55, 1, ?, ?, 1, 'F100', 'Lacta SA', 'Ionescu Andrei', 250, 22.5, 0, 'N'),"
                           // Goods received on consignment.
                           " ('CS-3', 80, 1, ?, ?, 2, 'F200', 'Panif SRL', 'Marin Elena', 160, 14.4, 0, 'N')"),
            {zi(2, 1), zi(2, 16), zi(2, 5), zi(3, 7), zi(2, 6), zi(3, 8)});
    executa(db,
            QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                           " Discount, TVA, Accize) VALUES"
                           " ('F-102', 1, 'PF1', 'Cozonac', 40, 15, 0, 9, 0),"
                           " ('AVF-7', 1, 'P1', 'Lapte 1L', 50, 5, 0, 9, 0),"
                           " ('CS-3', 1, 'P2', 'Paine alba', 80, 2, 0, 9, 0)"));
    executa(db,
            QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC, [Data Documentului], Depozit,"
                           " Furnizor, [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Data Intrare Gestiune])"
                           " VALUES ('F', 'F-102', 'NIR 2', 64, ?, 1, 'F200', 'Panif SRL', 600, 54, ?)"),
            {zi(2, 1), zi(2, 1)});
    executa(db, QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], [Denumire Produs],"
                               " [Pret Achizitie], Cantitatea, PretV, TVA) VALUES ('F-102', 1, 'PF1', 'Cozonac', 15, 40, 25, 9)"));
    // (The note's lines brought the 40 into depot 1 by the depot's trigger.)

    // A custody note: 30 of P1 left depot 1 for the custody depot 3 of client C100, still to
    // be invoiced.
    executa(db,
            QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent,"
                           " Client, [Denumire Client], [Denumire Agent], [Debit Maxim], [Valoare Neta], [Valoare TVA],"
                           " Accize, DepCust, IdSerie) VALUES"
                           " ('DMT 1', 70, 1, ?, ?, 1, 'C100', 'Magazinul Central SRL', 'Ionescu Andrei', 10000, 195,"
                           " 17.55, 0, 3, 4)"),
            {zi(2, 10), zi(3, 12)});
    executa(db, QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                               " Discount, TVA, Accize, PretAchizitie) VALUES"
                               " ('DMT 1', 1, 'P1', 'Lapte 1L', 30, 6.5, 0, 9, 0, 5)"));
    // The note's line left depot 1 as its entry moved it; the custody depot's trigger took it in.
    executa(db, QStringLiteral("UPDATE %1 SET Stoc = Stoc - 30 WHERE COD = 'P1'").arg(numeTabelStocDepozit(1)));

    // For saving: a transport invoice free to attach to a receipt note (services only, "S"), a
    // supplier invoice whose goods wait for their receipt note (open it and save it to make the
    // note), and a client invoice a return can be set against.
    executa(db,
            QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent,"
                           " Furnizor, [Denumire Furnizor], [Denumire Agent], [Valoare Neta], [Valoare TVA], Accize,"
                           " Transferat, NC) VALUES"
                           " ('FS-20', 59, 1, ?, ?, 1, 'F100', 'Lacta SA', 'Ionescu Andrei', 100, 19, 0, 'S', 0),"
                           " ('F-110', 59, 1, ?, ?, 1, 'F100', 'Lacta SA', 'Ionescu Andrei', 500, 45, 0, 'N', 0)"),
            {zi(3, 2), zi(3, 20), zi(3, 3), zi(4, 2)});
    executa(db,
            QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                           " Discount, TVA, Accize) VALUES"
                           " ('FS-20', 1, 'S1', 'Transport', 1, 100, 0, 19, 0),"
                           " ('F-110', 1, 'P1', 'Lapte 1L', 100, 5, 0, 9, 0)"));
    executa(db,
            QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent,"
                           " Client, [Denumire Client], [Denumire Agent], [Debit Maxim], [Valoare Neta], [Valoare TVA],"
                           " Accize, DepCust, IdSerie) VALUES"
                           " ('FC 3', 9, 1, ?, ?, 1, 'C100', 'Magazinul Central SRL', 'Ionescu Andrei', 10000, 200, 18,"
                           " 0, 0, 20)"),
            {zi(3, 4), zi(4, 3)});
    executa(db, QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                               " Discount, TVA, Accize, PretAchizitie) VALUES"
                               " ('FC 3', 1, 'P1', 'Lapte 1L', 20, 10, 0, 9, 0, 5)"));
    executa(db, QStringLiteral("UPDATE %1 SET Stoc = Stoc - 20 WHERE COD = 'P1'").arg(numeTabelStocDepozit(1)));

    // A client order of the price list's client, to be invoiced before the year ends.
    executa(db,
            QStringLiteral("INSERT INTO CC (Document, Ec, Data, Data2, Depozit, Tert, Denumire, Agent, DenumireA, Valoare,"
                           " Valuta, Lp) VALUES ('COMANDA 2', 161, ?, ?, 1, 'C200', 'Alimentara Nord SRL', 2,"
                           " 'Marin Elena', 162, 'ROL', 'LP 0')"),
            {zi(3, 1), zi(12, 31)});
    executa(db, QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C) VALUES"
                               " ('COMANDA 2', 1, 'P1', 'Lapte 1L', 6.2, 10, 0), ('COMANDA 2', 2, 'S1', 'Transport', 100, 1, 0)"));
}

}  // namespace server::demo
