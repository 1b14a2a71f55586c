#include "platform/linegrids/colectieranduri.h"

#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"

namespace platform::linegrids {

void RandDocument::setCantitate(double cantitate) { cantitate_ = cantitate; recalculeaza(); }
void RandDocument::setPret(double pret) { pret_ = pret; recalculeaza(); }
void RandDocument::setDiscount(double discount) { discount_ = discount; recalculeaza(); }
// Some grids price a line by this column (the stock-taking's unit price): its value follows it.
void RandDocument::setAccize(double accize) { accize_ = accize; recalculeaza(); }

double RandDocument::Pret() const { return pret_ * (colectie_ ? colectie_->Curs() : 1); }
double RandDocument::Valoare() const { return valoare_ * (colectie_ ? colectie_->Curs() : 1); }
double RandDocument::TaxaVamala() const { return taxaVamala_ * (colectie_ ? colectie_->Curs() : 1); }

void RandDocument::recalculeaza()
{
    valoare_ = colectie_ ? colectie_->valoareLinie(*this) : ColectieRanduri::ValoareNeta(cantitate_, pret_, discount_);
}

ColectieRanduri::ColectieRanduri(QObject *parent) : QObject(parent) {}
ColectieRanduri::~ColectieRanduri() = default;

RandDocument *ColectieRanduri::Adauga(int Crt, const QString &Text, const QString &CodProdus,
                                      const QString &DenumireProdus, double Cantitate, double Pret,
                                      double Discount, double Tva, quint8 Fel, double Accize,
                                      const QString &CodVamal)
{
    auto rand = std::make_unique<RandDocument>();
    rand->colectie_ = this;
    rand->crt_ = Crt;
    rand->text_ = Text;
    rand->cod_ = CodProdus;
    rand->denumire_ = DenumireProdus;
    rand->cantitate_ = Cantitate;
    rand->pret_ = Pret;
    rand->discount_ = Discount;
    rand->tva_ = Tva;
    rand->fel_ = Fel;
    rand->accize_ = Accize;
    rand->codVamal_ = CodVamal;
    rand->recalculeaza();
    randuri_.push_back(std::move(rand));
    Q_EMIT Schimbata();
    return randuri_.back().get();
}

RandDocument *ColectieRanduri::Element(int i) const
{
    if (i < 1 || i > NumarElemente())
        throw Eroare(err::IndiceInAfaraDomeniului, QStringLiteral("Indice in afara domeniului"),
                     QStringLiteral("ColectieRanduri"));
    return randuri_[static_cast<size_t>(i - 1)].get();
}

void ColectieRanduri::Elimina(int i)
{
    Element(i);   // range check
    randuri_.erase(randuri_.begin() + (i - 1));
    Q_EMIT Schimbata();
}

RandDocument *ColectieRanduri::Insereaza(int i)
{
    if (i < 1 || i > NumarElemente() + 1)
        throw Eroare(err::IndiceInAfaraDomeniului, QStringLiteral("Indice in afara domeniului"),
                     QStringLiteral("ColectieRanduri"));
    auto rand = std::make_unique<RandDocument>();
    rand->colectie_ = this;
    RandDocument *nou = rand.get();
    randuri_.insert(randuri_.begin() + (i - 1), std::move(rand));
    Q_EMIT Schimbata();
    return nou;
}

void ColectieRanduri::Goleste()
{
    randuri_.clear();
    Q_EMIT Schimbata();
}

double ColectieRanduri::TotalNet() const
{
    double total = 0;
    for (const auto &r : randuri_)
        total += r->valoare_;
    return total * curs_;
}

double ColectieRanduri::TotalTva() const
{
    // The VAT of a line is charged on its value without the excise it carries.
    double total = 0;
    for (const auto &r : randuri_)
        total += (r->valoare_ - r->cantitate_ * r->accize_) * r->tva_ / 100;
    return total * curs_;
}

double ColectieRanduri::TotalAccize() const
{
    double total = 0;
    for (const auto &r : randuri_)
        total += r->cantitate_ * r->accize_;
    return total * curs_;
}

double ColectieRanduri::TotalTaxe() const
{
    double total = 0;
    for (const auto &r : randuri_)
        total += r->taxaVamala_;
    return total * curs_;
}

void ColectieRanduri::SeteazaCurs(double curs)
{
    curs_ = curs;
    Q_EMIT Schimbata();
}

double ColectieRanduri::CalculeazaTransport(double cheltuieliAtasate) const
{
    (void)cheltuieliAtasate;   // the attached invoice is added by the caller
    double total = 0;
    for (const auto &r : randuri_)
        if (r->fel_ == 5 || r->fel_ == 6)
            total += r->valoare_;
    return total * curs_;
}

void ColectieRanduri::setFormulaValoare(FormulaValoare formula)
{
    formula_ = std::move(formula);
    for (auto &r : randuri_)
        r->recalculeaza();
    Q_EMIT Schimbata();
}

double ColectieRanduri::valoareLinie(const RandDocument &rand) const
{
    if (formula_)
        return formula_(rand);
    return ValoareNeta(rand.Cantitate(), rand.pretNeconvertit(), rand.Discount());
}

double ColectieRanduri::ValoareNeta(double Cantitate, double Pret, double Discount)
{
    // Rounded as the cell writes it (15 significant digits, then to the cent), so a value is
    // never a cent away from its text.
    return platform::os::formatVB((1 - Discount / 100) * Cantitate * Pret, QStringLiteral("0.00")).toDouble();
}

std::shared_ptr<ColectieRanduri> ColectieRanduri::Copie() const
{
    auto copie = std::make_shared<ColectieRanduri>();
    copie->formula_ = formula_;
    copie->curs_ = curs_;
    copie->modificat_ = modificat_;
    for (const auto &r : randuri_) {
        auto nou = std::make_unique<RandDocument>(*r);
        nou->colectie_ = copie.get();
        copie->randuri_.push_back(std::move(nou));
    }
    return copie;
}

}  // namespace platform::linegrids
