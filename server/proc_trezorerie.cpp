#include "server/proc_trezorerie.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"
#include "server/executie.h"

#include <QDate>
#include <QSqlQuery>
#include <cmath>

namespace server {

namespace {

// The paid documents of one side: their header table, partner column, classes, value and rate
// expressions; and the allocation table with its paying and paid columns. The classes are the
// invoices each side settles: plain ones and those made from delivery notes, custody or
// consignment, instalment and advance invoices; never a note, nor a return.
struct Sursa {
    const char *antet;
    const char *partener;
    const char *clase;
    const char *valoare;
    const char *curs;
    const char *valuta;   // nullptr for documents in lei
    const char *alocari;
    const char *platitor;
    const char *platit;
};

constexpr Sursa Furnizori{"CapDocInt", "Furnizor", "59, 61, 82, 84, 85",
                          "COALESCE(d.[Valoare Neta], 0) + COALESCE(d.[Valoare TVA], 0) + COALESCE(d.Accize, 0)", "1",
                          nullptr, "PlatiDefalcate", "NrDocumentPlata", "NrDocumentPlatit"};
constexpr Sursa Clienti{"CAP_IESIRI", "Client", "9, 11, 72, 74, 75",
                        "COALESCE(d.[Valoare Neta], 0) + COALESCE(d.[Valoare TVA], 0) + COALESCE(d.Accize, 0)", "1",
                        nullptr, "IncasariDefalcate", "NrDocumentIncasare", "NrDocumentIncasat"};
// Foreign-currency documents keep their amounts in lei; the value in the currency is the
// amount over the document's rate.
// Returns (78, 88) are no documents a payment or another return settles.
constexpr Sursa FurnizoriValuta{"CapDocIntE", "Furnizor", "63, 87, 89",
                                "(COALESCE(d.[Valoare Neta], 0) + COALESCE(d.[Valoare Taxe], 0) + COALESCE(d.[Valoare TVA], 0))"
                                " / d.[Curs Valutar]",
                                "d.[Curs Valutar]", "d.[Tip Valuta]", "PlatiDefalcate", "NrDocumentPlata",
                                "NrDocumentPlatit"};
constexpr Sursa ClientiValuta{"CapDocIntE", "Furnizor", "13, 77, 79",
                              "(COALESCE(d.[Valoare Neta], 0) + COALESCE(d.[Valoare Taxe], 0) + COALESCE(d.[Valoare TVA], 0))"
                              " / d.[Curs Valutar]",
                              "d.[Curs Valutar]", "d.[Tip Valuta]", "IncasariDefalcate", "NrDocumentIncasare",
                              "NrDocumentIncasat"};

double laBani(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// A document in lei is worth what its lines add up to, which may run past the cents (44.9625):
// it is offered at that value, so that a return or payment of the same value settles it whole.
// Only the noise of adding doubles is taken off. An amount in a currency is a quotient of lei
// over the rate, and is offered to the cent.
double faraZgomot(double v)
{
    return std::round(v * 1e6) / 1e6;
}

QList<QVariantList> documenteDeschise(QSqlDatabase &db, const Sursa &s, const QVariantList &argumente)
{
    QList<QVariantList> randuri;
    const QString tert = argumente.value(0).toString().trimmed();
    if (tert.isEmpty())
        return randuri;
    const int an = argumente.value(1).toInt();
    const QString document = argumente.value(2).toString().trimmed();
    // The table, column and class names are this file's constants; every value is bound.
    QString sql = QStringLiteral("SELECT d.Document, d.[Data Documentului], d.EC, %1, %2,"
                                 " (SELECT COALESCE(SUM(a.Suma), 0) FROM %3 a"
                                 "   WHERE a.%4 = d.Document AND a.%5 <> ?)"
                                 " FROM %6 d WHERE d.%7 = ? AND d.EC IN (%8) AND d.Document <> ?"
                                 " AND CAST(substr(d.[Data Documentului], 1, 4) AS INTEGER) <= ?")
                      .arg(QLatin1String(s.valoare), QLatin1String(s.curs), QLatin1String(s.alocari),
                           QLatin1String(s.platit), QLatin1String(s.platitor), QLatin1String(s.antet),
                           QLatin1String(s.partener), QLatin1String(s.clase));
    // The document being allocated is never offered to itself.
    QVariantList valori{document, tert, document, an};
    if (s.valuta) {
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(s.valuta));
        valori << argumente.value(3).toString().trimmed();
    }
    sql += QStringLiteral(" ORDER BY d.[Data Documentului], d.Document");
    // Through the server's runner: the text is translated for the engine, and a failure is
    // reported (on PostgreSQL it also ends the caller's transaction, so it cannot pass as "none").
    QSqlQuery q = executa(db, sql, valori);
    while (q.next()) {
        const auto rotunjeste = s.valuta ? laBani : faraZgomot;
        const double valoare = rotunjeste(q.value(3).toDouble());
        const double sold = rotunjeste(valoare - q.value(5).toDouble());
        if (sold < 0.005)
            continue;
        const QString iso = q.value(1).toString();
        const QDate data = QDate::fromString(iso, Qt::ISODate);
        randuri.append({q.value(0), data.toString(QStringLiteral("dd/MM/yyyy")), q.value(2).toInt(), valoare,
                        q.value(4).toDouble(), sold, iso});
    }
    return randuri;
}

}  // namespace

QList<QVariantList> repRetSup(QSqlDatabase &db, const QVariantList &argumente)
{
    return documenteDeschise(db, Furnizori, argumente);
}

QList<QVariantList> repRetCust(QSqlDatabase &db, const QVariantList &argumente)
{
    return documenteDeschise(db, Clienti, argumente);
}

QList<QVariantList> PlatiValuta(QSqlDatabase &db, const QVariantList &argumente)
{
    return documenteDeschise(db, FurnizoriValuta, argumente);
}

QList<QVariantList> IncasariValuta(QSqlDatabase &db, const QVariantList &argumente)
{
    return documenteDeschise(db, ClientiValuta, argumente);
}

void CorectiiDel(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("CorectiiDel"),
                       {
                           {QStringLiteral("Document"), TipParametru::Text, 50},
                           {QStringLiteral("ec"), TipParametru::Intreg, 0},
                           {QStringLiteral("Tert"), TipParametru::Text, 50},
                       },
                       parametri);
    const QString document = apel.cheie(QStringLiteral("Document"));
    const auto numara = [&](const QString &sql, const QVariantList &valori) {
        return legatura.Execute(sql, valori)->Fields(0).Value().toInt();
    };
    PunctSalvare punctBlocare(legatura);
    const bool blocat = blocatDeUnCalculatorActiv(legatura, document);
    punctBlocare.elibereaza();
    if (blocat) {
        apel.puneRaspuns(1);
        return;
    }
    if (numara(QStringLiteral("SELECT (SELECT COUNT(*) FROM PlatiDefalcate WHERE NrDocumentPlata = ? OR NrDocumentPlatit = ?)"
                              " + (SELECT COUNT(*) FROM IncasariDefalcate WHERE NrDocumentIncasare = ? OR NrDocumentIncasat = ?)"),
               {document, document, document, document}) > 0) {
        apel.puneRaspuns(2);
        return;
    }
    PunctSalvare punct(legatura);
    legatura.Execute(QStringLiteral("DELETE FROM LiniiCorectii WHERE Document = ?"), {document});
    punct.elibereaza();
    apel.puneRaspuns(0);
}

}  // namespace server
