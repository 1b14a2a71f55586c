#include "platform/db/actiune.h"

#include <QHash>

namespace platform::db::detail {

namespace {

struct Stare {
    int deschise = 0;
    std::optional<std::chrono::steady_clock::time_point> inceput;
};

// A connection's synchronous work runs on the thread that owns it: each thread keeps its own.
QHash<const Legatura *, Stare> &actiuni()
{
    thread_local QHash<const Legatura *, Stare> a;
    return a;
}

}  // namespace

Actiune::Actiune(const Legatura &legatura) : legatura_(legatura)
{
    ++actiuni()[&legatura_].deschise;
}

Actiune::~Actiune()
{
    auto it = actiuni().find(&legatura_);
    if (it != actiuni().end() && --it->deschise <= 0)
        actiuni().erase(it);
}

std::chrono::steady_clock::time_point inceputulActiunii(const Legatura &legatura)
{
    const auto acum = std::chrono::steady_clock::now();
    auto it = actiuni().find(&legatura);
    if (it == actiuni().end())
        return acum;
    if (!it->inceput)
        it->inceput = acum;
    return *it->inceput;
}

}  // namespace platform::db::detail
