// Demo rows of the payroll: three employees (one supporting a child), January calculated and
// validated, February calculated and open for changes, by the same rule the server's
// sal_calc applies.
#include "server/demo.h"
#include "server/executie.h"
#include "server/proc_salarii.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace server::demo {

// Inserts the employees and the dependant, then runs the payroll functions themselves over them,
// so the monthly figures are computed rather than written here. Those functions reach the database
// only through the two callbacks in sql, which must both be set before the first call. The people
// must be in the tables by then too, and January is validated before February is calculated.
void salarii(const QSqlDatabase &db, int an)
{
    // Three years before the demo year, so 2024 gives 2021-01-01 and everyone is employed for all
    // of January.
    const QString angajat = QStringLiteral("%1-01-01").arg(an - 3, 4, 10, QLatin1Char('0'));
    executaToate(db, {
        QStringLiteral("INSERT INTO sal_pers (Cod, Nume, Prenume, DataNasterii, CNP, Localitate, Telefon,"
                       " Departament, Functie, GrupaMunca, Meserie, Tip, DataAngajarii, Salariu, Valuta, Timp,"
                       " Invaliditate, Inactiv, DataPrimeiAngajari, NrContract, DataC, Durata, Sex) VALUES"
                       " ('M1', 'Popescu', 'Ion', '1980-05-12', '1800512080011', 'Brasov', '0722000001', 'Vanzari',"
                       "  'Agent vanzari', 'TESA', 'Economist', 'Salariu Fix', '%1', 4000, 'ROL', 8, 0, 0, '%1', '11',"
                       "  '%1', 0, 0),"
                       " ('M2', 'Ionescu', 'Maria', '1985-09-03', '2850903080022', 'Brasov', '0722000002', 'Contabilitate',"
                       "  'Contabil', 'TESA', 'Economist', 'Salariu Fix', '%1', 5000, 'ROL', 8, 0, 0, '%1', '12',"
                       "  '%1', 0, 1),"
                       " ('M3', 'Georgescu', 'Vasile', '1990-01-20', '1900120080033', 'Codlea', '0722000003', 'Productie',"
                       "  'Muncitor', 'PRODUCTIE', 'Lacatus', 'Salariu Fix', '%1', 3500, 'ROL', 8, 0, 0, '%1', '13',"
                       "  '%1', 0, 0) ON CONFLICT DO NOTHING")
            .arg(angajat),
        QStringLiteral("INSERT INTO sal_intretinere (idPers, Nume, Prenume, CNP, Calitate, Invaliditate, Cod)"
                       " VALUES (1, 'Ionescu', 'Andrei', '5150601080044', 'Copii <=2', 0, 'M2') ON CONFLICT DO NOTHING"),
    });
    ::server::salarii::Sql sql;
    // Copies the whole result out before returning, since the query ends with the call. Values
    // keep the order of the SELECT's columns, so the caller reads them by position.
    sql.randuri = [&db](const QString &s, const QVariantList &valori) {
        std::vector<QVariantList> randuri;
        QSqlQuery q = executa(db, s, valori);
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i);
            randuri.push_back(r);
        }
        return randuri;
    };
    // For statements whose result is not needed; the returned query is dropped.
    sql.executa = [&db](const QString &s, const QVariantList &valori) { executa(db, s, valori); };
    ::server::salarii::calculeaza(sql, an, 1, QStringLiteral("Ianuarie"));
    ::server::salarii::valideaza(sql, 1);
    ::server::salarii::calculeaza(sql, an, 2, QStringLiteral("Februarie"));
}

}  // namespace server::demo
