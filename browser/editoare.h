#pragma once
// The editors the browser opens, reached through the screen registry and then through what each
// offers (shell/contracte.h). An editor not built yet is simply not registered: the action that
// needs it does nothing and changes nothing.
#include "shell/contracte.h"
#include "shell/numeecrane.h"

#include <QString>
#include <QVariantMap>

namespace browser::editoare {

using shell::numeecrane::Facturi;
using shell::numeecrane::FurnizoriEFacturi;
using shell::numeecrane::KO;
using shell::numeecrane::NIR;
using shell::numeecrane::OsBonConsum;
using shell::numeecrane::OSInventar;
using shell::numeecrane::OsProductie;

bool exista(const QString &nume);
// Sets the modes (public properties named in shell/numeecrane.h), then loads (and so shows)
// the editor; false when it is not registered.
bool incarca(const QString &nume, const QVariantMap &moduriInainte = {});
// The editor as the interface I (nullptr when not registered or not offering it).
template <class I> I *ca(const QString &nume) { return shell::ecranCu<I>(nume); }

}  // namespace browser::editoare
