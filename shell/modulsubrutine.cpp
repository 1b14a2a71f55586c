#include "shell/modulsubrutine.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/os/computer.h"
#include "platform/os/vbruntime.h"

namespace ModulSubrutine {

namespace {
platform::components::CutieMesaj *mesaj = nullptr;
}

DateSesiune &Sesiune() {
    static DateSesiune sesiune;
    return sesiune;
}

ContextDocument &Context() {
    static ContextDocument context;
    return context;
}

platform::components::CutieMesaj &objMesaj() {
    if (!mesaj)
        mesaj = platform::components::ComponentFactory::instance()
                    .create<platform::components::CutieMesaj>(QStringLiteral("CutieMesaj"));
    return *mesaj;
}

void setObjMesaj(platform::components::CutieMesaj *m) { mesaj = m; }

void GolesteDocumentul() {
    ContextDocument &c = Context();
    c.DocumentCurent.clear();
    c.DepozitCurent = 0;
    c.DataDocCurent = DataZero;
    c.DataPlatiiCurenta = DataZero;
    c.DiscountTert = 0;
}

QString NumarInSQL(double valoare) {
    // The platform's number-to-text conversion is pinned to "." and no grouping, so the text is
    // the same under every locale of the machine.
    return platform::os::cstrVB(valoare);
}

double NumarStocat(double valoare) { return NumarInSQL(valoare).toDouble(); }

void AflaNumeCalculator() {
    QString nume = platform::os::computerName();
    const int nul = nume.indexOf(QChar(u'\0'));
    if (nul >= 0)
        nume.truncate(nul);
    Sesiune().NumeCalculator = nume;
}

QString ComponeNumeUtilizator(const QString &nume, const QString &prenume, const QString &cnp) {
    return nume + QLatin1Char(' ') + prenume + QStringLiteral("\r\n") + cnp;
}

}  // namespace ModulSubrutine
