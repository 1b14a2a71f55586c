#include "platform/linegrids/colectieranduri.h"

#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"

#include <atomic>
#include <cmath>

namespace platform::linegrids {

namespace {
quint64 marcaNoua()
{
    static std::atomic<quint64> ultima{0};
    return ++ultima;
}
}  // namespace

void RandDocument::setCantitate(double cantitate) { cantitate_ = cantitate; recalculeaza(); }
void RandDocument::setPret(double pret) { pret_ = pret; recalculeaza(); }
void RandDocument::setDiscount(double discount) { discount_ = discount; recalculeaza(); }
// Some grids price a line by this column (the stock-taking's unit price): its value follows it.
void RandDocument::setAccize(double accize) { accize_ = accize; recalculeaza(); }

void RandDocument::setValori(double cantitate, double pret, double discount, double accize)
{
    cantitate_ = cantitate;
    pret_ = pret;
    discount_ = discount;
    accize_ = accize;
    recalculeaza();
}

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
    rand->marca_ = marcaNoua();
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

int ColectieRanduri::Pozitia(quint64 marca) const
{
    for (std::size_t i = 0; i < randuri_.size(); ++i)
        if (randuri_[i]->marca_ == marca)
            return static_cast<int>(i) + 1;
    return 0;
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
    rand->marca_ = marcaNoua();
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
    // never a cent away from its text. The text is made only where it can decide the cent: a
    // grid filling hundreds of lines computes this for each.
    const double valoare = (1 - Discount / 100) * Cantitate * Pret;
    if (valoare == 0)
        return 0;
    const double bani = valoare * 100;
    if (std::fabs(bani) < 1e13) {
        // Under 1e11 the 15-digit text keeps four decimals or more, and it is within 5e-15 of
        // the value relatively (the product's own rounding is far less): a value that far from
        // a half cent rounds to the same cent from the text as from itself.
        const double rest = std::fabs(bani - std::trunc(bani));
        if (std::fabs(rest - 0.5) > std::fabs(bani) * 1e-13 + 1e-6) {
            const double rotunjit = std::round(bani) / 100;
            return rotunjit == 0 ? 0 : rotunjit;   // never -0, as the text "0.00" reads back
        }
    }
    return platform::os::formatVB(valoare, QStringLiteral("0.00")).toDouble();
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
