// Demo rows of the orders and price lists: beside the year's price list and the rates of the
// trade documents' demo rows, the special price list of the client who buys from that list, a
// client order in euro priced from that list and a supplier order priced from the last purchase,
// both delivered before the year ends.
#include "server/demo.h"
#include "server/executie.h"

namespace server::demo {

void orders(const QSqlDatabase &db, int an)
{
    const auto zi = [an](int luna, int ziua) {
        return QStringLiteral("%1-%2-%3").arg(an).arg(luna, 2, 10, QLatin1Char('0')).arg(ziua, 2, 10, QLatin1Char('0'));
    };
    // The lei are always a rate; the euro may already be there from the trade documents.
    executa(db, QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('ROL', 1), ('EUR', 4.97)"
                               " ON CONFLICT DO NOTHING"));
    // Alimentara Nord buys from the standard list; its special list prices two products its own
    // way (one in euro), and an invoice to it takes those two from there, the rest from the
    // standard list.
    executa(db, QStringLiteral("INSERT INTO LP (Lp, Denumire, VDL, VPL) VALUES ('LP 1', 'Preturi Alimentara Nord', ?, ?)"),
            {zi(1, 1), QStringLiteral("%1-01-31").arg(an + 1)});
    executa(db, QStringLiteral("INSERT INTO LPL (Lp, Cod, Denumire, Pret, Valuta, Crt) VALUES"
                               " ('LP 1', 'P1', 'Lapte 1L', 5.9, 'ROL', 1), ('LP 1', 'PF1', 'Cozonac', 5.2, 'EUR', 2)"));
    executa(db, QStringLiteral("UPDATE Magazine SET LPS = 'LP 1' WHERE Magazin = 'C200'"));
    executa(db,
            QStringLiteral("INSERT INTO CC (Document, Depozit, Data, Tert, Denumire, Ec, Valoare, Agent, DenumireA, Sold,"
                           " LP, Data2, Valuta) VALUES"
                           " ('COMANDA 3', 1, ?, 'C200', 'Alimentara Nord SRL', 161, 11.7375, 2, 'Marin Elena', 0, 'LP 0', ?,"
                           " 'EUR'),"
                           " ('COMANDA 4', 1, ?, 'F200', 'Panif SRL', 160, 250, 2, 'Marin Elena', 0, 'LP', ?, 'ROL')"),
            {zi(3, 2), zi(12, 31), zi(3, 3), zi(12, 31)});
    executa(db, QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C) VALUES"
                               " ('COMANDA 3', 1, 'P1', 'Lapte 1L', 1.2475, 5, 0), ('COMANDA 3', 2, 'PF1', 'Cozonac', 5.5, 1, 0),"
                               " ('COMANDA 4', 1, 'P2', 'Paine alba', 2.5, 100, 0)"));
}

}  // namespace server::demo
