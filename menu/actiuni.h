#pragma once
// What the menu's dispatcher knows of every option it runs: the kind of action per code, the
// rights letter per section, the screen and mode of each screen option, and the actions that
// other parts of the program plug in for the options that open a component, run a server
// operation, change the company or start a report.
#include <QString>
#include <functional>
#include <optional>

class frmBackground;

namespace menu {

enum class FelOptiune {
    Ecran,                // replaces the menu by a list window or the document browser
    DoarDrept,            // the rights check and nothing more; the options stay open (146)
    FaraActiune,          // the rights check, then the options close (217, 219)
    Componenta,           // an outside component over the menu
    OperatieServer,       // a server operation
    SchimbareSocietate,   // back to the login (52)
    Raport,               // a report component
};

// The kind of a code the dispatcher knows (167 codes), compared as whole texts; none for any
// other text.
std::optional<FelOptiune> felOptiune(const QString &cod);
// Every code the dispatcher knows, in no particular order.
QStringList coduriCunoscute();

// The letter the rights check is asked with: "V" in section 2, "B" in sections 1, 3, 4 and 7,
// empty for section 5, whose options run unchecked.
QString literaDrept(const QString &cod);

// A screen option: the screen by its registered name and the mode it opens in. The mode is the
// screen's TipGrid, or the document class in EcCurent for the document browser; Buget and
// sal_Grid take none.
struct EcranOptiune {
    enum class Mod { Niciunul, TipGrid, EcCurent };
    QString ecran;
    Mod mod = Mod::Niciunul;
    int valoare = 0;
};
std::optional<EcranOptiune> ecranOptiune(const QString &cod);

// The action of an option that is not a screen: registered by the part of the program that
// builds it. The dispatcher has already asked the rights check and closed the open options;
// the action may raise platform::Eroare, which the dispatcher shows as a failure.
using ActiuneOptiune = std::function<void(frmBackground &meniu, const QString &cod)>;
// Registers (or, with an empty action, removes) the action of a code; returns the one replaced.
ActiuneOptiune inregistreazaActiuneOptiune(const QString &cod, ActiuneOptiune actiune);
ActiuneOptiune actiuneOptiune(const QString &cod);

}  // namespace menu
