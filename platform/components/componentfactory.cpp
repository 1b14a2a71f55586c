#include "platform/components/componentfactory.h"

#include "platform/components/cutiemesaj.h"
#include "platform/components/dialogcentre.h"
#include "platform/components/editoareproductie.h"
#include "platform/components/editorabsente.h"
#include "platform/components/editorajustari.h"
#include "platform/components/editordecontaridiverse.h"
#include "platform/components/editorlucrubucata.h"
#include "platform/components/editorplangeneral.h"
#include "platform/components/editorsabloane.h"
#include "platform/components/editorsetari.h"
#include "platform/components/executorproceduri.h"
#include "platform/components/fereastrainstrumente.h"
#include "platform/components/selectorcotatie.h"
#include "platform/os/eroare.h"

namespace platform::components {

ComponentFactory::ComponentFactory() {
    // The components the platform itself supplies; later folders add theirs at start-up.
    creators_.insert(QStringLiteral("CutieMesaj"), [] { return new CutieMesaj; });
    creators_.insert(QStringLiteral("DialogCentre"), [] { return new DialogCentre; });
    creators_.insert(QStringLiteral("EditorAjustari"), [] { return new EditorAjustari; });
    creators_.insert(QStringLiteral("EditorDecontariDiverse"), [] { return new EditorDecontariDiverse; });
    creators_.insert(QStringLiteral("EditorAbsente"), [] { return new EditorAbsente; });
    creators_.insert(QStringLiteral("EditorEtape"), [] { return new EditorEtape; });
    creators_.insert(QStringLiteral("EditorOrdinLucru"), [] { return new EditorOrdinLucru; });
    creators_.insert(QStringLiteral("EditorLucruBucata"), [] { return new EditorLucruBucata; });
    creators_.insert(QStringLiteral("EditorPlanGeneral"), [] { return new EditorPlanGeneral; });
    creators_.insert(QStringLiteral("EditorSetari"), [] { return new EditorSetari; });
    creators_.insert(QStringLiteral("EditorSabloane"), [] { return new EditorSabloane; });
    creators_.insert(QStringLiteral("ExecutorProceduri"), [] { return new ExecutorProceduri; });
    creators_.insert(QStringLiteral("FereastraInstrumente"), [] { return new FereastraInstrumente; });
    creators_.insert(QStringLiteral("SelectorCotatie"), [] { return new SelectorCotatie; });
}

ComponentFactory &ComponentFactory::instance() {
    static ComponentFactory factory;
    return factory;
}

ComponentFactory::Creator ComponentFactory::setCreator(const QString &className, Creator creator) {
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

void ComponentFactory::throwWrongType(const QString &className) {
    throw Eroare(err::TipNepotrivit,
                 QStringLiteral("Componenta %1 nu are tipul asteptat").arg(className), className);
}

}  // namespace platform::components
