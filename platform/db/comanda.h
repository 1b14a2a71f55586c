#pragma once
// A command: a statement or a stored procedure with typed parameters, run on a connection.
// Stored procedures are the embedded server's C++ bodies in the procedure registry; the
// command converts its inputs to their declared types, runs the body on the connection (inside
// the caller's transaction when one is open) and reads outputs and the return value back from
// its Parameters afterwards, exactly where the caller declared them.
#include "platform/db/adoconstants.h"
#include "platform/db/parametru.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace platform::db {

class Legatura;
class Recordset;

class Comanda {
public:
    Comanda() = default;
    explicit Comanda(Legatura *connection);

    Legatura *ActiveConnection() const;
    void setActiveConnection(Legatura *connection);
    // The procedure name (adCmdStoredProc), a statement (adCmdText) or a table (adCmdTable).
    QString CommandText() const { return commandText_; }
    void setCommandText(const QString &text) { commandText_ = text; }
    int CommandType() const { return commandType_; }
    void setCommandType(int type) { commandType_ = type; }
    // Seconds; 0 = no limit; until set, the connection's CommandTimeout.
    int CommandTimeout() const;
    void setCommandTimeout(int seconds) { commandTimeout_ = seconds; }

    Parametri &Parameters() { return parameters_; }
    const Parametri &Parameters() const { return parameters_; }
    // The types and directions of adoconstants.h; `size` is advisory (texts are passed whole).
    Parametru CreateParameter(const QString &name, int type, int direction, int size = 0,
                              const QVariant &value = {}) const;
    // Appends an input parameter: a stored procedure's arguments, one call each, in its order.
    void AdaugaIntrare(const QString &name, int type, int size, const QVariant &value);

    // Runs the command. A stored procedure returns a closed recordset; a statement returns what
    // Legatura::Execute returns, its input parameters bound to its "?" in order. Failures raise
    // platform::Eroare (an unknown procedure -2147217900; a body's refusal as the body threw it).
    std::shared_ptr<Recordset> Execute(long *recordsAffected = nullptr, int options = -1);

private:
    QPointer<Legatura> connection_;
    QString commandText_;
    int commandType_ = adCmdText;
    int commandTimeout_ = -1;
    Parametri parameters_;
};

}  // namespace platform::db
