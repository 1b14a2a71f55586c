#pragma once
// Print routines reached by name. The printing subsystem registers its routines at start-up
// ("Facturi.PrinteazaAviz", "Facturi.PrinteazaFactura", "Facturi.PrinteazaBon",
// "FurnizoriEFacturi.PrinteazaFactura", the browser's stored-document prints, ...); an editor or
// the browser calls them through this registry, so neither links the printing library and the
// printing library links no editor (it reads the editor's controls by name through the screen
// registry). A routine not registered is simply not run: the caller goes on as if it had printed
// nothing.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace shell {

// A routine takes its arguments by position (e.g. the print flag first) and may hand values back
// through its result (a by-reference argument of the system's routines; invalid when none).
using RutinaTiparire = std::function<QVariant(const QVariantList &argumente)>;

void inregistreazaTiparire(const QString &nume, RutinaTiparire rutina);

// True when a routine of that name is registered.
bool existaTiparire(const QString &nume);

// Runs the routine; returns false (and does nothing) when no routine of that name is registered.
// `rezultat`, when given, receives the routine's result.
bool Tipareste(const QString &nume, const QVariantList &argumente = {}, QVariant *rezultat = nullptr);

}  // namespace shell
