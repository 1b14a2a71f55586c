/*
 * Keeps a table from class name to the function that builds the object, with two entries in place
 * as soon as the single instance exists. A lookup runs the creator stored at that moment, so a
 * replacement changes later objects and not those already handed out.
 */
#include "platform/components/componentfactory.h"

#include "platform/components/cutiemesaj.h"
#include "platform/components/fereastrainstrumente.h"
#include "platform/os/eroare.h"

namespace platform::components {

ComponentFactory::ComponentFactory() {
    // The components the platform itself supplies; the subsystems add their editors at start-up
    // (each folder's registration), as they add their screens to the screen registry.
    creators_.insert(QStringLiteral("CutieMesaj"), [] { return new CutieMesaj; });
    creators_.insert(QStringLiteral("FereastraInstrumente"), [] { return new FereastraInstrumente; });
}

ComponentFactory &ComponentFactory::instance() {
    static ComponentFactory factory;
    return factory;
}

ComponentFactory::Creator ComponentFactory::setCreator(const QString &className, Creator creator) {
    // Read before the table changes: an unknown name gives an empty function, and passing that
    // back removes the entry, so has() is false again as before.
    Creator previous = creators_.value(className);
    if (creator)
        creators_.insert(className, std::move(creator));
    else
        creators_.remove(className);
    return previous;
}

bool ComponentFactory::has(const QString &className) const { return creators_.contains(className); }

QObject *ComponentFactory::create(const QString &className) const {
    auto it = creators_.constFind(className);
    if (it == creators_.constEnd())
        throw Eroare(err::ComponentaInexistenta,
                     QStringLiteral("Componenta %1 nu poate fi creata").arg(className),
                     className);
    return (*it)();
}

// Reached after the object is deleted, and also when a creator returns null, since qobject_cast
// then gives null.
void ComponentFactory::throwWrongType(const QString &className) {
    throw Eroare(err::TipNepotrivit,
                 QStringLiteral("Componenta %1 nu are tipul asteptat").arg(className), className);
}

}  // namespace platform::components
