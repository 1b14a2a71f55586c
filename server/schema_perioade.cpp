// Closed periods kept by the server: the last validation dates of the company-year (the
// catalogue's Plati, Incasari, JC, JV and OD) copied into the company-year itself, and triggers
// that refuse a document header dated on or before its period's date: no insert, no delete,
// and no change of what the document is (its number, date, partner, amounts); nor any insert,
// delete or change of a sale's or purchase's lines under such a header. Marks the
// program sets on any document (printed, validated, the custody depot) stay free, as does
// everything dated after the date. The copy is here because a trigger of the company-year file
// cannot read the catalogue's file; velmora-server's validate writes both.
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/schema.h"

namespace server::schema {

namespace {

struct DocumentInchis {
    const char *tabel;
    const char *data;        // the column of the document's date
    const char *perioada;    // the column of PerioadeValidate that closes it
    const char *continut;    // the columns an update may not change in a closed period
};

// The headers the validation dates close: payments, receipts, sales and purchases.
constexpr DocumentInchis Documente[] = {
    {"CapPlati", "DataDoc", "Plati", "Document, DocumentTert, DataDoc, EC, Valoare, Tert, TipValuta, CursValutar"},
    {"CapIncasari", "DataDoc", "Incasari", "Document, DocumentTert, DataDoc, EC, Valoare, Tert, TipValuta, CursValutar"},
    {"CAP_IESIRI", "[Data Documentului]", "JV",
     "Document, EC, Depozit, [Data Documentului], Client, [Valoare Neta], [Valoare TVA], Accize"},
    {"CapDocIntE", "[Data Documentului]", "JC",
     "Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta], [Valoare Taxe], [Valoare TVA]"},
};

// The lines of a closed sale or purchase, read through their header's date.
struct LiniiInchise {
    const char *tabel;
    const char *declansator;   // the triggers' names start with it
    const DocumentInchis &antet;
};

constexpr LiniiInchise Linii[] = {
    {"Linii_IESIRI", "trg_Linii_IESIRI", Documente[2]},
    {"[Linii DocIntE]", "trg_LiniiDocIntE", Documente[3]},
};

QString inchisa(const char *rand, const DocumentInchis &d)
{
    return QStringLiteral("%1.%2 <= (SELECT %3 FROM PerioadeValidate)")
        .arg(QLatin1String(rand), QLatin1String(d.data), QLatin1String(d.perioada));
}

QString linieInchisa(const char *rand, const DocumentInchis &d)
{
    return QStringLiteral("(SELECT h.%1 FROM %2 h WHERE h.Document = %3.Document) <= (SELECT %4 FROM PerioadeValidate)")
        .arg(QLatin1String(d.data), QLatin1String(d.tabel), QLatin1String(rand), QLatin1String(d.perioada));
}

// On a server a period is held by a lock of its own (the company-year's schema is part of the
// key): every save of a document of the period holds it shared until it commits, so saves do
// not wait for each other; a validation that moves the period's date takes it alone, waiting
// for the saves already past the check, and the saves after it wait for its end, then read the
// new date. Other periods and company-years go on meanwhile. A folder's write transaction
// already holds the whole file.
QString blocarePerioada(const char *perioada, bool singura)
{
    // The period is one of the five names above, never data.
    return QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock%1(hashtext('velmora perioada:%2' || current_schema()))) p")
        .arg(singura ? QString() : QStringLiteral("_shared"), QString::fromLatin1(perioada).toLower());
}

// The trigger that refuses the change when `inchisa` holds. On a server the period's lock is
// taken first, in the trigger's condition, and the date is read by the next statement, which
// sees what a validation committed while this save waited for it.
QString refuzInPerioada(const QString &declansator, const DocumentInchis &d, const QString &inchisa, bool server)
{
    const QString refuz = QStringLiteral("SELECT RAISE(ABORT, '%1')").arg(QLatin1String(MesajPerioadaValidata));
    if (!server)
        return QStringLiteral("%1 WHEN %2 BEGIN %3; END").arg(declansator, inchisa, refuz);
    return QStringLiteral("%1 WHEN (%2) = 1 BEGIN %3 WHERE %4; END")
        .arg(declansator, blocarePerioada(d.perioada, false), refuz, inchisa);
}

}  // namespace

void perioadeValidate(const QSqlDatabase &db)
{
    QStringList sql{
        QStringLiteral("CREATE TABLE IF NOT EXISTS PerioadeValidate ("
                       " Plati TEXT, Incasari TEXT, JC TEXT, JV TEXT, OD TEXT)"),
        QStringLiteral("INSERT INTO PerioadeValidate (Plati) SELECT NULL"
                       " WHERE NOT EXISTS (SELECT 1 FROM PerioadeValidate)"),
    };
    const bool server = estePostgres(db);
    for (const DocumentInchis &d : Documente) {
        const QString t = QLatin1String(d.tabel);
        sql << refuzInPerioada(QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_%1_validat_bi BEFORE INSERT ON %1").arg(t), d,
                               inchisa("NEW", d), server)
            << refuzInPerioada(QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_%1_validat_bd BEFORE DELETE ON %1").arg(t), d,
                               inchisa("OLD", d), server)
            << refuzInPerioada(QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_%1_validat_bu BEFORE UPDATE OF %2 ON %1")
                                   .arg(t, QLatin1String(d.continut)),
                               d, QStringLiteral("%1 OR %2").arg(inchisa("OLD", d), inchisa("NEW", d)), server);
    }
    for (const LiniiInchise &l : Linii) {
        const QString t = QLatin1String(l.tabel);
        const QString n = QLatin1String(l.declansator);
        const DocumentInchis &d = l.antet;
        sql << refuzInPerioada(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_validat_bi BEFORE INSERT ON %2").arg(n, t), d,
                               linieInchisa("NEW", d), server)
            << refuzInPerioada(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_validat_bd BEFORE DELETE ON %2").arg(n, t), d,
                               linieInchisa("OLD", d), server)
            << refuzInPerioada(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_validat_bu BEFORE UPDATE ON %2").arg(n, t), d,
                               QStringLiteral("%1 OR %2").arg(linieInchisa("OLD", d), linieInchisa("NEW", d)), server);
    }
    executaToate(db, sql);
}

void scrieDateValidare(const QSqlDatabase &societate, const QVariantList &date)
{
    static const char *const Perioade[] = {"Plati", "Incasari", "JC", "JV", "OD"};
    if (estePostgres(societate)) {
        // The periods whose date moves are taken alone, in this order, before the dates change.
        QSqlQuery q = executa(societate, QStringLiteral("SELECT Plati, Incasari, JC, JV, OD FROM PerioadeValidate"));
        const bool areRand = q.next();
        for (int i = 0; i < 5; ++i) {
            const QVariant vechi = areRand ? q.value(i) : QVariant();
            const QVariant noua = date.value(i);
            if (vechi.isNull() != noua.isNull() || vechi.toString().left(10) != noua.toString().left(10))
                executa(societate, blocarePerioada(Perioade[i], true));
        }
    }
    executa(societate, QStringLiteral("UPDATE PerioadeValidate SET Plati = ?, Incasari = ?, JC = ?, JV = ?, OD = ?"), date);
}

}  // namespace server::schema
