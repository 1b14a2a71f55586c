/*
 * Stores procedures under trimmed, lower-case keys and table functions in a list, behind one
 * mutex, so procedure lookups ignore case and outer spaces. Calling a procedure goes through
 * find(), which copies the body out under the lock; the body then runs with the lock released.
 * Registering a name again replaces its body and its access marks. standard() hands out a built-in
 * instance unless setStandard() has put another in its place.
 */
#include "platform/db/procedureregistry.h"

#include "platform/os/eroare.h"

#include <QMutexLocker>
#include <algorithm>

namespace platform::db {

namespace {
std::atomic<ProcedureRegistry *> standardOverride{nullptr};
}

void ProcedureRegistry::add(const QString &name, Procedure body, Access access) {
    QMutexLocker lock(&mutex_);
    const QString key = name.trimmed().toLower();
    procedures_.insert(key, {name.trimmed(), std::move(body)});
    // Both sets are updated either way, so a name registered first as ReadsOnly and later as
    // Writes loses its old mark.
    if (access == Access::ReadsOnly)
        readOnly_.insert(key);
    else
        readOnly_.remove(key);
    if (access == Access::WritesInParts)
        inParts_.insert(key);
    else
        inParts_.remove(key);
}

bool ProcedureRegistry::readsOnly(const QString &name) const {
    QMutexLocker lock(&mutex_);
    return readOnly_.contains(name.trimmed().toLower());
}

bool ProcedureRegistry::writesInParts(const QString &name) const {
    QMutexLocker lock(&mutex_);
    return inParts_.contains(name.trimmed().toLower());
}

void ProcedureRegistry::addTableFunction(const QString &name, const QStringList &argumentColumns,
                                         const QStringList &resultColumns, TableFunction::Body body,
                                         const QStringList &hiddenResultColumns) {
    auto fn = std::make_shared<TableFunction>();
    fn->name = name.trimmed();
    fn->argumentColumns = argumentColumns;
    fn->resultColumns = resultColumns;
    fn->hiddenResultColumns = hiddenResultColumns;
    fn->body = std::move(body);
    QMutexLocker lock(&mutex_);
    // Replaces a function of the same name, whatever its case; a list already handed out by
    // tableFunctions() keeps the old one alive through its shared pointer.
    tables_.removeIf([&](const auto &t) { return t->name.compare(fn->name, Qt::CaseInsensitive) == 0; });
    tables_.append(std::move(fn));
}

bool ProcedureRegistry::contains(const QString &name) const {
    QMutexLocker lock(&mutex_);
    return procedures_.contains(name.trimmed().toLower());
}

ProcedureRegistry::Procedure ProcedureRegistry::find(const QString &name) const {
    QMutexLocker lock(&mutex_);
    const auto it = procedures_.constFind(name.trimmed().toLower());
    return it == procedures_.constEnd() ? Procedure{} : it->second;
}

void ProcedureRegistry::call(const QString &name, Legatura &legatura, Parametri &parameters) {
    // The body is copied because mutex_ is not recursive: a body that used the registry again
    // would deadlock if it ran under the lock.
    const Procedure body = find(name);
    if (!body)
        throw Eroare(err::EroareSql,
                     QStringLiteral("Procedura stocata '%1' nu a fost gasita.").arg(name.trimmed()),
                     QStringLiteral("ProcedureRegistry"));
    body(legatura, parameters);
}

QStringList ProcedureRegistry::names() const {
    QMutexLocker lock(&mutex_);
    QStringList out;
    for (const auto &p : procedures_)
        out.append(p.first);
    out.sort(Qt::CaseInsensitive);
    return out;
}

QList<std::shared_ptr<const TableFunction>> ProcedureRegistry::tableFunctions() const {
    QMutexLocker lock(&mutex_);
    return tables_;
}

bool ProcedureRegistry::namesTableFunction(const QString &sql) const {
    const auto functions = tableFunctions();
    return std::any_of(functions.begin(), functions.end(),
                       [&](const auto &fn) { return sql.contains(fn->name, Qt::CaseInsensitive); });
}

ProcedureRegistry &ProcedureRegistry::standard() {
    static ProcedureRegistry builtIn;
    ProcedureRegistry *r = standardOverride.load();
    return r ? *r : builtIn;
}

void ProcedureRegistry::setStandard(ProcedureRegistry *registry) {
    // Only the pointer is kept, so the registry must outlive its use as the standard one.
    standardOverride.store(registry);
}

}  // namespace platform::db
