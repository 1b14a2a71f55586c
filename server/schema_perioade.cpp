// Closed periods kept by the server. Each family of documents is closed by its own last
// validation date, as the screens check it before they let a date through:
//  - trade and currency documents by their depot's date in Depozite: Clienti for the client
//    classes (5-13, 70-79), Furnizori for every other class; receipt notes by Furnizori;
//  - consumption notes, transfers (their source depot) and production notes by Altele;
//  - a stock-taking by the earliest of its depot's three dates (its date is the day after it);
//  - payments and receipts, with their allocations, by the company's Plati and Incasari;
//  - accounting notes of the journals JC, JV and OD by that journal's date.
// The company's dates (the catalogue's Plati, Incasari, JC, JV, OD) are copied into the
// company-year itself (PerioadeValidate), since a trigger of the company-year file cannot read
// the catalogue's file; velmora-server's validate writes both. A depot never validated (NULL)
// closes nothing.
//
// A document dated on or before its date cannot be inserted or deleted, nor can what it is (its
// number, date, depot, partner, amounts) change; its lines and allocations cannot be inserted,
// changed or deleted. The marks the program sets (printed, validated, transferred, a delivery
// note's "invoiced" class) stay free, as does everything dated after the date. A receipt note
// takes its entry date on its own screen after its supplier document wrote it, once: that first
// choice may move it out of a period a validation closed meanwhile, no later move may. One
// exception: a validated payment keeps its header while its
// allocation rows are written again by its save (their delete is guarded by the treasury's own
// trigger on an.camp).
#include "server/perioade.h"

#include "platform/db/legatura.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/schema.h"

namespace server::schema {

namespace {

// A class of the client side: lei (5-12, 70-76) or currency (13, 77-79) documents.
QString clasaClient(const QString &r)
{
    return QStringLiteral("(%1.EC BETWEEN 5 AND 13 OR %1.EC BETWEEN 70 AND 79)").arg(r);
}

QString dataDepozit(const QString &r, const QString &coloanaData, const char *depozit)
{
    return QStringLiteral("(SELECT %1 FROM Depozite WHERE Depozit = %2.%3)").arg(coloanaData, r, QLatin1String(depozit));
}

// The trade and currency documents: client or supplier date by the class.
QString dataComerciala(const QString &r)
{
    return dataDepozit(r, QStringLiteral("CASE WHEN %1 THEN Clienti ELSE Furnizori END").arg(clasaClient(r)), "Depozit");
}
QStringList perioadaComerciala(const QString &r)
{
    return {QStringLiteral("CASE WHEN %1 THEN 'clienti' ELSE 'furnizori' END || ':' || %2.Depozit").arg(clasaClient(r), r)};
}

QString dataReceptie(const QString &r) { return dataDepozit(r, QStringLiteral("Furnizori"), "Depozit"); }
QStringList perioadaReceptie(const QString &r) { return {QStringLiteral("'furnizori:' || %1.Depozit").arg(r)}; }

QString dataStoc(const QString &r) { return dataDepozit(r, QStringLiteral("Altele"), "Depozit"); }
QStringList perioadaStoc(const QString &r) { return {QStringLiteral("'altele:' || %1.Depozit").arg(r)}; }

QString dataProductie(const QString &r) { return dataDepozit(r, QStringLiteral("Altele"), "Dep"); }
QStringList perioadaProductie(const QString &r) { return {QStringLiteral("'altele:' || %1.Dep").arg(r)}; }

// The stock-taking screen dates a stock-taking the day after the earliest of the three dates,
// a date never validated counting as 1 January 1900 (which closes nothing).
QString dataInventar(const QString &r)
{
    return dataDepozit(r,
                       QStringLiteral("CASE WHEN coalesce(Clienti, '1900-01-01') <= coalesce(Furnizori, '1900-01-01')"
                                      " AND coalesce(Clienti, '1900-01-01') <= coalesce(Altele, '1900-01-01')"
                                      " THEN coalesce(Clienti, '1900-01-01')"
                                      " WHEN coalesce(Furnizori, '1900-01-01') <= coalesce(Altele, '1900-01-01')"
                                      " THEN coalesce(Furnizori, '1900-01-01') ELSE coalesce(Altele, '1900-01-01') END"),
                       "Depozit");
}
QStringList perioadaInventar(const QString &r)
{
    QStringList p;
    for (const char *c : {"clienti", "furnizori", "altele"})
        p << QStringLiteral("'%1:' || %2.Depozit").arg(QLatin1String(c), r);
    return p;
}

QString dataPlati(const QString &) { return QStringLiteral("(SELECT Plati FROM PerioadeValidate)"); }
QStringList perioadaPlati(const QString &) { return {QStringLiteral("'plati'")}; }
QString dataIncasari(const QString &) { return QStringLiteral("(SELECT Incasari FROM PerioadeValidate)"); }
QStringList perioadaIncasari(const QString &) { return {QStringLiteral("'incasari'")}; }

// Only the journals that have a validation date of their own are closed.
QString dataNota(const QString &r)
{
    return QStringLiteral("(SELECT CASE upper(%1.Jurnal) WHEN 'JC' THEN JC WHEN 'JV' THEN JV WHEN 'OD' THEN OD END"
                          " FROM PerioadeValidate)")
        .arg(r);
}
QStringList perioadaNota(const QString &r)
{
    return {QStringLiteral("CASE upper(%1.Jurnal) WHEN 'JC' THEN 'jc' WHEN 'JV' THEN 'jv' ELSE 'od' END").arg(r)};
}

struct DocumentInchis {
    const char *tabel;
    const char *nume;       // the triggers' names start with trg_ and it
    const char *cheie;      // the key the lines hang on
    const char *data;       // the column of the document's date
    QString (*inchidere)(const QString &rand);       // the date that closes the row
    QStringList (*perioade)(const QString &rand);    // the periods whose lock a change of it takes
    const char *continut;   // the columns an update may not change in a closed period
    // A delivery note's class moves to "invoiced" (5/6 to 7/8, 55/56 to 57/58) when an invoice
    // is made of it and back when that invoice goes, whatever the note's date.
    bool clasaFacturat;
    // The column the document's date starts from, when the date is not among `continut`: the
    // document takes its date from its own screen after it is written (a receipt note's entry
    // date starts as its supplier document's date), once, within that date's month and not
    // before it; a validation may come between the two. Only that first choice may move a date
    // out of a closed period; any other move of a closed date is refused.
    const char *dataInitiala;
};

const DocumentInchis Documente[] = {
    {"CapPlati", "CapPlati", "Document", "DataDoc", dataPlati, perioadaPlati,
     "Document, DocumentTert, DataDoc, EC, Valoare, Tert, TipValuta, CursValutar", false, nullptr},
    {"CapIncasari", "CapIncasari", "Document", "DataDoc", dataIncasari, perioadaIncasari,
     "Document, DocumentTert, DataDoc, EC, Valoare, Tert, TipValuta, CursValutar", false, nullptr},
    {"CAP_IESIRI", "CAP_IESIRI", "Document", "[Data Documentului]", dataComerciala, perioadaComerciala,
     "Document, Depozit, [Data Documentului], Client, [Valoare Neta], [Valoare TVA], Accize", true, nullptr},
    {"CapDocInt", "CapDocInt", "Document", "[Data Documentului]", dataComerciala, perioadaComerciala,
     "Document, Depozit, [Data Documentului], Furnizor, [Valoare Neta], [Valoare TVA], Accize", true, nullptr},
    {"CapDocIntE", "CapDocIntE", "Document", "[Data Documentului]", dataComerciala, perioadaComerciala,
     "Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta], [Valoare Taxe], [Valoare TVA],"
     " [Tip Valuta], [Curs Valutar]",
     false, nullptr},
    {"[Cap INTRARI]", "CapIntrari", "IdDocument", "[Data Intrare Gestiune]", dataReceptie, perioadaReceptie,
     "IdDocument, Document, EC, [Data Documentului], Depozit, Furnizor, [Valoare Neta], [Valoare TVA],"
     " [Valoare Transport], [Valoare Taxe Vamale]",
     false, "[Data Documentului]"},
    {"CapBonConsum", "CapBonConsum", "IdBonConsum", "Data", dataStoc, perioadaStoc,
     "IdBonConsum, Data, Depozit, [Tip Bon Consum], Primitor, Valoare, Ec", false, nullptr},
    {"CapTransF", "CapTransF", "IdTransfer", "Data", dataStoc, perioadaStoc,
     "IdTransfer, Data, Depozit, TipTransfer, CatreDepozit, Valoare", false, nullptr},
    {"CapInventar", "CapInventar", "IdInventar", "[Data Inventar]", dataInventar, perioadaInventar,
     "IdInventar, [Data Inventar], EC, Depozit, Gestionar, Contabilitate, [Comisie Inventariere], [Total Stoc],"
     " [Diferente Plus], [Diferente Minus]",
     false, nullptr},
    {"pNp", "pNp", "Id", "Data", dataProductie, perioadaProductie, "Id, Data, Cod, Denumire, Dep, Cantitate, pc, Ec", false, nullptr},
    {"zConta_CapInregistrari", "zConta_CapInregistrari", "IdDocument", "DataDocument", dataNota, perioadaNota,
     "IdDocument, Jurnal, NumarDocument, DataDocument, ExplicatieDoc, TipValuta, RataCurs, Storno", false, nullptr},
};

const DocumentInchis *documentulTabelului(const QString &tabel)
{
    for (const DocumentInchis &d : Documente)
        if (tabel.compare(QLatin1String(d.tabel), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

const DocumentInchis &document(const char *tabel)
{
    if (const DocumentInchis *d = documentulTabelului(QLatin1String(tabel)))
        return *d;
    Q_UNREACHABLE();
}

// The rows that hang on a header: its lines, or the allocations of a payment or receipt.
struct LiniiInchise {
    const char *tabel;
    const char *nume;
    const char *legatura;   // the column holding the header's key
    const char *antet;
    const char *coloane;    // what an update may not change (every column when null)
    bool doarNevalidat;     // inserts and deletes are refused only under a header not validated
};

const LiniiInchise Linii[] = {
    {"Linii_IESIRI", "Linii_IESIRI", "Document", "CAP_IESIRI", nullptr, false},
    {"[Linii DocInt]", "LiniiDocInt", "Document", "CapDocInt", nullptr, false},
    {"[Linii DocIntE]", "LiniiDocIntE", "Document", "CapDocIntE", nullptr, false},
    {"[Linii Intrari]", "LiniiIntrari", "IdDocument", "[Cap INTRARI]", nullptr, false},
    {"LiniiBonC", "LiniiBonC", "Document", "CapBonConsum", nullptr, false},
    {"LiniiTransfer", "LiniiTransfer", "Document", "CapTransF", nullptr, false},
    {"LiniiInv", "LiniiInv", "Document", "CapInventar", nullptr, false},
    {"pNpL", "pNpL", "Id", "pNp", nullptr, false},
    {"zContaLinii_I", "zContaLinii_I", "Document", "zConta_CapInregistrari", nullptr, false},
    // The exchange difference (DifCurs) is worked out by the allocation's own triggers.
    {"PlatiDefalcate", "PlatiDefalcate", "NrDocumentPlata", "CapPlati",
     "Furnizor, NrDocumentPlata, DataP, EcP, ValIniP, CursP, NrDocumentPlatit, DataF, EcF, ValIniF, CursF, Suma, TipV",
     true},
    {"IncasariDefalcate", "IncasariDefalcate", "NrDocumentIncasare", "CapIncasari",
     "Magazin, NrDocumentIncasare, DataI, EcI, ValIniI, CursI, NrDocumentIncasat, DataF, EcF, ValIniF, CursF, Suma,"
     " TipV",
     false},
};

// Whether an update changes any of `coloane`: one that writes a row back as it was (the exchange
// differences' recomputation sets Suma to itself) changes nothing.
QString schimba(const char *coloane)
{
    QStringList diferite;
    for (const QString &c : QString::fromLatin1(coloane).split(QLatin1Char(',')))
        diferite << QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(c.trimmed());
    return QStringLiteral("(%1)").arg(diferite.join(QStringLiteral(" OR ")));
}

QString inchis(const QString &rand, const DocumentInchis &d)
{
    return QStringLiteral("%1.%2 <= %3").arg(rand, QLatin1String(d.data), d.inchidere(rand));
}

// The header a line hangs on, when it is closed.
QString linieInchisa(const QString &rand, const LiniiInchise &l, const DocumentInchis &d, bool doarNevalidat)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 h WHERE h.%2 = %3.%4 AND %5%6)")
        .arg(QLatin1String(d.tabel), QLatin1String(d.cheie), rand, QLatin1String(l.legatura), inchis(QStringLiteral("h"), d),
             doarNevalidat ? QStringLiteral(" AND h.Validat = 0") : QString());
}

// On a server each period is held by a lock of its own: a depot's client, supplier or other
// documents, the company's payments, receipts or a journal, within the company-year's schema.
// Every change of a document of the period holds it shared until it commits, so saves do not
// wait for each other; a validation that moves the period's date takes it alone, waiting for
// the saves already past the check, and the saves after it wait for its end, then read the new
// date. Other periods, depots and company-years go on meanwhile. A folder's write transaction
// already holds the whole file.
QString blocare(const QString &perioada, bool singura)
{
    return QStringLiteral("pg_advisory_xact_lock%1(hashtext('velmora perioada:' || %2 || ':' || current_schema()))")
        .arg(singura ? QString() : QStringLiteral("_shared"), perioada);
}

// The shared locks of the periods of the rows that `din` gives (" FROM ..." or nothing) as a
// condition that always holds once they are taken.
QString blocheazaPerioadele(const QStringList &perioade, const QString &din)
{
    QStringList b;
    for (const QString &p : perioade)
        b << blocare(p, false);
    return QStringLiteral("(SELECT count(*) FROM (SELECT %1%2) p) >= 0").arg(b.join(QStringLiteral(", ")), din);
}

// The trigger that refuses the change when `conditie` holds. On a server the periods' locks are
// taken first, in the trigger's condition, and the date is read by the next statement, which
// sees what a validation committed while this change waited for it. Made anew each time, so an
// older file takes the rule as it stands.
QStringList refuz(const QString &nume, const QString &eveniment, const QString &conditie, const QString &blocari,
                  bool server)
{
    const QString mesaj = QStringLiteral("SELECT RAISE(ABORT, '%1')").arg(QLatin1String(MesajPerioadaValidata));
    const QString creeaza = server ? QStringLiteral("CREATE TRIGGER %1 %2 WHEN %3 BEGIN %4 WHERE %5; END")
                                         .arg(nume, eveniment, blocari, mesaj, conditie)
                                   : QStringLiteral("CREATE TRIGGER %1 %2 WHEN %3 BEGIN %4; END").arg(nume, eveniment, conditie, mesaj);
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nume), creeaza};
}

QStringList antet(const DocumentInchis &d, bool server)
{
    const QString t = QLatin1String(d.tabel);
    const QString n = QStringLiteral("trg_%1_validat_").arg(QLatin1String(d.nume));
    const QString oricare = QStringLiteral("(%1 OR %2)").arg(inchis(QStringLiteral("OLD"), d), inchis(QStringLiteral("NEW"), d));
    const QString ambele = blocheazaPerioadele(d.perioade(QStringLiteral("OLD")) + d.perioade(QStringLiteral("NEW")), {});
    QStringList sql;
    sql << refuz(n + QStringLiteral("bi"), QStringLiteral("BEFORE INSERT ON %1").arg(t), inchis(QStringLiteral("NEW"), d),
                 blocheazaPerioadele(d.perioade(QStringLiteral("NEW")), {}), server)
        << refuz(n + QStringLiteral("bd"), QStringLiteral("BEFORE DELETE ON %1").arg(t), inchis(QStringLiteral("OLD"), d),
                 blocheazaPerioadele(d.perioade(QStringLiteral("OLD")), {}), server)
        << refuz(n + QStringLiteral("bu"), QStringLiteral("BEFORE UPDATE OF %1 ON %2").arg(QLatin1String(d.continut), t),
                 schimba(d.continut) + QStringLiteral(" AND ") + oricare, ambele, server);
    if (d.dataInitiala) {
        const QString data = QLatin1String(d.data);
        const QString initiala = QLatin1String(d.dataInitiala);
        const QString primaAlegere =
            QStringLiteral("(OLD.%1 = OLD.%2 AND substr(NEW.%1, 6, 2) = substr(OLD.%2, 6, 2) AND NEW.%1 >= OLD.%2)")
                .arg(data, initiala);
        sql << refuz(n + QStringLiteral("bm"), QStringLiteral("BEFORE UPDATE OF %1 ON %2").arg(data, t),
                     schimba(d.data) + QStringLiteral(" AND (%1 OR (%2 AND NOT %3))")
                                           .arg(inchis(QStringLiteral("NEW"), d), inchis(QStringLiteral("OLD"), d), primaAlegere),
                     ambele, server);
    }
    if (d.clasaFacturat)
        sql << refuz(n + QStringLiteral("bc"), QStringLiteral("BEFORE UPDATE OF EC ON %1").arg(t),
                     QStringLiteral("NEW.EC <> OLD.EC AND NOT (OLD.EC IN (5, 6, 7, 8, 55, 56, 57, 58)"
                                    " AND NEW.EC IN (5, 6, 7, 8, 55, 56, 57, 58) AND abs(NEW.EC - OLD.EC) = 2) AND %1")
                         .arg(oricare),
                     ambele, server);
    return sql;
}

QStringList linii(const LiniiInchise &l, bool server)
{
    const DocumentInchis &d = document(l.antet);
    const QString t = QLatin1String(l.tabel);
    const QString n = QStringLiteral("trg_%1_validat_").arg(QLatin1String(l.nume));
    const auto din = [&](const QString &conditie) {
        return QStringLiteral(" FROM %1 h WHERE h.%2 %3").arg(QLatin1String(d.tabel), QLatin1String(d.cheie), conditie);
    };
    const QString legatura = QLatin1String(l.legatura);
    const QString h = QStringLiteral("h");
    const QString modificare = l.coloane ? QStringLiteral("BEFORE UPDATE OF %1 ON %2").arg(QLatin1String(l.coloane), t)
                                         : QStringLiteral("BEFORE UPDATE ON %1").arg(t);
    QStringList sql;
    sql << refuz(n + QStringLiteral("bi"), QStringLiteral("BEFORE INSERT ON %1").arg(t),
                 linieInchisa(QStringLiteral("NEW"), l, d, l.doarNevalidat),
                 blocheazaPerioadele(d.perioade(h), din(QStringLiteral("= NEW.") + legatura)), server)
        << refuz(n + QStringLiteral("bd"), QStringLiteral("BEFORE DELETE ON %1").arg(t),
                 linieInchisa(QStringLiteral("OLD"), l, d, l.doarNevalidat),
                 blocheazaPerioadele(d.perioade(h), din(QStringLiteral("= OLD.") + legatura)), server)
        << refuz(n + QStringLiteral("bu"), modificare,
                 (l.coloane ? schimba(l.coloane) + QStringLiteral(" AND ") : QString()) +
                     QStringLiteral("(%1 OR %2)").arg(linieInchisa(QStringLiteral("OLD"), l, d, false),
                                                      linieInchisa(QStringLiteral("NEW"), l, d, false)),
                 blocheazaPerioadele(d.perioade(h), din(QStringLiteral("IN (OLD.%1, NEW.%1)").arg(legatura))), server);
    return sql;
}

// A depot date that moves (the validation) takes its period's lock alone before it changes.
// Only a server needs it; the body never runs.
QStringList validareDepozit()
{
    QStringList sql;
    for (const char *c : {"Clienti", "Furnizori", "Altele"}) {
        const QString coloana = QLatin1String(c);
        const QString nume = QStringLiteral("trg_Depozite_validare_%1").arg(coloana);
        sql << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nume)
            << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON Depozite"
                              " WHEN (SELECT count(*) FROM (SELECT %3 WHERE coalesce(NEW.%2, '') <> coalesce(OLD.%2, '')) p) < 0"
                              " BEGIN SELECT RAISE(ABORT, '%4'); END")
                   .arg(nume, coloana,
                        blocare(QStringLiteral("'%1:' || NEW.Depozit").arg(coloana.toLower()), true),
                        QLatin1String(MesajPerioadaValidata));
    }
    return sql;
}

// Takes the shared locks of the periods of document `d`'s header row that `din` gives (" FROM
// ... r ..."): the locks its trigger takes, taken before anything else.
void blocheazaPerioadaRandului(platform::db::Legatura &legatura, const DocumentInchis &d, const QString &din,
                               const QVariantList &valori)
{
    if (legatura.motor() != platform::db::Motor::PostgreSQL)
        return;
    legatura.Execute(QStringLiteral("SELECT ") + blocheazaPerioadele(d.perioade(QStringLiteral("r")), din), valori);
}

}  // namespace

void blocheazaPerioadaDocumentului(platform::db::Legatura &legatura, const char *tabel,
                                   const QList<std::pair<QString, QVariant>> &coloane)
{
    // The row as the header will be written, from bound values: the column names are the
    // callers' own constants.
    QStringList campuri;
    QVariantList valori;
    for (const auto &[coloana, valoare] : coloane) {
        campuri << (valoare.typeId() == QMetaType::Int || valoare.typeId() == QMetaType::LongLong
                        ? QStringLiteral("CAST(? AS INTEGER) AS %1")
                        : QStringLiteral("CAST(? AS TEXT) AS %1"))
                       .arg(coloana);
        valori << valoare;
    }
    blocheazaPerioadaRandului(legatura, document(tabel),
                              QStringLiteral(" FROM (SELECT %1) r").arg(campuri.isEmpty() ? QStringLiteral("1 AS x")
                                                                                       : campuri.join(QStringLiteral(", "))),
                              valori);
}

void blocheazaPerioadaDocumentuluiStocat(platform::db::Legatura &legatura, const QString &tabel, const QString &cheie)
{
    if (const DocumentInchis *d = documentulTabelului(tabel))
        blocheazaPerioadaRandului(legatura, *d,
                                  QStringLiteral(" FROM %1 r WHERE r.%2 = ?").arg(QLatin1String(d->tabel), QLatin1String(d->cheie)),
                                  {cheie});
}

void perioadeValidate(const QSqlDatabase &db)
{
    QStringList sql{
        QStringLiteral("CREATE TABLE IF NOT EXISTS PerioadeValidate ("
                       " Plati TEXT, Incasari TEXT, JC TEXT, JV TEXT, OD TEXT)"),
        QStringLiteral("INSERT INTO PerioadeValidate (Plati) SELECT NULL"
                       " WHERE NOT EXISTS (SELECT 1 FROM PerioadeValidate)"),
    };
    const bool server = estePostgres(db);
    for (const DocumentInchis &d : Documente)
        sql << antet(d, server);
    for (const LiniiInchise &l : Linii)
        sql << linii(l, server);
    if (server)
        sql << validareDepozit();
    executaToate(db, sql);
}

void scrieDateValidare(const QSqlDatabase &societate, const QVariantList &date)
{
    static const char *const Perioade[] = {"plati", "incasari", "jc", "jv", "od"};
    if (estePostgres(societate)) {
        // The periods whose date moves are taken alone, in this order, before the dates change.
        QSqlQuery q = executa(societate, QStringLiteral("SELECT Plati, Incasari, JC, JV, OD FROM PerioadeValidate"));
        const bool areRand = q.next();
        for (int i = 0; i < 5; ++i) {
            const QVariant vechi = areRand ? q.value(i) : QVariant();
            const QVariant noua = date.value(i);
            // The period is one of the five names above, never data.
            if (vechi.isNull() != noua.isNull() || vechi.toString().left(10) != noua.toString().left(10))
                executa(societate, QStringLiteral("SELECT 1 FROM (SELECT %1) p")
                                       .arg(blocare(QStringLiteral("'%1'").arg(QLatin1String(Perioade[i])), true)));
        }
    }
    executa(societate, QStringLiteral("UPDATE PerioadeValidate SET Plati = ?, Incasari = ?, JC = ?, JV = ?, OD = ?"), date);
}

}  // namespace server::schema
