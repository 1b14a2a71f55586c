#include "accounting/interogarejurnal.h"

#include "shell/filtru.h"

#include <QDate>

namespace accounting {

namespace {

struct Mod {
    QString cap;
    QString coloanaText;
    QString coloanaData;
    // The mode's own order, its last term the record's key: rows equal in everything else come
    // in the same order on every engine and at every reading.
    QString ordine;
    QString cheie;
    int coloanaCheie = 0;   // the key's place in the select list (0: not known)
    // A column of a joined table and the head that reads that table first, so a header click's
    // order on it streams from the joined table's index (SQLite keeps a CROSS JOIN's order).
    int coloanaAlaturata = 0;
    QString capAlaturat;
};

bool mod(int tip, Mod &m)
{
    switch (tip) {
    case TipInregistrari::JC:
    case TipInregistrari::JV:
    case TipInregistrari::OD:
        m.cap = QStringLiteral("SELECT Jurnal, DataDocument, IdDocument, NumarDocument, ExplicatieDoc, TipValuta, Validat,"
                               " RataCurs FROM zConta_CapInregistrari WHERE Jurnal = ? AND ");
        m.coloanaText = QStringLiteral("ExplicatieDoc");
        m.coloanaData = QStringLiteral("DataDocument");
        m.ordine = QStringLiteral(" ORDER BY DataDocument, Jurnal, NumarDocument, IdDocument");
        m.cheie = QStringLiteral("IdDocument");
        m.coloanaCheie = 3;
        return true;
    case TipInregistrari::ListePreturi:
        m.cap = QStringLiteral("SELECT * FROM LP WHERE ");
        m.coloanaText = QStringLiteral("Denumire");
        m.coloanaData = QStringLiteral("VPL");
        m.ordine = QStringLiteral(" ORDER BY VPL, VDL, LP");
        m.cheie = QStringLiteral("LP");
        m.coloanaCheie = 1;
        return true;
    case TipInregistrari::Acord:
        // The records are read first, in the order asked, and each one's order looked up by its
        // key: with the orders' index on the records, the engine could otherwise choose to read
        // them order by order and sort every record before the first.
        m.cap = QStringLiteral("SELECT sal_acord.IDA, sal_acord.Data, PC.cod, sal_acord.Cant, sal_acord.Marca,"
                               " sal_acord.Cod AS cc, sal_acord.V FROM sal_acord CROSS JOIN PC"
                               " WHERE sal_acord.Comanda = PC.ID AND ");
        m.coloanaAlaturata = 3;
        m.capAlaturat = QStringLiteral("SELECT sal_acord.IDA, sal_acord.Data, PC.cod, sal_acord.Cant, sal_acord.Marca,"
                                       " sal_acord.Cod AS cc, sal_acord.V FROM PC CROSS JOIN sal_acord"
                                       " WHERE sal_acord.Comanda = PC.ID AND ");
        m.coloanaText = QStringLiteral("sal_acord.Marca");
        m.coloanaData = QStringLiteral("sal_acord.Data");
        m.ordine = QStringLiteral(" ORDER BY sal_acord.Data, PC.cod, sal_acord.Marca, sal_acord.Cod, sal_acord.IDA");
        m.cheie = QStringLiteral("sal_acord.IDA");
        m.coloanaCheie = 1;
        return true;
    default:
        return false;
    }
}

QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

InterogareJurnal construiesteInterogarea(const FiltreJurnal &f)
{
    Mod m;
    if (!mod(f.mod, m))
        return {};
    InterogareJurnal i;
    i.sql = f.coloanaSortare > 0 && f.coloanaSortare == m.coloanaAlaturata ? m.capAlaturat : m.cap;
    if (f.mod <= TipInregistrari::OD)
        i.valori << codJurnal(f.mod);
    i.sql += shell::ConditieFiltru(m.coloanaText, f.text, i.valori);

    QDate de, panaLa;
    if (shell::IntervalLuna(f.luna, f.anLucru, de, panaLa)) {
        i.sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(m.coloanaData);
        i.valori << iso(de) << iso(panaLa);
    }
    // The day bounds hold for the day of the month alone, in whatever month passes.
    const QString zi = QStringLiteral("CAST(substr(%1, 9, 2) AS INTEGER)").arg(m.coloanaData);
    if (!f.deLa.isEmpty()) {
        i.sql += QStringLiteral(" AND ") + zi + QStringLiteral(" >= ?");
        i.valori << f.deLa.toInt();
    }
    if (!f.panaLa.isEmpty()) {
        i.sql += QStringLiteral(" AND ") + zi + QStringLiteral(" <= ?");
        i.valori << f.panaLa.toInt();
    }
    // The column goes by its number in the select list, so nothing typed reaches the statement.
    // The key itself has no ties (a second term on it would only make SQLite sort again).
    if (f.coloanaSortare > 0 && f.coloanaSortare == m.coloanaCheie)
        i.sql += QStringLiteral(" ORDER BY %1 %2")
                     .arg(f.coloanaSortare)
                     .arg(f.ordineSortare < 0 ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    else if (f.coloanaSortare > 0)
        i.sql += QStringLiteral(" ORDER BY %1 %2, %3")
                     .arg(f.coloanaSortare)
                     .arg(f.ordineSortare < 0 ? QStringLiteral("DESC") : QStringLiteral("ASC"), m.cheie);
    else
        i.sql += m.ordine;
    return i;
}

QString codJurnal(int mod)
{
    switch (mod) {
    case TipInregistrari::JC: return QStringLiteral("JC");
    case TipInregistrari::JV: return QStringLiteral("JV");
    case TipInregistrari::OD: return QStringLiteral("OD");
    default: return {};
    }
}

int modJurnal(const QString &jurnal)
{
    if (jurnal == QLatin1String("JV"))
        return TipInregistrari::JV;
    if (jurnal == QLatin1String("JC"))
        return TipInregistrari::JC;
    return TipInregistrari::OD;
}

QString codOptiune(int mod)
{
    switch (mod) {
    case TipInregistrari::JC: return QStringLiteral("721");
    case TipInregistrari::JV: return QStringLiteral("731");
    case TipInregistrari::OD: return QStringLiteral("74");
    case TipInregistrari::ListePreturi: return QStringLiteral("122");
    case TipInregistrari::Acord: return QStringLiteral("763");
    default: return {};
    }
}

}  // namespace accounting
