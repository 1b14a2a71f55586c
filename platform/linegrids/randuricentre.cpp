/*
 * Keeps the rows that spread a document's lines in step with those lines, tied to them only by the
 * number in Accize. Deleting or inserting a line renumbers that link; a dialog works on a copy of
 * one line's rows, and its answer replaces them at the end of the collection. The closing check
 * walks the rows block by block, so it depends on each line's rows lying together.
 */
#include "platform/linegrids/randuricentre.h"

#include <cmath>

namespace platform::linegrids {

bool UrmeazaLiniile(ColectieRanduri &centre, double suma, int crt)
{
    if (suma == -1) {
        // No step forward after a removal, since the next row slides into position i and would be
        // skipped. With crt 2, links 1, 2, 2, 3 end as 1, 2.
        for (int i = 1; i <= centre.NumarElemente();) {
            RandDocument *r = centre.Element(i);
            const int linie = int(r->Accize());
            if (linie == crt) {
                centre.Elimina(i);
                continue;
            }
            if (linie > crt)
                r->setAccize(linie - 1);
            ++i;
        }
        return true;
    }
    if (suma == -2) {
        // The row's own line moves too when it equals crt, because the new line takes that number:
        // with crt 2, links 1, 2, 3 become 1, 3, 4.
        for (int i = 1; i <= centre.NumarElemente(); ++i) {
            RandDocument *r = centre.Element(i);
            if (int(r->Accize()) >= crt)
                r->setAccize(r->Accize() + 1);
        }
        return true;
    }
    return false;
}

std::shared_ptr<ColectieRanduri> RanduriLiniei(const ColectieRanduri &centre, int crt)
{
    std::shared_ptr<ColectieRanduri> randuri;
    for (int i = 1; i <= centre.NumarElemente(); ++i) {
        const RandDocument *r = centre.Element(i);
        if (int(r->Accize()) != crt)
            continue;
        if (!randuri)
            randuri = std::make_shared<ColectieRanduri>();
        // The position travels to the dialog as Crt and goes back into Cantitate in
        // InlocuiesteRanduriLiniei.
        randuri->Adauga(int(std::nearbyint(r->Cantitate())), QString(), r->CodProdus(), r->DenumireProdus(), 0, r->Pret(),
                        0, 0, 1, 0, QString());
    }
    return randuri;
}

void InlocuiesteRanduriLiniei(ColectieRanduri &centre, int crt, const std::shared_ptr<ColectieRanduri> &dinDialog)
{
    for (int i = 1; i <= centre.NumarElemente();) {
        if (int(centre.Element(i)->Accize()) == crt)
            centre.Elimina(i);
        else
            ++i;
    }
    if (!dinDialog)
        return;
    for (int i = 1; i <= dinDialog->NumarElemente(); ++i) {
        const RandDocument *r = dinDialog->Element(i);
        centre.Adauga(centre.NumarElemente() + 1, QString(), r->CodProdus(), r->DenumireProdus(), r->Crt(), r->Pret(), 0, 0,
                      1, crt, QString());
    }
}

double DiferentaCentre(const ColectieRanduri &centre, const std::function<double(int crt)> &sumaLiniei)
{
    double diferenta = 0;
    int ultimaLinie = -1;
    for (int i = 1; i <= centre.NumarElemente(); ++i) {
        const RandDocument *r = centre.Element(i);
        diferenta += r->Pret();
        const int linie = int(r->Accize());
        // The line's amount comes off once, at the first row of its block: rows of 60 and 40 on a
        // line of 100 leave 0. A block split in two would subtract it twice.
        if (linie != ultimaLinie)
            diferenta -= sumaLiniei(linie);
        ultimaLinie = linie;
    }
    return diferenta;
}

bool CentreCorecte(const ColectieRanduri &centre, const ColectieRanduri &linii)
{
    const double diferenta = DiferentaCentre(centre, [&linii](int linie) {
        // A link to no existing line counts as 0, so its rows' amounts stay in the difference.
        return linie >= 1 && linie <= linii.NumarElemente() ? linii.Element(linie)->Valoare() : 0.0;
    });
    return std::abs(std::nearbyint(diferenta)) < 0.01;
}

}  // namespace platform::linegrids
