/*
 * Keeps creators by class name and runs the matching one on each request. createAndCall goes
 * through the virtual create, so a derived factory can step in there and still use
 * createRegistered. Callers get a factory from standard(), which prefers the substitute when one
 * is set.
 */
#include "platform/reports/reportfactory.h"

#include "platform/os/eroare.h"

namespace platform::reports {

namespace {
// Not owned: it must be set back to nullptr before the factory it points to is destroyed.
ReportFactory *inlocuitor = nullptr;
}

void ReportFactory::setCreator(const QString &className, Creator creator)
{
    if (creator)
        creators_.insert(className, std::move(creator));
    else
        creators_.remove(className);
}

bool ReportFactory::has(const QString &className) const
{
    return creators_.contains(className);
}

QStringList ReportFactory::classNames() const
{
    // QHash keeps no fixed order, so the names are sorted.
    QStringList nume = creators_.keys();
    nume.sort();
    return nume;
}

std::unique_ptr<ReportComponent> ReportFactory::createRegistered(const QString &className) const
{
    auto it = creators_.constFind(className);
    if (it == creators_.constEnd())
        throw Eroare(err::ComponentaInexistenta,
                     QStringLiteral("Raportul %1 nu exista in aceasta versiune a programului").arg(className), className);
    return (*it)();
}

std::unique_ptr<ReportComponent> ReportFactory::create(const QString &className)
{
    return createRegistered(className);
}

QVariant ReportFactory::createAndCall(const QString &className, const QString &method, QVariantList &args)
{
    std::unique_ptr<ReportComponent> componenta = create(className);
    // The component is destroyed on return; what it wrote into args stays with the caller.
    return componenta->call(method, args);
}

ReportFactory &ReportFactory::program()
{
    static ReportFactory registru;
    return registru;
}

ReportFactory &ReportFactory::standard()
{
    return inlocuitor ? *inlocuitor : program();
}

void ReportFactory::setStandard(ReportFactory *factory)
{
    inlocuitor = factory;
}

}  // namespace platform::reports
