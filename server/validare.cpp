#include "server/validare.h"

#include "platform/db/legatura.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"
#include "server/conexiune.h"
#include "server/executie.h"

namespace server {

namespace {

const QStringList PerioadeSocietate{QStringLiteral("Plati"), QStringLiteral("Incasari"), QStringLiteral("JC"),
                                    QStringLiteral("JV"), QStringLiteral("OD")};
const QStringList PerioadeDepozit{QStringLiteral("Clienti"), QStringLiteral("Furnizori"), QStringLiteral("Altele")};

// The client side of the trade and currency documents: lei (5-12, 70-76) and currency (13,
// 77-79) classes, as the depots' dates close them.
#define CLASE_CLIENT "(EC BETWEEN 5 AND 13 OR EC BETWEEN 70 AND 79)"

// A stock-taking is dated the day after the earliest of its depot's three dates: it is closed,
// and marked, only once all three have reached it.
#define ZIUA_INVENTARULUI                                                                                        \
    "(SELECT CASE WHEN coalesce(d.Clienti, '1900-01-01') <= coalesce(d.Furnizori, '1900-01-01')"                   \
    " AND coalesce(d.Clienti, '1900-01-01') <= coalesce(d.Altele, '1900-01-01') THEN coalesce(d.Clienti, '1900-01-01')" \
    " WHEN coalesce(d.Furnizori, '1900-01-01') <= coalesce(d.Altele, '1900-01-01')"                               \
    " THEN coalesce(d.Furnizori, '1900-01-01') ELSE coalesce(d.Altele, '1900-01-01') END"                          \
    " FROM Depozite d WHERE d.Depozit = CapInventar.Depozit)"

// What a period closes: the records of `tabel` that `randuri` selects (all when null), dated by
// `data` up to the period's date, marked by `marca`. `perioada` names the period ("Depozit" for
// any of a depot's three; null for the records only "validare" closes); `depozit` is the depot
// column of a depot's records. Names from this table only, never data, reach the statements.
struct Validabil {
    const char *perioada;
    const char *tabel;
    const char *data;
    const char *marca;
    const char *depozit;
    const char *randuri;
    const char *pana;   // the limit when it is not the period's date itself
};

const Validabil Validabile[] = {
    {"Clienti", "CAP_IESIRI", "Data Documentului", "Validat", "Depozit", CLASE_CLIENT, nullptr},
    {"Furnizori", "CAP_IESIRI", "Data Documentului", "Validat", "Depozit", "NOT " CLASE_CLIENT, nullptr},
    {"Clienti", "CapDocInt", "Data Documentului", "Validat", "Depozit", CLASE_CLIENT, nullptr},
    {"Furnizori", "CapDocInt", "Data Documentului", "Validat", "Depozit", "NOT " CLASE_CLIENT, nullptr},
    {"Clienti", "CapDocIntE", "Data Documentului", "Validat", "Depozit", CLASE_CLIENT, nullptr},
    {"Furnizori", "CapDocIntE", "Data Documentului", "Validat", "Depozit", "NOT " CLASE_CLIENT, nullptr},
    {"Furnizori", "Cap INTRARI", "Data Documentului", "Validat", "Depozit", nullptr, nullptr},
    {"Altele", "CapBonConsum", "Data", "Validat", "Depozit", nullptr, nullptr},
    {"Altele", "CapTransF", "Data", "Validat", "Depozit", nullptr, nullptr},
    {"Altele", "pNp", "Data", "V", "Dep", nullptr, nullptr},
    {"Depozit", "CapInventar", "Data Inventar", "Validat", "Depozit", nullptr, ZIUA_INVENTARULUI},
    // The other payments and receipts and the partners' balance corrections are entered under
    // the payments' or the receipts' date, by their side.
    // A forecast (payments 106-110, receipts 116-120) is a plan: it is validated as the payment
    // or receipt it becomes, once transferred to its real day.
    {"Plati", "CapPlati", "DataDoc", "Validat", nullptr, "EC NOT BETWEEN 106 AND 110", nullptr},
    {"Plati", "CapApi", "DataDoc", "Validat", nullptr, "EC BETWEEN 101 AND 105", nullptr},
    {"Plati", "LiniiCorectii", "Data", "Validat", nullptr, "EC IN (202, 203)", nullptr},
    {"Incasari", "CapIncasari", "DataDoc", "Validat", nullptr, "EC NOT BETWEEN 116 AND 120", nullptr},
    {"Incasari", "CapApi", "DataDoc", "Validat", nullptr, "EC BETWEEN 111 AND 115", nullptr},
    {"Incasari", "LiniiCorectii", "Data", "Validat", nullptr, "EC IN (200, 201)", nullptr},
    {"JC", "zConta_CapInregistrari", "DataDocument", "Validat", nullptr, "upper(Jurnal) = 'JC'", nullptr},
    {"JV", "zConta_CapInregistrari", "DataDocument", "Validat", nullptr, "upper(Jurnal) = 'JV'", nullptr},
    {"OD", "zConta_CapInregistrari", "DataDocument", "Validat", nullptr, "upper(Jurnal) = 'OD'", nullptr},
    {nullptr, "zConta_CapInregistrari", "DataDocument", "Validat", nullptr,
     "coalesce(upper(Jurnal), '') NOT IN ('JC', 'JV', 'OD')", nullptr},
    // A piece-work record left open stops the payroll of its month.
    {nullptr, "sal_acord", "Data", "V", nullptr, nullptr, nullptr},
};

#undef CLASE_CLIENT
#undef ZIUA_INVENTARULUI

bool inchide(const Validabil &v, const QString &coloana)
{
    if (coloana.isEmpty())
        return true;
    if (!v.perioada)
        return false;
    const QString perioada = QLatin1String(v.perioada);
    return perioada == coloana || (perioada == QLatin1String("Depozit") && estePerioadaDepozit(coloana));
}

// The company's five dates in the catalogue's row of the company-year the connection is on
// ("<Societate>_<Exercitiu>"), where the screens read them, moved forward only, as the
// company-year's copy is. On a server the catalogue is a schema of the same database, written in
// the caller's transaction. A folder's catalogue is a file of its own, attached read-only to the
// company-year's connection, so it is written on a connection of its own, last: a refusal
// before it leaves it as it was.
void mutaDateleSocietatii(platform::db::Legatura &legatura, const QDate &data)
{
    const bool server = legatura.motor() == platform::db::Motor::PostgreSQL;
    const QString ziua = data.toString(Qt::ISODate);
    const QVariantList valori{ziua, ziua, legatura.DefaultDatabase().trimmed().section(QLatin1Char('_'), 0, -2),
                              anulBazei(legatura)};
    QStringList sql;
    for (const QString &c : PerioadeSocietate)
        sql << QStringLiteral("UPDATE %1Societati SET %2 = ? WHERE (%2 IS NULL OR %2 < ?) AND Societate = ? AND Exercitiu = ?")
                   .arg(server ? QStringLiteral("AdmTessel.") : QString(), c);
    if (server) {
        for (const QString &i : sql)
            legatura.Execute(i, valori);
        return;
    }
    if (legatura.cataloguePath().isEmpty())
        return;
    ConexiuneFisier catalog(legatura.cataloguePath());
    TranzactieScriere t(catalog.db());
    for (const QString &i : sql)
        executa(catalog.db(), i, valori);
    t.commit();
}

}  // namespace

bool estePerioadaSocietate(const QString &coloana)
{
    return PerioadeSocietate.contains(coloana);
}

bool estePerioadaDepozit(const QString &coloana)
{
    return PerioadeDepozit.contains(coloana);
}

QList<InstructiuneValidare> inchiderePerioada(const QString &coloana, const QDate &data, int depozit)
{
    const QString ziua = data.toString(Qt::ISODate);
    const bool unDepozit = depozit != 0 && estePerioadaDepozit(coloana);
    QList<InstructiuneValidare> sql;
    for (const QString &c : PerioadeDepozit) {
        if (!coloana.isEmpty() && c != coloana)
            continue;
        // The column is one of the three names above.
        InstructiuneValidare muta{QStringLiteral("UPDATE Depozite SET %1 = ? WHERE (%1 IS NULL OR %1 < ?)").arg(c),
                                  {ziua, ziua}};
        if (unDepozit) {
            muta.sql += QStringLiteral(" AND Depozit = ?");
            muta.valori << depozit;
        }
        sql << muta;
    }
    // The company's dates as the company-year's triggers read them (the catalogue's copy is the
    // caller's: velmora-server's, or Validare's below).
    for (const QString &c : PerioadeSocietate)
        if (coloana.isEmpty() || c == coloana)
            sql << InstructiuneValidare{QStringLiteral("UPDATE PerioadeValidate SET %1 = ? WHERE (%1 IS NULL OR %1 < ?)").arg(c),
                                        {ziua, ziua}};
    for (const Validabil &v : Validabile) {
        if (!inchide(v, coloana))
            continue;
        const QString marca = QLatin1String(v.marca);
        const QString dataDoc = QStringLiteral("[%1]").arg(QLatin1String(v.data));
        InstructiuneValidare marcheaza{QStringLiteral("UPDATE [%1] SET %2 = 1 WHERE %2 = 0 AND %3 <= ?")
                                           .arg(QLatin1String(v.tabel), marca, dataDoc),
                                       {ziua}};
        if (v.pana)
            marcheaza.sql += QStringLiteral(" AND %1 <= %2").arg(dataDoc, QLatin1String(v.pana));
        if (v.randuri)
            marcheaza.sql += QStringLiteral(" AND %1").arg(QLatin1String(v.randuri));
        // A new document no save has written yet is none of the period's: it is left unmarked, so
        // its editor's give-up (or the purge of its computer) can still take it back.
        if (const QString nesalvat = antetNesalvat(QLatin1String(v.tabel), QLatin1String(v.tabel)); !nesalvat.isEmpty())
            marcheaza.sql += QStringLiteral(" AND NOT (%1)").arg(nesalvat);
        if (unDepozit && v.depozit) {
            marcheaza.sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(v.depozit));
            marcheaza.valori << depozit;
        }
        sql << marcheaza;
    }
    return sql;
}

void inchidePerioada(platform::db::Legatura &legatura, const QString &coloana, const QDate &data, int depozit)
{
    for (const InstructiuneValidare &i : inchiderePerioada(coloana, data, depozit))
        legatura.Execute(i.sql, i.valori);
}

void Validare(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    const QString nume = QStringLiteral("Validare");
    ApelProcedura apel(nume, {{QStringLiteral("Data"), TipParametru::DataOra, 0}}, parametri);
    const QVariant data = apel.data(QStringLiteral("Data"));
    if (data.isNull())
        refuzaParametri(nume, QStringLiteral("data lipseste"));
    const QDate pana = QDate::fromString(data.toString(), Qt::ISODate);
    inchidePerioada(legatura, {}, pana);
    mutaDateleSocietatii(legatura, pana);
}

}  // namespace server
