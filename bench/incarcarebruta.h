#pragma once
// The load tool's raw side (bench/incarcare.cpp): the same invoices written with the sqlite3 API
// on a folder's database file, or raw libpq on the PostgreSQL server, by the very statements the
// program sent, under the same locks, so the program's saves a second can be set beside what the
// engine gives with nothing of the program in between.
//
// A raw computer first enters an invoice through the program with every statement its
// connection sends recorded (Inregistrare), in a write transaction or on its own: the numbering
// (Start), each line's stock move with its check that the document is still this computer's,
// the save with the release of the lock and of the open stock moves. Then, until the time is up,
// it writes invoices by replaying that whole record (RedareBruta): each transaction as one, each
// lone statement as one, the number taken from the series' own locked read, the products picked
// anew. Nothing of the program's work is chosen by name, so work the program starts doing is
// replayed too; and the run's checks (the same as the program's) fail loudly when the raw side
// leaves anything the program would not.
#include "bench/ceasblocare.h"
#include "bench/legaturabruta.h"
#include "platform/db/dbvalues.h"
#include "platform/db/legatura.h"
#include "platform/db/sqlstatement.h"
#include "platform/db/traducere.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace bench {

struct InstructiuneInregistrata {
    QString sql;
    QVariantList valori;
};

// One thing the program ran: a write transaction from its start to its commit, or one
// statement sent outside any.
struct PasInregistrat {
    bool tranzactie = false;
    QList<InstructiuneInregistrata> instructiuni;
};

// Every statement a connection sends while it lives, grouped as it ran them. A transaction the
// program rolled back (to run it again after a deadlock) is left out; a statement that failed
// in a transaction that was committed anyway, or on its own, is kept in `esecuri`: a record
// holding one would not replay.
class Inregistrare : public platform::db::StatementObserver {
public:
    explicit Inregistrare(platform::db::Legatura &l) : l_(l) { l_.addStatementObserver(this); }
    ~Inregistrare() override { l_.removeStatementObserver(this); }
    Inregistrare(const Inregistrare &) = delete;
    Inregistrare &operator=(const Inregistrare &) = delete;

    void afterStatement(const QString &sql, const QVariantList &valori, long, const platform::Eroare *eroare) override
    {
        // A procedure's own statements pass here one by one; its call is only their name.
        if (sql.startsWith(QLatin1String("exec ")))
            return;
        if (sql == QLatin1String("BEGIN IMMEDIATE")) {
            // A start that failed (busy) held nothing and is asked again.
            if (!eroare) {
                deschisa_ = true;
                curenta_ = {true, {}};
                esecInTranzactie_.clear();
            }
            return;
        }
        if (deschisa_ && (sql == QLatin1String("COMMIT") || sql == QLatin1String("ROLLBACK"))) {
            deschisa_ = false;
            if (sql == QLatin1String("COMMIT") && !eroare) {
                pasi.append(curenta_);
                esecuri << esecInTranzactie_;
            }
            return;
        }
        if (eroare) {
            (deschisa_ ? esecInTranzactie_ : esecuri) << sql.left(200) + QStringLiteral(": ") + eroare->Descriere;
            return;
        }
        if (deschisa_)
            curenta_.instructiuni.append({sql, valori});
        else
            pasi.append({false, {{sql, valori}}});
    }

    QList<PasInregistrat> pasi;
    QStringList esecuri;

private:
    platform::db::Legatura &l_;
    bool deschisa_ = false;
    PasInregistrat curenta_;
    QStringList esecInTranzactie_;
};

// The cells of the first row of the statement just replayed.
using PrimulRand = std::function<QVariant(int coloana)>;

// A raw session replaying recorded steps, each text prepared once: on PostgreSQL as the program
// translates it, a run of one INSERT's rows sent together as the program sends them; on a file
// as the program runs it there (a row lock's clause dropped: the write transaction holds the
// file), a busy file waited for as the program waits.
class RedareBruta {
public:
    explicit RedareBruta(const QString &adresa, const QString &catalog = {}) : l_(adresa)
    {
        if (masoaraBlocarea())
            ceas_.emplace();
        if (l_.pePostgres())
            return;
        sqlite3_busy_handler(l_.sqlite(), &asteaptaFisierul, nullptr);
        // The catalogue the program's connection sees beside the company's file.
        if (!catalog.isEmpty())
            l_.executa(QStringLiteral("ATTACH DATABASE '%1' AS AdmTessel").arg(QString(catalog).replace(QStringLiteral("'"), QStringLiteral("''"))));
    }
    ~RedareBruta()
    {
        for (sqlite3_stmt *st : std::as_const(sqlite_))
            sqlite3_finalize(st);
    }
    RedareBruta(const RedareBruta &) = delete;
    RedareBruta &operator=(const RedareBruta &) = delete;

    // Runs the step with `schimba` applied to each statement's values; `dupa(i, rand)` sees each
    // statement's first row. A transaction the server ended for a deadlock or a serialization
    // failure runs again, as the program's do; any other failure ends the raw side.
    void ruleaza(const PasInregistrat &p, const std::function<void(qsizetype, QVariantList &)> &schimba,
                 const std::function<void(qsizetype, const PrimulRand &)> &dupa = {})
    {
        for (int incercare = 1;; ++incercare) {
            if (p.tranzactie)
                incepe();
            bool conflict = false;
            for (qsizetype i = 0; i < p.instructiuni.size() && !conflict;) {
                const qsizetype n = l_.pePostgres() ? randuriInSerie(p, i) : 1;
                conflict = n > 1 ? serie(p, i, n, schimba) : !una(p, i, schimba, dupa);
                i += n;
                if (ceas_)
                    for (qsizetype k = 0; k < n; ++k)
                        ceas_->instructiune();
            }
            if (conflict && p.tranzactie && incercare < 5) {
                l_.executa(QStringLiteral("ROLLBACK"));
                elibereaza();
                QThread::msleep(ulong(QRandomGenerator::global()->bounded(2, 10 + 20 * incercare)));
                continue;
            }
            if (conflict)
                esecBrut(QStringLiteral("deadlock"), "still after 5 tries");
            if (p.tranzactie) {
                l_.executa(QStringLiteral("COMMIT"));
                elibereaza();
            }
            return;
        }
    }

private:
    // SQLite's busy file waited for as the program's connection waits: short sleeps, the
    // command time-out at most. A program's wait that lasts is also woken by the lock's release
    // (platform/db/semnalscriere.h), which is the program's own: raw sqlite3 has nothing of it.
    static int asteaptaFisierul(void *, int incercare)
    {
        if (incercare > 30000)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(incercare < 10 ? 1 : 10));
        return 1;
    }

    void elibereaza()
    {
        if (ceas_)
            ceas_->elibereaza();
    }

    void incepe()
    {
        if (ceas_)
            ceas_->cere();
        if (l_.pePostgres()) {
            l_.incepeScrierea();
            if (ceas_)
                ceas_->primeste();
            return;
        }
        // A start that found the file busy held nothing: asked again, as the program asks.
        for (const auto sfarsit = std::chrono::steady_clock::now() + std::chrono::seconds(30);;) {
            if (sqlite3_exec(l_.sqlite(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
                if (ceas_)
                    ceas_->primeste();
                return;
            }
            if ((sqlite3_errcode(l_.sqlite()) & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > sfarsit)
                esecBrut(QStringLiteral("BEGIN IMMEDIATE"), sqlite3_errmsg(l_.sqlite()));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // How many statements from `i` on are rows of one INSERT, which the program sends together.
    static qsizetype randuriInSerie(const PasInregistrat &p, qsizetype i)
    {
        const QString &sql = p.instructiuni.at(i).sql;
        if (!p.tranzactie || !sql.startsWith(QLatin1String("INSERT INTO"), Qt::CaseInsensitive))
            return 1;
        qsizetype j = i + 1;
        while (j < p.instructiuni.size() && p.instructiuni.at(j).sql == sql)
            ++j;
        return j - i;
    }

    static bool conflictPg(PGresult *r)
    {
        const char *stare = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        return stare && (!std::strcmp(stare, "40P01") || !std::strcmp(stare, "40001"));
    }

    // One statement; false when the server ended its transaction for a conflict.
    bool una(const PasInregistrat &p, qsizetype i, const std::function<void(qsizetype, QVariantList &)> &schimba,
             const std::function<void(qsizetype, const PrimulRand &)> &dupa)
    {
        const QString &sql = p.instructiuni.at(i).sql;
        QVariantList valori = p.instructiuni.at(i).valori;
        schimba(i, valori);
        if (l_.pePostgres()) {
            const QByteArray &nume = pregatestePg(sql);
            const ValoriPg v(valori);
            RezultatPg r(PQexecPrepared(l_.pg(), nume.constData(), int(v.pointeri.size()), v.pointeri.data(), nullptr,
                                        nullptr, 0));
            if (!r.reusit()) {
                if (conflictPg(r.r))
                    return false;
                esecBrut(sql, PQresultErrorMessage(r.r));
            }
            if (dupa)
                dupa(i, [&](int c) {
                    return PQntuples(r.r) == 0 || PQgetisnull(r.r, 0, c) ? QVariant() : QVariant(QString::fromUtf8(PQgetvalue(r.r, 0, c)));
                });
            return true;
        }
        sqlite3_stmt *st = pregatesteSqlite(sql);
        for (int k = 0; k < valori.size(); ++k)
            legaSqlite(st, k + 1, valori.at(k));
        bool primul = true;
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                esecBrut(sql, sqlite3_errmsg(l_.sqlite()));
            if (primul && dupa)
                dupa(i, [&](int c) {
                    return sqlite3_column_type(st, c) == SQLITE_NULL
                               ? QVariant()
                               : QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))));
                });
            primul = false;
        }
        if (primul && dupa)
            dupa(i, [](int) { return QVariant(); });
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return true;
    }

    // The n statements from `i` on, rows of one INSERT, sent together and answered together;
    // true when the server ended the transaction for a conflict.
    bool serie(const PasInregistrat &p, qsizetype i, qsizetype n,
               const std::function<void(qsizetype, QVariantList &)> &schimba)
    {
        const QByteArray &nume = pregatestePg(p.instructiuni.at(i).sql);
        l_.incepeSeria();
        for (qsizetype k = i; k < i + n; ++k) {
            QVariantList valori = p.instructiuni.at(k).valori;
            schimba(k, valori);
            const ValoriPg v(valori);
            if (!PQsendQueryPrepared(l_.pg(), nume.constData(), int(v.pointeri.size()), v.pointeri.data(), nullptr,
                                     nullptr, 0))
                esecBrut(p.instructiuni.at(k).sql, PQerrorMessage(l_.pg()));
        }
        if (!PQpipelineSync(l_.pg()))
            esecBrut(QStringLiteral("pipeline"), PQerrorMessage(l_.pg()));
        bool conflict = false;
        for (;;) {
            PGresult *r = PQgetResult(l_.pg());
            if (!r && PQstatus(l_.pg()) != CONNECTION_OK)
                esecBrut(QStringLiteral("pipeline"), PQerrorMessage(l_.pg()));
            if (!r)
                continue;   // the end of one statement's results
            RezultatPg rez(r);
            const ExecStatusType s = PQresultStatus(r);
            if (s == PGRES_PIPELINE_SYNC)
                break;
            if (s == PGRES_PIPELINE_ABORTED)
                continue;   // after the failure below
            if (!rez.reusit()) {
                if (!conflictPg(r))
                    esecBrut(p.instructiuni.at(i).sql, PQresultErrorMessage(r));
                conflict = true;
            }
        }
        PQexitPipelineMode(l_.pg());
        return conflict;
    }

    // A recorded value as the program's PostgreSQL session sends it.
    struct ValoriPg {
        explicit ValoriPg(const QVariantList &valori) : texte(std::size_t(valori.size())), pointeri(std::size_t(valori.size()))
        {
            for (qsizetype i = 0; i < valori.size(); ++i) {
                const QVariant &v = valori.at(i);
                if (v.isNull() || !v.isValid())
                    continue;
                QByteArray &text = texte[std::size_t(i)];
                switch (v.typeId()) {
                case QMetaType::QDate:
                    text = v.toDate().toString(Qt::ISODate).toUtf8();
                    break;
                case QMetaType::QDateTime:
                    text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    text = QByteArray::number(v.toDouble(), 'g', 17);
                    break;
                case QMetaType::Bool:
                    text = v.toBool() ? "1" : "0";
                    break;
                default:
                    text = v.toString().toUtf8();
                }
                pointeri[std::size_t(i)] = text.constData();
            }
        }
        std::vector<QByteArray> texte;
        std::vector<const char *> pointeri;
    };

    const QByteArray &pregatestePg(const QString &sql)
    {
        auto it = pg_.find(sql);
        if (it == pg_.end()) {
            const platform::db::pg::Traducere t = platform::db::pg::traduce(sql);
            const QByteArray nume = "redare_" + QByteArray::number(pg_.size() + 1);
            RezultatPg r(PQprepare(l_.pg(), nume.constData(), t.text.toUtf8().constData(), t.parametri, nullptr));
            if (!r.reusit())
                esecBrut(sql, PQresultErrorMessage(r.r));
            it = pg_.insert(sql, nume);
        }
        return *it;
    }

    sqlite3_stmt *pregatesteSqlite(const QString &sql)
    {
        auto it = sqlite_.find(sql);
        if (it == sqlite_.end()) {
            const QByteArray text = platform::db::detail::withoutRowLock(sql).toUtf8();
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(l_.sqlite(), text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
                esecBrut(sql, sqlite3_errmsg(l_.sqlite()));
            it = sqlite_.insert(sql, st);
        }
        return *it;
    }

    // A recorded value bound as the program binds it on a file.
    static void legaSqlite(sqlite3_stmt *st, int i, const QVariant &valoare)
    {
        const QVariant v = valoare.typeId() == QMetaType::QString ? valoare : platform::db::detail::toStorageValue(valoare);
        if (!v.isValid() || v.isNull())
            sqlite3_bind_null(st, i);
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            sqlite3_bind_double(st, i, v.toDouble());
        else if (platform::db::detail::isWholeNumber(v))
            sqlite3_bind_int64(st, i, v.toLongLong());
        else if (v.typeId() == QMetaType::QByteArray)
            sqlite3_bind_blob(st, i, v.toByteArray().constData(), int(v.toByteArray().size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(st, i, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }

    LegaturaBruta l_;
    std::optional<CeasBlocare> ceas_;
    QHash<QString, QByteArray> pg_;
    QHash<QString, sqlite3_stmt *> sqlite_;
};

// Where the names of the recorded invoice (its key, its products' codes and names) stand in its
// statements' values, found once, so that another invoice's names go in their places without a
// search at each statement: a value that is the name, as the server compares it (case and
// trailing blanks aside), or a text that holds it as a word (a lock's name built from the key),
// written as it was there.
class LocuriNume {
public:
    LocuriNume(const QList<PasInregistrat> &pasi, const QStringList &vechi)
    {
        QList<bool> gasit(vechi.size(), false);
        for (qsizetype p = 0; p < pasi.size(); ++p)
            for (qsizetype i = 0; i < pasi.at(p).instructiuni.size(); ++i) {
                const QVariantList &valori = pasi.at(p).instructiuni.at(i).valori;
                for (qsizetype v = 0; v < valori.size(); ++v) {
                    if (valori.at(v).typeId() != QMetaType::QString)
                        continue;
                    const QString text = valori.at(v).toString();
                    for (qsizetype n = 0; n < vechi.size(); ++n) {
                        std::optional<Loc> loc = cauta(text, vechi.at(n));
                        if (!loc)
                            continue;
                        loc->valoare = v;
                        loc->nume = n;
                        locuri_[cheie(p, i)].append(*loc);
                        gasit[n] = true;
                        break;
                    }
                }
            }
        for (qsizetype n = 0; n < vechi.size(); ++n)
            if (!gasit.at(n))
                lipsa << vechi.at(n);
    }

    // The values of step p's statement i, the names `noi` (in the order of the old) in place.
    void aplica(qsizetype p, qsizetype i, QVariantList &valori, const QStringList &noi) const
    {
        const auto it = locuri_.constFind(cheie(p, i));
        if (it == locuri_.cend())
            return;
        for (const Loc &l : *it) {
            const QString &nou = noi.at(l.nume);
            valori[l.valoare] = l.intreg ? nou : l.inainte + (l.mici ? nou.toLower() : nou) + l.dupa;
        }
    }

    QStringList lipsa;   // the old names no statement holds

private:
    struct Loc {
        qsizetype valoare = 0;
        qsizetype nume = 0;
        bool intreg = true;
        bool mici = false;
        QString inainte, dupa;
    };

    static quint64 cheie(qsizetype p, qsizetype i) { return (quint64(p) << 32) | quint64(i); }

    static std::optional<Loc> cauta(const QString &text, const QString &vechi)
    {
        if (text.trimmed().compare(vechi, Qt::CaseInsensitive) == 0)
            return Loc{};
        const QRegularExpression cuvant(QStringLiteral("(?<![\\w])%1(?![\\w])").arg(QRegularExpression::escape(vechi)),
                                        QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = cuvant.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        Loc l;
        l.intreg = false;
        l.mici = m.captured() != vechi && m.captured() == m.captured().toLower();
        l.inainte = text.left(m.capturedStart());
        l.dupa = text.mid(m.capturedEnd());
        return l;
    }

    QHash<quint64, QList<Loc>> locuri_;
};

}  // namespace bench
