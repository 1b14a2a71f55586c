/*
 * Builds the errors the data layer raises, pairing an error number with a fixed sentence for the
 * user. Where the engine's own words are passed in, cuDetaliu puts them in Detaliu, so the
 * sentence stays the same whatever the engine said. Several failures share a number, and only
 * their sentence tells them apart; esteOcupat relies on that. Nothing here keeps state or throws:
 * the caller gets the error back as a value.
 */
#include "platform/db/erorimotor.h"

namespace platform::db::detail::erori {

namespace {

Eroare cuDetaliu(int numar, const QString &text, const QString &motor, const QString &sursa) {
    Eroare e(numar, text, sursa);
    e.Detaliu = motor;
    return e;
}

}  // namespace

Eroare anulata(const QString &sursa) {
    return Eroare(err::OperatieAnulata, QStringLiteral("Operatia a fost anulata."), sursa);
}

// Carries the same number as ocupat(), so code that looks at the number alone treats both as a
// timeout.
Eroare timpExpirat(const QString &sursa) {
    return Eroare(err::TimpExpirat, QStringLiteral("Timpul de executie al comenzii a expirat."), sursa);
}

Eroare ocupat(const QString &motor, const QString &sursa) {
    return cuDetaliu(err::TimpExpirat,
                     QStringLiteral("Timpul de asteptare a expirat: baza de date este folosita de alt calculator. "
                                    "Asteptati putin si incercati din nou."),
                     motor, sursa);
}

// The number alone would also match timpExpirat(), so the description is compared too. It is taken
// from a freshly built ocupat(), whose sentence does not depend on its arguments; a change of
// wording there is followed here by itself.
bool esteOcupat(const Eroare &e) {
    return e.Numar == err::TimpExpirat && e.Descriere == ocupat({}, {}).Descriere;
}

// All kinds give the number IncalcareIntegritate; the kind survives only in the sentence and in
// the engine's words.
Eroare incalcare(Incalcare tip, const QString &motor, const QString &sursa) {
    switch (tip) {
    case Incalcare::Unicitate:
        return cuDetaliu(err::IncalcareIntegritate, QStringLiteral("codul exista deja"), motor, sursa);
    case Incalcare::CheieStraina:
        return cuDetaliu(err::IncalcareIntegritate,
                         QStringLiteral("Documentul foloseste un cod care nu exista (sau a fost sters) in baza de "
                                        "date. Alegeti codul din lista si incercati din nou."),
                         motor, sursa);
    case Incalcare::Nul:
        return cuDetaliu(err::IncalcareIntegritate,
                         QStringLiteral("Lipseste o valoare obligatorie. Completati toate campurile si incercati "
                                        "din nou."),
                         motor, sursa);
    // Alta leaves the switch for the general sentence below, which also gives a result for a value
    // outside the enumeration.
    case Incalcare::Alta:
        break;
    }
    return cuDetaliu(err::IncalcareIntegritate,
                     QStringLiteral("O valoare introdusa nu este acceptata. Corectati datele si incercati din nou."),
                     motor, sursa);
}

Eroare discPlin(const QString &motor, const QString &sursa) {
    return cuDetaliu(err::EroareSql,
                     QStringLiteral("Discul serverului este plin. Eliberati spatiu pe disc si incercati din nou."),
                     motor, sursa);
}

Eroare preaLung(const QString &motor, const QString &sursa) {
    return cuDetaliu(err::ValoarePreaLunga,
                     QStringLiteral("Un text introdus este prea lung. Scurtati-l si incercati din nou."), motor,
                     sursa);
}

// Shares the number EroareSql with discPlin(), so the two differ by their sentence.
Eroare generala(const QString &motor, const QString &sursa) {
    return cuDetaliu(err::EroareSql,
                     QStringLiteral("Operatia nu a putut fi facuta in baza de date. Incercati din nou; daca se "
                                    "repeta, anuntati administratorul."),
                     motor, sursa);
}

}  // namespace platform::db::detail::erori
