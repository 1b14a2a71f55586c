#pragma once
// Test double of the stored-procedure registry: screens can be tested before (or without) the
// server's bodies. Scripted answers replace a procedure's body: a return value, output values
// by parameter name, or a refusal; every call is logged with its parameter values in order.
// By default it takes the standard registry's place for as long as it lives, so connections
// made by the code under test use it.
#include "platform/db/parametru.h"
#include "platform/db/procedureregistry.h"

#include <QHash>
#include <QList>
#include <optional>

namespace platform::db {

class FakeProcedureRegistry : public ProcedureRegistry {
public:
    struct Call {
        QString name;
        QVariantList values;  // every parameter's value as the body received it, in order
        QStringList parameterNames;
    };

    explicit FakeProcedureRegistry(bool installAsStandard = true);
    ~FakeProcedureRegistry() override;

    // Scripts hold for every later call of the procedure (names without regard to case).
    void scriptReturn(const QString &procedure, const QVariant &value);
    void scriptOutput(const QString &procedure, const QString &parameter, const QVariant &value);
    void scriptThrow(const QString &procedure, int numar, const QString &descriere);
    void clearScripts();

    const QList<Call> &calls() const { return calls_; }
    QStringList callNames() const;
    void clearCalls() { calls_.clear(); }

    bool contains(const QString &name) const override;
    void call(const QString &name, Legatura &legatura, Parametri &parameters) override;

private:
    struct Script {
        std::optional<QVariant> returnValue;
        QList<std::pair<QString, QVariant>> outputs;
        std::optional<std::pair<int, QString>> failure;
    };
    QHash<QString, Script> scripts_;  // key: lower-case name
    QList<Call> calls_;
    bool installed_ = false;
};

}  // namespace platform::db
