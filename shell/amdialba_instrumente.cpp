// The utilities window, opened the same way from every screen.
#include "platform/components/componentfactory.h"
#include "platform/db/legatura.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

#include <QDate>

void aMdiAlba::DeschideFereastraInstrumente() {
    auto &fabrica = platform::components::ComponentFactory::instance();
    if (!fabrica.has(QStringLiteral("FereastraInstrumente")))
        return;
    fh.reset();
    QObject *fereastra = fabrica.create(QStringLiteral("FereastraInstrumente"));
    fh = fereastra;
    // Late bound, so a test double of any class serves as long as it has the call and the event.
    if (fereastra->metaObject()->indexOfSignal("Iesire()") >= 0)
        connect(fereastra, SIGNAL(Iesire()), this, SLOT(fh_Iesire()));
    deschideInstrumente(fereastra);
}

void aMdiAlba::deschideInstrumente(QObject *fereastra) {
    const DateSesiune &s = ModulSubrutine::Sesiune();
    QMetaObject::invokeMethod(fereastra, "Deschide", Qt::DirectConnection,
                              Q_ARG(platform::db::Legatura *, &Legatura()), Q_ARG(QDate, s.DataLucru),
                              Q_ARG(int, int(s.AnLucru)), Q_ARG(int, int(s.IdSocietate)));
}

void aMdiAlba::ReimprospateazaFereastraInstrumente() {
    // Only a window the user still has up; a closed one waits for the next F2.
    auto *fereastra = qobject_cast<QWidget *>(fh.get());
    if (fereastra && fereastra->isVisible())
        deschideInstrumente(fereastra);
}
