/*
 * Stands in for the procedure registry by logging each call and then answering it from a script,
 * or passing it to the base class when there is none. Scripts are kept by lower-case name, and the
 * settings for one procedure gather in one entry. The object can install itself as the standard
 * registry, and then removes itself on destruction.
 */
#include "platform/db/fakes/fakeprocedureregistry.h"

#include "platform/os/eroare.h"

namespace platform::db {

FakeProcedureRegistry::FakeProcedureRegistry(bool installAsStandard) : installed_(installAsStandard) {
    if (installed_)
        ProcedureRegistry::setStandard(this);
}

FakeProcedureRegistry::~FakeProcedureRegistry() {
    // A fake that was not installed must leave the standard registry alone.
    if (installed_)
        ProcedureRegistry::setStandard(nullptr);
}

void FakeProcedureRegistry::scriptReturn(const QString &procedure, const QVariant &value) {
    scripts_[procedure.toLower()].returnValue = value;
}

// Outputs add up, unlike the return value and the failure, where a later script replaces the
// earlier one.
void FakeProcedureRegistry::scriptOutput(const QString &procedure, const QString &parameter,
                                         const QVariant &value) {
    scripts_[procedure.toLower()].outputs.append({parameter, value});
}

void FakeProcedureRegistry::scriptThrow(const QString &procedure, int numar, const QString &descriere) {
    scripts_[procedure.toLower()].failure = std::make_pair(numar, descriere);
}

void FakeProcedureRegistry::clearScripts() {
    scripts_.clear();
}

QStringList FakeProcedureRegistry::callNames() const {
    QStringList names;
    for (const Call &c : calls_)
        names.append(c.name);
    return names;
}

// A scripted procedure counts as present even when no body is registered for it.
bool FakeProcedureRegistry::contains(const QString &name) const {
    return scripts_.contains(name.trimmed().toLower()) || ProcedureRegistry::contains(name);
}

void FakeProcedureRegistry::call(const QString &name, Legatura &legatura, Parametri &parameters) {
    // The log entry is made before anything is answered, so it holds the values as passed in, and
    // refused calls are logged too.
    Call c;
    c.name = name.trimmed();
    c.values = parameters.values();
    for (int i = 0; i < parameters.Count(); ++i)
        c.parameterNames.append(parameters.Item(i).Name());
    calls_.append(c);

    const auto it = scripts_.constFind(name.trimmed().toLower());
    if (it == scripts_.constEnd()) {
        ProcedureRegistry::call(name, legatura, parameters);
        return;
    }
    // A failure comes before the other answers: neither return value nor outputs are set.
    if (it->failure)
        throw Eroare(it->failure->first, it->failure->second, QStringLiteral("FakeProcedureRegistry"));
    // The optional tells "not scripted" from a scripted null, which is set like any other value.
    if (it->returnValue)
        parameters.setReturnValue(*it->returnValue);
    for (const auto &[parameter, value] : it->outputs)
        parameters.Item(parameter).setValue(value);
}

}  // namespace platform::db
