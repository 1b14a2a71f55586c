// Demo rows of the prints: the series the demo's client documents are numbered in (so their
// previews find their series, and new documents go on after them), a text line on an invoice, and a series bound to the cash desk
// without a program with one invoice on it (its preview writes the fiscal receipt file and
// starts nothing); last, the payment date and term of the stored lei documents' transport
// frame, as the editor writes them.
#include "server/demo.h"
#include "server/depozite.h"
#include "server/executie.h"

#include <QDate>
#include <QList>

namespace server::demo {

namespace {

void facturaCasaDeMarcat(const QSqlDatabase &db, const QString &data);

// The transport frame's payment date and term of the stored lei documents, as the editor writes
// them at save (the payment date again, and its days after the document's date): without them a
// document reopened showed the working date and a term of one day, and a save kept those. Only
// documents that have a payment date and none of the instalment or advance classes, whose frame
// holds other values.
void termeneDePlata(const QSqlDatabase &db)
{
    for (const char *tabel : {"CAP_IESIRI", "CapDocInt"}) {
        QSqlQuery q = executa(db, QStringLiteral("SELECT Document, [Data Documentului], [Data Platii] FROM %1"
                                                 " WHERE DinData IS NULL AND [Data Platii] IS NOT NULL"
                                                 " AND EC NOT IN (74, 75, 84, 85)")
                                      .arg(QLatin1String(tabel)));
        QList<QVariantList> randuri;
        while (q.next()) {
            const QDate document = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
            const QDate plata = QDate::fromString(q.value(2).toString().left(10), Qt::ISODate);
            if (document.isValid() && plata.isValid())
                randuri << QVariantList{plata.toString(Qt::ISODate), int(document.daysTo(plata)), q.value(0)};
        }
        for (const QVariantList &r : randuri)
            executa(db, QStringLiteral("UPDATE %1 SET DinData = ?, NrEx = ? WHERE Document = ?").arg(QLatin1String(tabel)),
                    r);
    }
}

}  // namespace

void printing(const QSqlDatabase &db, int an)
{
    const QString data = QStringLiteral("%1-03-05").arg(an);
    executaToate(db, {
        QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, TipHartie,"
                       " TipFactura, Casierie, NumarCopii, nrlinfactura) VALUES"
                       " (20, 'Facturi demo', 'FC', 'F', 1, 99, 'A4', 'Normal', 0, 1, 31),"
                       " (21, 'Avize demo', 'AV', 'A', 1, 99, 'A5', 'Normal', 0, 1, 0),"
                       " (22, 'Facturi casa de marcat', 'DMB', 'F', 1, 9999, 'A4', 'Normal', 1, 1, 0)"
                       " ON CONFLICT DO NOTHING"),
        // The client currency invoice "FEC 1" is the first of its series.
        QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, CurrentDoc,"
                       " DataDoc, TipHartie, TipFactura, Casierie, NumarCopii, nrlinfactura)"
                       " SELECT 23, 'Facturi valuta demo', 'FEC', 'F', 1, 99, 1, [Data Documentului], 'A4', 'Normal', 0, 1, 31"
                       " FROM CapDocIntE WHERE Document = 'FEC 1' ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO [Linii_Text] (Document, Crt, [Text])"
                       " SELECT 'FC 2', 2, 'Marfa livrata la sediul clientului'"
                       " WHERE EXISTS (SELECT 1 FROM CAP_IESIRI WHERE Document = 'FC 2')"
                       " AND NOT EXISTS (SELECT 1 FROM [Linii_Text] WHERE Document = 'FC 2')"),
    });
    // The invoices and delivery notes stored on the demo series FC and AV: each series goes on
    // after its last stored number and date, so a new document is not offered a used key.
    executa(db, QStringLiteral("UPDATE SeriiDocumente SET"
                               " CurrentDoc = (SELECT max(CAST(substr(c.Document, length(SeriiDocumente.Serie) + 2) AS INTEGER))"
                               "  FROM CAP_IESIRI c WHERE c.Document LIKE SeriiDocumente.Serie || ' %'),"
                               " DataDoc = (SELECT max(c.[Data Documentului]) FROM CAP_IESIRI c"
                               "  WHERE c.Document LIKE SeriiDocumente.Serie || ' %')"
                               " WHERE IdSerie IN (20, 21) AND CurrentDoc IS NULL"
                               " AND EXISTS (SELECT 1 FROM CAP_IESIRI c WHERE c.Document LIKE SeriiDocumente.Serie || ' %')"));
    if (valoareScalara(db, QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = 'DMB 1'")).toInt() == 0)
        facturaCasaDeMarcat(db, data);
    termeneDePlata(db);
}

namespace {

void facturaCasaDeMarcat(const QSqlDatabase &db, const QString &data)
{
    // The cash-desk invoice: 2 P1 sold from depot 1, taken at entry.
    executa(db, QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent,"
                               " Client, [Denumire Client], [Denumire Agent], [Debit Maxim], [Valoare Neta], [Valoare TVA],"
                               " Accize, DepCust, IdSerie) VALUES ('DMB 1', 9, 1, ?, ?, 1, 'C100', 'Magazinul Central SRL',"
                               " 'Ionescu Andrei', 10000, 13, 1.17, 0, 0, 22)"),
            {data, data});
    executa(db, QStringLiteral("UPDATE SeriiDocumente SET CurrentDoc = 1, DataDoc = ? WHERE IdSerie = 22 AND CurrentDoc IS NULL"),
            {data});
    executaToate(db, {
        QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                       " Discount, TVA, Accize, PretAchizitie) VALUES ('DMB 1', 1, 'P1', 'Lapte 1L', 2, 6.5, 0, 9, 0, 5)"),
        QStringLiteral("UPDATE %1 SET Stoc = Stoc - 2 WHERE COD = 'P1'").arg(numeTabelStocDepozit(1)),
    });
}

}  // namespace

}  // namespace server::demo
