#include "shell/modulsubrutine.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/os/computer.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "shell/stoc.h"

#include <charconv>
#include <cmath>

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

void ArataEroarea(const platform::Eroare &eroare) {
    // A line change refused for a document taken from this computer has said so already.
    if (shell::LiniePreluata(eroare))
        return;
    objMesaj().Arata(eroare.Descriere, 16, 0, QStringLiteral("Eroare"), 0, 0);
}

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

double NumarStocat(double valoare) {
    // Every save stores its amounts through here, hundreds a document: the text is made only
    // where it can change the number. A double whose shortest exact text has at most 15
    // significant digits reads back from NumarInSQL's 15-digit text as itself (the double lies
    // within 1.2e-16 of that text, far inside half the fifteenth digit), and so does one that
    // NumarInSQL writes in its exact exponent form (1e15 and over, or well under 1e-4: a value
    // just under it rounds to the fixed "0.0001").
    const double m = std::fabs(valoare);
    if (!std::isfinite(valoare) || valoare == 0)
        return NumarInSQL(valoare).toDouble();
    if (m >= 1e15 || m < 9.9e-5)
        return valoare;
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, valoare);
    int cifre = 0;
    bool inceput = false;
    for (const char *c = text; c != r.ptr && *c != 'e'; ++c) {
        if (*c < '0' || *c > '9')
            continue;
        inceput = inceput || *c != '0';
        cifre += inceput ? 1 : 0;
    }
    return cifre <= 15 ? valoare : NumarInSQL(valoare).toDouble();
}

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
