#pragma once
// The one failure type of the platform: a number and a description, as the system's error
// object carries them. Every platform failure is thrown as an Eroare; screens catch it where
// they have a failure path, and the form runtime's event guard catches the rest.
#include <QString>
#include <exception>

namespace platform {

struct Eroare : std::exception {
    int Numar = 0;
    QString Descriere;
    QString Sursa;
    // The engine's own words where the description was put in the user's (a broken unique key
    // names its table and columns here); never shown, read by code that tells keys apart.
    QString Detaliu;

    Eroare() = default;
    Eroare(int numar, QString descriere, QString sursa = {})
        : Numar(numar), Descriere(std::move(descriere)), Sursa(std::move(sursa)),
          utf8_(Descriere.toUtf8()) {}
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QByteArray utf8_;
};

// Error numbers, kept as the system knows them so "description   --   number" messages and the
// branches on a number keep working.
namespace err {
inline constexpr int FaraInregistrareCurenta = 3021;   // field read or written at BOF/EOF
inline constexpr int ObiectInchis = 3704;               // operation on a closed object
inline constexpr int ObiectDejaDeschis = 3705;          // object already open
inline constexpr int InstructiuneInCurs = 3711;         // connection used inside its own statement
inline constexpr int CampNecunoscut = 3265;             // Fields("x") names no field
inline constexpr int ArgumentGresit = 3001;             // wrong type or out of range
inline constexpr int IndiceInAfaraDomeniului = 9;       // collection index out of range
inline constexpr int UtilizareNull = 94;                // Null converted to a number or date
inline constexpr int Depasire = 6;                      // overflow
inline constexpr int TipNepotrivit = 13;                // type mismatch
inline constexpr int ImpartireLaZero = 11;              // division by zero
inline constexpr int ComponentaInexistenta = 429;       // class that cannot be created
inline constexpr int MetodaInexistenta = 438;           // late-bound method not found
inline constexpr int NumarArgumenteGresit = 450;        // late-bound call with wrong arity
inline constexpr int IncalcareIntegritate = -2147217873;      // constraint violation
inline constexpr int RandModificat = -2147217864;             // optimistic update refused
inline constexpr int ValoarePreaLunga = -2147217887;          // text longer than the field
inline constexpr int TimpExpirat = -2147217871;               // command time-out
inline constexpr int OperatieAnulata = -2147217842;           // operation cancelled
inline constexpr int TranzactieDejaDeschisa = -2147168237;    // BeginTrans inside a transaction
inline constexpr int FaraTranzactie = -2147168242;            // Commit/Rollback without one
inline constexpr int EroareSql = -2147217900;                 // any other SQL or command failure
inline constexpr int EroareConectare = -2147467259;           // the database could not be opened
}  // namespace err

}  // namespace platform
