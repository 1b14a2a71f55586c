// Closed periods kept by the server. Each family of documents is closed by its own last
// validation date, as the screens check it before they let a date through:
//  - trade and currency documents by their depot's date in Depozite: Clienti for the client
//    classes (5-13, 70-79), Furnizori for every other class; receipt notes by Furnizori;
//  - consumption notes, transfers (their source depot) and production notes by Altele;
//  - a stock-taking by the earliest of its depot's three dates (its date is the day after it);
//  - payments and receipts, with their allocations, by the company's Plati and Incasari; other
//    payments (CapApi) and supplier balance corrections by Plati, other receipts and client
//    balance corrections by Incasari;
//  - accounting notes of the journals JC, JV and OD by that journal's date.
// The company's dates (the catalogue's Plati, Incasari, JC, JV, OD) are copied into the
// company-year itself (PerioadeValidate), since a trigger of the company-year file cannot read
// the catalogue's file; the program's validation and velmora-server's validate write both. A depot never validated (NULL)
// closes nothing.
//
// A header Start numbered and no save wrote (its mark: server/blocare.h, antetNesalvat) is no
// document of its period: the computer holding it gives it up, or is purged, whatever the dates.
// A saved one is a document of its period whatever it holds.
//
// A document dated on or before its date cannot be inserted or deleted, nor can what it is (its
// number, date, depot, partner, names, terms, amounts) change; whatever hangs on it (its lines,
// text lines, cost-centre rows, the delivery notes it invoiced, its allocations) cannot be
// inserted, changed or deleted. Payments, receipts and accounting notes are kept as their screens
// keep them: a row the validation marked is shown, never changed (a forecast still becomes its
// real payment or receipt on an open day); one it left unmarked may still be saved with an open
// date or deleted, and no row of theirs takes a closed date. The marks the program sets (printed,
// validated, transferred, a delivery note's "invoiced" class) stay free, as does everything dated
// after the date. A receipt note
// takes its entry date on its own screen after its supplier document wrote it, once: that first
// choice may move it out of a period a validation closed meanwhile, no later move may. The rows
// of a marked payment, receipt or note (allocations, lines, cost-centre rows) are kept as it
// is, whatever the dates say, and a change the mark refuses says the document is validated. One
// exception: a validated supplier payment in lei keeps its header while its allocation rows are
// written again by its save (their delete is guarded by the treasury's own trigger on an.camp).
//
// On a server a period is reopened only by the schema's owner (velmora-server): a client role
// may move a depot's or the company's date forward, as the program's validation does, but not
// back nor clear it, may not renumber or delete a depot that has documents (its documents would
// lose their date), and may not clear a validated mark. Nor may it mark a payment or receipt
// forecast validated, which the program's validation never does.
#include "server/perioade.h"

#include "platform/db/legatura.h"
#include "server/blocare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/schema.h"

namespace server::schema {

namespace {

// The validation dates: a depot's, in Depozite, and the company's, in PerioadeValidate (and in
// the catalogue's Societati).
const QStringList DateDepozit{QStringLiteral("Clienti"), QStringLiteral("Furnizori"), QStringLiteral("Altele")};
const QStringList DateSocietate{QStringLiteral("Plati"), QStringLiteral("Incasari"), QStringLiteral("JC"),
                                QStringLiteral("JV"), QStringLiteral("OD")};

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

// Other payments (101-105) by Plati, other receipts by Incasari.
QString dataApi(const QString &r)
{
    return QStringLiteral("(SELECT CASE WHEN %1.EC BETWEEN 101 AND 105 THEN Plati ELSE Incasari END FROM PerioadeValidate)")
        .arg(r);
}
QStringList perioadaApi(const QString &r)
{
    return {QStringLiteral("CASE WHEN %1.EC BETWEEN 101 AND 105 THEN 'plati' ELSE 'incasari' END").arg(r)};
}

// Supplier balance corrections (202, 203) by Plati, client ones (200, 201) by Incasari: each
// moves a partner's balance as that side's payments do.
QString dataCorectie(const QString &r)
{
    return QStringLiteral("(SELECT CASE WHEN %1.EC IN (202, 203) THEN Plati ELSE Incasari END FROM PerioadeValidate)").arg(r);
}
QStringList perioadaCorectie(const QString &r)
{
    return {QStringLiteral("CASE WHEN %1.EC IN (202, 203) THEN 'plati' ELSE 'incasari' END").arg(r)};
}

struct DocumentInchis {
    const char *tabel;
    const char *nume;       // the triggers' names start with trg_ and it
    const char *cheie;      // the key the lines hang on
    const char *data;       // the column of the document's date
    QString (*inchidere)(const QString &rand);       // the date that closes the row
    QStringList (*perioade)(const QString &rand);    // the periods whose lock a change of it takes
    // The columns an update may not change in a closed period; null for every column but
    // `libere` (and the date and class that have rules of their own below).
    const char *continut;
    // A delivery note's class moves to "invoiced" (5/6 to 7/8, 55/56 to 57/58) when an invoice
    // is made of it and back when that invoice goes, whatever the note's date.
    bool clasaFacturat;
    // The column the document's date starts from, when the date is not among `continut`: the
    // document takes its date from its own screen after it is written (a receipt note's entry
    // date starts as its supplier document's date), once, within that date's month and not
    // before it; a validation may come between the two. Only that first choice may move a date
    // out of a closed period; any other move of a closed date is refused.
    const char *dataInitiala;
    const char *libere = nullptr;    // the marks the program sets, free in any period
    const char *depozit = nullptr;   // the column of the depot whose dates close it
};

const DocumentInchis Documente[] = {
    // Their marks: validated, and taken into the accounts.
    {"CapPlati", "CapPlati", "Document", "DataDoc", dataPlati, perioadaPlati, nullptr, false, nullptr, "Validat, Contat"},
    {"CapIncasari", "CapIncasari", "Document", "DataDoc", dataIncasari, perioadaIncasari, nullptr, false, nullptr,
     "Validat, Contat"},
    // Among the marks: Transferat, a supplier document's receipt-note state (set by the note and
    // its deletion) and an export invoice's "printed"; NC, an expense invoice taken into a note.
    {"CAP_IESIRI", "CAP_IESIRI", "Document", "[Data Documentului]", dataComerciala, perioadaComerciala, nullptr, true,
     nullptr, "Printat, Validat", "Depozit"},
    {"CapDocInt", "CapDocInt", "Document", "[Data Documentului]", dataComerciala, perioadaComerciala, nullptr, true,
     nullptr, "Transferat, NC, Validat", "Depozit"},
    {"CapDocIntE", "CapDocIntE", "Document", "[Data Documentului]", dataComerciala, perioadaComerciala, nullptr, false,
     nullptr, "Transferat, NC, Validat", "Depozit"},
    {"[Cap INTRARI]", "CapIntrari", "IdDocument", "[Data Intrare Gestiune]", dataReceptie, perioadaReceptie, nullptr,
     false, "[Data Documentului]", "Printat, Validat", "Depozit"},
    {"CapBonConsum", "CapBonConsum", "IdBonConsum", "Data", dataStoc, perioadaStoc, nullptr, false, nullptr,
     "Printat, Validat", "Depozit"},
    {"CapTransF", "CapTransF", "IdTransfer", "Data", dataStoc, perioadaStoc, nullptr, false, nullptr, "Printat, Validat",
     "Depozit"},
    {"CapInventar", "CapInventar", "IdInventar", "[Data Inventar]", dataInventar, perioadaInventar, nullptr, false,
     nullptr, "Printat, Validat", "Depozit"},
    {"pNp", "pNp", "Id", "Data", dataProductie, perioadaProductie, nullptr, false, nullptr, "V", "Dep"},
    // Each row its own document: other payments and receipts, partner balance corrections.
    {"CapApi", "CapApi", "Document", "DataDoc", dataApi, perioadaApi, nullptr, false, nullptr, "Validat"},
    {"LiniiCorectii", "LiniiCorectii", "Document", "Data", dataCorectie, perioadaCorectie, nullptr, false, nullptr,
     "Validat"},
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

// The rows that hang on a header: its lines, or the allocations of a payment or receipt. A table
// whose rows may hang on documents of several kinds (document keys are one namespace) has an
// entry per kind.
struct LiniiInchise {
    const char *tabel;
    const char *nume;
    const char *legatura;   // the column holding the header's key
    const char *antet;
    const char *coloane;    // what an update may not change (every column when null)
    // Under a header kept by its mark (see DupaMarca), the headers (h) whose rows its save still
    // deletes and inserts anew though it is marked; null for none.
    const char *rescriere = nullptr;
};

// What an allocation row is; the exchange difference (DifCurs) is worked out by the row's own
// triggers.
constexpr char AlocarePlata[] =
    "Furnizor, NrDocumentPlata, DataP, EcP, ValIniP, CursP, NrDocumentPlatit, DataF, EcF, ValIniF, CursF, Suma, TipV";
constexpr char AlocareIncasare[] =
    "Magazin, NrDocumentIncasare, DataI, EcI, ValIniI, CursI, NrDocumentIncasat, DataF, EcF, ValIniF, CursF, Suma, TipV";

const LiniiInchise Linii[] = {
    {"Linii_IESIRI", "Linii_IESIRI", "Document", "CAP_IESIRI", nullptr},
    {"[Linii DocInt]", "LiniiDocInt", "Document", "CapDocInt", nullptr},
    {"[Linii DocIntE]", "LiniiDocIntE", "Document", "CapDocIntE", nullptr},
    {"[Linii Intrari]", "LiniiIntrari", "IdDocument", "[Cap INTRARI]", nullptr},
    {"LiniiBonC", "LiniiBonC", "Document", "CapBonConsum", nullptr},
    {"LiniiTransfer", "LiniiTransfer", "Document", "CapTransF", nullptr},
    {"LiniiInv", "LiniiInv", "Document", "CapInventar", nullptr},
    {"pNpL", "pNpL", "Id", "pNp", nullptr},
    {"zContaLinii_I", "zContaLinii_I", "Document", "zConta_CapInregistrari", nullptr},
    // A validated supplier payment in lei keeps its header while its save writes its allocations
    // again (their delete is guarded by the treasury's own trigger on an.camp).
    {"PlatiDefalcate", "PlatiDefalcate", "NrDocumentPlata", "CapPlati", AlocarePlata,
     "h.EC BETWEEN 101 AND 105 AND upper(h.TipValuta) = 'ROL' AND upper(h.ValutaIni) = 'ROL'"},
    {"IncasariDefalcate", "IncasariDefalcate", "NrDocumentIncasare", "CapIncasari", AlocareIncasare},
    // A return or a currency document settles documents itself.
    {"PlatiDefalcate", "PlatiDefalcate_CapDocInt", "NrDocumentPlata", "CapDocInt", AlocarePlata},
    {"PlatiDefalcate", "PlatiDefalcate_CapDocIntE", "NrDocumentPlata", "CapDocIntE", AlocarePlata},
    {"IncasariDefalcate", "IncasariDefalcate_CAP_IESIRI", "NrDocumentIncasare", "CAP_IESIRI", AlocareIncasare},
    {"IncasariDefalcate", "IncasariDefalcate_CapDocIntE", "NrDocumentIncasare", "CapDocIntE", AlocareIncasare},
    // Text lines of trade, currency and stock documents.
    {"[Linii_Text]", "LiniiText_CAP_IESIRI", "Document", "CAP_IESIRI", nullptr},
    {"[Linii_Text]", "LiniiText_CapDocInt", "Document", "CapDocInt", nullptr},
    {"[Linii_Text]", "LiniiText_CapDocIntE", "Document", "CapDocIntE", nullptr},
    {"[Linii_Text]", "LiniiText_CapBonConsum", "Document", "CapBonConsum", nullptr},
    {"[Linii_Text]", "LiniiText_CapTransF", "Document", "CapTransF", nullptr},
    // Cost-centre rows and their amounts, of trade documents, accounting notes and production
    // notes.
    {"yC3", "yC3_CAP_IESIRI", "Document", "CAP_IESIRI", nullptr},
    {"yC3", "yC3_CapDocInt", "Document", "CapDocInt", nullptr},
    {"yC3", "yC3_CapDocIntE", "Document", "CapDocIntE", nullptr},
    {"yC3", "yC3_zConta", "Document", "zConta_CapInregistrari", nullptr},
    {"yC3", "yC3_pNp", "Document", "pNp", nullptr},
    {"YCR", "YCR_CAP_IESIRI", "Document", "CAP_IESIRI", nullptr},
    {"YCR", "YCR_CapDocInt", "Document", "CapDocInt", nullptr},
    {"YCR", "YCR_CapDocIntE", "Document", "CapDocIntE", nullptr},
    {"YCR", "YCR_zConta", "Document", "zConta_CapInregistrari", nullptr},
    {"YCR", "YCR_pNp", "Document", "pNp", nullptr},
    // The delivery notes an invoice was made of belong to the invoice.
    {"RelatedF", "RelatedF_CAP_IESIRI", "DocT", "CAP_IESIRI", nullptr},
    {"RelatedF", "RelatedF_CapDocInt", "DocT", "CapDocInt", nullptr},
};

// Whether an update changes any of `coloane`: one that writes a row back as it was (the exchange
// differences' recomputation sets Suma to itself) changes nothing.
QString schimba(const QString &coloane)
{
    QStringList diferite;
    for (const QString &c : coloane.split(QLatin1Char(',')))
        diferite << QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(c.trimmed());
    return QStringLiteral("(%1)").arg(diferite.join(QStringLiteral(" OR ")));
}

QString inchis(const QString &rand, const DocumentInchis &d)
{
    return QStringLiteral("%1.%2 <= %3").arg(rand, QLatin1String(d.data), d.inchidere(rand));
}

// A closed header that is a document: one Start numbered and no save wrote is no document of
// the period, and goes when the computer holding it gives it up or is purged.
QString inchisSalvat(const QString &rand, const DocumentInchis &d)
{
    const QString nesalvat = antetNesalvat(QLatin1String(d.tabel), rand);
    return nesalvat.isEmpty() ? inchis(rand, d) : QStringLiteral("%1 AND NOT (%2)").arg(inchis(rand, d), nesalvat);
}

// The header `h` a line hangs on, when `conditie` holds of it.
QString antetulLiniei(const QString &rand, const LiniiInchise &l, const DocumentInchis &d, const QString &conditie)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 h WHERE h.%2 = %3.%4 AND %5)")
        .arg(QLatin1String(d.tabel), QLatin1String(d.cheie), rand, QLatin1String(l.legatura), conditie);
}

// The header a line hangs on, when it is closed; of a header kept by its mark, only while it
// is unmarked (a marked one keeps its lines by the mark, whatever its date).
QString linieInchisa(const QString &rand, const LiniiInchise &l, const DocumentInchis &d, bool pastratDupaMarca)
{
    return antetulLiniei(rand, l, d,
                         inchis(QStringLiteral("h"), d) + (pastratDupaMarca ? QStringLiteral(" AND h.Validat = 0") : QString()));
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
                  bool server, const char *motiv = MesajPerioadaValidata)
{
    const QString mesaj = QStringLiteral("SELECT RAISE(ABORT, '%1')").arg(QLatin1String(motiv));
    const QString creeaza = server ? QStringLiteral("CREATE TRIGGER %1 %2 WHEN %3 BEGIN %4 WHERE %5; END")
                                         .arg(nume, eveniment, blocari, mesaj, conditie)
                                   : QStringLiteral("CREATE TRIGGER %1 %2 WHEN %3 BEGIN %4; END").arg(nume, eveniment, conditie, mesaj);
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nume), creeaza};
}

QString faraParanteze(const QString &nume)
{
    return QString(nume).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

// What an update of a closed document may not change: its list, or every column the table has
// but its marks, its date when a rule of its own moves it, and its class when that moves to
// "invoiced". Read from the table as it stands, so a column a later version adds is kept too.
QString pastrate(const QSqlDatabase &db, const DocumentInchis &d)
{
    if (d.continut)
        return QLatin1String(d.continut);
    QStringList libere;
    for (const QString &c : QString::fromLatin1(d.libere).split(QLatin1Char(',')))
        libere << c.trimmed();
    if (d.dataInitiala)
        libere << faraParanteze(QLatin1String(d.data));
    if (d.clasaFacturat)
        libere << QStringLiteral("EC");
    QStringList p;
    for (const QString &c : coloaneTabel(db, faraParanteze(QLatin1String(d.tabel))))
        if (!libere.contains(c, Qt::CaseInsensitive))
            p << QLatin1Char('[') + c + QLatin1Char(']');
    return p.join(QStringLiteral(", "));
}

// The families whose screens keep a stored document by its validated mark rather than by its
// date: the treasury and the journals open a marked row for viewing only, and save or delete an
// unmarked one whatever its date, as long as the date it is saved with is open. A forecast's
// transfer checks only the day chosen for the real document: any forecast, marked or not,
// becomes the payment or receipt of its instrument (its class five lower) on an open day, its
// date and class alone changing.
struct PastratDupaMarca {
    const char *tabel;
    int previziune;   // the first of its five forecast classes, 0 for none
};

const PastratDupaMarca DupaMarca[] = {
    {"CapPlati", 106},
    {"CapIncasari", 116},
    {"zConta_CapInregistrari", 0},
};

// Whether row `r` is a forecast of `m`'s table.
QString previziune(const PastratDupaMarca &m, const QString &r)
{
    return QStringLiteral("%1.EC BETWEEN %2 AND %3").arg(r).arg(m.previziune).arg(m.previziune + 4);
}

const PastratDupaMarca *dupaMarca(const DocumentInchis &d)
{
    for (const PastratDupaMarca &m : DupaMarca)
        if (qstrcmp(m.tabel, d.tabel) == 0)
            return &m;
    return nullptr;
}

// What an update of a marked row may change of `continut`: its date and class in a forecast's
// transfer.
QString transfer(const DocumentInchis &d, const PastratDupaMarca &m, const QString &continut)
{
    if (!m.previziune)
        return QStringLiteral("0 = 1");
    QStringList rest;
    for (const QString &c : continut.split(QLatin1Char(','))) {
        const QString coloana = faraParanteze(c.trimmed());
        if (coloana.compare(QLatin1String(d.data), Qt::CaseInsensitive) != 0 &&
            coloana.compare(QLatin1String("EC"), Qt::CaseInsensitive) != 0)
            rest << c.trimmed();
    }
    return QStringLiteral("(%1 AND NEW.EC = OLD.EC - 5 AND NOT %2)")
        .arg(previziune(m, QStringLiteral("OLD")), schimba(rest.join(QLatin1Char(','))));
}

QStringList antetDupaMarca(const QSqlDatabase &db, const DocumentInchis &d, const PastratDupaMarca &m, bool server)
{
    const QString continut = pastrate(db, d);
    const QString t = QLatin1String(d.tabel);
    const QString n = QStringLiteral("trg_%1_validat_").arg(QLatin1String(d.nume));
    const QString ambele = blocheazaPerioadele(d.perioade(QStringLiteral("OLD")) + d.perioade(QStringLiteral("NEW")), {});
    const QString marcat = QStringLiteral("(OLD.Validat <> 0 AND NOT %1)").arg(transfer(d, m, continut));
    QStringList sql;
    // The delete of a marked row is refused by the mark's own trigger. A change the mark refuses
    // says so, whatever the date.
    sql << refuz(n + QStringLiteral("bi"), QStringLiteral("BEFORE INSERT ON %1").arg(t), inchis(QStringLiteral("NEW"), d),
                 blocheazaPerioadele(d.perioade(QStringLiteral("NEW")), {}), server)
        << QStringLiteral("DROP TRIGGER IF EXISTS %1bd").arg(n)
        << refuz(n + QStringLiteral("bu"), QStringLiteral("BEFORE UPDATE OF %1 ON %2").arg(continut, t),
                 QStringLiteral("%1 AND %2 AND NOT %3").arg(schimba(continut), inchis(QStringLiteral("NEW"), d), marcat),
                 ambele, server)
        << refuz(n + QStringLiteral("mu"), QStringLiteral("BEFORE UPDATE OF %1 ON %2").arg(continut, t),
                 QStringLiteral("%1 AND %2").arg(schimba(continut), marcat), ambele, server, MesajDocumentValidat);
    return sql;
}

// Other payments and receipts and the balance corrections, each a row of its own, are opened by
// their editors for viewing only once validated: a marked row keeps what it is whatever its
// date, and says so (its delete is refused by its own trigger).
bool pastratDeMarca(const DocumentInchis &d)
{
    return qstrcmp(d.tabel, "CapApi") == 0 || qstrcmp(d.tabel, "LiniiCorectii") == 0;
}

QStringList antet(const QSqlDatabase &db, const DocumentInchis &d)
{
    const bool server = estePostgres(db);
    if (const PastratDupaMarca *m = dupaMarca(d))
        return antetDupaMarca(db, d, *m, server);
    const QString continut = pastrate(db, d);
    const QString t = QLatin1String(d.tabel);
    const QString n = QStringLiteral("trg_%1_validat_").arg(QLatin1String(d.nume));
    const QString oricare = QStringLiteral("(%1 OR %2)").arg(inchis(QStringLiteral("OLD"), d), inchis(QStringLiteral("NEW"), d));
    const QString ambele = blocheazaPerioadele(d.perioade(QStringLiteral("OLD")) + d.perioade(QStringLiteral("NEW")), {});
    const bool deMarca = pastratDeMarca(d);
    QStringList sql;
    sql << refuz(n + QStringLiteral("bi"), QStringLiteral("BEFORE INSERT ON %1").arg(t), inchis(QStringLiteral("NEW"), d),
                 blocheazaPerioadele(d.perioade(QStringLiteral("NEW")), {}), server)
        << refuz(n + QStringLiteral("bd"), QStringLiteral("BEFORE DELETE ON %1").arg(t), inchisSalvat(QStringLiteral("OLD"), d),
                 blocheazaPerioadele(d.perioade(QStringLiteral("OLD")), {}), server)
        << refuz(n + QStringLiteral("bu"), QStringLiteral("BEFORE UPDATE OF %1 ON %2").arg(continut, t),
                 schimba(continut) + QStringLiteral(" AND ") + oricare +
                     (deMarca ? QStringLiteral(" AND OLD.Validat = 0") : QString()),
                 ambele, server);
    if (deMarca)
        sql << refuz(n + QStringLiteral("mu"), QStringLiteral("BEFORE UPDATE OF %1 ON %2").arg(continut, t),
                     schimba(continut) + QStringLiteral(" AND OLD.Validat <> 0"), ambele, server, MesajDocumentValidat);
    if (d.dataInitiala) {
        const QString data = QLatin1String(d.data);
        const QString initiala = QLatin1String(d.dataInitiala);
        const QString primaAlegere =
            QStringLiteral("(OLD.%1 = OLD.%2 AND substr(NEW.%1, 6, 2) = substr(OLD.%2, 6, 2) AND NEW.%1 >= OLD.%2)")
                .arg(data, initiala);
        sql << refuz(n + QStringLiteral("bm"), QStringLiteral("BEFORE UPDATE OF %1 ON %2").arg(data, t),
                     schimba(data) + QStringLiteral(" AND (%1 OR (%2 AND NOT %3))")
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
    const bool pastratDupaMarca = dupaMarca(d) != nullptr;
    const QString t = QLatin1String(l.tabel);
    const QString n = QStringLiteral("trg_%1_validat_").arg(QLatin1String(l.nume));
    const auto din = [&](const QString &conditie) {
        return QStringLiteral(" FROM %1 h WHERE h.%2 %3").arg(QLatin1String(d.tabel), QLatin1String(d.cheie), conditie);
    };
    const QString legatura = QLatin1String(l.legatura);
    const QString h = QStringLiteral("h");
    const QString modificare = l.coloane ? QStringLiteral("BEFORE UPDATE OF %1 ON %2").arg(QLatin1String(l.coloane), t)
                                         : QStringLiteral("BEFORE UPDATE ON %1").arg(t);
    const QString schimbare = l.coloane ? schimba(QLatin1String(l.coloane)) + QStringLiteral(" AND ") : QString();
    const QString blocariNoi = blocheazaPerioadele(d.perioade(h), din(QStringLiteral("= NEW.") + legatura));
    const QString blocariVechi = blocheazaPerioadele(d.perioade(h), din(QStringLiteral("= OLD.") + legatura));
    const QString blocariAmbele = blocheazaPerioadele(d.perioade(h), din(QStringLiteral("IN (OLD.%1, NEW.%1)").arg(legatura)));
    QStringList sql;
    sql << refuz(n + QStringLiteral("bi"), QStringLiteral("BEFORE INSERT ON %1").arg(t),
                 linieInchisa(QStringLiteral("NEW"), l, d, pastratDupaMarca), blocariNoi, server)
        << refuz(n + QStringLiteral("bd"), QStringLiteral("BEFORE DELETE ON %1").arg(t),
                 linieInchisa(QStringLiteral("OLD"), l, d, pastratDupaMarca), blocariVechi, server)
        << refuz(n + QStringLiteral("bu"), modificare,
                 schimbare + QStringLiteral("(%1 OR %2)").arg(linieInchisa(QStringLiteral("OLD"), l, d, pastratDupaMarca),
                                                              linieInchisa(QStringLiteral("NEW"), l, d, pastratDupaMarca)),
                 blocariAmbele, server);
    const QString m = QStringLiteral("trg_%1_marcat_").arg(QLatin1String(l.nume));
    if (!pastratDupaMarca)
        return sql;
    // The rows of a marked header are kept as it is, whatever the dates say.
    const QString marcat = QStringLiteral("h.Validat <> 0");
    const QString fixat = l.rescriere ? QStringLiteral("%1 AND NOT (%2)").arg(marcat, QLatin1String(l.rescriere)) : marcat;
    sql << refuz(m + QStringLiteral("bi"), QStringLiteral("BEFORE INSERT ON %1").arg(t),
                 antetulLiniei(QStringLiteral("NEW"), l, d, fixat), blocariNoi, server, MesajDocumentValidat)
        << refuz(m + QStringLiteral("bd"), QStringLiteral("BEFORE DELETE ON %1").arg(t),
                 antetulLiniei(QStringLiteral("OLD"), l, d, fixat), blocariVechi, server, MesajDocumentValidat)
        << refuz(m + QStringLiteral("bu"), modificare,
                 schimbare + QStringLiteral("(%1 OR %2)").arg(antetulLiniei(QStringLiteral("OLD"), l, d, marcat),
                                                              antetulLiniei(QStringLiteral("NEW"), l, d, marcat)),
                 blocariAmbele, server, MesajDocumentValidat);
    return sql;
}

// A validation date that moves, a depot's or the company's, takes its period's lock alone
// before it changes. Only a server needs it; the body never runs.
QStringList validareData(const QString &tabel, const QString &coloana, const QString &perioada)
{
    const QString nume = QStringLiteral("trg_%1_validare_%2").arg(tabel, coloana);
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nume),
            QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3"
                           " WHEN (SELECT count(*) FROM (SELECT %4 WHERE coalesce(NEW.%2, '') <> coalesce(OLD.%2, '')) p) < 0"
                           " BEGIN SELECT RAISE(ABORT, '%5'); END")
                .arg(nume, coloana, tabel, blocare(perioada, true), QLatin1String(MesajPerioadaValidata))};
}

QStringList validareDate()
{
    QStringList sql;
    for (const QString &coloana : DateDepozit)
        sql << validareData(QStringLiteral("Depozite"), coloana, QStringLiteral("'%1:' || NEW.Depozit").arg(coloana.toLower()));
    for (const QString &coloana : DateSocietate)
        sql << validareData(QStringLiteral("PerioadeValidate"), coloana, QStringLiteral("'%1'").arg(coloana.toLower()));
    return sql;
}

// Whether the session acts with the rights of the company-year schema's owner (velmora-server's
// role, or a superuser). A trigger's function runs with the rights of whoever fires it, so this
// is the computer's client role when a computer writes.
QString proprietar()
{
    return QStringLiteral("pg_has_role((SELECT nspowner FROM pg_namespace WHERE nspname = current_schema()), 'USAGE')");
}

// Whether depot `r`.Depozit has a document that its dates close.
QString areDocumente(const QString &r)
{
    QStringList exista;
    for (const DocumentInchis &d : Documente)
        if (d.depozit)
            exista << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = %3.Depozit)")
                          .arg(QLatin1String(d.tabel), QLatin1String(d.depozit), r);
    return QStringLiteral("(%1)").arg(exista.join(QStringLiteral(" OR ")));
}

// The validated marks. No screen clears one: once set, it stays.
const std::pair<const char *, const char *> MarciValidare[] = {
    {"CAP_IESIRI", "Validat"},   {"CapDocInt", "Validat"},     {"CapDocIntE", "Validat"},
    {"[Cap INTRARI]", "Validat"}, {"CapBonConsum", "Validat"}, {"CapTransF", "Validat"},
    {"CapInventar", "Validat"},  {"pNp", "V"},                 {"CapPlati", "Validat"},
    {"CapIncasari", "Validat"},  {"CapApi", "Validat"},        {"LiniiCorectii", "Validat"},
    {"zConta_CapInregistrari", "Validat"}, {"sal_acord", "V"}, {"sal_para", "V"},
};

// A trigger that refuses a client role what `conditie` says: only the owner reopens a period.
QStringList refuzaRedeschiderea(const QString &nume, const QString &eveniment, const QString &conditie,
                                const char *motiv = MesajRedeschidere)
{
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nume),
            QStringLiteral("CREATE TRIGGER %1 %2 WHEN NOT %3 AND (%4) BEGIN SELECT RAISE(ABORT, '%5'); END")
                .arg(nume, eveniment, proprietar(), conditie, QLatin1String(motiv))};
}

// A forecast is a plan: the validation marks the payment or receipt it becomes on its real day,
// never the forecast, so that the real document is not born validated. A client role neither
// writes a forecast marked nor marks one; a forecast the owner marked keeps its mark.
QStringList previziuniNemarcate()
{
    QStringList sql;
    for (const PastratDupaMarca &m : DupaMarca) {
        if (!m.previziune)
            continue;
        const QString t = QLatin1String(m.tabel);
        const QString marcata = QStringLiteral("(%1 AND coalesce(%2.Validat, 0) <> 0)");
        const QString noua = marcata.arg(previziune(m, QStringLiteral("NEW")), QStringLiteral("NEW"));
        sql << refuzaRedeschiderea(QStringLiteral("trg_%1_previziune_marcata_i").arg(t),
                                   QStringLiteral("BEFORE INSERT ON %1").arg(t), noua, MesajPrevizioneMarcata)
            << refuzaRedeschiderea(QStringLiteral("trg_%1_previziune_marcata_u").arg(t),
                                   QStringLiteral("BEFORE UPDATE OF Validat, EC ON %1").arg(t),
                                   QStringLiteral("%1 AND NOT %2").arg(noua, marcata.arg(previziune(m, QStringLiteral("OLD")),
                                                                                         QStringLiteral("OLD"))),
                                   MesajPrevizioneMarcata);
    }
    return sql;
}

// Whether an update moves one of the validation dates `coloane` back or clears it.
QString mutaInapoi(const QStringList &coloane)
{
    QStringList inapoi;
    for (const QString &c : coloane)
        inapoi << QStringLiteral("(OLD.%1 IS NOT NULL AND (NEW.%1 IS NULL OR NEW.%1 < OLD.%1))").arg(c);
    return inapoi.join(QStringLiteral(" OR "));
}

// A server's client roles only close periods: a depot's or the company's date moves forward
// (the validation), never back nor to nothing; a depot that has documents keeps its number and
// its row; a validated mark stays set. The owner may undo a validation.
QStringList redeschidere()
{
    QStringList sql;
    sql << refuzaRedeschiderea(QStringLiteral("trg_Depozite_redeschidere"), QStringLiteral("BEFORE UPDATE ON Depozite"),
                               mutaInapoi(DateDepozit) +
                                   QStringLiteral(" OR (NEW.Depozit <> OLD.Depozit AND %1)").arg(areDocumente(QStringLiteral("OLD"))))
        << refuzaRedeschiderea(QStringLiteral("trg_Depozite_stergere"), QStringLiteral("BEFORE DELETE ON Depozite"),
                               areDocumente(QStringLiteral("OLD")))
        << refuzaRedeschiderea(QStringLiteral("trg_PerioadeValidate_redeschidere"),
                               QStringLiteral("BEFORE UPDATE ON PerioadeValidate"), mutaInapoi(DateSocietate));
    for (const auto &[tabel, marca] : MarciValidare) {
        const QString m = QLatin1String(marca);
        sql << refuzaRedeschiderea(
            QStringLiteral("trg_%1_%2_pastrat").arg(faraParanteze(QLatin1String(tabel)).remove(QLatin1Char(' ')), m),
            QStringLiteral("BEFORE UPDATE OF %1 ON %2").arg(m, QLatin1String(tabel)),
            QStringLiteral("coalesce(OLD.%1, 1) <> 0 AND coalesce(NEW.%1, 0) = 0").arg(m));
    }
    return sql + previziuniNemarcate();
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
        sql << antet(db, d);
    for (const LiniiInchise &l : Linii)
        sql << linii(l, server);
    if (server)
        sql << validareDate() << redeschidere();
    executaToate(db, sql);
}

void scrieDateValidare(const QSqlDatabase &societate, const QVariantList &date)
{
    // On a server each date that moves takes its period alone first (its trigger).
    executa(societate, QStringLiteral("UPDATE PerioadeValidate SET Plati = ?, Incasari = ?, JC = ?, JV = ?, OD = ?"), date);
}

QStringList redeschidereSocietati()
{
    return refuzaRedeschiderea(QStringLiteral("trg_Societati_redeschidere"), QStringLiteral("BEFORE UPDATE ON Societati"),
                               mutaInapoi(DateSocietate));
}

}  // namespace server::schema
