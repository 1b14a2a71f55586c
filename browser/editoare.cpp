#include "browser/editoare.h"

#include "platform/forms/forma.h"
#include "shell/ecrane.h"

#include <QMetaObject>
#include <QWidget>

namespace browser::editoare {

bool exista(const QString &nume)
{
    return shell::ecran(nume) != nullptr;
}

bool incarca(const QString &nume, const QVariantMap &proprietatiInainte)
{
    return shell::DeschideEcran(nume, proprietatiInainte);
}

void seteaza(const QString &nume, const char *proprietate, const QVariant &valoare)
{
    if (platform::forms::Forma *f = shell::ecran(nume))
        f->setProperty(proprietate, valoare);
}

void apeleaza(const QString &nume, const char *metoda)
{
    if (platform::forms::Forma *f = shell::ecran(nume))
        QMetaObject::invokeMethod(f, metoda, Qt::DirectConnection);
}

QObject *control(const QString &nume, const QString &control, int index)
{
    platform::forms::Forma *f = shell::ecran(nume);
    return f && f->isLoaded() ? f->control(control, index) : nullptr;
}

void focus(const QString &nume, const QString &numeControl, int index)
{
    if (auto *w = qobject_cast<QWidget *>(control(nume, numeControl, index)))
        w->setFocus();
}

}  // namespace browser::editoare
