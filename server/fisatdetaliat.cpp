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
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

FiseInMemorie::FiseInMemorie(const Citire &citeste)
{
    citeste(QStringLiteral("SELECT Cod, Cantitate, Inactiv FROM pFT ORDER BY Cod"), [this](const QVariantList &r) {
        const QString cod = r.value(0).toString();
        ordine_ << cod;
        fise_.insert(cod.toUpper(), {r.value(1).toDouble(), r.value(2).toInt() == 0, {}});
    });
    citeste(QStringLiteral("SELECT CodP, Cod, Tip, Cantitate, Pret FROM pLFT ORDER BY CodP, Crt"), [this](const QVariantList &r) {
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

namespace {

// The highest line identity (pLFT.IdL) the connection's previous check saw, kept in the
// connection's own temporary schema, so a save that is rolled back takes its mark back with
// it. Line identities only rise, so the sheets written since are those of the lines above the
// mark, and a cycle that a save closes runs through one of them.
constexpr auto ReperFise = "ReperFise";

// Past this many written sheets a check walks every sheet: as cheap by then, and one statement
// binds the written ones.
constexpr qsizetype MaximScriseUrmarite = 100;

// The sheets as a graph of small numbers: a product code (compared without regard to case)
// gets its number the first time a reading names it, whatever order the rows come in; a sheet's
// material lines are its edges, and only those between two sheets count. A check reads every
// line of every sheet, so codes are kept back to back in one buffer and found through an
// open-addressed table, without an allocation per code.
class GrafFise {
public:
    using Nr = std::uint32_t;
    static constexpr Nr Lipsa = ~Nr(0);   // a code not numbered

    // Empty again for the next check, keeping the buffers: a check of every sheet fills them to
    // the same size again, and memory kept is not faulted in and zeroed anew each time.
    void goleste()
    {
        text_.clear();
        coduri_.clear();
        std::fill(sloturi_.begin(), sloturi_.end(), -1);
        areFisa_.clear();
        muchii_.clear();
        ultimaFisa_.clear();
        ultimulNumar_ = Lipsa;
        areUltima_ = false;
    }

    void puneFisa(QByteArrayView cod, double cantitate)
    {
        // A sheet of quantity 0 is none: nothing is walked through it.
        if (cantitate != 0)
            areFisa_[numar(cod, true)] = true;
    }

    // A material line of sheet `fisa`. When every sheet was put first (`fiseleIntai`), a line
    // from or to a code without a sheet is no edge and is left out at once.
    void puneMaterial(QByteArrayView fisa, QByteArrayView material, bool fiseleIntai)
    {
        if (material.isEmpty())
            return;
        // A sheet's lines mostly come one after another: its number is looked up once.
        if (!areUltima_ || fisa != QByteArrayView(ultimaFisa_.data(), qsizetype(ultimaFisa_.size()))) {
            areUltima_ = true;
            ultimaFisa_.assign(fisa.data(), size_t(fisa.size()));
            ultimulNumar_ = numar(fisa, !fiseleIntai);
        }
        const Nr spre = ultimulNumar_ == Lipsa ? Lipsa : numar(material, !fiseleIntai);
        if (spre != Lipsa)
            muchii_.push_back({ultimulNumar_, spre});
    }

    // Depth first from every sheet not yet finished; an edge back to a sheet on the current path
    // closes a cycle.
    bool areCiclu()
    {
        const Nr n = Nr(coduri_.size());
        const auto intreFise = [this](const std::pair<Nr, Nr> &m) { return areFisa_[m.first] && areFisa_[m.second]; };
        // The edges grouped by sheet: those of sheet i are catre[inceput[i] .. inceput[i + 1]).
        // (Numbers of 32 bits keep the walk's buffers small.)
        std::vector<Nr> &inceput = inceput_;
        inceput.assign(n + 1, 0);
        for (const auto &m : muchii_)
            if (intreFise(m))
                ++inceput[m.first + 1];
        for (Nr i = 0; i < n; ++i)
            inceput[i + 1] += inceput[i];
        std::vector<Nr> &catre = catre_;
        catre.resize(inceput[n]);
        std::vector<Nr> &urmatorul = urmatorul_;
        urmatorul.assign(inceput.begin(), inceput.end() - 1);
        for (const auto &m : muchii_)
            if (intreFise(m))
                catre[urmatorul[m.first]++] = m.second;

        enum : char { Nevizitat, PeDrum, Terminat };
        std::vector<char> &stare = stare_;
        stare.assign(n, Nevizitat);
        std::vector<std::pair<Nr, Nr>> &drum = drum_;   // the sheet and its next edge
        drum.clear();
        for (Nr radacina = 0; radacina < n; ++radacina) {
            if (stare[radacina] != Nevizitat)
                continue;
            stare[radacina] = PeDrum;
            drum.push_back({radacina, inceput[radacina]});
            while (!drum.empty()) {
                auto &[fisa, muchie] = drum.back();
                if (muchie == inceput[fisa + 1]) {
                    stare[fisa] = Terminat;
                    drum.pop_back();
                    continue;
                }
                const Nr material = catre[muchie++];
                if (stare[material] == PeDrum)
                    return true;
                if (stare[material] == Nevizitat) {
                    stare[material] = PeDrum;
                    drum.push_back({material, inceput[material]});
                }
            }
        }
        return false;
    }

private:
    // A code in capitals: in place for a short ASCII code, else through Unicode's rules.
    struct Majuscule {
        explicit Majuscule(QByteArrayView cod)
        {
            if (cod.size() <= qsizetype(sizeof local)) {
                bool ascii = true;
                for (qsizetype i = 0; i < cod.size() && ascii; ++i) {
                    const char c = cod[i];
                    ascii = (static_cast<unsigned char>(c) & 0x80) == 0;
                    local[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
                }
                if (ascii) {
                    text = QByteArrayView(local, cod.size());
                    return;
                }
            }
            lung = QString::fromUtf8(cod).toUpper().toUtf8();
            text = lung;
        }
        char local[64];
        QByteArray lung;
        QByteArrayView text;
    };

    static size_t dispersie(QByteArrayView t)
    {
        size_t h = 1469598103934665603ull;   // FNV-1a
        for (const char c : t)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return h;
    }

    // The slot that holds `t`, or the empty one where it would go.
    size_t locul(QByteArrayView t) const
    {
        const size_t masca = sloturi_.size() - 1;
        for (size_t i = dispersie(t) & masca;; i = (i + 1) & masca) {
            const int nr = sloturi_[i];
            if (nr < 0)
                return i;
            const auto &[inceput, lungime] = coduri_[size_t(nr)];
            if (QByteArrayView(text_.data() + inceput, qsizetype(lungime)) == t)
                return i;
        }
    }

    void mareste()
    {
        sloturi_.assign(sloturi_.size() * 2, -1);
        for (size_t nr = 0; nr < coduri_.size(); ++nr) {
            const auto &[inceput, lungime] = coduri_[nr];
            sloturi_[locul(QByteArrayView(text_.data() + inceput, qsizetype(lungime)))] = int(nr);
        }
    }

    // The code's number: given it when the code is new and `adauga`, else Lipsa.
    Nr numar(QByteArrayView cod, bool adauga)
    {
        Majuscule m(cod);
        size_t loc = locul(m.text);
        if (sloturi_[loc] >= 0)
            return Nr(sloturi_[loc]);
        if (!adauga)
            return Lipsa;
        if (2 * (coduri_.size() + 1) > sloturi_.size()) {
            mareste();
            loc = locul(m.text);
        }
        const Nr nr = Nr(coduri_.size());
        sloturi_[loc] = int(nr);
        coduri_.push_back({Nr(text_.size()), Nr(m.text.size())});
        text_.append(m.text.data(), size_t(m.text.size()));
        areFisa_.push_back(false);
        return nr;
    }

    std::string text_;
    std::vector<std::pair<Nr, Nr>> coduri_;   // where each code lies in text_
    std::vector<int> sloturi_ = std::vector<int>(1024, -1);
    std::vector<bool> areFisa_;                        // by number: the code has a sheet
    std::vector<std::pair<Nr, Nr>> muchii_;
    std::string ultimaFisa_;                  // the sheet of the last material line, and its number
    Nr ultimulNumar_ = Lipsa;
    bool areUltima_ = false;
    // The walk's own buffers (see areCiclu).
    std::vector<Nr> inceput_, catre_, urmatorul_;
    std::vector<char> stare_;
    std::vector<std::pair<Nr, Nr>> drum_;
};

// False when the connection has no mark yet (its first check).
bool citesteReperul(platform::db::Legatura &l, qint64 &reper)
{
    const QString tabel = QLatin1String(ReperFise);
    // On a PostgreSQL session every CREATE, even one that finds its table there, makes the
    // session forget its prepared statements (they might read a table as it was): the whole save
    // around the check was prepared anew at every save. The table is made only when missing.
    const bool lipseste = l.motor() != platform::db::Motor::PostgreSQL ||
                          l.Execute(QStringLiteral("SELECT CASE WHEN to_regclass('pg_temp.reperfise') IS NULL THEN 1 ELSE 0 END"))
                                  ->Fields(0)
                                  .Value()
                                  .toInt() != 0;
    if (lipseste)
        l.Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (IdL INTEGER NOT NULL)").arg(tabel));
    auto rs = l.Execute(QStringLiteral("SELECT IdL FROM %1").arg(tabel));
    if (rs->Eof())
        return false;
    reper = rs->Fields(0).Value().toLongLong();
    return true;
}

}  // namespace

void StrFisaT(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("StrFisaT"), {}, parametri);
    qint64 reper = 0;
    const bool areReper = citesteReperul(legatura, reper);
    const qint64 ultima = legatura.Execute(QStringLiteral("SELECT coalesce(max(IdL), 0) FROM pLFT"))->Fields(0).Value().toLongLong();
    QVariantList scrise;   // the sheets written since the previous check, each once
    if (areReper && ultima > reper) {
        // The lines by their identity, told apart here: a DISTINCT would have SQLite read
        // every line in code order instead.
        QSet<QString> vazute;
        legatura.Parcurge(QStringLiteral("SELECT CodP FROM pLFT WHERE IdL > ?"), {reper},
                          [&](const platform::db::RandCitit &r) {
                              const QString cod = QString::fromUtf8(r.text(0));
                              if (scrise.size() <= MaximScriseUrmarite && !vazute.contains(cod.toUpper())) {
                                  vazute.insert(cod.toUpper());
                                  scrise << cod;
                              }
                          });
    }
    // One graph per thread, emptied for each check (see GrafFise::goleste).
    thread_local GrafFise graf;
    graf.goleste();
    if (!scrise.isEmpty() && scrise.size() <= MaximScriseUrmarite) {
        // The lines of the written sheets and of every sheet reached from them through material
        // lines, each with its sheet's quantity and its material (none for another kind of
        // line), in one reading. The walk starts from the sheets' rows, so the codes keep their
        // stored form and type (their own comparison ignores case on both engines), and the
        // planner knows it starts from a few: it goes down the indexes. The kind is no filter
        // of its own: SQLite would first scan every line to sift the lookups it filters.
        QStringList semne;
        for (qsizetype i = 0; i < scrise.size(); ++i)
            semne << QStringLiteral("?");
        const QString sql =
            QStringLiteral("WITH RECURSIVE r(fisa, cantitate, material) AS ("
                           "SELECT f.Cod, f.Cantitate, CASE WHEN l.Tip = 'P' THEN l.Cod END FROM pFT f"
                           " JOIN pLFT l ON l.CodP = f.Cod WHERE f.Cod IN (%1)"
                           " UNION SELECT f.Cod, f.Cantitate, CASE WHEN l.Tip = 'P' THEN l.Cod END FROM r"
                           " JOIN pFT f ON f.Cod = r.material JOIN pLFT l ON l.CodP = f.Cod)"
                           " SELECT fisa, cantitate, material FROM r")
                .arg(semne.join(QStringLiteral(", ")));
        legatura.Parcurge(sql, scrise, [](const platform::db::RandCitit &r) {
            graf.puneFisa(r.text(0), r.real(1));
            graf.puneMaterial(r.text(0), r.text(2), false);
        });
    } else {
        // Every sheet, then every material line (a cycle runs over no other line): two plain
        // readings, each of one table.
        legatura.Parcurge(QStringLiteral("SELECT Cod, Cantitate FROM pFT"), {},
                          [](const platform::db::RandCitit &r) { graf.puneFisa(r.text(0), r.real(1)); });
        legatura.Parcurge(QStringLiteral("SELECT CodP, Cod FROM pLFT WHERE Tip = 'P'"), {},
                          [](const platform::db::RandCitit &r) { graf.puneMaterial(r.text(0), r.text(1), true); });
    }
    const bool ciclu = graf.areCiclu();
    // The mark goes with the caller's transaction: a save refused for a cycle leaves it as it was.
    legatura.Execute((areReper ? QStringLiteral("UPDATE %1 SET IdL = ?") : QStringLiteral("INSERT INTO %1 (IdL) VALUES (?)"))
                         .arg(QLatin1String(ReperFise)),
                     {ultima});
    apel.puneRaspuns(ciclu ? 1 : 0);
}

}  // namespace server
