#pragma once
// The actions of the menu options that do not open a screen: the outside components (settings
// lists, predefined entries, special operations, utilities), the server operations (exchange
// differences, stock recomputation), the change of company and the report options. Each is
// plugged into the dispatcher by its code (menu/dispecer.h) when the program starts.
#include <QString>
#include <QVariantList>

namespace menu {

// Registers every action below with the dispatcher, and the report components with the report
// registry. Calling it again is harmless.
void inregistreazaActiunileOptiunilor();

// The list name EditorSetari opens for a settings option, "" for any other code.
QString numeListaSetari(const QString &cod);

// A report option as data: its component, method, argument list and literal.
struct OptiuneRaport {
    const char *cod;
    const char *clasa;
    const char *metoda;
    char lista;          // the argument list, 'A' to 'S'
    QVariant literal;    // the text or flag of the code, invalid when the list holds none
};
const OptiuneRaport *optiuneRaport(const QString &cod);
// Every report option, in the option tree's order (73).
const QList<OptiuneRaport> &optiuniRaport();

// The arguments a report option passes now, in call order (reads the session values, the main
// window's caption and connection at this moment). Code 2165 reads its registered name from
// the catalogue; no row raises Eroare 3021.
QVariantList argumenteRaport(const OptiuneRaport &o);

}  // namespace menu
