// Demo rows of the foreign-currency documents: a currency invoice series without a cash desk,
// an import invoice whose goods carry customs codes (not yet taken into stock, so it can be
// saved with its receipt note), an export invoice and a client currency invoice on that series,
// and two expense invoices free to attach to a receipt note, one in lei and one imported. The
// rates of EUR and USD come from the treasury's rows, the price-list rates (LpVal) from the
// trade documents' rows; partners and products are the master data's.
#include "server/demo.h"
#include "server/executie.h"

namespace server::demo {

void currencydocs(const QSqlDatabase &db, int an)
{
    const auto zi = [an](int luna, int ziua) {
        return QStringLiteral("%1-%2-%3").arg(an).arg(luna, 2, 10, QLatin1Char('0')).arg(ziua, 2, 10, QLatin1Char('0'));
    };
    executa(db, QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 4.97), ('USD', 4.60)"
                               " ON CONFLICT DO NOTHING"));
    executa(db,
            QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc,"
                           " CurrentDoc, DataDoc, TipHartie, TipFactura, Casierie, NumarCopii) VALUES"
                           " (5, 'Facturi valuta', 'VAL', 'F', 1, 9999, 2, ?, 'A4', 'Normal', 0, 2)"
                           " ON CONFLICT DO NOTHING"),
            {zi(3, 3)});

    // Headers in lei at their rate: the import (goods with customs codes, status 'N'), the export
    // and the client currency invoice, and the two expense invoices in 'S'.
    executa(db,
            QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent,"
                           " Furnizor, [Denumire Furnizor], [Denumire Agent], [Debit Maxim], [Valoare Neta],"
                           " [Valoare Taxe], [Valoare TVA], DateFactura, DinData, NrEx, [Tip Valuta], [Curs Valutar],"
                           " Transferat, IdSerie) VALUES"
                           " ('IMP-1', 63, 1, ?, ?, 1, 'F100', 'Lacta SA', 'Ionescu Andrei', 0, 1491, 0, 283.29,"
                           "  'Pop Ion:AB:123456:SPCEP:Auto:B 10 LCT:Gestionar:::', ?, 0, 'EUR', 4.97, 'N', NULL),"
                           " ('VAL 1', 13, 1, ?, ?, 1, 'C100', 'Magazinul Central SRL', 'Ionescu Andrei', 0, 497, 0, 0,"
                           "  'Pop Ion:AB:123456:SPCEP:Auto:B 10 LCT:', ?, 0, 'EUR', 4.97, 'F', 5),"
                           " ('VAL 2', 77, 1, ?, ?, 1, 'C100', 'Magazinul Central SRL', 'Ionescu Andrei', 0, 455, 0, 86.45,"
                           "  '::::::', ?, 0, 'USD', 4.55, 'F', 5),"
                           " ('IMPS-1', 63, 1, ?, ?, 2, 'F200', 'Panif SRL', 'Marin Elena', 0, 248.5, 0, 47.22,"
                           "  ':::::::::', ?, 0, 'EUR', 4.97, 'S', NULL)"),
            {zi(3, 2), zi(4, 2), zi(3, 2), zi(3, 3), zi(4, 3), zi(3, 3), zi(3, 3), zi(4, 3), zi(3, 3), zi(3, 4),
             zi(3, 20), zi(3, 4)});
    executa(db,
            QStringLiteral("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                           " Discount, TVA, [Codul Marfurilor], ValoareTaxe) VALUES"
                           " ('IMP-1', 1, 'P1', 'Lapte 1L', 200, 4.97, 0, 19, '04011010', 0),"
                           " ('IMP-1', 2, 'P2', 'Paine alba', 100, 4.97, 0, 19, '19059090', 0),"
                           " ('VAL 1', 1, 'PF1', 'Cozonac', 10, 49.7, 0, 0, '', 0),"
                           " ('VAL 2', 1, 'S1', 'Transport', 1, 455, 0, 19, '', 0),"
                           " ('IMPS-1', 1, 'S1', 'Transport', 1, 248.5, 0, 19, '', 0)"));
    // The export took its goods from depot 1 when its lines were entered.
    executa(db, QStringLiteral("UPDATE [1] SET Stoc = Stoc - 10 WHERE COD = 'PF1'"));

    // An expense invoice in lei (transport), free to attach.
    executa(db,
            QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent,"
                           " Furnizor, [Denumire Furnizor], [Denumire Agent], [Valoare Neta], [Valoare TVA], Accize,"
                           " Transferat, NC) VALUES"
                           " ('FT-55', 59, 1, ?, ?, 2, 'F200', 'Panif SRL', 'Marin Elena', 150, 28.5, 0, 'S', 0)"),
            {zi(3, 2), zi(3, 30)});
    executa(db,
            QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                           " Discount, TVA, Accize) VALUES ('FT-55', 1, 'S1', 'Transport', 1, 150, 0, 19, 0)"));
}

}  // namespace server::demo
