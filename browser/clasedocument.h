#pragma once
// What each document class gives the browser: its list title, the toggles and action buttons it
// shows, the captions over the two filter boxes, and the menu option code with which its rights
// are asked. A class outside this table is not one the browser lists.
#include <QString>
#include <optional>

namespace browser {

struct ClasaDocument {
    int ec = 0;
    QString titlu;               // the window's caption
    bool comutatorGestiune = false;   // the stock-transfer toggle
    bool comutatorFactura = false;    // the invoice-transfer toggle
    int butoane = 0;             // bit i: cmdAction(i) visible
    QString lbl0;                // "" keeps "Document:"
    QString lbl1;                // "" keeps "Denumire Client"
    QString codOptiune;          // the option code for AreDrept
};

std::optional<ClasaDocument> clasaDocument(int ec);

// The currency classes: amounts in the document's currency.
bool esteClasaValuta(int ec);

// The browser classes whose list holds several document classes (returns, invoiced notes).
bool listaCuMaiMulteClase(int ec);

}  // namespace browser
