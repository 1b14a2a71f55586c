#pragma once
// The product lookup's condition as the line grids hand it over: a column of the product table
// (its code or its name) compared with a typed pattern, e.g. "[Denumire Produs] LIKE 'mas%'".
// Every screen that opens a product lookup takes it apart here, so the column comes from a fixed
// list and the pattern is bound, never pasted into the statement.
#include <QString>

#include <optional>

namespace shell {

// The columns a screen's lookup may be asked about. The product screens know the product table's
// code and name; the technical sheet's lines also look up operations, whose grid names the short
// columns "[Cod]" and "[Denumire]".
enum class ColoaneCautare { Produse, ProduseSiOperatii };

struct CautareProdus {
    bool dupaCod = true;   // the code, else the name
    QString model;         // the LIKE pattern, to be bound

    // "[Cod Produs]" or "[Denumire Produs]": the product table's column the pattern applies to.
    QString coloana() const;
};

// Nothing when the condition is none a grid makes, or names a column the screen does not know.
std::optional<CautareProdus> ConditieProdus(const QString &filtru, ColoaneCautare coloane = ColoaneCautare::Produse);

// The same for the product screens, as the column's name and the pattern; false when refused.
bool ConditieProdus(const QString &filtru, QString &coloana, QString &model);

}  // namespace shell
