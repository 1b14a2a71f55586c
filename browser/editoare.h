#pragma once
// The editors the browser opens, reached by name through the screen registry: their modes are
// public properties set by name, their loading methods are invoked by name, and their header
// controls are found by name. An editor not built yet is simply not registered: the action that
// needs it does nothing and changes nothing.
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform::forms { class Forma; }

namespace browser::editoare {

inline const QString Facturi = QStringLiteral("Facturi");
inline const QString FurnizoriEFacturi = QStringLiteral("FurnizoriEFacturi");
inline const QString NIR = QStringLiteral("NIR");
inline const QString OsBonConsum = QStringLiteral("OsBonConsum");
inline const QString OSInventar = QStringLiteral("OSInventar");
inline const QString OsProductie = QStringLiteral("OsProductie");
inline const QString KO = QStringLiteral("KO");

bool exista(const QString &nume);
// Sets the properties, then loads (and so shows) the editor; false when it is not registered.
bool incarca(const QString &nume, const QVariantMap &proprietatiInainte = {});
void seteaza(const QString &nume, const char *proprietate, const QVariant &valoare);
void apeleaza(const QString &nume, const char *metoda);
// Gives the focus to a control of the editor (index -1: not in a control array).
void focus(const QString &nume, const QString &control, int index = -1);
// The editor's control, or nullptr.
QObject *control(const QString &nume, const QString &control, int index = -1);

}  // namespace browser::editoare
