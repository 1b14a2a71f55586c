/*
 * Runs a command's text on its connection, either as a stored procedure or as a statement, after
 * settling which of the two it is. Execute hands the work to Legatura: a procedure gets the
 * parameter list itself, a statement gets the input values gathered from it. The procedure path
 * announces its completion here, on success and on failure alike, while the statement path passes
 * the command and its parameters along to executeText.
 */
#include "platform/db/comanda.h"

#include "platform/db/legatura.h"

namespace platform::db {

Comanda::Comanda(Legatura *connection) : connection_(connection) {}

Legatura *Comanda::ActiveConnection() const {
    // Null once the connection has been destroyed, as QPointer clears itself; Execute then throws
    // ObiectInchis.
    return connection_.data();
}

void Comanda::setActiveConnection(Legatura *connection) {
    connection_ = connection;
}

int Comanda::CommandTimeout() const {
    if (commandTimeout_ >= 0)
        return commandTimeout_;
    return connection_ ? connection_->CommandTimeout() : 30;
}

Parametru Comanda::CreateParameter(const QString &name, int type, int direction, int size,
                                   const QVariant &value) const {
    return Parametru(name, type, direction, size, value);
}

void Comanda::AdaugaIntrare(const QString &name, int type, int size, const QVariant &value) {
    parameters_.Append(CreateParameter(name, type, adParamInput, size, value));
}

std::shared_ptr<Recordset> Comanda::Execute(long *recordsAffected, int options) {
    if (!connection_)
        throw Eroare(err::ObiectInchis, QStringLiteral("Comanda nu are o conexiune activa."),
                     QStringLiteral("Comanda"));
    Legatura &legatura = *connection_;
    int type = commandType_;
    // The default -1 has every bit set, so without the sign test it would select all the types at
    // once.
    if (options >= 0 && (options & (adCmdText | adCmdTable | adCmdStoredProc | adCmdTableDirect)))
        type = options & (adCmdText | adCmdTable | adCmdStoredProc | adCmdTableDirect);
    const int timeout = commandTimeout_;  // -1: the connection's, as Legatura decides

    if (type & adCmdStoredProc) {
        try {
            legatura.runProcedure(commandText_, parameters_, legatura.effectiveTimeout(timeout));
        } catch (const Eroare &e) {
            legatura.emitComplete(-1, &e, adStatusErrorsOccurred, this, nullptr);
            throw;
        }
        auto closed = std::make_shared<Recordset>();
        if (recordsAffected)
            *recordsAffected = -1;
        legatura.emitComplete(-1, nullptr, adStatusOK, this, closed.get());
        return closed;
    }

    // A statement: its input parameters bind to its "?" in order.
    QVariantList values;
    // Other directions are skipped: with input, output, input, the two "?" get the first and third
    // values.
    for (int i = 0; i < parameters_.Count(); ++i)
        if (parameters_.Item(i).isInput())
            values.append(parameters_.Item(i).Value());
    const int textOptions = (type & (adCmdTable | adCmdTableDirect)) ? adCmdTable : adCmdText;
    return legatura.executeText(commandText_, values, recordsAffected,
                                textOptions | (options >= 0 ? (options & adExecuteNoRecords) : 0), this,
                                &parameters_, timeout);
}

}  // namespace platform::db
