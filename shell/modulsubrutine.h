#pragma once
// The shared module: the session values fixed by the login, the current-document context the
// document windows hand to one another, the one message box, and three small routines.
// Every value lives for the whole process; nothing here is stored on disk.
#include <QDate>
#include <QString>

namespace platform { struct Eroare; }
namespace platform::components { class CutieMesaj; }

// The zero date of the system's date scale: no date set.
inline const QDate DataZero{1899, 12, 30};

// Written only by the login (and `NumeCalculator` by `AflaNumeCalculator`); read everywhere.
struct DateSesiune {
    qint16 AnLucru = 0;          // fiscal year of the chosen company row
    QDate DataLucru;             // working date chosen at login
    qint32 IdSocietate = 0;      // Societati.ID of the chosen company-and-year row
    qint32 IdUtilizator = 0;     // Useri.Id of the logged-in user, set last by the login
    QString NumeUtilizator;      // nume, a blank, prenume, CR LF, cnp
    QString NumeCalculator;      // this computer's name: the client's identity on the server
};

// The document being worked on, shared by the browser, the editors, the lookup handlers and the
// lock and stock routines.
struct ContextDocument {
    QString DocumentCurent;      // key or number (at most 50 characters as sent to the server)
    quint8 DepozitCurent = 0;    // depot number; names the depot's stock table
    quint8 EcCurent = 0;         // document class
    QDate DataDocCurent = DataZero;
    QDate DataPlatiiCurenta = DataZero;
    double DiscountTert = 0;     // discount of the partner picked for the current trade document
    bool InModificare = false;   // an existing document is open (or one built from stored ones)
};

namespace ModulSubrutine {

DateSesiune &Sesiune();
ContextDocument &Context();

// The one message box, created by the main window's initialisation and never replaced.
platform::components::CutieMesaj &objMesaj();
void setObjMesaj(platform::components::CutieMesaj *mesaj);

// A failure shown as every screen shows the ones it catches: the description alone (the number
// means nothing to the user), the stop icon, OK, the title "Eroare", at the box's own place.
// The menu's failure path alone adds the number.
void ArataEroarea(const platform::Eroare &eroare);

// Clears the key, the depot, both dates and the discount; keeps the class and the flag, so a
// window that clears the context keeps its class.
void GolesteDocumentul();

// A double as text for SQL: "." as decimal separator whatever the machine's locale, up to 15
// significant digits, no grouping.
QString NumarInSQL(double valoare);
// The number a statement that carries NumarInSQL's text stores: a product such as 100 x 4.98 is
// stored as 498, not as the double's 498.00000000000006 just past the fifteenth digit.
double NumarStocat(double valoare);

// Stores this computer's name (cut at a NUL, as the system's buffer read did).
void AflaNumeCalculator();

// nume + " " + prenume + CR LF + cnp, a missing part leaving its place empty.
QString ComponeNumeUtilizator(const QString &nume, const QString &prenume, const QString &cnp);

}  // namespace ModulSubrutine
