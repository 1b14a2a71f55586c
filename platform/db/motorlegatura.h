#pragma once
// What a connection does differently on each engine, behind one interface. The SQLite
// connection (a folder's file) and the PostgreSQL session each implement it once, in their own
// files (sqlitemotor.cpp, pgmotor.cpp); Legatura and the write-back call only it. The engine is
// chosen in one place, from the server's name, when a connection opens (motorNou).
// Private to platform/db.
#include "platform/db/dialect.h"
#include "platform/db/sqlstatement.h"
#include "platform/os/eroare.h"

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {

class ProcedureRegistry;

namespace detail {

struct AsyncQuery;

// One connection of one engine, as Legatura uses it. Legatura keeps the observers, the
// time-outs and the transaction's bookkeeping; this runs what it is handed.
class MotorLegatura {
public:
    virtual ~MotorLegatura() = default;

    virtual const Dialect &dialect() const = 0;

    // What Legatura::Open names: the Data Source (a folder, ":memory:" or a server) and the
    // Initial Catalog, and the settings the connection opens with.
    struct Deschidere {
        QString sursa;
        QString catalog;
        int connectionTimeoutSeconds = 15;
        std::function<bool(int, bool)> waitHook;   // see Legatura::setAsteptareBlocare
        const ProcedureRegistry *registry = nullptr;
    };
    // Throws platform::Eroare (-2147467259) when the database cannot be opened.
    virtual void deschide(const Deschidere &deschidere) = 0;
    // Open (on a server: or lost and waiting to be reopened by the next statement).
    virtual bool isOpen() const = 0;
    // Rolls back an open transaction and closes.
    virtual void inchide() = 0;
    // Puts the open connection on another database of the same folder or server in place, and
    // answers true; false when it takes closing and opening again.
    virtual bool schimbaCatalogul(const QString &catalog) = 0;
    // Readies, off this thread, what the lists of the connection's company-year read on.
    virtual void pregatesteListele(const ProcedureRegistry *registry) = 0;
    virtual void setWaitHook(std::function<bool(int, bool)> hook) = 0;

    virtual bool inTransaction() const = 0;
    // One try at opening a write transaction (the statement log names it "BEGIN IMMEDIATE").
    virtual StatementOutcome incepeScriere(const RunOptions &options) = 0;
    // Whether a start that failed so held nothing and may be tried again until the time-out.
    virtual bool inceputReluabil(const Eroare &e) const = 0;

    virtual StatementOutcome run(const QString &sql, const QVariantList &values, const RunOptions &options) = 0;
    // The rows of a save written in a run, together (see Legatura::ExecuteRanduri). False, with
    // nothing run, where the engine runs them one by one.
    virtual bool runSeries(const QString &sql, const QList<QVariantList> &rows, const RunOptions &options,
                           const std::function<void(qsizetype)> &before,
                           const std::function<void(qsizetype, long)> &after) = 0;

    // What Legatura::databasePath and cataloguePath show while open.
    virtual QString descriereBaza() const = 0;
    virtual QString descriereCatalog() const = 0;

    // The primary key of a table, in key order.
    virtual QStringList cheiaPrimara(const QString &database, const QString &table, const RunOptions &options) = 0;
    // The statement that inserts a row, made to give back the new row's key `cheie` if it can.
    virtual QString cuCheiaNoua(const QString &insert, const QString &cheie) const = 0;
    // The key of the row the insert just made, or null when the engine does not know it.
    // `cheieRand`: the key is the table's own row number (a hidden row key or a whole-number key).
    virtual QVariant cheiaRanduluiNou(const StatementOutcome &outcome, bool cheieRand) const = 0;

    // Says where an asynchronous list's worker reads: its own session or file.
    virtual void pregatesteAsincron(AsyncQuery &query) const = 0;
    // Throws when such a list cannot run here.
    virtual void verificaAsincron() const = 0;
};

// A new, closed connection of the engine `sursa` (a Data Source) names.
std::unique_ptr<MotorLegatura> motorNou(const QString &sursa);

}  // namespace detail
}  // namespace platform::db
