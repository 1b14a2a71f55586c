#pragma once
// The base of the grids whose lines are the stored rows of a document, put in by the caller
// one by one: the keys neither add nor remove a line, the grid moves no stock and has no text
// lines.
#include "platform/linegrids/grilaliniibaza.h"

namespace platform::linegrids {

class GrilaLiniiIncarcate : public GrilaLiniiBaza {
public:
    using GrilaLiniiBaza::GrilaLiniiBaza;

protected:
    // Appends one stored row (the line fields as puneLinie takes them) and reports the totals.
    void puneRandIncarcat(const QString &cod, const QString &denumire, double cantitate, double pret, double discount,
                          double accize)
    {
        incarcare_ = true;
        puneLinie(cod, denumire, cantitate, pret, discount, accize, 0, 0, true);
        incarcare_ = false;
        semnaleazaTotaluri();
    }

    int semnStoc(const RandDocument &) const override { return 0; }
    bool cuTextLinii() const override { return false; }
    bool liniiFixe() const override { return !incarcare_; }

private:
    bool incarcare_ = false;
};

}  // namespace platform::linegrids
