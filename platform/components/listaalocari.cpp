/*
 * Keeps each allocation row as its own heap object, in insertion order; callers get plain pointers
 * that the list still owns.
 */
#include "platform/components/listaalocari.h"

#include "platform/os/eroare.h"

namespace platform::components {

RandAlocare *ListaAlocari::Adauga(int pozitie, const QString &nrDocument, double suma, double curs,
                                  double valoareInitiala, const QDate &data, int clasa,
                                  const QString &text) {
    auto rand = std::make_unique<RandAlocare>();
    rand->Pozitie = pozitie;
    rand->NrDocumentAlocat = nrDocument;
    rand->SumaAlocata = suma;
    rand->CursDocumentAlocat = curs;
    rand->ValoareDocumentAlocat = valoareInitiala;
    rand->DataDocumentAlocat = data;
    rand->EcDocumentAlocat = clasa;
    rand->Text = text;
    // Growth moves only the owning pointers, so rows returned earlier stay valid until Goleste or
    // the list's destruction.
    randuri_.push_back(std::move(rand));
    // `rand` is null after the move.
    return randuri_.back().get();
}

RandAlocare *ListaAlocari::Element(int i) const {
    // An empty list refuses even index 1.
    if (i < 1 || i > NumarElemente())
        throw Eroare(err::IndiceInAfaraDomeniului, QStringLiteral("Indice in afara domeniului"));
    return randuri_[static_cast<size_t>(i - 1)].get();
}

}  // namespace platform::components
