#include "server/fisatdetaliat.h"

#include "platform/db/legatura.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"

#include <QSqlError>
#include <QSqlRecord>

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace server {

namespace {

constexpr int AdancimeMaxima = 20;

// One sheet at a time, read when the walk reaches it.
class FiseDinBaza : public SursaFise {
public:
    explicit FiseDinBaza(QSqlDatabase &db) : db_(db) {}
    double fisa(const QString &cod, QList<LinieFisa> &linii, bool doarActiva) override
    {
        QSqlQuery q(db_);
        q.prepare(doarActiva ? QStringLiteral("SELECT Cantitate FROM pFT WHERE Cod = ? AND Inactiv = 0")
                             : QStringLiteral("SELECT Cantitate FROM pFT WHERE Cod = ?"));
        q.addBindValue(cod);
        if (!q.exec() || !q.next())
            return 0;
        const double cantitate = q.value(0).toDouble();
        QSqlQuery l(db_);
        l.prepare(QStringLiteral("SELECT Cod, Tip, Cantitate, Pret FROM pLFT WHERE CodP = ? ORDER BY Crt"));
        l.addBindValue(cod);
        if (l.exec()) {
            while (l.next())
                linii.append({l.value(0).toString(), l.value(1).toString().toUpper(), l.value(2).toDouble(), l.value(3)});
        }
        return cantitate;
    }

private:
    QSqlDatabase &db_;
};

void parcurge(SursaFise &sursa, const QString &cod, double multiplicator, bool doarActive, bool radacina,
              QStringList &drum, const VizitatorFisa &vizitator, QSet<QString> *terminate)
{
    QList<LinieFisa> linii;
    // The asked sheet is walked whether it is active or not.
    const double cantitateFisa = sursa.fisa(cod, linii, radacina ? false : doarActive);
    if (cantitateFisa == 0)
        return;
    drum.append(cod.toUpper());
    for (const LinieFisa &linie : linii) {
        const double q = linie.cantitate / cantitateFisa * multiplicator;
        PasFisa pas = PasFisa::Frunza;
        if (linie.tip == QLatin1String("P") && !linie.cod.isEmpty()) {
            const QString cheie = linie.cod.toUpper();
            QList<LinieFisa> sub;
            if (drum.contains(cheie))
                pas = PasFisa::Ciclu;
            else if (drum.size() <= AdancimeMaxima && !(terminate && terminate->contains(cheie)) &&
                     sursa.fisa(linie.cod, sub, doarActive) != 0)
                pas = PasFisa::Coboara;
        }
        vizitator(cod, linie, q, pas);
        if (pas == PasFisa::Coboara)
            parcurge(sursa, linie.cod, q, doarActive, false, drum, vizitator, terminate);
    }
    drum.removeLast();
    if (terminate)
        terminate->insert(cod.toUpper());
}

}  // namespace

FiseInMemorie::FiseInMemorie(const Citire &citeste, const Filtru &filtru)
{
    const auto doar = [](const QString &conditie) {
        return conditie.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditie;
    };
    citeste(QStringLiteral("SELECT Cod, Cantitate, Inactiv FROM pFT") + doar(filtru.fise) + QStringLiteral(" ORDER BY Cod"),
            [this](const QVariantList &r) {
        const QString cod = r.value(0).toString();
        ordine_ << cod;
        fise_.insert(cod.toUpper(), {r.value(1).toDouble(), r.value(2).toInt() == 0, {}});
    });
    citeste(QStringLiteral("SELECT CodP, Cod, Tip, Cantitate, Pret FROM pLFT") + doar(filtru.linii) +
                QStringLiteral(" ORDER BY CodP, Crt"),
            [this](const QVariantList &r) {
        auto it = fise_.find(r.value(0).toString().toUpper());
        if (it != fise_.end())
            it->linii.append({r.value(1).toString(), r.value(2).toString().toUpper(), r.value(3).toDouble(), r.value(4)});
    });
}

FiseInMemorie::FiseInMemorie(QSqlDatabase &db)
    : FiseInMemorie([&db](const QString &sql, const std::function<void(const QVariantList &)> &rand) {
          QSqlQuery q(db);
          q.setForwardOnly(true);
          if (!q.exec(sql)) {
              // The engine's words stay in the detail; the user reads what to do.
              platform::Eroare e(platform::err::EroareSql,
                                 QStringLiteral("Fisele produselor nu au putut fi citite din baza de date. Incercati din "
                                                "nou; daca se repeta, anuntati administratorul."),
                                 QStringLiteral("server"));
              e.Detaliu = q.lastError().text();
              throw e;
          }
          const int n = q.record().count();
          while (q.next()) {
              QVariantList r;
              for (int i = 0; i < n; ++i)
                  r << q.value(i);
              rand(r);
          }
      })
{
}

FiseInMemorie::FiseInMemorie(platform::db::Legatura &legatura, const Filtru &filtru)
    : FiseInMemorie([&legatura](const QString &sql, const std::function<void(const QVariantList &)> &rand) {
          auto rs = legatura.Execute(sql);
          const int n = rs->Fields().Count();
          for (; !rs->Eof(); rs->MoveNext()) {
              QVariantList r;
              for (int i = 0; i < n; ++i)
                  r << rs->Fields(i).Value();
              rand(r);
          }
      }, filtru)
{
}

double FiseInMemorie::fisa(const QString &cod, QList<LinieFisa> &linii, bool doarActiva)
{
    const auto it = fise_.constFind(cod.toUpper());
    if (it == fise_.cend() || (doarActiva && !it->activa))
        return 0;
    linii = it->linii;
    return it->cantitate;
}

void parcurgeFisa(SursaFise &sursa, const QString &cod, bool doarActive, const VizitatorFisa &vizitator,
                  QSet<QString> *terminate)
{
    QStringList drum;
    parcurge(sursa, cod, 1.0, doarActive, true, drum, vizitator, terminate);
}

QList<QVariantList> fisatdetaliat(QSqlDatabase &db, const QVariantList &argumente)
{
    QList<QVariantList> randuri;
    if (argumente.isEmpty() || argumente.first().isNull())
        return randuri;
    const QString cod = argumente.first().toString().trimmed();
    FiseDinBaza sursa(db);
    parcurgeFisa(sursa, cod, true, [&](const QString &, const LinieFisa &linie, double q, PasFisa pas) {
        if (pas != PasFisa::Coboara)
            randuri.append({cod, linie.cod, linie.tip, q, linie.pret});
    });
    return randuri;
}

QList<QVariantList> OPStrFisaT(QSqlDatabase &db, const QVariantList &argumente)
{
    const QString cod = argumente.isEmpty() ? QString() : argumente.first().toString().trimmed();
    FiseInMemorie sursa(db);
    const QStringList radacini = cod.isEmpty() ? sursa.coduri() : QStringList{cod};
    QList<QVariantList> randuri;
    for (const QString &radacina : radacini) {
        QSet<QString> vazute;       // components listed for this sheet
        QSet<QString> terminate;    // sub-sheets already walked for this sheet
        parcurgeFisa(sursa, radacina, false, [&](const QString &, const LinieFisa &linie, double, PasFisa) {
            if (linie.tip != QLatin1String("P") || linie.cod.isEmpty())
                return;
            if (!vazute.contains(linie.cod.toUpper())) {
                vazute.insert(linie.cod.toUpper());
                randuri.append({linie.cod, radacina});
            }
        }, &terminate);
    }
    return randuri;
}

bool fiseCirculare(FiseInMemorie &sursa)
{
    // A sheet walked to its end without meeting its path again holds no cycle: it is not
    // walked again from another root.
    QSet<QString> terminate;
    bool ciclu = false;
    for (const QString &cod : sursa.coduri()) {
        if (ciclu)
            break;
        if (terminate.contains(cod.toUpper()))
            continue;
        parcurgeFisa(sursa, cod, false, [&](const QString &, const LinieFisa &, double, PasFisa pas) {
            if (pas == PasFisa::Ciclu)
                ciclu = true;
        }, &terminate);
    }
    return ciclu;
}

namespace {

// The highest line identity (pLFT.IdL) the connection's previous check saw, kept in the
// connection's own temporary schema, so a save that is rolled back takes its mark back with
// it. Line identities only rise, so the sheets written since are those of the lines above the
// mark, and a cycle that a save closes runs through one of them.
constexpr auto ReperFise = "ReperFise";

// False when the connection has no mark yet (its first check).
bool citesteReperul(platform::db::Legatura &l, qint64 &reper)
{
    const QString tabel = QLatin1String(ReperFise);
    if (l.Execute(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = ?"), {tabel})->Eof()) {
        l.Execute(QStringLiteral("CREATE TEMP TABLE %1 (IdL INTEGER NOT NULL)").arg(tabel));
        l.Execute(QStringLiteral("INSERT INTO %1 (IdL) VALUES (0)").arg(tabel));
        return false;
    }
    reper = l.Execute(QStringLiteral("SELECT IdL FROM %1").arg(tabel))->Fields(0).Value().toLongLong();
    return true;
}

}  // namespace

void StrFisaT(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("StrFisaT"), {}, parametri);
    qint64 reper = 0;
    const bool areReper = citesteReperul(legatura, reper);
    const qint64 ultima = legatura.Execute(QStringLiteral("SELECT coalesce(max(IdL), 0) FROM pLFT"))->Fields(0).Value().toLongLong();
    // A cycle runs only over material lines, so no other line is read.
    FiseInMemorie::Filtru filtru{QString(), QStringLiteral("Tip = 'P'")};
    if (areReper && ultima > reper) {
        // The written sheets and every sheet their materials reach.
        const QString atinse = QStringLiteral("(WITH RECURSIVE r(cod) AS (SELECT upper(CodP) FROM pLFT WHERE IdL > %1"
                                              " UNION SELECT upper(l.Cod) FROM r JOIN pLFT l ON l.CodP = r.cod"
                                              " WHERE l.Tip = 'P' AND l.Cod <> '') SELECT cod FROM r)")
                                   .arg(reper);
        filtru.fise = QStringLiteral("Cod IN ") + atinse;
        filtru.linii += QStringLiteral(" AND CodP IN ") + atinse;
    }
    FiseInMemorie sursa(legatura, filtru);
    const bool ciclu = fiseCirculare(sursa);
    legatura.Execute(QStringLiteral("UPDATE %1 SET IdL = ?").arg(QLatin1String(ReperFise)), {ultima});
    apel.puneRaspuns(ciclu ? 1 : 0);
}

}  // namespace server
