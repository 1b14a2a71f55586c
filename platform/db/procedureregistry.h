#pragma once
// The stored procedures and table functions of the embedded server, registered by name.
//
// The client reaches the server's logic only through stored-procedure commands (Comanda with
// adCmdStoredProc, or a text "exec Name args") and through table functions in a statement's
// FROM clause, as it would reach a database server. The server layer fills the process-wide
// registry at start-up; platform/db looks names up without regard to case, as the server did.
#include <QHash>
#include <QSet>
#include <QList>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

namespace platform::db {

class Legatura;
class Parametri;

// A function used as a table: SELECT * FROM name(arg1, arg2, ...). The body receives the
// arguments in declaration order (missing ones are null) and the connection the statement runs
// on (read it with QSqlQuery; on an asynchronous query this is the worker's own connection), and
// returns the rows, each with one value per result column. The last result columns may be
// hidden: there to sort or filter by (ORDER BY DataIso), left out by SELECT *.
struct TableFunction {
    using Body = std::function<QList<QVariantList>(QSqlDatabase &db, const QVariantList &arguments)>;
    QString name;
    QStringList argumentColumns;
    QStringList resultColumns;
    QStringList hiddenResultColumns;   // the last ones of resultColumns
    Body body;
};

class ProcedureRegistry {
public:
    // A procedure body reads its inputs from the parameters (already converted to their declared
    // types) and writes its outputs and its return value into them. It runs on the caller's
    // connection inside the caller's transaction (or, when the caller has none, inside one of
    // its own, so that its writes are all or nothing). A refusal is a thrown platform::Eroare.
    using Procedure = std::function<void(Legatura &legatura, Parametri &parameters)>;

    ProcedureRegistry() = default;
    virtual ~ProcedureRegistry() = default;
    ProcedureRegistry(const ProcedureRegistry &) = delete;
    ProcedureRegistry &operator=(const ProcedureRegistry &) = delete;

    // Whether a procedure writes. One that only reads (a rights check, a login check) runs
    // without a transaction of its own when the caller has none, so it never takes the write
    // lock that every other computer's saves wait for. One that writes in parts (a long piece
    // of work) opens a transaction for each part itself when the caller has none, so what one
    // part locks is free again when it commits.
    enum class Access { Writes, ReadsOnly, WritesInParts };

    // A second registration under the same name replaces the first.
    void add(const QString &name, Procedure body, Access access = Access::Writes);
    virtual bool readsOnly(const QString &name) const;
    virtual bool writesInParts(const QString &name) const;
    // Connections opened after this call see the function (it is installed at Open).
    void addTableFunction(const QString &name, const QStringList &argumentColumns,
                          const QStringList &resultColumns, TableFunction::Body body,
                          const QStringList &hiddenResultColumns = {});

    virtual bool contains(const QString &name) const;
    // Runs the named procedure; an unknown name raises -2147217900.
    virtual void call(const QString &name, Legatura &legatura, Parametri &parameters);

    QStringList names() const;
    QList<std::shared_ptr<const TableFunction>> tableFunctions() const;
    // Whether statement text `sql` names a table function (whose body runs as it is read).
    bool namesTableFunction(const QString &sql) const;

    // The registry every connection uses unless given another: the server layer fills it.
    static ProcedureRegistry &standard();
    // Puts `registry` in the standard one's place (a test double); nullptr puts it back.
    static void setStandard(ProcedureRegistry *registry);

protected:
    Procedure find(const QString &name) const;

private:
    mutable QMutex mutex_;
    QHash<QString, std::pair<QString, Procedure>> procedures_;  // key: lower-case name
    QSet<QString> readOnly_;                                    // lower-case names
    QSet<QString> inParts_;                                     // lower-case names
    QList<std::shared_ptr<const TableFunction>> tables_;
};

}  // namespace platform::db
