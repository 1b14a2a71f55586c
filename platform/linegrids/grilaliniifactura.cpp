/*
 * Sets up the invoice flavour of the shared line grid: its columns, the extra data its lines
 * carry, and the signals that take the base grid's requests to the screen. The base does the
 * editing and calls the overrides here, which pass its reference arguments straight on, so an
 * answer written by a handler returns to the waiting base code. The setters work on the current
 * line, then mark the lines as changed. The document class decides how the extra arguments, the
 * stock direction and some commands are taken.
 */
#include "platform/linegrids/grilaliniifactura.h"

#include "platform/linegrids/politicastoc.h"

namespace platform::linegrids {

GrilaLiniiFactura::GrilaLiniiFactura(QWidget *parent) : GrilaLiniiBaza(parent)
{
    setColoane({
        {Camp::Cod, QStringLiteral("Cod"), 90, true, 0},
        {Camp::Denumire, QStringLiteral("Denumire"), 220, true, 0},
        {Camp::Cantitate, QStringLiteral("Cantitate"), 80, true, 3},
        {Camp::Pret, QStringLiteral("Pret"), 80, true, 4},
        {Camp::Discount, QStringLiteral("Disc. %"), 60, true, 2},
        {Camp::Valoare, QStringLiteral("Valoare"), 90, false, 2},
        {Camp::Tva, QStringLiteral("TVA %"), 55, false, 2},
    });
    setTitluNumere(QStringLiteral("Crt"));
}

// True `flag` appends a line; false fills the current one if it is blank. Returns false when the
// base refuses a new line, for instance at the line limit.
bool GrilaLiniiFactura::PuneLinie(const QString &CodProdus, const QString &DenumireProdus, double Cantitate,
                                  double Pret, double Discount, double Accize, double Tva, quint8 Fel, bool flag,
                                  const QString &arg10, double arg11)
{
    inregistreaza(QStringLiteral("PuneLinie"),
                  {CodProdus, DenumireProdus, Cantitate, Pret, Discount, Accize, Tva, int(Fel), flag, arg10, arg11});
    const bool valuta = EsteClasaValuta(ClasaDoc());
    return puneLinie(CodProdus, DenumireProdus, Cantitate, Pret, Discount, Accize, Tva, Fel, flag,
                     [&](RandDocument &rand) {
                         if (rand.esteText())
                             return;
                         // `arg11` is a customs tax on currency documents and a purchase price on
                         // the others, where `arg10` is ignored.
                         if (valuta) {
                             rand.setCodVamal(arg10);
                             rand.setTaxaVamala(arg11);
                         } else {
                             rand.setPretAchizitie(arg11);
                         }
                     });
}

// Locks price, discount and VAT through celulaEditabila; the stock direction does not look at this
// flag but at the document class.
void GrilaLiniiFactura::PregatesteCustodie()
{
    inregistreaza(QStringLiteral("PregatesteCustodie"), {});
    custodie_ = true;
    reafiseaza();
}

void GrilaLiniiFactura::setTvaLinie(double tva)
{
    inregistreaza(QStringLiteral("TvaLinie"), {tva});
    RandDocument *rand = randCurent();
    if (!rand || rand->esteText() || rand->esteGol())
        return;
    rand->setTva(tva);
    Linii()->setModificat(true);
    reafiseaza();
    semnaleazaTotaluri();
}

// Takes the whole line's excise: 30 on a quantity of 4 is stored as 7.5, and Alt+D multiplies it
// back to 30. With quantity 0 the stored excise is 0.
void GrilaLiniiFactura::setAccizeLinie(double suma)
{
    inregistreaza(QStringLiteral("AccizeLinie"), {suma});
    RandDocument *rand = randCurent();
    if (!rand || rand->esteText() || rand->esteGol())
        return;
    // Kept per unit, so a later change of quantity carries the excise along.
    rand->setAccize(rand->Cantitate() != 0 ? suma / rand->Cantitate() : 0);
    Linii()->setModificat(true);
    reafiseaza();
    semnaleazaTotaluri();
}

// No column shows this code and no total uses it, so nothing is redrawn.
void GrilaLiniiFactura::setCodVamalLinie(const QString &cod)
{
    inregistreaza(QStringLiteral("CodVamalLinie"), {cod});
    if (RandDocument *rand = randCurent(); rand && !rand->esteText() && !rand->esteGol()) {
        rand->setCodVamal(cod);
        Linii()->setModificat(true);
    }
}

// `crt` counts from 1 and must be an existing line.
void GrilaLiniiFactura::PuneTaxa(double taxa, int crt)
{
    inregistreaza(QStringLiteral("PuneTaxa"), {taxa, crt});
    Linii()->Element(crt)->setTaxaVamala(taxa);
}

void GrilaLiniiFactura::cereMesaj(const QString &text, int butoane, bool &nu) { Q_EMIT CereMesaj(text, butoane, nu); }

// With `restituie` false the handler may lower `cantitate`: raising an outgoing line from 5 to 8
// and getting 6 back stores 6. With true, the base ignores what comes back.
void GrilaLiniiFactura::schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate, int crt)
{
    Q_EMIT SchimbaCantitatea(restituie, cod, veche, cantitate, crt);
}

void GrilaLiniiFactura::cautaProdus(const QString &filtru) { Q_EMIT CautaProdus(filtru); }

void GrilaLiniiFactura::totaluri()
{
    Q_EMIT Totaluri(Linii()->TotalNet(), Linii()->TotalAccize(), Linii()->TotalTva());
}

// A refusal on an emptied, editable grid makes the base put a blank line back.
void GrilaLiniiFactura::sfarsitLinii(bool &refuz) { Q_EMIT SfarsitLinii(refuz); }

// `suma` is also a code: -1 for a deleted line, -2 for an inserted one; Alt+C sends the line's
// value.
void GrilaLiniiFactura::modificaLinii(double suma, int crt) { Q_EMIT ModificaLinii(suma, crt); }

// True means the key is used up, even when the line offers nothing to act on.
bool GrilaLiniiFactura::tastaAlt(QChar litera)
{
    const char l = litera.toLatin1();
    if (l != 'D' && l != 'M' && l != 'C' && l != 'P')
        return false;
    // The excise, VAT and centre commands read the line's value: a price or quantity being
    // typed counts, as after Enter. That commit may take the line away (a custody line left at
    // 0 goes): the command then has no line and does nothing.
    RandDocument *rand = l == 'P' ? randCurent() : comiteLiniaComenzii();
    if (!rand || rand->esteText() || rand->CodProdus().isEmpty())
        return true;
    const double accize = rand->Cantitate() * rand->Accize();
    const QString text = EsteClasaValuta(ClasaDoc()) ? rand->CodVamal() : QString();
    switch (l) {
    case 'D':
        Q_EMIT CereTaxe(rand->Valoare(), accize, text, true);
        break;
    // Value 200, excise 20 and VAT 19% send base 180 and amount 34.2.
    case 'M':
        // The VAT is charged on the value less the excise: that base goes with the amount, so
        // the rate the frame works out of them is the line's own when the amount is kept.
        Q_EMIT CereTaxe(rand->Valoare() - accize, (rand->Valoare() - accize) * rand->Tva() / 100, text, false);
        break;
    case 'C':
        Q_EMIT ModificaLinii(rand->Valoare(), rand->Crt());
        break;
    case 'P':
        if (EsteClasaRetur(ClasaDoc()))
            Q_EMIT CerePretAchizitie(rand->PretAchizitie(), rand->Crt());
        break;
    }
    return true;
}

bool GrilaLiniiFactura::celulaEditabila(const RandDocument &rand, int col) const
{
    if (!GrilaLiniiBaza::celulaEditabila(rand, col))
        return false;
    // Custody and consignment lines take price and discount from their lists.
    const Camp camp = coloana(col).camp;
    return !(custodie_ && (camp == Camp::Pret || camp == Camp::Discount || camp == Camp::Tva));
}

// A simple movement reports old and new quantity whole, 5 and 3, instead of the difference 2.
int GrilaLiniiFactura::semnStoc(const RandDocument &rand) const
{
    if (EsteClasaCustodie(ClasaDoc()))
        return MiscareSimpla;
    return GrilaLiniiBaza::semnStoc(rand);
}

}  // namespace platform::linegrids
