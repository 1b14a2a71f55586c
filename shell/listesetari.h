#pragma once
// The settings lists the settings editor (EditorSetari) opens, one row per list name: the
// table behind it, its key, the columns the user edits and where the key is used (a row still
// used there is not deleted). The names below are our own tables' names, never data; the
// editor builds its statements from them and binds every value.
#include <QList>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <limits>

namespace shell {

enum class FelColoana { Text, Intreg, Real };

struct ColoanaSetare {
    QString nume;      // column name as written in SQL, brackets included where needed
    QString eticheta;  // the header the user sees
    FelColoana fel = FelColoana::Text;
    bool obligatorie = false;
    int lungime = 0;   // a text's most characters (0: a number); a longer text is refused, never cut
    double minim = -std::numeric_limits<double>::max();   // a number's bounds, both allowed
    double maxim = std::numeric_limits<double>::max();
};

struct FolosireCheie {
    QString tabel;
    QString coloana;
};

struct ListaSetari {
    QString numeLista;
    QString tabel;                       // empty: a list no table of this version keeps
    ColoanaSetare cheie;
    bool cheieAutomata = false;          // an integer key the database gives when left empty
    QList<ColoanaSetare> coloane;        // editable columns, after the key
    QString coloanaFiltru;               // a column fixed for the list (TipuriBonConsum.Ec) ...
    QVariant valoareFiltru = 0;          // ... and its value
    QList<FolosireCheie> folosiri;       // where the key is used
    bool depozite = false;               // rows added and deleted through the server's depot routines
};

// Every list, in the menu's order; nullptr for a name no list has.
const QList<ListaSetari> &listeSetari();
const ListaSetari *listaSetari(const QString &numeLista);

}  // namespace shell
