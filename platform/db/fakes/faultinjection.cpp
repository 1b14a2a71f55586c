/*
 * Watches a connection as a statement observer and throws from beforeStatement when a rule
 * matches. Rules are tried in the order they were added, and the first that matches and is not
 * used up raises its error.
 */
#include "platform/db/fakes/faultinjection.h"

namespace platform::db {

FaultInjection::FaultInjection(Legatura &legatura) : legatura_(&legatura) {
    legatura.addStatementObserver(this);
}

// The QPointer is null if the connection was destroyed first.
FaultInjection::~FaultInjection() {
    if (legatura_)
        legatura_->removeStatementObserver(this);
}

void FaultInjection::failWhen(std::function<bool(const QString &)> predicate, int numar,
                              const QString &descriere, int times) {
    faults_.push_back({std::move(predicate), numar, descriere, times});
}

void FaultInjection::failWhenContains(const QString &text, int numar, const QString &descriere, int times) {
    // The text is captured by copy because the rule outlives this call.
    failWhen([text](const QString &sql) { return sql.contains(text, Qt::CaseInsensitive); }, numar, descriere,
             times);
}

void FaultInjection::beforeStatement(const QString &sql, const QVariantList &) {
    for (Fault &f : faults_) {
        if (f.remaining == 0 || !f.predicate(sql))
            continue;
        // A negative count is never lowered, so -1 keeps failing; 2 goes to 1, then 0, and the
        // rule is passed over.
        if (f.remaining > 0)
            --f.remaining;
        ++raised_;
        throw Eroare(f.numar, f.descriere, QStringLiteral("FaultInjection"));
    }
}

}  // namespace platform::db
