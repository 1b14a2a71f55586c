#include "platform/db/actiune.h"

#include <QHash>
#include <QMutex>

namespace platform::db::detail {

namespace {

struct Stare {
    int deschise = 0;
    std::optional<std::chrono::steady_clock::time_point> inceput;
};

// Never destroyed: a connection released while the program ends (a window's lock given back)
// may still open an action after the statics are gone.
QHash<const Legatura *, Stare> &actiuni()
{
    static auto *a = new QHash<const Legatura *, Stare>;
    return *a;
}

QMutex &paza()
{
    static auto *m = new QMutex;
    return *m;
}

}  // namespace

Actiune::Actiune(const Legatura &legatura) : legatura_(legatura)
{
    const QMutexLocker p(&paza());
    ++actiuni()[&legatura_].deschise;
}

Actiune::~Actiune()
{
    const QMutexLocker p(&paza());
    auto it = actiuni().find(&legatura_);
    if (it != actiuni().end() && --it->deschise <= 0)
        actiuni().erase(it);
}

std::chrono::steady_clock::time_point inceputulActiunii(const Legatura &legatura)
{
    const auto acum = std::chrono::steady_clock::now();
    const QMutexLocker p(&paza());
    auto it = actiuni().find(&legatura);
    if (it == actiuni().end())
        return acum;
    if (!it->inceput)
        it->inceput = acum;
    return *it->inceput;
}

}  // namespace platform::db::detail
