#pragma once
// How a stored procedure reads what the client sent and hands its answers back.
//
// The client appends the parameters by position, as every client of ours does; the names
// it gives them are only labels. So every procedure declares its parameters in order (the
// return value apart), and a call is checked against that declaration: the count, each value's
// type and each text's size. A call that does not fit is refused with error 50010, never
// truncated or guessed at, so a client built against another signature fails loudly.
#include <QString>
#include <QVariant>
#include <vector>

namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

// Refusals of the server that are errors, not answers (numbers 50000-50099).
inline constexpr int EroareParametri = 50010;            // "Parametri incorecti pentru <nume>"
inline constexpr int EroareOperatieNecunoscuta = 50011;  // an operation number Start does not know
inline constexpr int EroareCheieLipsa = 50013;           // a key or a computer name that is empty
inline constexpr int EroareCalculatorConectat = 50020;   // another running program beats under the name
inline constexpr int EroareOperatieIndisponibila = 50015; // an operation this server does not run yet

// Refuses a call with error 50010. The user reads `pentruUtilizator` (what to change), or a
// plain sentence when there is nothing the user can change; the internal "Parametri incorecti
// pentru <procedura>: <detaliu>" goes to the error's Detaliu, never to a message box.
[[noreturn]] void refuzaParametri(const QString &procedura, const QString &detaliu,
                                  const QString &pentruUtilizator = {});

// Refuses a call whose key `nume` (a document number, a partner) is empty, with error 50013,
// in words the user can act on; "<procedura>: <nume> lipseste" goes to Detaliu.
[[noreturn]] void refuzaCheieLipsa(const QString &procedura, const QString &nume);

enum class TipParametru { Intreg, Intreg64, Octet, Real, DataOra, Text };

struct ParametruDeclarat {
    QString nume;
    TipParametru tip = TipParametru::Text;
    int marime = 0;        // texts: the most characters accepted
    bool iesire = false;   // an output the procedure fills
};

class ApelProcedura {
public:
    // Reads and checks every input at once; throws platform::Eroare 50010 when the call does
    // not fit the declaration.
    ApelProcedura(const QString &procedura, std::vector<ParametruDeclarat> declaratie,
                  platform::db::Parametri &parametri);

    // The inputs, converted to their declared types. A null number reads as 0 and a null text
    // as "".
    int intreg(const QString &nume) const;
    qint64 intreg64(const QString &nume) const;
    double real(const QString &nume) const;
    QString text(const QString &nume) const;
    // A key or a code: the text without the blanks around it, as keys are stored.
    QString cheie(const QString &nume) const;
    // A date as 'yyyy-MM-dd', or a null value for no date (null, or the client's zero date
    // 30 December 1899).
    QVariant data(const QString &nume) const;

    void puneIesire(const QString &nume, const QVariant &valoare);
    // The answer, in the caller's return-value parameter (ignored when it declared none).
    void puneRaspuns(int raspuns);

private:
    int pozitie(const QString &nume) const;

    QString procedura_;
    std::vector<ParametruDeclarat> declaratie_;
    platform::db::Parametri &parametri_;
    std::vector<int> indexApelant_;   // per declared parameter, its index among the caller's
    std::vector<QVariant> valori_;    // per declared parameter, the converted input
};

// The fiscal year is the database's: "<Societate>_<Exercitiu>", the file's name on a folder and
// the schema's on PostgreSQL. It is read from the name the connection was given, never from the
// server's, which may hold anything (a PostgreSQL URI with dotted host names or parameters).
// A name without a year gives the current year.
int anulBazei(platform::db::Legatura &legatura);

// The procedure's writes as one unit inside the caller's transaction: a savepoint released at
// the end, or rolled back to when the body fails, so a refusal in the middle of a caller's save
// leaves nothing of the procedure behind while the caller decides about the rest.
class PunctSalvare {
public:
    // DoarPentruApelant: a procedure that gives its savepoint back at every end but a failure
    // (raised) takes none when it runs alone in a transaction opened for it: that failure ends
    // the whole transaction, and the savepoint's release would hold the rows it locked one round
    // trip longer.
    enum Fel { Mereu, DoarPentruApelant };
    explicit PunctSalvare(platform::db::Legatura &legatura, Fel fel = Mereu);
    ~PunctSalvare();
    PunctSalvare(const PunctSalvare &) = delete;
    PunctSalvare &operator=(const PunctSalvare &) = delete;

    void elibereaza();

private:
    platform::db::Legatura &legatura_;
    bool deschis_ = false;
};

}  // namespace server
