#pragma once
// The treasury's writes, each one guarded transaction on the given connection that leaves
// nothing half-done and shows no message (the caller shows the outcome after the transaction
// has ended): a payment or receipt with its allocations, the deletion of a header, the
// transfer of a forecast into the real document.
#include <QDate>
#include <QString>

namespace platform::components { class ListaAlocari; }
namespace platform::db { class Legatura; }

namespace treasury {

// The panel's values as the save takes them.
struct DocumentPanou {
    int tipGrid = 0;            // 1..4
    QString numar;              // the partner's own number (DocumentTert)
    QDate data;
    int clasa = 0;
    int agent = 0;
    QString denumireAgent;
    int banca = 0;              // cash desk or bank code
    QString denumireBanca;
    QString tert;
    QString denumireTert;
    QString valuta = QStringLiteral("ROL");        // of the documents paid
    double curs = 1;
    double valoare = 0;         // in that currency
    double valoareInitiala = 0;
    QString valutaInitiala = QStringLiteral("ROL");
};

struct Rezultat {
    enum Stare {
        Reusit,
        Disparut,       // the stored document is gone, or no free number was left for a new one
        NumarDublu,     // the partner already has a document with this number on this day
        Depasire,       // an allocation exceeds what is left to pay on a document
        Refuzat,        // a database refusal (validated meanwhile, ...): `descriere`
    };
    Stare stare = Reusit;
    QString cheie;              // the saved document's key
    QString descriere;          // Refuzat: the database's text; Depasire: the document's number
};

// The new key's prefix: "PLATA " or "INCASARE " followed by the date's month and day.
QString prefixCheie(int tipGrid, const QDate &data);

// Writes the header (a new one, numbered with the lowest free number of the day, or the stored
// one `cheieExistenta` updated; a validated payment keeps its header) and replaces the
// document's allocation rows by the list's rows with an amount, after checking that no paid
// document would get more than its Sold (read in the transaction, through the same table
// function as the popup).
Rezultat SalveazaDocumentul(platform::db::Legatura &legatura, const DocumentPanou &d,
                            const platform::components::ListaAlocari &alocari, const QString &cheieExistenta);

// The same writing inside the caller's open write transaction, which the caller commits only
// on Reusit (any other answer leaves writes behind that must be rolled back).
Rezultat ScrieDocumentul(platform::db::Legatura &legatura, const DocumentPanou &d,
                         const platform::components::ListaAlocari &alocari, const QString &cheieExistenta);

// Deletes the header (its allocation rows follow it through the database). Disparut when the
// row is gone; Refuzat when the database refuses (validated).
Rezultat StergeAntetul(platform::db::Legatura &legatura, int tipGrid, const QString &cheie);

// Turns the forecast into the real document: DataDoc := data, EC := its real class. Disparut
// when the forecast is gone or no longer a forecast; Refuzat for an instalment forecast.
Rezultat TransferaPrevizionarea(platform::db::Legatura &legatura, int tipGrid, const QString &cheie,
                                const QDate &data);

}  // namespace treasury
