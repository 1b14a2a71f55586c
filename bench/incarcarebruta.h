#pragma once
// The load tool's raw side (bench/incarcare.cpp, --brut): the same invoices written by raw libpq
// with the very statements the program ran, under the same row locks, so the program's saves
// a second can be set beside what the server gives with nothing of the program in between.
//
// A raw computer first enters one invoice through the program with every statement recorded
// (Inregistrare): the write transactions it ran - the numbering (Start), one per line's stock
// move, the save - with their texts and values. Then, until the time is up, it writes invoices
// by replaying them on a raw session: the numbering takes the series' next number from its own
// locked read, the lines move products picked at random, the save is timed. A transaction the
// server ends for a deadlock runs again, as the program's do.
#include "bench/legaturabruta.h"
#include "platform/db/legatura.h"
#include "platform/db/traducere.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>

#include <cstring>
#include <functional>

namespace bench {

struct InstructiuneInregistrata {
    QString sql;
    QVariantList valori;
};
using TranzactieInregistrata = QList<InstructiuneInregistrata>;

// The write transactions a connection runs while it lives, each from its start to its commit.
class Inregistrare : public platform::db::StatementObserver {
public:
    explicit Inregistrare(platform::db::Legatura &l) : l_(l) { l_.addStatementObserver(this); }
    ~Inregistrare() override { l_.removeStatementObserver(this); }

    void afterStatement(const QString &sql, const QVariantList &valori, long, const platform::Eroare *eroare) override
    {
        if (eroare)
            return;
        if (sql == QLatin1String("BEGIN IMMEDIATE")) {
            deschisa_ = true;
            curenta_.clear();
        } else if (deschisa_ && sql == QLatin1String("COMMIT")) {
            deschisa_ = false;
            tranzactii.append(curenta_);
        } else if (deschisa_ && sql == QLatin1String("ROLLBACK")) {
            deschisa_ = false;
        } else if (deschisa_ && !sql.startsWith(QLatin1String("exec "))) {
            curenta_.append({sql, valori});
        }
    }

    QList<TranzactieInregistrata> tranzactii;

private:
    platform::db::Legatura &l_;
    bool deschisa_ = false;
    TranzactieInregistrata curenta_;
};

// A raw session replaying recorded transactions, each text prepared once.
class RedareBruta {
public:
    explicit RedareBruta(const QString &adresa) : l_(adresa) {}

    // Runs the transaction with `schimba` applied to each statement's values; `dupa(i, rez)` sees
    // each statement's result. Runs it again after a deadlock or a serialization failure.
    void ruleaza(const TranzactieInregistrata &t, const std::function<void(qsizetype, QVariantList &)> &schimba,
                 const std::function<void(qsizetype, PGresult *)> &dupa = {})
    {
        for (int incercare = 1;; ++incercare) {
            l_.incepeScrierea();
            bool conflict = false;
            for (qsizetype i = 0; i < t.size() && !conflict; ++i) {
                QVariantList valori = t.at(i).valori;
                schimba(i, valori);
                RezultatPg r(executa(t.at(i).sql, valori));
                if (!r.reusit()) {
                    const char *stare = PQresultErrorField(r.r, PG_DIAG_SQLSTATE);
                    if (stare && (!std::strcmp(stare, "40P01") || !std::strcmp(stare, "40001")) && incercare < 5) {
                        conflict = true;
                        break;
                    }
                    esecBrut(t.at(i).sql, PQresultErrorMessage(r.r));
                }
                if (dupa)
                    dupa(i, r.r);
            }
            if (!conflict) {
                RezultatPg c(PQexec(l_.pg(), "COMMIT"));
                if (c.reusit())
                    return;
                esecBrut(QStringLiteral("COMMIT"), PQresultErrorMessage(c.r));
            }
            PQclear(PQexec(l_.pg(), "ROLLBACK"));
            QThread::msleep(ulong(QRandomGenerator::global()->bounded(2, 10 + 20 * incercare)));
        }
    }

private:
    PGresult *executa(const QString &sql, const QVariantList &valori)
    {
        auto it = pregatite_.find(sql);
        if (it == pregatite_.end()) {
            const platform::db::pg::Traducere t = platform::db::pg::traduce(sql);
            const QByteArray nume = "redare_" + QByteArray::number(pregatite_.size() + 1);
            RezultatPg r(PQprepare(l_.pg(), nume.constData(), t.text.toUtf8().constData(), t.parametri, nullptr));
            if (!r.reusit())
                esecBrut(sql, PQresultErrorMessage(r.r));
            it = pregatite_.insert(sql, nume);
        }
        std::vector<QByteArray> texte(std::size_t(valori.size()));
        std::vector<const char *> pointeri(std::size_t(valori.size()));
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
        return PQexecPrepared(l_.pg(), it->constData(), int(valori.size()), pointeri.data(), nullptr, nullptr, 0);
    }

    LegaturaBruta l_;
    QHash<QString, QByteArray> pregatite_;
};

// The values of a recorded statement that named `vechi`, naming `nou` instead (keys and codes
// compare as the server compares them: case and trailing blanks aside).
inline void inlocuieste(QVariantList &valori, const QString &vechi, const QString &nou)
{
    for (QVariant &v : valori)
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().compare(vechi, Qt::CaseInsensitive) == 0)
            v = nou;
}

}  // namespace bench
