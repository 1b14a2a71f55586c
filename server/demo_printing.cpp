// Demo rows of the prints: the series the demo's client documents are numbered in (so their
// previews find their series), a text line on an invoice, and a series bound to the cash desk
// without a program (its invoices write the fiscal receipt file and start nothing).
#include "server/demo.h"
#include "server/executie.h"

namespace server::demo {

void printing(const QSqlDatabase &db, int /*an*/)
{
    executaToate(db, {
        QStringLiteral("INSERT OR IGNORE INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, TipHartie,"
                       " TipFactura, Casierie, NumarCopii, nrlinfactura) VALUES"
                       " (20, 'Facturi demo', 'FC', 'F', 1, 99, 'A4', 'Normal', 0, 1, 31),"
                       " (21, 'Avize demo', 'AV', 'A', 1, 99, 'A5', 'Normal', 0, 1, 0),"
                       " (22, 'Facturi casa de marcat', 'DMB', 'F', 1, 9999, 'A4', 'Normal', 1, 1, 0)"),
        // The client currency invoice "FEC 1" is the first of its series.
        QStringLiteral("INSERT OR IGNORE INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, CurrentDoc,"
                       " DataDoc, TipHartie, TipFactura, Casierie, NumarCopii, nrlinfactura)"
                       " SELECT 23, 'Facturi valuta demo', 'FEC', 'F', 1, 99, 1, [Data Documentului], 'A4', 'Normal', 0, 1, 31"
                       " FROM CapDocIntE WHERE Document = 'FEC 1'"),
        QStringLiteral("INSERT INTO [Linii_Text] (Document, Crt, [Text])"
                       " SELECT 'FC 2', 2, 'Marfa livrata la sediul clientului'"
                       " WHERE EXISTS (SELECT 1 FROM CAP_IESIRI WHERE Document = 'FC 2')"
                       " AND NOT EXISTS (SELECT 1 FROM [Linii_Text] WHERE Document = 'FC 2')"),
    });
}

}  // namespace server::demo
